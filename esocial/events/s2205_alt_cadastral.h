/*
 * Declares the S-2205 event: the change date, the identification, the employer, the worker's
 * identification and the changed personal data. TS2205CollectionItem binds it to teS2205 within an
 * event collection and gives both const and non-const access to the held event.
 */
#pragma once
// S-2205: change of a registered worker's personal data.

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

class TEvtAltCadastral : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TDateTime dtAlteracao;
  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TTrabalhador Trabalhador;
  TideTrabalhador IdeTrabalhador;
};

class TS2205CollectionItem : public TEventoCollectionItem<TEvtAltCadastral, TTipoEvento::teS2205> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAltCadastral& EvtAltCadastral() { return Evento(); }
  const TEvtAltCadastral& EvtAltCadastral() const { return Evento(); }
};
using TS2205Collection = TEventoCollection<TS2205CollectionItem>;
