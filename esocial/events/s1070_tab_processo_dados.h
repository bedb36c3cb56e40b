/*
 * Holds the data of one S-1070 process: the key with its type, number and validity months, and
 * optional groups held by pointer. TDadosProc in turn holds the court and the suspension list by
 * pointer, so each can be present or absent on its own. The Inst checks only test those pointers.
 */
#pragma once
// Data of the administrative and judicial processes table event S-1070.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

struct TIdeProcesso {
  tpTpProc tpProc{};
  std::string nrProc;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

// The court of a judicial process.
struct TDadosProcJud {
  std::string UfVara;
  // The municipality code is kept as an int and turned into decimal text when written.
  int codMunic = 0;
  std::string idVara;
};

struct TInfoSuspCollectionItem {
  std::string codSusp;
  tpIndSusp indSusp{};
  // The decision date, written as a tcDat field of 10 characters.
  TDateTime dtDecisao;
  tpSimNao indDeposito{};
};
using TInfoSuspCollection = TOwnedCollection<TInfoSuspCollectionItem>;

class TDadosProc {
 public:
  tpindAutoria indAutoria{};  // written for judicial processes only
  tpIndMatProc indMatProc{};
  std::string observacao;  // from layout 2.4.02 on

  TDadosProcJud& DadosProcJud() { return MakeOnFirstRead(FDadosProcJud); }
  bool dadosProcJudInst() const { return FDadosProcJud != nullptr; }
  TInfoSuspCollection& infoSusp() { return MakeOnFirstRead(FinfoSusp); }
  bool infoSuspInst() const { return FinfoSusp != nullptr; }

 private:
  std::unique_ptr<TDadosProcJud> FDadosProcJud;
  std::unique_ptr<TInfoSuspCollection> FinfoSusp;
};

class TInfoProcesso {
 public:
  TIdeProcesso ideProcesso;

  TDadosProc& dadosProc() { return MakeOnFirstRead(FdadosProc); }
  bool dadosProcsInst() const { return FdadosProc != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadeInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosProc> FdadosProc;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
