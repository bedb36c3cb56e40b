#pragma once
// S-1040, table of functions (funções de confiança).

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1040_tab_funcao_dados.h"

class TEvtTabFuncao : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoFuncao InfoFuncao;

  // A failure is raised as the Id, CR LF, " " and the message (no "ID: ").
  bool GerarXML() override;
};

class TS1040CollectionItem : public TEventoCollectionItem<TEvtTabFuncao, TTipoEvento::teS1040> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabFuncao& EvtTabFuncao() { return Evento(); }
};
using TS1040Collection = TEventoCollection<TS1040CollectionItem>;
