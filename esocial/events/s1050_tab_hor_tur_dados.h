#pragma once
// Data of the contractual working hours and shifts table event S-1050.

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TideHorContratual {
  std::string codHorContrat;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

struct TDadosHorContratual {
  std::string hrEntr;   // "HHMM"
  std::string hrSaida;  // "HHMM"
  int durJornada = 0;   // minutes
  tpSimNao perHorFlexivel{};
  // iniInterv and termInterv are written only for tinHorarioFixo.
  THorarioIntervaloCollection horarioIntervalo;
};

class TInfoHorContratual {
 public:
  TideHorContratual ideHorContratual;

  TDadosHorContratual& dadosHorContratual() { return MakeOnFirstRead(FdadosHorContratual); }
  bool dadosHorContratualInst() const { return FdadosHorContratual != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadeInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosHorContratual> FdadosHorContratual;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
