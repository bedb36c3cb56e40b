/*
 * Holds the payroll, termination and health-plan groups as nested data. Rubric lists sit inside
 * remuneration items and establishment items, and each operator item holds its own dependent list.
 * Optional groups are unique_ptr members reached only through a non-const accessor. Each is paired
 * with a const Inst predicate that compares the pointer with null, so presence can be read on a
 * const object. A class holding such a pointer cannot be copied, and neither can a struct holding
 * one by value.
 */
#pragma once
// Payroll, termination and health-plan groups shared by the remuneration,
// payment and termination events and the totalizer records.

#include <cstdint>
#include <memory>
#include <string>

#include "esocial/core/esocial_enums.h"
#include "esocial/core/owned_collection.h"
#include "foundation/util/date_time.h"

// Quantities, factors and values are doubles with no rounding here. The same item type serves both
// itensRemun and detVerbas.
struct TRubricaCollectionItem {
  std::string matricula;
  std::string codRubr;
  std::string ideTabRubr;
  double qtdRubr = 0;
  double fatorRubr = 0;
  double vrUnit = 0;
  double vrRubr = 0;
};
using TRubricaCollection = TOwnedCollection<TRubricaCollectionItem>;

// Nested inside TDetOperCollectionItem, so each operator carries its own dependent list; tpDep
// starts at tdConjuge.
struct TDetPlanoCollectionItem {
  tpTpDep tpDep{};
  std::string cpfDep;
  TDateTime dtNascto;
  std::string nmDep;
  double vlrPgDep = 0;
};
using TDetPlanoCollection = TOwnedCollection<TDetPlanoCollectionItem>;

struct TDetOperCollectionItem {
  std::string cnpjOper;
  std::string regANS;
  double vrPgTit = 0;
  TDetPlanoCollection detPlano;
};
using TDetOperCollection = TOwnedCollection<TDetOperCollectionItem>;

struct TInfoSaudeColet {
  TDetOperCollection detOper;
};

// Base of the periodic remuneration items of the payroll events.
class TRemunPerCollectionItem {
 public:
  // The virtual destructor lets derived items be destroyed through a base pointer. Being
  // user-declared, it also suppresses the implicit move operations, while the unique_ptr member
  // deletes copying. Items of this class, and of a derived class that declares neither operation,
  // can be neither copied nor moved.
  virtual ~TRemunPerCollectionItem() = default;

  std::string matricula;
  TRubricaCollection itensRemun;

  TInfoSaudeColet& infoSaudeColet() { return MakeOnFirstRead(FinfoSaudeColet); }
  bool infoSaudeColetInst() const { return FinfoSaudeColet != nullptr; }

 private:
  std::unique_ptr<TInfoSaudeColet> FinfoSaudeColet;
};

struct TInfoAgNocivo {
  tpGrauExp grauExp{};
};

struct TinfoSimples {
  tpIndSimples indSimples{};
};

// Three optional groups sit beside an always-present detVerbas list. Unlike
// TRemunPerCollectionItem, this class has no virtual destructor.
class TideEstabLotItem {
 public:
  tpTpInsc tpInsc{};
  std::string nrInsc;
  std::string codLotacao;
  TRubricaCollection detVerbas;

  TInfoSaudeColet& infoSaudeColet() { return MakeOnFirstRead(FinfoSaudeColet); }
  bool infoSaudeColetInst() const { return FinfoSaudeColet != nullptr; }
  TInfoAgNocivo& infoAgNocivo() { return MakeOnFirstRead(FinfoAgNocivo); }
  bool infoAgNocivoInst() const { return FinfoAgNocivo != nullptr; }
  TinfoSimples& infoSimples() { return MakeOnFirstRead(FinfoSimples); }
  bool infoSimplesInst() const { return FinfoSimples != nullptr; }

 private:
  std::unique_ptr<TInfoSaudeColet> FinfoSaudeColet;
  std::unique_ptr<TInfoAgNocivo> FinfoAgNocivo;
  std::unique_ptr<TinfoSimples> FinfoSimples;
};
using TideEstabLotCollection = TOwnedCollection<TideEstabLotItem>;

struct TProcJudTrabCollectionItem {
  tpTpTributo tpTrib{};
  std::string nrProcJud;
  // int64_t is needed because 14 digits reach 99,999,999,999,999, far past the 2,147,483,647 limit
  // of a 32-bit int.
  int64_t codSusp = 0;  // up to 14 digits
};
using TProcJudTrabCollection = TOwnedCollection<TProcJudTrabCollectionItem>;

struct TRemunOutrEmprCollectionItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  int codCateg = 0;
  double vlrRemunOE = 0;
};

// This list's Add is also spelled `add`.
class TRemunOutrEmprCollection : public TOwnedCollection<TRemunOutrEmprCollectionItem> {
 public:
  // Forwards to the inherited Add, so both spellings act on the same list and return what Add
  // returns.
  TRemunOutrEmprCollectionItem& add() { return Add(); }
};

struct TInfoMV {
  tpIndMV indMV{};
  TRemunOutrEmprCollection remunOutrEmpr;
};

// Holds nothing but its two optional groups, so a fresh TVerbasResc reports both Inst predicates
// false.
class TVerbasResc {
 public:
  TProcJudTrabCollection& procJudTrab() { return MakeOnFirstRead(FprocJudTrab); }
  bool procJudTrabInst() const { return FprocJudTrab != nullptr; }
  TInfoMV& infoMV() { return MakeOnFirstRead(FinfoMV); }
  bool infoMVInst() const { return FinfoMV != nullptr; }

 private:
  std::unique_ptr<TProcJudTrabCollection> FprocJudTrab;
  std::unique_ptr<TInfoMV> FinfoMV;
};

struct TPensaoAlimCollectionItem {
  std::string cpfBenef;
  TDateTime dtNasctoBenef;
  std::string nmBenefic;
  double vlrPensao = 0;
};
using TPensaoAlimCollection = TOwnedCollection<TPensaoAlimCollectionItem>;

struct TInfoProcJudItem {
  tpTpProc tpProc{};
  tpTpTributo tpTrib{};
  std::string nrProcJud;
  int64_t codSusp = 0;  // up to 14 digits
  double vrCPNRet = 0;
  double vrRatNRet = 0;
  double vrSenarNRet = 0;
  double vrCPSusp = 0;
  double vrRatSusp = 0;
  double vrSenarSusp = 0;
};
using TInfoProcJudCollection = TOwnedCollection<TInfoProcJudItem>;

struct TNfsItem {
  std::string serie;
  std::string nrDocto;
  TDateTime dtEmisNF;
  double vlrBruto = 0;
  double vrCPDescPR = 0;
  double vrRatDescPR = 0;
  double vrSenarDesc = 0;
};
using TNfsColecao = TOwnedCollection<TNfsItem>;
