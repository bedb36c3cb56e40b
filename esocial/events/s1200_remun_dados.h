#pragma once
// Data of S-1200: the worker, the pay statements and their amounts per
// establishment, tax section and period. Several classes share their names
// with those of S-1202, S-1207 and the termination events while being other
// groups; they live in the namespace esS1200 so the names stay the layout's.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

namespace esS1200 {

// sucessaoVinc of a worker without admission event.
struct TSucessaoVinc {
  tpTpInsc tpInscAnt{};
  std::string cnpjEmpregAnt;
  std::string matricAnt;
  TDateTime dtAdm;
  std::string observacao;
};

class TInfoComplem {
 public:
  std::string nmTrab;
  TDateTime dtNascto;
  std::string codCBO;
  tpNatAtividade natAtividade{};
  int qtdDiasTrab = 0;

  TSucessaoVinc& sucessaoVinc() { return MakeOnFirstRead(FsucessaoVinc); }
  bool sucessaoVincInst() const { return FsucessaoVinc != nullptr; }

 private:
  std::unique_ptr<TSucessaoVinc> FsucessaoVinc;
};

struct TinfoInterm {
  int qtdDiasInterm = 0;
};

class TeS1200IdeTrabalhador : public TideTrabalhador2 {
 public:
  TInfoMV& infoMV() { return MakeOnFirstRead(FinfoMV); }
  bool infoMVInst() const { return FinfoMV != nullptr; }
  TInfoComplem& infoComplem() { return MakeOnFirstRead(FinfoComplem); }
  bool infoComplemInst() const { return FinfoComplem != nullptr; }
  TProcJudTrabCollection& procJudTrab() { return MakeOnFirstRead(FprocJudTrab); }
  bool procJudTrabInst() const { return FprocJudTrab != nullptr; }
  TinfoInterm& infoInterm() { return MakeOnFirstRead(FinfoInterm); }
  bool infoIntermInst() const { return FinfoInterm != nullptr; }

 private:
  std::unique_ptr<TInfoMV> FinfoMV;
  std::unique_ptr<TInfoComplem> FinfoComplem;
  std::unique_ptr<TProcJudTrabCollection> FprocJudTrab;
  std::unique_ptr<TinfoInterm> FinfoInterm;
};

// A call of an intermittent worker.
struct TInfoTrabIntermCollectionItem {
  std::string codConv;
};
using TInfoTrabIntermCollection = TOwnedCollection<TInfoTrabIntermCollectionItem>;

class TRemunPer1200CollectionItem : public TRemunPerCollectionItem {
 public:
  tpIndSimples indSimples{};
  TInfoTrabIntermCollection infoTrabInterm;

  TInfoAgNocivo& infoAgNocivo() { return MakeOnFirstRead(FinfoAgNocivo); }
  bool infoAgNocivoInst() const { return FinfoAgNocivo != nullptr; }

 private:
  std::unique_ptr<TInfoAgNocivo> FinfoAgNocivo;
};
using TRemunPer1200Collection = TOwnedCollection<TRemunPer1200CollectionItem>;

// One establishment and tax section. The same item serves the current period
// (only remunPerApur is written) and earlier periods (only remunPerAnt).
struct TIdeEstabLotCollectionItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  std::string codLotacao;
  int qtdDiasAv = 0;
  TRemunPer1200Collection remunPerApur;
  TRemunPer1200Collection remunPerAnt;
};
using TIdeEstabLotCollection = TOwnedCollection<TIdeEstabLotCollectionItem>;

struct TIdePeriodoCollectionItem {
  std::string perRef;
  TIdeEstabLotCollection ideEstabLot;
};
using TIdePeriodoCollection = TOwnedCollection<TIdePeriodoCollectionItem>;

// The agreement, law or ruling that gave rise to differences of earlier periods.
struct TIdeADCCollectionItem {
  TDateTime dtAcConv;
  tpTpAcConv tpAcConv{};
  std::string compAcConv;
  TDateTime dtEfAcConv;
  std::string dsc;
  tpSimNao remunSuc{};
  TIdePeriodoCollection idePeriodo;
};
using TIdeADCCollection = TOwnedCollection<TIdeADCCollectionItem>;

struct TInfoPerApur {
  TIdeEstabLotCollection ideEstabLot;
};

struct TInfoPerAnt {
  TIdeADCCollection ideADC;
};

struct TInfoComplCont {
  std::string codCBO;
  tpNatAtividade natAtividade{};
  int qtdDiasTrab = 0;
};

class TDMDevCollectionItem {
 public:
  std::string ideDmDev;
  int codCateg = 0;
  TInfoTrabIntermCollection infoTrabInterm;

  TInfoPerApur& infoPerApur() { return MakeOnFirstRead(FinfoPerApur); }
  bool infoPerApurInst() const { return FinfoPerApur != nullptr; }
  TInfoPerAnt& infoPerAnt() { return MakeOnFirstRead(FinfoPerAnt); }
  bool infoPerAntInst() const { return FinfoPerAnt != nullptr; }
  // The statement-level list is created with the statement.
  bool infoTrabIntermInst() const { return true; }
  TInfoComplCont& infoComplCont() { return MakeOnFirstRead(FinfoComplCont); }
  bool infoComplContInst() const { return FinfoComplCont != nullptr; }

 private:
  std::unique_ptr<TInfoPerApur> FinfoPerApur;
  std::unique_ptr<TInfoPerAnt> FinfoPerAnt;
  std::unique_ptr<TInfoComplCont> FinfoComplCont;
};
using TDMDevCollection = TOwnedCollection<TDMDevCollectionItem>;

}  // namespace esS1200
