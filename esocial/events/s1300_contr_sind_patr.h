/*
 * Declares the S-1300 event, which holds the union contributions directly in ContribSind.
 * TS1300CollectionItem binds it to teS1300 within an event collection, and EvtContrSindPatr
 * returns the held event so it can be filled before GerarXML.
 */
#pragma once
// S-1300 (evtContrSindPatr): the union contributions the employer paid in
// one period.

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1300_contr_sind_patr_dados.h"

class TEvtContrSindPatr : public TeSocialEvento {
 public:
  explicit TEvtContrSindPatr(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TContribSindColecao ContribSind;
};

class TS1300CollectionItem : public TEventoCollectionItem<TEvtContrSindPatr, TTipoEvento::teS1300> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtContrSindPatr& EvtContrSindPatr() { return Evento(); }
};
using TS1300Collection = TEventoCollection<TS1300CollectionItem>;
