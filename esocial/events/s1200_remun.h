#pragma once
// S-1200 (evtRemun): the remuneration of one worker in one payroll period,
// one pay statement (dmDev) per payroll run, with the amounts of the period
// itself (infoPerApur) and differences owed for earlier periods (infoPerAnt).

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1200_remun_dados.h"

class TEvtRemun : public TeSocialEvento {
 public:
  explicit TEvtRemun(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 ideEvento;
  TIdeEmpregador ideEmpregador;
  esS1200::TeS1200IdeTrabalhador ideTrabalhador;
  esS1200::TDMDevCollection dmDev;

 private:
  void GerarIdeTrabalhadorRemun();
  void GerarInfoComplem(esS1200::TInfoComplem& obj);
  void GerarSucessaoVincRemun(esS1200::TSucessaoVinc& obj);
  void GerarDmDev();
  void GerarIdeEstabLotApur(esS1200::TIdeEstabLotCollection& lista);
  void GerarIdeADC(esS1200::TIdeADCCollection& lista);
  void GerarIdePeriodoAnt(esS1200::TIdePeriodoCollection& lista);
  void GerarIdeEstabLotAnt(esS1200::TIdeEstabLotCollection& lista);
  void GerarRemunPer(esS1200::TRemunPer1200Collection& lista, const std::string& grupo);
  void GerarInfoTrabInterm(esS1200::TInfoTrabIntermCollection& lista);
  void GerarInfoComplCont(esS1200::TInfoComplCont& obj);
};

class TS1200CollectionItem : public TEventoCollectionItem<TEvtRemun, TTipoEvento::teS1200> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtRemun& evtRemun() { return Evento(); }
  const TEvtRemun& evtRemun() const { return Evento(); }
};
using TS1200Collection = TEventoCollection<TS1200CollectionItem>;
