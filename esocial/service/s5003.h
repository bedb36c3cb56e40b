#pragma once
// S-5003 (evtBasesFGTS): FGTS bases and deposits per worker, a totalizer of
// the batch query answer for a payroll or termination event (layout 2.5).
// TS5003 is the wrapper, TEvtBasesFGTS the event with its data. A reading
// failure is told to OnMensagem (the application shows or logs it).

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/retorno_class.h"
#include "esocial/service/totalizador.h"
#include "foundation/util/date_time.h"
#include "foundation/xml/leitor.h"

namespace esS5003 {

// Amounts are fixed-point with four decimal places.
struct TBasePerApurCollectionItem {
  int tpValor = 0;
  double remFGTS = 0;
};
using TBasePerApurCollection = TOwnedCollection<TBasePerApurCollectionItem>;

struct TInfoBaseFGTS {
  TBasePerApurCollection BasePerApur;
};

struct TInfoTrabFGTSCollectionItem {
  std::string matricula;
  int codCateg = 0;
  TDateTime dtAdm;
  TDateTime dtDeslig;
  TDateTime dtInicio;
  std::string mtvDeslig;
  TDateTime dtTerm;
  std::string mtvDesligTSV;
  TInfoBaseFGTS InfoBaseFGTS;
};
using TInfoTrabFGTSCollection = TOwnedCollection<TInfoTrabFGTSCollectionItem>;

struct TIdeEstabLot2CollectionItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  std::string codLotacao;
  TInfoTrabFGTSCollection InfoTrabFGTS;
};
using TIdeEstabLot2Collection = TOwnedCollection<TIdeEstabLot2CollectionItem>;

struct TdpsPerApurCollectionItem {
  int tpDps = 0;
  double dpsFGTS = 0;
};
using TdpsPerApurCollection = TOwnedCollection<TdpsPerApurCollectionItem>;

struct TinfoTrabDpsCollectionItem {
  std::string matricula;
  int codCateg = 0;
  TdpsPerApurCollection dpsPerApur;
};
using TinfoTrabDpsCollection = TOwnedCollection<TinfoTrabDpsCollectionItem>;

struct TInfoDpsFGTS {
  TinfoTrabDpsCollection infoTrabDps;
};

struct TInfoFGTS {
  TDateTime dtVenc;
  TIdeEstabLot2Collection IdeEstabLot;
  TInfoDpsFGTS infoDpsFGTS;
};

}  // namespace esS5003

class TEvtBasesFGTS {
 public:
  TLeitor Leitor;
  std::string Id;
  std::string XML;
  TIdeEvento5 IdeEvento;  // IndApuracao is not part of this event
  TIdeEmpregador IdeEmpregador;
  TideTrabalhador2 IdeTrabalhador;
  esS5003::TInfoFGTS infoFGTS;
  std::string MsgErro;

  // Receives the message of a failed reading (an invalid date, say) when set.
  TOnMensagemRetorno OnMensagem;

  // As TEvtBasesTrab::LerXML; a conversion failure also goes to OnMensagem.
  bool LerXML();
};

class TS5003 : public TTotalizador<TEvtBasesFGTS, TTipoEvento::teS5003> {
 public:
  TEvtBasesFGTS& EvtBasesFGTS() { return FEvento; }
  const TEvtBasesFGTS& EvtBasesFGTS() const { return FEvento; }
};
