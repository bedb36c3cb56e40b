/*
 * Plain aggregates forming one tree: an acquirer establishment, its acquisition kinds, each with
 * producers, each with invoices and lawsuits. Enum fields are value-initialised to zero.
 */
#pragma once
// Data of S-1250: acquirer, kinds of acquisition, producers, invoices and
// lawsuits.

#include <string>

#include "esocial/core/common.h"

struct TIdeProdutorItem {
  tpTpInsc tpInscProd{};
  std::string nrInscProd;
  double vlrBruto = 0;
  double vrCPDescPR = 0;
  double vrRatDescPR = 0;
  double vrSenarDesc = 0;
  // Written only by the 2.5.00 attribute path, as a required attribute.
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
