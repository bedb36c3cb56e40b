#pragma once
// S-1207 (evtBenPrRP): the benefits paid to one beneficiary of a public
// pension regime in one period.

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1207_ben_pr_rp_dados.h"

class TEvtBenPrRP : public TeSocialEvento {
 public:
  explicit TEvtBenPrRP(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 ideEvento;
  TIdeEmpregador ideEmpregador;
  esS1207::TIdeBenef ideBenef;
  esS1207::TDMDevCollection dmDev;

 private:
  void GerarDmDev();
};

class TS1207CollectionItem : public TEventoCollectionItem<TEvtBenPrRP, TTipoEvento::teS1207> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtBenPrRP& evtBenPrRP() { return Evento(); }
};
using TS1207Collection = TEventoCollection<TS1207CollectionItem>;
