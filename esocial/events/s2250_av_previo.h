#pragma once
// S-2250: notice of termination given, or a notice cancelled.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

struct TDetAvPrevio {
  TDateTime dtAvPrv;
  TDateTime dtPrevDeslig;
  tpTpAvPrevio tpAvPrevio{};
  std::string observacao;
};

struct TCancAvPrevio {
  TDateTime dtCancAvPrv;
  std::string observacao;
  tpMtvCancAvPrevio mtvCancAvPrevio{};
};

// The notice (written when dtAvPrv is given) and its cancellation (written
// when dtCancAvPrv is given).
struct TInfoAvPrevio {
  TDetAvPrevio DetAvPrevio;
  TCancAvPrevio CancAvPrevio;
};

class TEvtAvPrevio : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TInfoAvPrevio InfoAvPrevio;

 private:
  void GerarInfoAvPrevio();
};

class TS2250CollectionItem : public TEventoCollectionItem<TEvtAvPrevio, TTipoEvento::teS2250> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAvPrevio& EvtAvPrevio() { return Evento(); }
  const TEvtAvPrevio& EvtAvPrevio() const { return Evento(); }
};
using TS2250Collection = TEventoCollection<TS2250CollectionItem>;
