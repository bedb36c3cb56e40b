#pragma once
// S-1270 (evtContratAvNP): the contribution bases of casual non-port workers
// hired in one period, per establishment and tax section.

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1270_contrat_av_np_dados.h"

class TEvtContratAvNP : public TeSocialEvento {
 public:
  explicit TEvtContratAvNP(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TRemunAvNPColecao remunAvNp;

 private:
  void GerarRemunAvNP();
};

class TS1270CollectionItem : public TEventoCollectionItem<TEvtContratAvNP, TTipoEvento::teS1270> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtContratAvNP& EvtContratAvNP() { return Evento(); }
};
using TS1270Collection = TEventoCollection<TS1270CollectionItem>;
