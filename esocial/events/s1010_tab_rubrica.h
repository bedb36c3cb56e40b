/*
 * Declares the S-1010 rubric event as a table event holding its data in InfoRubrica, written by
 * GerarXML with one private helper for dadosRubrica, and the collection item that exposes the
 * event as EvtTabRubrica.
 */
#pragma once
// S-1010, table of payroll items (rubrics).

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1010_tab_rubrica_dados.h"

class TEvtTabRubrica : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoRubrica InfoRubrica;

  bool GerarXML() override;

 private:
  void GerarDadosRubrica(TDadosRubrica& dados);
};

class TS1010CollectionItem : public TEventoCollectionItem<TEvtTabRubrica, TTipoEvento::teS1010> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabRubrica& EvtTabRubrica() { return Evento(); }
};
using TS1010Collection = TEventoCollection<TS1010CollectionItem>;
