#pragma once
// S-1005, table of establishments, works and rural-producer units.

#include <memory>

#include "esocial/core/evento_collection.h"
#include "esocial/core/evento_tabela.h"
#include "esocial/events/s1005_tab_estab_dados.h"

class TEvtTabEstab : public TeSocialEventoTabela {
 public:
  using TeSocialEventoTabela::TeSocialEventoTabela;

  esS1005::TInfoEstab infoEstab;

  bool GerarXML() override;

 private:
  void GerarDadosEstab(TDadosEstab& dados);
  void GerarInfoTrab(TInfoTrab& info);
};
using TevtTabEstab = TEvtTabEstab;

class TS1005CollectionItem : public TEventoCollectionItem<TEvtTabEstab, TTipoEvento::teS1005> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTabEstab& evtTabEstab() { return Evento(); }
  // Puts an event built elsewhere in the item's place: the item owns it from
  // now on and frees the event it held.
  void SetevtTabEstab(std::unique_ptr<TEvtTabEstab> evento) { SetEvento(std::move(evento)); }
};
using TS1005Collection = TEventoCollection<TS1005CollectionItem>;
