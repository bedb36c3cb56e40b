#pragma once
// S-1210 (evtPgtos): the payments made to one beneficiary in one period,
// each with its date and kind and, per kind, the net amounts and payroll
// items paid.

#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1210_pgtos_dados.h"

class TEvtPgtos : public TeSocialEvento {
 public:
  explicit TEvtPgtos(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  esS1210::TIdeBenef IdeBenef;

 private:
  void GerarIdeBenef();
  void GerarInfoPgto();
  void GerarDetPgtoFl(esS1210::TdetPgtoFlCollection& lista);
  void GerarDetPgtoBenPr(esS1210::TDetPgtoBenPr& obj);
  void GerarDetPgtoFer(esS1210::TDetPgtoFerCollection& lista);
  void GerarDetPgtoAnt(esS1210::TDetPgtoAntCollection& lista);
  // The payroll-item list with alimony: "retPgtoTot" of a statement payment
  // and "detRubrFer" of holiday pay.
  void GerarRubricasComPensao(esS1210::TRubricasComPensaoCollection& lista,
                              const std::string& grupo);
};

class TS1210CollectionItem : public TEventoCollectionItem<TEvtPgtos, TTipoEvento::teS1210> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtPgtos& evtPgtos() { return Evento(); }
};
using TS1210Collection = TEventoCollection<TS1210CollectionItem>;
