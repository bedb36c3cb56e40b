#pragma once
// Data of S-1260: the rural establishment, kinds of sale, buyers, invoices
// and lawsuits.

#include <memory>
#include <string>

#include "esocial/core/common.h"

class TIdeAdquirItem {
 public:
  tpTpInsc tpInsc{};
  std::string nrInsc;
  double vrComerc = 0;
  double vrRetPR = 0;  // kept for the builders; the layout has no such element

  TNfsColecao& nfs() { return MakeOnFirstRead(Fnfs); }
  bool nfsInst() const { return Fnfs != nullptr; }

 private:
  std::unique_ptr<TNfsColecao> Fnfs;
};
using TIdeAdquirColecao = TOwnedCollection<TIdeAdquirItem>;

struct TTpComercItem {
  tpIndComerc indComerc{};
  double vrTotCom = 0;
  TIdeAdquirColecao IdeAdquir;
  TInfoProcJudCollection InfoProcJud;
};
using TTpComercColecao = TOwnedCollection<TTpComercItem>;

struct TIdeEstabel {
  std::string nrInscEstabRural;
  TTpComercColecao TpComerc;
};

struct TInfoComProd {
  TIdeEstabel IdeEstabel;
};
