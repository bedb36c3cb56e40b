#pragma once
// S-1202 (evtRmnRPPS): the remuneration of a public servant under a public
// pension regime, organised like S-1200 but per establishment (ideEstab),
// with laws in place of collective agreements for earlier periods.

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1202_rmn_rpps_dados.h"

class TEvtRemunRPPS : public TeSocialEvento {
 public:
  explicit TEvtRemunRPPS(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 ideEvento;
  TIdeEmpregador ideEmpregador;
  esS1202::TeS1202IdeTrabalhador ideTrabalhador;
  esS1202::TDMDevCollection dmDev;

 private:
  void GerarIdeTrabalhadorRPPS();
  void GerarDmDev();
  void GerarIdeADC(esS1202::TIdeADCCollection& lista);
  // `remuneracao` is "remunPerApur" or "remunPerAnt": the list of each
  // establishment that is written.
  void GerarIdeEstab(esS1202::TIdeEstabCollection& lista, const std::string& remuneracao);
  void GerarRemunPer(esS1202::TRemunPer1202Collection& lista, const std::string& grupo);
};

class TS1202CollectionItem : public TEventoCollectionItem<TEvtRemunRPPS, TTipoEvento::teS1202> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtRemunRPPS& evtRmnRPPS() { return Evento(); }
};
using TS1202Collection = TEventoCollection<TS1202CollectionItem>;
