/*
 * Holds one rubric. TInfoRubrica joins the identification with an optional data group and an
 * optional new validity, and TDadosRubrica keeps four optional lawsuit lists as unique_ptr
 * members. Each optional part has an accessor built on MakeOnFirstRead and an Inst predicate that
 * only checks the pointer. The writer therefore tests the predicate first wherever the part must
 * not be created.
 */
#pragma once
// Data of the payroll items table event S-1010: one rubric of the employer's
// table, its incidences and the lawsuits that suspend them.

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TIdeRubrica {
  std::string CodRubr;
  std::string ideTabRubr;  // left out when empty
  std::string iniValid;    // "AAAA-MM"
  std::string fimValid;    // "AAAA-MM"
};

// A lawsuit on the social-security incidence.
struct TIdeProcessoCPCollectionItem : TProcesso {
  tpTpProc tpProc{};
  tpExtDecisao ExtDecisao{};
};
using TIdeProcessoCPCollection = TOwnedCollection<TIdeProcessoCPCollectionItem>;

// The lawsuits on the income-tax, severance-fund and union incidences.
using TProcessoCollection = TOwnedCollection<TProcesso>;
using TIdeProcessoIRRFCollection = TProcessoCollection;
using TIdeProcessoFGTSCollection = TProcessoCollection;
using TIdeProcessoSindCollection = TProcessoCollection;

class TDadosRubrica {
 public:
  std::string dscRubr;
  // Written as an integer of up to four digits.
  int natRubr = 0;
  tpTpRubr tpRubr{};
  tpCodIncCP codIncCP{};
  tpCodIncIRRF codIncIRRF{};
  tpCodIncFGTS codIncFGTS{};
  tpCodIncSIND codIncSIND{};
  std::string observacao;

  TIdeProcessoCPCollection& IdeProcessoCP() { return MakeOnFirstRead(FIdeProcessoCP); }
  bool ideProcessoCPInst() const { return FIdeProcessoCP != nullptr; }
  // The IRRF, FGTS and union collections share the TProcessoCollection type, which lets the writer
  // walk them in one array of pointers.
  TIdeProcessoIRRFCollection& IdeProcessoIRRF() { return MakeOnFirstRead(FIdeProcessoIRRF); }
  bool ideProcessoIRRFInst() const { return FIdeProcessoIRRF != nullptr; }
  TIdeProcessoFGTSCollection& IdeProcessoFGTS() { return MakeOnFirstRead(FIdeProcessoFGTS); }
  bool ideProcessoFGTSInst() const { return FIdeProcessoFGTS != nullptr; }
  TIdeProcessoSindCollection& IdeProcessoSIND() { return MakeOnFirstRead(FIdeProcessoSIND); }
  bool ideProcessoSINDInst() const { return FIdeProcessoSIND != nullptr; }

 private:
  std::unique_ptr<TIdeProcessoCPCollection> FIdeProcessoCP;
  std::unique_ptr<TIdeProcessoIRRFCollection> FIdeProcessoIRRF;
  std::unique_ptr<TIdeProcessoFGTSCollection> FIdeProcessoFGTS;
  std::unique_ptr<TIdeProcessoSindCollection> FIdeProcessoSIND;
};

class TInfoRubrica {
 public:
  TIdeRubrica ideRubrica;

  TDadosRubrica& DadosRubrica() { return MakeOnFirstRead(FDadosRubrica); }
  bool dadosRubricaInst() const { return FDadosRubrica != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosRubrica> FDadosRubrica;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
