/*
 * Holds the data of one S-1035 career entry: the key with its validity months, the descriptive
 * data and an optional new validity period. Only that period is held by pointer, and
 * novaValidadeInst tests the pointer without creating anything.
 */
#pragma once
// Data of the public-service careers table event S-1035.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

struct TIdeCarreira {
  std::string codCarreira;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

struct TDadosCarreira {
  std::string dscCarreira;
  std::string leiCarr;
  TDateTime dtLeiCarr;
  tpSitCargo sitCarr{};
};

class TInfoCarreira {
 public:
  TIdeCarreira ideCarreira;
  TDadosCarreira dadosCarreira;

  TIdePeriodo& NovaValidade() { return MakeOnFirstRead(FNovaValidade); }
  bool novaValidadeInst() const { return FNovaValidade != nullptr; }

 private:
  std::unique_ptr<TIdePeriodo> FNovaValidade;
};
