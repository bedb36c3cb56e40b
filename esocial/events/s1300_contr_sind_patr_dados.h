#pragma once
// Data of S-1300: one union contribution.

#include <string>

#include "esocial/core/common.h"

struct TContribSindItem {
  std::string cnpjSindic;
  tpTpContribSind tpContribSind{};
  double vlrContribSind = 0;
};
using TContribSindColecao = TOwnedCollection<TContribSindItem>;
