#pragma once
// S-5002 (evtIrrfBenef): income tax withheld per beneficiary, a totalizer of
// the batch query answer for a payments event. TS5002 is the wrapper,
// TEvtIrrfBenef the event with its data.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/totalizador.h"
#include "foundation/xml/leitor.h"

namespace esS5002 {

struct TInfoDep {
  double vrDedDep = 0;
};

struct TbasesIrrfCollectionItem {
  int tpValor = 0;
  double valor = 0;
};
using TbasesIrrfCollection = TOwnedCollection<TbasesIrrfCollectionItem>;

struct TirrfCollectionItem {
  std::string tpCR;
  double vrIrrfDesc = 0;
};
using TirrfCollection = TOwnedCollection<TirrfCollectionItem>;

// Payment abroad: country and address.
struct TidePgtoExt {
  TIdePais idePais;
  TEndExt endExt;
};

struct TInfoIrrfCollectionItem {
  int CodCateg = 0;
  std::string indResBr;
  TbasesIrrfCollection basesIrrf;
  TirrfCollection irrf;
  TidePgtoExt idePgtoExt;
};
using TInfoIrrfCollection = TOwnedCollection<TInfoIrrfCollectionItem>;

}  // namespace esS5002

class TEvtIrrfBenef {
 public:
  TLeitor Leitor;
  std::string Id;
  std::string XML;
  TIdeEvento5 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TideTrabalhador3 IdeTrabalhador;
  esS5002::TInfoDep InfoDep;
  esS5002::TInfoIrrfCollection InfoIrrf;
  std::string MsgErro;

  // As TEvtBasesTrab::LerXML.
  bool LerXML();
};

class TS5002 : public TTotalizador<TEvtIrrfBenef, TTipoEvento::teS5002> {
 public:
  TEvtIrrfBenef& EvtirrfBenef() { return FEvento; }
  const TEvtIrrfBenef& EvtirrfBenef() const { return FEvento; }
};
