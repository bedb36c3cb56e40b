#pragma once
// Data of S-1280: substitution of the employer contribution, port operators
// and concurrent activities.

#include <string>

#include "esocial/core/common.h"

struct TInfoSubstPatr {
  tpIndSubstPatrOpPort indSubstPatr{};
  double percRedContrib = 0;
};

struct TInfoSubstPatrOpPortItem {
  std::string cnpjOpPortuario;
};
using TInfoSubstPatrOpPortColecao = TOwnedCollection<TInfoSubstPatrOpPortItem>;

struct TInfoAtivConcom {
  double fatorMes = 0;
  double fator13 = 0;
};
