#pragma once
// S-1250 (evtAqProd): the rural production an establishment acquired in one
// period, per kind of acquisition and producer, with the invoices and the
// lawsuits that suspend the contributions withheld.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

struct TIdeProdutorItem {
  tpTpInsc tpInscProd{};
  std::string nrInscProd;
  double vlrBruto = 0;
  double vrCPDescPR = 0;
  double vrRatDescPR = 0;
  double vrSenarDesc = 0;
  TpIndOpcCP IndOpcCP{};
  TNfsColecao Nfs;
  TInfoProcJudCollection InfoProcJud;
};
using TIdeProdutorColecao = TOwnedCollection<TIdeProdutorItem>;

struct TTpAquisItem {
  tpIdAquis indAquis{};
  double vlrTotAquis = 0;
  TIdeProdutorColecao IdeProdutor;
};
using TTpAquisColecao = TOwnedCollection<TTpAquisItem>;

struct TIdeEstabAdquir {
  tpTpInsc tpInscAdq{};
  std::string nrInscAdq;
  TTpAquisColecao TpAquis;
};

struct TInfoAquisProd {
  TIdeEstabAdquir IdeEstabAdquir;
};

class TEvtAqProd : public TeSocialEvento {
 public:
  explicit TEvtAqProd(TVrexeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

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
