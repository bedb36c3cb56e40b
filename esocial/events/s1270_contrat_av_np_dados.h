#pragma once
// Data of S-1270: contribution bases per establishment and tax section.

#include <string>

#include "esocial/core/common.h"

struct TRemunAvNPItem {
  tpTpInsc tpInsc{};
  std::string nrInsc;
  std::string codLotacao;
  double vrBcCp00 = 0;
  double vrBcCp15 = 0;
  double vrBcCp20 = 0;
  double vrBcCp25 = 0;
  double vrBcCp13 = 0;
  double vrBcFgts = 0;
  double vrDescCP = 0;
};
using TRemunAvNPColecao = TOwnedCollection<TRemunAvNPItem>;
