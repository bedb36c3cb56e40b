#pragma once
// S-1299 (evtFechaEvPer): closes the periodic events of a period, declaring
// which kinds of periodic event it holds.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

// Whether the period holds events of each kind; compSemMovto is the first
// period without movement, written only when the period holds none.
struct TInfoFech {
  tpSimNao evtRemun{};
  tpSimNao evtPgtos{};
  tpSimNao evtAqProd{};
  tpSimNao evtComProd{};
  tpSimNao evtContratAvNP{};
  tpSimNao evtInfoComplPer{};
  std::string compSemMovto;
};

class TEvtFechaEvPer : public TeSocialEvento {
 public:
  explicit TEvtFechaEvPer(TVrexeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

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
