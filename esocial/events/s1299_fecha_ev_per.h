#pragma once
// S-1299 (evtFechaEvPer): closes the periodic events of a period, declaring
// which kinds of periodic event it holds.

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1299_fecha_ev_per_dados.h"

class TEvtFechaEvPer : public TeSocialEvento {
 public:
  explicit TEvtFechaEvPer(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeRespInf IdeRespInf;
  TInfoFech InfoFech;

 private:
  void GerarInfoFech();
};

class TS1299CollectionItem : public TEventoCollectionItem<TEvtFechaEvPer, TTipoEvento::teS1299> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtFechaEvPer& EvtFechaEvPer() { return Evento(); }
};
using TS1299Collection = TEventoCollection<TS1299CollectionItem>;
