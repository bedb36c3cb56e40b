#pragma once
// S-1250 (evtAqProd): the rural production an establishment acquired in one
// period, per kind of acquisition and producer, with the invoices and the
// lawsuits that suspend the contributions withheld.

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1250_aq_prod_dados.h"

class TEvtAqProd : public TeSocialEvento {
 public:
  explicit TEvtAqProd(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TInfoAquisProd InfoAquisProd;

 private:
  void GerarInfoAquisProd();
  void GerarTpAquis(TTpAquisColecao& lista);
  void GerarIdeProdutor(TIdeProdutorColecao& lista);
  void GerarInfoProcJud(TInfoProcJudCollection& lista);
  // Layout 2.5.00 carries the acquisitions, producers, invoices and lawsuits
  // as attributes of their elements.
  void GerarTpAquisAtributos(TTpAquisColecao& lista);
  void GerarIdeProdutorAtributos(TIdeProdutorColecao& lista);
};

class TS1250CollectionItem : public TEventoCollectionItem<TEvtAqProd, TTipoEvento::teS1250> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAqProd& EvtAqProd() { return Evento(); }
};
using TS1250Collection = TEventoCollection<TS1250CollectionItem>;
