#pragma once
// S-1260 (evtComProd): the rural production an individual producer sold in
// one period, per kind of sale, with the buyers, their invoices and the
// lawsuits that suspend the contributions.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

class TIdeAdquirItem {
 public:
  tpTpInsc tpInsc{};
  std::string nrInsc;
  double vrComerc = 0;
  double vrRetPR = 0;  // kept for the builders; the layout has no such element

  TNfsColecao& nfs() { return MakeOnFirstRead(Fnfs); }
  bool nfsInst() const { return Fnfs != nullptr; }

 private:
  std::unique_ptr<TNfsColecao> Fnfs;
};
using TIdeAdquirColecao = TOwnedCollection<TIdeAdquirItem>;

struct TTpComercItem {
  tpIndComerc indComerc{};
  double vrTotCom = 0;
  TIdeAdquirColecao IdeAdquir;
  TInfoProcJudCollection InfoProcJud;
};
using TTpComercColecao = TOwnedCollection<TTpComercItem>;

struct TIdeEstabel {
  std::string nrInscEstabRural;
  TTpComercColecao TpComerc;
};

struct TInfoComProd {
  TIdeEstabel IdeEstabel;
};

class TEvtComProd : public TeSocialEvento {
 public:
  explicit TEvtComProd(TVrexeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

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
