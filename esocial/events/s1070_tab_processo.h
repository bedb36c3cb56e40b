/*
 * Declares the S-1070 event class, which writes its XML from InfoProcesso, and the collection item
 * and collection that hold such events.
 */
#pragma once
// S-1070, table of administrative and judicial processes.

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1070_tab_processo_dados.h"

class TEvtTabProcesso : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoProcesso InfoProcesso;

  bool GerarXML() override;

 private:
  // Writes dadosProc and also reads InfoProcesso's key, so it needs the event's own state as well
  // as its argument.
  void GerarDadosProc(TDadosProc& dados);
};

class TS1070CollectionItem : public TEventoCollectionItem<TEvtTabProcesso, TTipoEvento::teS1070> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabProcesso& EvtTabProcesso() { return Evento(); }
};
using TS1070Collection = TEventoCollection<TS1070CollectionItem>;
