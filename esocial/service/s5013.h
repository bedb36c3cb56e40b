#pragma once
// S-5013 (evtFGTS): the employer's FGTS bases and deposits of a period, a
// totalizer of the batch query answer for the period closing event (layout
// 2.5). TS5013 is the wrapper, TEvtFGTS the event with its data.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/totalizador.h"
#include "foundation/xml/leitor.h"

namespace esS5013 {

// Amounts are fixed-point with four decimal places.
struct TBasePerApurCollectionItem {
  int tpValor = 0;
  double baseFGTS = 0;
};
using TBasePerApurCollection = TOwnedCollection<TBasePerApurCollectionItem>;

struct TInfoBaseFGTS {
  TBasePerApurCollection BasePerApur;
};

struct TDpsPerApurCollectionItem {
  int tpDps = 0;
  double vrFGTS = 0;
};
using TDpsPerApurCollection = TOwnedCollection<TDpsPerApurCollectionItem>;

struct TInfoDpsFGTS {
  TDpsPerApurCollection DpsPerApur;
};

struct TInfoFGTS {
  std::string nrRecArqBase;
  int indExistInfo = 0;
  TInfoBaseFGTS InfoBaseFGTS;
  TInfoDpsFGTS InfoDpsFGTS;
};

}  // namespace esS5013

class TEvtFGTS {
 public:
  TLeitor Leitor;
  std::string Id;
  std::string XML;
  // Only perApur is part of this event; nrRecArqBase is copied from InfoFGTS.
  TIdeEvento5 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  esS5013::TInfoFGTS InfoFGTS;
  std::string MsgErro;

  // As TEvtBasesTrab::LerXML.
  bool LerXML();
};

class TS5013 : public TTotalizador<TEvtFGTS, TTipoEvento::teS5013> {
 public:
  TEvtFGTS& EvtFGTS() { return FEvento; }
  const TEvtFGTS& EvtFGTS() const { return FEvento; }
};
