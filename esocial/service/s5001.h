#pragma once
// S-5001 (evtBasesTrab): social-security contribution bases per worker, a
// totalizer that the batch query answer carries for a payroll or termination
// event. TS5001 is the wrapper (Xml reads the document), TEvtBasesTrab the
// event with its data.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/totalizador.h"
#include "foundation/xml/leitor.h"

namespace esS5001 {

struct TInfoCpCalcCollectionItem {
  std::string tpCR;
  double vrCpSeg = 0;
  double vrDescSeg = 0;
};
using TInfoCpCalcCollection = TOwnedCollection<TInfoCpCalcCollectionItem>;

struct TInfoBaseCSCollectionItem {
  int ind13 = 0;
  int tpValor = 0;
  double valor = 0;
};
using TInfoBaseCSCollection = TOwnedCollection<TInfoBaseCSCollectionItem>;

struct TCalcTercCollectionItem {
  int tpCR = 0;
  double vrCsSegTerc = 0;
  double vrDescTerc = 0;
};
using TCalcTercCollection = TOwnedCollection<TCalcTercCollectionItem>;

struct TInfoCategIncidCollectionItem {
  std::string Matricula;
  int codCateg = 0;
  tpIndSimples indSimples{};
  TInfoBaseCSCollection InfoBaseCS;
  TCalcTercCollection CalcTerc;
};
using TInfoCategIncidCollection = TOwnedCollection<TInfoCategIncidCollectionItem>;

struct TIdeEstabLotCollectionItem {
  std::string NrInsc;
  std::string CodLotacao;
  tpTpInsc TpInsc{};
  TInfoCategIncidCollection InfoCategIncid;
};
using TIdeEstabLotCollection = TOwnedCollection<TIdeEstabLotCollectionItem>;

struct TInfoCp {
  TIdeEstabLotCollection IdeEstabLot;
};

}  // namespace esS5001

class TEvtBasesTrab {
 public:
  TLeitor Leitor;
  std::string Id;
  std::string XML;  // the text last read
  TIdeEvento5 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TideTrabalhador3 IdeTrabalhador;
  esS5001::TInfoCpCalcCollection InfoCpCalc;
  esS5001::TInfoCp InfoCp;
  std::string MsgErro;  // why the last reading failed

  // Copies Leitor.Arquivo into XML and reads it (the data emptied first). True
  // when the root was found and reading ended; false when the root is missing
  // or a value could not be converted (what was read before stays). Never raises.
  bool LerXML();
};

class TS5001 : public TTotalizador<TEvtBasesTrab, TTipoEvento::teS5001> {
 public:
  TEvtBasesTrab& EvtBasesTrab() { return FEvento; }
  const TEvtBasesTrab& EvtBasesTrab() const { return FEvento; }
};
