/*
 * Declares the S-1060 event class, which writes its XML from infoAmbiente, and the collection item
 * and collection that hold such events. EvtTabAmbiente returns the event held by an item.
 */
#pragma once
// S-1060, table of work environments.

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1060_tab_ambiente_dados.h"

class TEvtTabAmbiente : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoAmbiente infoAmbiente;

  bool GerarXML() override;
};

class TS1060CollectionItem : public TEventoCollectionItem<TEvtTabAmbiente, TTipoEvento::teS1060> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabAmbiente& EvtTabAmbiente() { return Evento(); }
};
using TS1060Collection = TEventoCollection<TS1060CollectionItem>;
