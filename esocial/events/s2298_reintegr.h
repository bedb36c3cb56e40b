/*
 * Declares the S-2298 data: the reinstatement details, the event class that writes them after the
 * identification groups, and the collection item that ties the class to event type teS2298.
 */
#pragma once
// S-2298: reinstatement of a dismissed worker.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

// tpReint decides which of nrProcJud and nrLeiAnistia is written; the other one is ignored.
struct TInfoReintegr {
  tpTpReint tpReint{};
  std::string nrProcJud;          // written for a court decision only
  tpNrLeiAnistia nrLeiAnistia{};  // written for an amnesty only
  TDateTime dtEfetRetorno;
  TDateTime dtEfeito;
  tpSimNao indPagtoJuizo{};
};

// The constructors are inherited from TeSocialEvento, and GerarXML writes the four public groups.
class TEvtReintegr : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TInfoReintegr InfoReintegr;

 private:
  void GerarInfoReintegr();
};

// The template arguments bind the item to TEvtReintegr and teS2298.
class TS2298CollectionItem : public TEventoCollectionItem<TEvtReintegr, TTipoEvento::teS2298> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  // Both overloads return the event held by the base item.
  TEvtReintegr& EvtReintegr() { return Evento(); }
  const TEvtReintegr& EvtReintegr() const { return Evento(); }
};
using TS2298Collection = TEventoCollection<TS2298CollectionItem>;
