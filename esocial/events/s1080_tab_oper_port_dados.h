#pragma once
// Data of the port operators table event S-1080.

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TIdeOperPortuario {
  std::string cnpjOpPortuario;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

// Both rates are mandatory here (unlike the establishment's).
struct TDadosOperPortuario {
  tpAliqRat aliqRat{};
  double fap = 0;
  double aliqRatAjust = 0;
};

class TInfoOperPortuario {
 public:
  TIdeOperPortuario ideOperPortuario;

  TDadosOperPortuario& dadosOperPortuario() { return MakeOnFirstRead(FdadosOperPortuario); }
  bool dadosOperPortuarioInst() const { return FdadosOperPortuario != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadeInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosOperPortuario> FdadosOperPortuario;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
