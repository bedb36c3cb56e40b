/*
 * Declares the S-1050 event class, which writes its XML from InfoHorContratual, and the collection
 * item and collection that hold such events.
 */
#pragma once
// S-1050, table of contractual working hours and shifts.

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1050_tab_hor_tur_dados.h"

class TEvtTabHorTur : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoHorContratual InfoHorContratual;

  bool GerarXML() override;
};
using TEvtTabHorContratual = TEvtTabHorTur;

class TS1050CollectionItem : public TEventoCollectionItem<TEvtTabHorTur, TTipoEvento::teS1050> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  // Returns the event held by the item, under the name of the alias.
  TEvtTabHorTur& EvtTabHorContratual() { return Evento(); }
};
using TS1050Collection = TEventoCollection<TS1050CollectionItem>;
