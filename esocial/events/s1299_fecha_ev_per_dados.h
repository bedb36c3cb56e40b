#pragma once
// Data of S-1299: which kinds of periodic event the closed period holds.

#include <string>

#include "esocial/core/common.h"

// Whether the period holds events of each kind; compSemMovto is the first
// period without movement, written only when the period holds none.
struct TInfoFech {
  tpSimNao evtRemun{};
  tpSimNao evtPgtos{};
  tpSimNao evtAqProd{};
  tpSimNao evtComProd{};
  tpSimNao evtContratAvNP{};
  tpSimNao evtInfoComplPer{};
  std::string compSemMovto;
};
