#pragma once
// S-2299 (evtDeslig): the end of an employment bond: motive and date, notice
// and alimony data and the rescission amounts per statement, establishment
// and tax section. Which optional groups are written depends on the
// dismissal motive mtvDeslig and on the layout.

#include <memory>
#include <string>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"

// The statement groups of the rescission amounts. The remuneration events
// have types of the same names with other contents, hence the namespace.
namespace esS2299 {

struct TInfoPerApur {
  TideEstabLotCollection ideEstabLot;
};

struct TIdePeriodoItem {
  std::string perRef;  // "AAAA-MM"
  TideEstabLotCollection ideEstabLot;
};
using TIdePeriodoCollection = TOwnedCollection<TIdePeriodoItem>;

// A collective agreement with amounts for earlier periods.
struct TIdeADCItem {
  TDateTime dtAcConv;
  tpTpAcConv tpAcConv{};
  std::string compAcConv;  // "AAAA-MM"
  TDateTime dtEfAcConv;
  std::string dsc;
  TIdePeriodoCollection idePeriodo;
};
using TIdeADCCollection = TOwnedCollection<TIdeADCItem>;

struct TInfoPerAnt {
  TIdeADCCollection ideADC;
};

struct TInfoTrabIntermItem {
  std::string codConv;
};
using TInfoTrabIntermCollection = TOwnedCollection<TInfoTrabIntermItem>;

class TDMDevCollectionItem {
 public:
  std::string ideDmDev;
  TInfoTrabIntermCollection infoTrabInterm;

  TInfoPerApur& infoPerApur() { return MakeOnFirstRead(FinfoPerApur); }
  bool infoPerApurInst() const { return FinfoPerApur != nullptr; }
  TInfoPerAnt& infoPerAnt() { return MakeOnFirstRead(FinfoPerAnt); }
  bool infoPerAntInst() const { return FinfoPerAnt != nullptr; }

 private:
  std::unique_ptr<TInfoPerApur> FinfoPerApur;
  std::unique_ptr<TInfoPerAnt> FinfoPerAnt;
};
using TDmDevCollection = TOwnedCollection<TDMDevCollectionItem>;

// The worker's new CPF (layout 2.5.00); not the admission's group of the
// same name.
struct TMudancaCPF {
  std::string novoCPF;
};

}  // namespace esS2299

struct TProcCS {
  std::string nrProcJud;
};

class TVerbasRescS2299 : public TVerbasResc {
 public:
  esS2299::TDmDevCollection dmDev;
  TProcCS ProcCS;
};

// One FGTS-backed payroll loan.
struct TConsigFGTSItem {
  tpSimNao idConsig{};  // layout 2.4.01 only
  std::string insConsig;
  std::string nrContr;
};
using TConsigFGTSCollection = TOwnedCollection<TConsigFGTSItem>;

// The member of the household who becomes the domestic worker's employer
// (motive "34").
struct TtransfTit {
  std::string cpfSubstituto;
  TDateTime dtNascto;
};

class TInfoDeslig {
 public:
  std::string mtvDeslig;  // two digits, compared as text: "9" is not "09"
  TDateTime dtDeslig;
  tpSimNao indPagtoAPI{};
  TDateTime dtProjFimAPI;
  double percAliment = 0;
  double vrAlim = 0;
  tpPensaoAlim pensAlim{};
  std::string nrCertObito;
  std::string nrProcTrab;
  tpCumprParcialAviso indCumprParc{};
  std::string Observacao;              // layout 2.4.01
  TObservacoesCollection observacoes;  // from layout 2.4.02
  TSucessaoVinc SucessaoVinc;
  TQuarentena Quarentena;
  TConsigFGTSCollection consigFGTS;
  TtransfTit transfTit;
  esS2299::TMudancaCPF mudancaCPF;
  int QtdDiasInterm = 0;

  TVerbasRescS2299& VerbasResc() { return MakeOnFirstRead(FVerbasResc); }
  bool verbasRescInst() const { return FVerbasResc != nullptr; }

 private:
  std::unique_ptr<TVerbasRescS2299> FVerbasResc;
};

class TEvtDeslig : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeVinculo IdeVinculo;
  TInfoDeslig InfoDeslig;

 private:
  void GerarInfoDeslig();
  void GerarObservacoesDeslig();
  void GerarSucessaoVinc();
  void GerarTransfTit();
  void GerarMudancaCPFDeslig();
  void GerarVerbasResc(TVerbasRescS2299& verbas);
  void GerarDmDev(esS2299::TDmDevCollection& demonstrativos);
  void GerarIdeADC(esS2299::TIdeADCCollection& acordos);
  void GerarConsigFGTS();
};

class TS2299CollectionItem : public TEventoCollectionItem<TEvtDeslig, TTipoEvento::teS2299> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtDeslig& EvtDeslig() { return Evento(); }
};
using TS2299Collection = TEventoCollection<TS2299CollectionItem>;
