#pragma once
// S-1260 (evtComProd): the rural production an individual producer sold in
// one period, per kind of sale, with the buyers, their invoices and the
// lawsuits that suspend the contributions.

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1260_com_prod_dados.h"

class TEvtComProd : public TeSocialEvento {
 public:
  explicit TEvtComProd(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TInfoComProd InfoComProd;

 private:
  void GerarInfoComProd();
  void GerarIdeAdquir(TIdeAdquirColecao& lista);
  void GerarInfoProcJud(TInfoProcJudCollection& lista);
};

class TS1260CollectionItem : public TEventoCollectionItem<TEvtComProd, TTipoEvento::teS1260> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtComProd& EvtComProd() { return Evento(); }
};
using TS1260Collection = TEventoCollection<TS1260CollectionItem>;
