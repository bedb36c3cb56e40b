/*
 * Declares the S-1030 position event as a table event holding its data in InfoCargo, written by
 * GerarXML with a private helper for dadosCargo, and the collection item that exposes the event as
 * EvtTabCargo.
 */
#pragma once
// S-1030, table of positions (cargos).

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1030_tab_cargo_dados.h"

class TEvtTabCargo : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoCargo InfoCargo;

  bool GerarXML() override;

 private:
  void GerarDadosCargo(TDadosCargo& dados);
};

class TS1030CollectionItem : public TEventoCollectionItem<TEvtTabCargo, TTipoEvento::teS1030> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabCargo& EvtTabCargo() { return Evento(); }
};
using TS1030Collection = TEventoCollection<TS1030CollectionItem>;
