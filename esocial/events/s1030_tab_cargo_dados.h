/*
 * Holds one position. TInfoCargo joins the identification with the optional data and new-validity
 * groups, and TDadosCargo keeps the public-position details optional. Each optional part is a
 * unique_ptr behind an accessor and an Inst predicate that checks the pointer.
 */
#pragma once
// Data of the positions table event S-1030 (cargos).

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "foundation/util/date_time.h"

struct TIdeCargo {
  std::string CodCargo;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

// The law that created, ended or restructured a public position.
struct TLeiCargo {
  std::string nrLei;
  // Written as a ten-character date.
  TDateTime dtLei;
  // Written through SitCargoToText as one character.
  tpSitCargo sitCargo{};
};

struct TCargoPublico {
  tpAcumCargo acumCargo{};
  tpContagemEsp contagemEsp{};
  tpSimNao dedicExcl{};
  TLeiCargo leiCargo;
};

class TDadosCargo {
 public:
  std::string nmCargo;
  std::string codCBO;

  TCargoPublico& cargoPublico() { return MakeOnFirstRead(FcargoPublico); }
  bool cargoPublicInst() const { return FcargoPublico != nullptr; }

 private:
  std::unique_ptr<TCargoPublico> FcargoPublico;
};

class TInfoCargo {
 public:
  TIdeCargo IdeCargo;

  TDadosCargo& DadosCargo() { return MakeOnFirstRead(FDadosCargo); }
  bool dadosCargoInst() const { return FDadosCargo != nullptr; }
  TIdePeriodo& NovaValidade() { return MakeOnFirstRead(FNovaValidade); }
  bool novaValidadeInst() const { return FNovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosCargo> FDadosCargo;
  std::unique_ptr<TIdePeriodo> FNovaValidade;
};
