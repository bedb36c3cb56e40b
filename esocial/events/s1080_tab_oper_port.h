/*
 * Declares the S-1080 event class, which writes its XML from InfoOperPortuario, and the collection
 * item and collection that hold such events. EvtTabOperPortuario returns an item's event.
 */
#pragma once
// S-1080, table of port operators.

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1080_tab_oper_port_dados.h"

class TEvtTabOperPort : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoOperPortuario InfoOperPortuario;

  bool GerarXML() override;
};

class TS1080CollectionItem : public TEventoCollectionItem<TEvtTabOperPort, TTipoEvento::teS1080> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabOperPort& EvtTabOperPortuario() { return Evento(); }
};
using TS1080Collection = TEventoCollection<TS1080CollectionItem>;
