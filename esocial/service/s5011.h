/*
 * Declares the data tree of an S-5011 reading. TInfoCS is the root and holds the contributor data
 * and lists of establishments and credit codes. Each establishment holds its lotacoes and bases,
 * and each lotacao holds its remuneration bases. The structures are plain values with zero or
 * empty defaults, filled only by the reader functions of s5011.cpp, which add collection items and
 * write into them.
 */
#pragma once
// S-5011 (evtCS): the employer's social-security contributions of a period, a
// totalizer of the batch query answer for the period closing event. TS5011 is
// the wrapper, TEvtCS the event with its data.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "esocial/service/totalizador.h"
#include "foundation/xml/leitor.h"

namespace esS5011 {

struct TInfoCPSeg {
  double vrDescCP = 0;
  double vrCpSeg = 0;
};

struct TInfoAtConc {
  double fatorMes = 0;
  double fator13 = 0;
};

struct TInfoPJ {
  int indCoop = 0;
  int indConstr = 0;
  int indSubstPart = 0;  // the answer's indSubstPatr
  double percRedContrib = 0;
  TInfoAtConc infoAtConc;
};

struct TInfoContrib {
  std::string classTrib;
  TInfoPJ infoPJ;
};

struct TInfoComplObra {
  int indSubstPartObra = 0;  // the answer's indSubstPatrObra
};

struct TInfoEstab {
  // Fap and AliqRatAjust are read with the tcDe4 format, and AliqRat holds the enum made from the
  // aliqRat text.
  double Fap = 0;
  double AliqRatAjust = 0;
  std::string cnaePrep;
  tpAliqRat AliqRat{};
  TInfoComplObra infoComplObra;
};

struct TInfoTercSuspCollectionItem {
  std::string codTerc;
};
using TInfoTercSuspCollection = TOwnedCollection<TInfoTercSuspCollectionItem>;

struct TInfoEmprParcial {
  int tpInscContrat = 0;
  std::string nrInscContrat;
  int tpInscProp = 0;
  std::string nrInscProp;
};

// Filled only when the lotacao has a dadosOpPort group; otherwise every field keeps its default.
struct TdadosOpPort {
  double Fap = 0;
  double AliqRatAjust = 0;
  std::string cnpjOpPortuario;
  tpAliqRat AliqRat{};
};

// The fourteen amounts of one basesRemun entry, all zero when that entry has no basesCp group.
struct TbasesCp {
  double vrBcCp00 = 0;
  double vrBcCp15 = 0;
  double vrBcCp20 = 0;
  double vrBcCp25 = 0;
  double vrSuspBcCp00 = 0;
  double vrSuspBcCp15 = 0;
  double vrSuspBcCp20 = 0;
  double vrSuspBcCp25 = 0;
  double vrDescSest = 0;
  double vrCalcSest = 0;
  double vrDescSenat = 0;
  double vrCalcSenat = 0;
  double vrSalFam = 0;
  double vrSalMat = 0;
};

struct TbasesremunCollectionItem {
  int indIncid = 0;
  int codCateg = 0;
  TbasesCp basesCp;
};
using TbasesremunCollection = TOwnedCollection<TbasesremunCollectionItem>;

// Filled only when the lotacao has a basesAvNPort group.
struct TbasesAvNport {
  double vrBcCp00 = 0;
  double vrBcCp15 = 0;
  double vrBcCp20 = 0;
  double vrBcCp25 = 0;
  double vrBcCp13 = 0;
  double vrDescCP = 0;
  double vrBcFgts = 0;
};

struct TinfoSubstPatrOpPortCollectionItem {
  std::string cnpjOpPortuario;
};
using TinfoSubstPatrOpPortCollection = TOwnedCollection<TinfoSubstPatrOpPortCollectionItem>;

// One lotacao as LerLotacao fills it: the scalar codes first, then the optional groups and
// repeated lists, all from the same ideLotacao group.
struct TideLotacaoCollectionItem {
  int fpas = 0;
  std::string codLotacao;
  std::string codTercs;
  std::string codTercsSusp;
  TInfoTercSuspCollection infoTercSusp;
  TInfoEmprParcial InfoEmprParcial;
  TdadosOpPort dadosOpPort;
  TbasesremunCollection basesremun;
  TbasesAvNport basesAvNport;
  TinfoSubstPatrOpPortCollection infoSubstPatrOpPort;
};
using TideLotacaoCollection = TOwnedCollection<TideLotacaoCollectionItem>;

struct TbasesAquisCollectionItem {
  int indAquis = 0;
  double vlrAquis = 0;
  double vrCPDescPR = 0;
  double vrCPNRet = 0;
  double vrRatNRet = 0;
  double vrSenarNRet = 0;
  double vrCPCalcPR = 0;
  double vrRatDescPR = 0;
  double vrRatCalcPR = 0;
  double vrSenarDesc = 0;
  double vrSenarCalc = 0;
};
using TbasesAquisCollection = TOwnedCollection<TbasesAquisCollectionItem>;

struct TbasesComercCollectionItem {
  int indComerc = 0;
  double vrBcComPr = 0;
  double vrCPSusp = 0;
  double vrRatSusp = 0;
  double vrSenarSusp = 0;
};
using TbasesComercCollection = TOwnedCollection<TbasesComercCollectionItem>;

struct TinfoCREstabCollectionItem {
  int tpCR = 0;
  double vrCR = 0;
  double vrSuspCR = 0;
};
using TinfoCREstabCollection = TOwnedCollection<TinfoCREstabCollectionItem>;

// One establishment. TpInsc is converted from the tpInsc text by TextToTpInsc, and NrInsc is kept
// as text.
struct TideEstabCollectionItem {
  std::string NrInsc;
  tpTpInsc TpInsc{};
  TInfoEstab infoEstab;
  TideLotacaoCollection ideLotacao;
  TbasesAquisCollection basesAquis;
  TbasesComercCollection basesComerc;
  TinfoCREstabCollection infoCREstab;
};
using TideEstabCollection = TOwnedCollection<TideEstabCollectionItem>;

struct TInfoCRContribCollectionItem {
  // tpCR is a string here, while TinfoCREstabCollectionItem keeps tpCR as an int; each is read
  // with the matching reader call.
  std::string tpCR;
  double vrCR = 0;
  double vrCRSusp = 0;
};
using TInfoCRContribCollection = TOwnedCollection<TInfoCRContribCollectionItem>;

// LerXML resets this root as a whole before each reading, which also empties every nested list.
struct TInfoCS {
  std::string nrRecArqBase;
  int indExistInfo = 0;
  TInfoCPSeg InfoCpSeg;
  TInfoContrib InfoContrib;
  TideEstabCollection ideEstab;
  TInfoCRContribCollection infoCRContrib;
};

}  // namespace esS5011

class TEvtCS {
 public:
  // Holds the text that TTotalizador::SetXml puts in Arquivo before LerXML and empties after it.
  TLeitor Leitor;
  std::string Id;
  std::string XML;
  // nrRecArqBase is copied from InfoCS, where this event carries it.
  TIdeEvento5 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TideTrabalhador3 IdeTrabalhador;  // not part of this event; stays empty
  esS5011::TInfoCS InfoCS;
  // Per TTotalizador::SetXml, the outcome of LerXML is left here rather than returned to its
  // caller.
  std::string MsgErro;

  // As TEvtBasesTrab::LerXML.
  bool LerXML();
};

// Binds TEvtCS to teS5011; EvtCS gives access to the owned event whose members hold the reading.
class TS5011 : public TTotalizador<TEvtCS, TTipoEvento::teS5011> {
 public:
  TEvtCS& EvtCS() { return FEvento; }
  const TEvtCS& EvtCS() const { return FEvento; }
};
