#pragma once
// S-1295 (evtTotConting): the request for the period's totals so that the
// employer can pay its contributions while its own systems are down.

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

class TEvtTotConting : public TeSocialEvento {
 public:
  explicit TEvtTotConting(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeRespInf IdeRespInf;
};

class TS1295CollectionItem : public TEventoCollectionItem<TEvtTotConting, TTipoEvento::teS1295> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTotConting& evtTotConting() { return Evento(); }
};
using TS1295Collection = TEventoCollection<TS1295CollectionItem>;
