#pragma once
// Data of S-1202: the servant, the pay statements and their amounts per
// establishment and period. The namespace esS1202 keeps the names that
// S-1200's classes also use apart.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

namespace esS1202 {

class TeS1202IdeTrabalhador : public TideTrabalhador2 {
 public:
  int qtdDepFP = 0;

  TProcJudTrabCollection& procJudTrab() { return MakeOnFirstRead(FprocJudTrab); }
  bool procJudTrabInst() const { return FprocJudTrab != nullptr; }

 private:
  std::unique_ptr<TProcJudTrabCollection> FprocJudTrab;
};

class TRemunPer1202CollectionItem : public TRemunPerCollectionItem {
 public:
  int codCateg = 0;
};
using TRemunPer1202Collection = TOwnedCollection<TRemunPer1202CollectionItem>;

// One establishment; remunPerApur is written for the current period,
// remunPerAnt for an earlier one.
struct TIdeEstabCollectionItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  TRemunPer1202Collection remunPerApur;
  TRemunPer1202Collection remunPerAnt;
};
using TIdeEstabCollection = TOwnedCollection<TIdeEstabCollectionItem>;

struct TIdePeriodoCollectionItem {
  std::string perRef;
  TIdeEstabCollection ideEstab;
};
using TIdePeriodoCollection = TOwnedCollection<TIdePeriodoCollectionItem>;

// The law that gave rise to differences of earlier periods.
struct TIdeADCCollectionItem {
  TDateTime DtLei;
  std::string nrLei;
  TDateTime DtEf;
  TIdePeriodoCollection idePeriodo;
};
using TIdeADCCollection = TOwnedCollection<TIdeADCCollectionItem>;

struct TInfoPerApur {
  TIdeEstabCollection ideEstab;
};

struct TInfoPerAnt {
  TIdeADCCollection ideADC;
};

class TDMDevCollectionItem {
 public:
  std::string ideDmDev;

  TInfoPerApur& infoPerApur() { return MakeOnFirstRead(FinfoPerApur); }
  bool infoPerApurInst() const { return FinfoPerApur != nullptr; }
  TInfoPerAnt& infoPerAnt() { return MakeOnFirstRead(FinfoPerAnt); }
  bool infoPerAntInst() const { return FinfoPerAnt != nullptr; }

 private:
  std::unique_ptr<TInfoPerApur> FinfoPerApur;
  std::unique_ptr<TInfoPerAnt> FinfoPerAnt;
};
using TDMDevCollection = TOwnedCollection<TDMDevCollectionItem>;

}  // namespace esS1202
