/*
 * Holds the data of one S-1040 function entry: the key with its code and validity months, and two
 * optional groups held by pointer. These are the description with its CBO code and a new validity
 * period, and the Inst checks test those pointers.
 */
#pragma once
// Data of the functions table event S-1040.

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TIdeFuncao {
  std::string codFuncao;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

struct TDadosFuncao {
  std::string dscFuncao;
  std::string codCBO;
};

class TInfoFuncao {
 public:
  TIdeFuncao IdeFuncao;

  TDadosFuncao& DadosFuncao() { return MakeOnFirstRead(FDadosFuncao); }
  bool dadosFuncaoInst() const { return FDadosFuncao != nullptr; }
  TIdePeriodo& NovaValidade() { return MakeOnFirstRead(FNovaValidade); }
  bool novaValidadeInst() const { return FNovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosFuncao> FDadosFuncao;
  std::unique_ptr<TIdePeriodo> FNovaValidade;
};
