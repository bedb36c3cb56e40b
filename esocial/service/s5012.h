#pragma once
// S-5012 (evtIrrf): income tax withheld by the employer in a period, a
// totalizer of the batch query answer for the period closing event. TS5012 is
// the wrapper, TEvtIrrf the event with its data.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/totalizador.h"
#include "foundation/xml/leitor.h"

namespace esS5012 {

struct TInfoCRContribCollectionItem {
  std::string tpCR;
  double vrCR = 0;
};
using TInfoCRContribCollection = TOwnedCollection<TInfoCRContribCollectionItem>;

struct TInfoIRRF {
  std::string nrRecArqBase;
  int indExistInfo = 0;
  TInfoCRContribCollection InfoCRContrib;
};

}  // namespace esS5012

class TEvtIrrf {
 public:
  TLeitor Leitor;
  std::string Id;
  std::string XML;
  // Only perApur is part of this event; nrRecArqBase is copied from InfoIRRF.
  TIdeEvento5 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  esS5012::TInfoIRRF InfoIRRF;
  std::string MsgErro;

  // As TEvtBasesTrab::LerXML.
  bool LerXML();
};

class TS5012 : public TTotalizador<TEvtIrrf, TTipoEvento::teS5012> {
 public:
  TEvtIrrf& EvtIrrf() { return FEvento; }
  const TEvtIrrf& EvtIrrf() const { return FEvento; }
};
