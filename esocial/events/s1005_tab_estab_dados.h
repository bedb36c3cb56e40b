/*
 * Holds the S-1005 data as plain fields for the required parts and unique_ptr members for the
 * optional groups. Each optional group is reached through an accessor built on MakeOnFirstRead and
 * tested by an Inst predicate that checks the pointer is non-null. TInfoEstab ties the
 * identification to the establishment data and the optional new validity. The writer checks the
 * Inst predicates before it calls the accessors.
 */
#pragma once
// Data of the establishments table event S-1005: one establishment, work or
// rural unit of the employer with its activity, accident-insurance rates and
// worker quotas.

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TIdeEstab {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

struct TinfoCaepf {
  ::tpCaepf tpCaepf{};
};

struct TInfoObra {
  tpIndSubstPatronalObra indSubstPatrObra{};
};

struct TInfoEntEducCollectionItem {
  std::string nrInsc;
};
using TInfoEntEducCollection = TOwnedCollection<TInfoEntEducCollectionItem>;

// Apprentice quota.
struct TInfoApr {
  tpContApr contApr{};
  std::string nrProcJud;
  tpSimNao contEntEd{};  // written unless contApr is caDispensado
  TInfoEntEducCollection infoEntEduc;
};

// Disabled-worker quota.
struct TInfoPCD {
  tpContPCD contPCD{};
  std::string nrProcJud;
};

// The apprentice quota is a plain member and is always written; the disabled-worker quota is
// optional and is written only when infoPCDInst is true.
class TInfoTrab {
 public:
  tpRegPt regPt{};
  TInfoApr infoApr;

  TInfoPCD& infoPCD() { return MakeOnFirstRead(FinfoPCD); }
  bool infoPCDInst() const { return FinfoPCD != nullptr; }

 private:
  std::unique_ptr<TInfoPCD> FinfoPCD;
};

// cnaePrep, the rates and the worker data are always written; the CAEPF and works groups are
// optional.
class TDadosEstab {
 public:
  std::string cnaePrep;
  TAliqGilRat aliqGilrat;
  TInfoTrab infoTrab;

  TinfoCaepf& infoCaepf() { return MakeOnFirstRead(FinfoCaepf); }
  bool infoCaepfInst() const { return FinfoCaepf != nullptr; }
  TInfoObra& infoObra() { return MakeOnFirstRead(FinfoObra); }
  bool infoObraInst() const { return FinfoObra != nullptr; }

 private:
  std::unique_ptr<TinfoCaepf> FinfoCaepf;
  std::unique_ptr<TInfoObra> FinfoObra;
};

namespace esS1005 {

class TInfoEstab {
 public:
  TIdeEstab IdeEstab;

  TDadosEstab& DadosEstab() { return MakeOnFirstRead(FDadosEstab); }
  bool dadosEstabInst() const { return FDadosEstab != nullptr; }
  TIdePeriodo& NovaValidade() { return MakeOnFirstRead(FNovaValidade); }
  bool NovaValidadeInst() const { return FNovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosEstab> FDadosEstab;
  std::unique_ptr<TIdePeriodo> FNovaValidade;
};

}  // namespace esS1005
