#pragma once
// Data of the tax sections table event S-1020 (lotações tributárias).

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TIdeLotacao {
  std::string codLotacao;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

// A lawsuit suspending the contribution to one third-party entity.
struct TProcJudTerceiroCollectionItem : TProcesso {
  std::string codTerc;

  // The inherited nrProc under the name of its element.
  std::string& nrProcJud() { return nrProc; }
  const std::string& nrProcJud() const { return nrProc; }
};
using TProcJudTerceiroCollection = TOwnedCollection<TProcJudTerceiroCollectionItem>;

struct TInfoProcJudTerceiros {
  TProcJudTerceiroCollection procJudTerceiro;
};

class TFPasLotacao {
 public:
  std::string Fpas;
  std::string codTercs;
  std::string codTercsSusp;

  TInfoProcJudTerceiros& infoProcJudTerceiros() { return MakeOnFirstRead(FinfoProcJudTerceiros); }
  bool infoProcJudTerceirosInst() const { return FinfoProcJudTerceiros != nullptr; }

 private:
  std::unique_ptr<TInfoProcJudTerceiros> FinfoProcJudTerceiros;
};

namespace esS1020 {

// The contracting party and the owner of a work contracted in part.
struct TInfoEmprParcial {
  TptpInscContratante tpInscContrat{};
  std::string NrInscContrat;  // empty: the group is not written
  TpTpInscProp tpInscProp{};
  std::string nrInscProp;
};

}  // namespace esS1020

struct TDadosLotacao {
  std::string tpLotacao;  // two-digit code, e.g. "01"
  tpTpInsc tpInsc{};
  std::string nrInsc;
  TFPasLotacao fPasLotacao;
  esS1020::TInfoEmprParcial infoEmprParcial;
};

class TInfoLotacao {
 public:
  TIdeLotacao ideLotacao;

  bool ideLotacaoInst() const { return true; }
  TDadosLotacao& dadosLotacao() { return MakeOnFirstRead(FdadosLotacao); }
  bool dadosLotacaoInst() const { return FdadosLotacao != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadeInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosLotacao> FdadosLotacao;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
