/*
 * Holds the employer rate, process and work-environment data. Each TInfoAmbItem nests risk-factor
 * items, and each of those carries a TEpcEpi. The two protection lists of TEpcEpi, like the two
 * process groups of TAliqGilRat, are optional unique_ptr members reached through a non-const
 * accessor. Their presence is tested by a const Inst predicate that only compares the pointer with
 * null.
 */
#pragma once
// Employer, process and work-environment groups (S-1005, S-1010, S-1060,
// S-1070, S-2240).

#include <memory>
#include <string>

#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"

// A process and its suspension code; also the item of the process lists of
// the rubric table event.
struct TProcesso {
  // codSusp is text here, unlike the int64_t codSusp of the payroll process items, so leading
  // zeros and length stay as given.
  std::string nrProc;
  std::string codSusp;
};

struct TProcAdmJudFap : TProcesso {
  tpTpProc tpProc{};
};

struct TProcAdmJudRat : TProcesso {
  tpTpProc tpProc{};
};

// Cannot be copied, since it holds unique_ptr members. The RAT and FAP process groups are distinct
// types over the same TProcesso fields, so one cannot be passed where the other is expected.
class TAliqGilRat {
 public:
  tpAliqRat AliqRat{};
  double Fap = 0;
  double AliqRatAjust = 0;

  TProcAdmJudRat& ProcAdmJudRat() { return MakeOnFirstRead(FProcAdmJudRat); }
  bool procAdmJudRatInst() const { return FProcAdmJudRat != nullptr; }
  TProcAdmJudFap& ProcAdmJudFap() { return MakeOnFirstRead(FProcAdmJudFap); }
  bool procAdmJudFapInst() const { return FProcAdmJudFap != nullptr; }

 private:
  std::unique_ptr<TProcAdmJudRat> FProcAdmJudRat;
  std::unique_ptr<TProcAdmJudFap> FProcAdmJudFap;
};

struct TInfoAtiv {
  std::string dscAtivDes;
};

struct TEpcCollectionItem {
  std::string dscEpc;
  tpSimNao eficEpc{};
};
using TEpcCollection = TOwnedCollection<TEpcCollectionItem>;

struct TEpiCollectionItem {
  std::string caEPI;
  tpSimNao eficEpi{};
  tpSimNao medProtecao{};
  tpSimNao condFuncto{};
  tpSimNao przValid{};
  tpSimNao periodicTroca{};
  tpSimNao higienizacao{};
};
using TEpiCollection = TOwnedCollection<TEpiCollectionItem>;

class TEpcEpi {
 public:
  tpUtilizEPC utilizEPC{};
  tpUtilizEPI utilizEPI{};

  TEpcCollection& epc() { return MakeOnFirstRead(Fepc); }
  bool epcInst() const { return Fepc != nullptr; }
  TEpiCollection& epi() { return MakeOnFirstRead(Fepi); }
  bool epiInst() const { return Fepi != nullptr; }

 private:
  std::unique_ptr<TEpcCollection> Fepc;
  std::unique_ptr<TEpiCollection> Fepi;
};

// Holds a TEpcEpi by value, so risk-factor items cannot be copied either.
struct TFatRiscoItem {
  std::string codFatRis;
  std::string intConc;
  std::string tecMedicao;
  TEpcEpi epcEpi;
};
using TFatRiscoCollection = TOwnedCollection<TFatRiscoItem>;

// EPI is a second list of the same item type as TEpcEpi::epi, but it is held directly and always
// exists.
struct TInfoAmbItem {
  std::string codAmb;
  TInfoAtiv InfoAtiv;
  TFatRiscoCollection FatRisco;
  TEpiCollection EPI;
};
using TInfoAmbCollection = TOwnedCollection<TInfoAmbItem>;
