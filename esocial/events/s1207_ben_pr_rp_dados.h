#pragma once
// Data of S-1207: the beneficiary and the statements of benefits paid. The
// namespace esS1207 keeps the names that S-1200's and S-2400's classes also
// use apart.

#include <string>

#include "esocial/core/common.h"

namespace esS1207 {

struct TIdeBenef {
  std::string cpfBenef;
};

struct TItensCollectionItem {
  std::string codRubr;
  std::string ideTabRubr;
  double vrRubr = 0;
};
using TItensCollection = TOwnedCollection<TItensCollectionItem>;

struct TDMDevCollectionItem {
  int tpBenef = 0;
  std::string nrBenefic;
  std::string ideDmDev;
  TItensCollection itens;
};
using TDMDevCollection = TOwnedCollection<TDMDevCollectionItem>;

}  // namespace esS1207
