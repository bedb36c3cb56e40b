#pragma once
// Data of S-1210: the beneficiary and the payments, per kind. The namespace
// esS1210 keeps TIdeBenef apart from S-1207's and S-2400's groups of that
// name.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

namespace esS1210 {

// A payroll item paid, with the alimony deducted from it.
class TRubricasComPensaoItem : public TRubricaCollectionItem {
 public:
  TPensaoAlimCollection& penAlim() { return MakeOnFirstRead(FpenAlim); }
  bool pensaoAlimInst() const { return FpenAlim != nullptr; }

 private:
  std::unique_ptr<TPensaoAlimCollection> FpenAlim;
};
using TRubricasComPensaoCollection = TOwnedCollection<TRubricasComPensaoItem>;

// Payment of a payroll statement (S-1200, S-1202) or of a termination.
class TdetPgtoFlItem {
 public:
  std::string perRef;
  std::string ideDmDev;
  tpSimNao indPagtoTt{};
  double vrLiq = 0;
  std::string nrRecArq;

  TRubricasComPensaoCollection& retPagtoTot() { return MakeOnFirstRead(FretPagtoTot); }
  bool retPagtoToInst() const { return FretPagtoTot != nullptr; }
  TRubricaCollection& infoPgtoParc() { return MakeOnFirstRead(FinfoPgtoParc); }
  bool infoPgtoFlInst() const { return FinfoPgtoParc != nullptr; }

 private:
  std::unique_ptr<TRubricasComPensaoCollection> FretPagtoTot;
  std::unique_ptr<TRubricaCollection> FinfoPgtoParc;
};
using TdetPgtoFlCollection = TOwnedCollection<TdetPgtoFlItem>;

// Payment of a benefit of the employer's own pension regime (S-1207).
class TDetPgtoBenPr {
 public:
  std::string perRef;
  std::string ideDmDev;
  tpSimNao indPgtoTt{};
  double vrLiq = 0;

  TRubricaCollection& retPgtoTot() { return MakeOnFirstRead(FretPgtoTot); }
  bool retPgtoTotInst() const { return FretPgtoTot != nullptr; }
  TRubricaCollection& infoPgtoParc() { return MakeOnFirstRead(FinfoPgtoParc); }
  bool infoPgtoParcInst() const { return FinfoPgtoParc != nullptr; }

 private:
  std::unique_ptr<TRubricaCollection> FretPgtoTot;
  std::unique_ptr<TRubricaCollection> FinfoPgtoParc;
};

// Holiday pay.
struct TDetPgtoFerItem {
  int codCateg = 0;
  std::string matricula;
  TDateTime dtIniGoz;
  int qtDias = 0;
  double vrLiq = 0;
  TRubricasComPensaoCollection detRubrFer;
};
using TDetPgtoFerCollection = TOwnedCollection<TDetPgtoFerItem>;

struct TInfoPgtoAntItem {
  tpCodIncIRRF tpBcIRRF{};
  double vrBcIRRF = 0;
};
using TInfoPgtoAntCollection = TOwnedCollection<TInfoPgtoAntItem>;

// Payment of earlier periods, before the employer entered eSocial.
struct TDetPgtoAntItem {
  int codCateg = 0;
  TInfoPgtoAntCollection infoPgtoAnt;
};
using TDetPgtoAntCollection = TOwnedCollection<TDetPgtoAntItem>;

// Country and address of a beneficiary resident abroad.
struct TPgtoExt {
  TIdePais idePais;
  TEndExt endExt;
};

class TInfoPgtoItem {
 public:
  TDateTime DtPgto;
  tpTpPgto TpPgto{};
  tpSimNao IndResBr{};
  TdetPgtoFlCollection detPgtoFl;
  TPgtoExt IdePgtoExt;

  bool detPgtoFlInst() const { return true; }
  TDetPgtoBenPr& detPgtoBenPr() { return MakeOnFirstRead(FdetPgtoBenPr); }
  bool detPgtoBenPrInst() const { return FdetPgtoBenPr != nullptr; }
  TDetPgtoFerCollection& detPgtoFer() { return MakeOnFirstRead(FdetPgtoFer); }
  bool detPgtoFerInst() const { return FdetPgtoFer != nullptr; }
  TDetPgtoAntCollection& detPgtoAnt() { return MakeOnFirstRead(FdetPgtoAnt); }
  bool detPgtoAntInst() const { return FdetPgtoAnt != nullptr; }
  bool detidePgtoExtInst() const { return true; }

 private:
  std::unique_ptr<TDetPgtoBenPr> FdetPgtoBenPr;
  std::unique_ptr<TDetPgtoFerCollection> FdetPgtoFer;
  std::unique_ptr<TDetPgtoAntCollection> FdetPgtoAnt;
};
using TInfoPgtoCollection = TOwnedCollection<TInfoPgtoItem>;

// Deduction for dependants in the income-tax base.
struct TDeps {
  double vrDedDep = 0;
};

class TIdeBenef {
 public:
  std::string CpfBenef;
  TInfoPgtoCollection InfoPgto;

  TDeps& deps() { return MakeOnFirstRead(Fdeps); }
  bool depsInst() const { return Fdeps != nullptr; }

 private:
  std::unique_ptr<TDeps> Fdeps;
};

}  // namespace esS1210
