#pragma once
// S-1020, table of tax sections (lotações tributárias).

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1020_tab_lotacao_dados.h"

class TevtTabLotacao : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  TInfoLotacao infoLotacao;

  // Raises EVrexDFeException (wrapped with the Id) when an inclusion or
  // alteration has a tpLotacao that is not a whole number.
  bool GerarXML() override;

 private:
  void GerarDadosLotacao(TDadosLotacao& dados);
  void GerarFPasLotacao(TFPasLotacao& fpas);
};
using TEvtTabLotacao = TevtTabLotacao;

class TS1020CollectionItem : public TEventoCollectionItem<TevtTabLotacao, TTipoEvento::teS1020> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TevtTabLotacao& EvtTabLotacao() { return Evento(); }
};
using TS1020Collection = TEventoCollection<TS1020CollectionItem>;
