/*
 * Declares the S-1035 career event as a table event holding its data in InfoCarreira, written by
 * GerarXML through two helpers for the identification and data groups, and the collection item
 * that exposes the event.
 */
#pragma once
// S-1035, table of public-service careers.

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1035_tab_carreira_dados.h"

class TEvtTabCarreira : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoCarreira InfoCarreira;

  bool GerarXML() override;
  void GerarIdeCarreira();
  void GerarDadosCarreira();
};

class TS1035CollectionItem : public TEventoCollectionItem<TEvtTabCarreira, TTipoEvento::teS1035> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabCarreira& evtTabCarreira() { return Evento(); }
};
using TS1035Collection = TEventoCollection<TS1035CollectionItem>;
