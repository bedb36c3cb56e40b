/*
 * Declares the S-1298 event, which holds only its TIdeEvento4 identification and the employer.
 * TS1298CollectionItem binds it to teS1298 within an event collection, and EvtReabreEvPer returns
 * the held event so it can be filled before GerarXML.
 */
#pragma once
// S-1298 (evtReabreEvPer): reopens the periodic events of a closed period.

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

class TEvtReabreEvPer : public TeSocialEvento {
 public:
  explicit TEvtReabreEvPer(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento4 IdeEvento;
  TIdeEmpregador IdeEmpregador;
};

class TS1298CollectionItem : public TEventoCollectionItem<TEvtReabreEvPer, TTipoEvento::teS1298> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtReabreEvPer& EvtReabreEvPer() { return Evento(); }
};
using TS1298Collection = TEventoCollection<TS1298CollectionItem>;
