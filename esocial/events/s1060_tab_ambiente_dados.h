/*
 * Holds the data of one S-1060 work environment: the key with its validity months, and two
 * optional groups held by pointer. These are the environment data with its risk factor list and a
 * new validity period.
 */
#pragma once
// Data of the work environments table event S-1060.

#include <memory>
#include <string>

#include "esocial/core/common.h"

struct TIdeAmbiente {
  std::string codAmb;
  std::string iniValid;  // "AAAA-MM"
  std::string fimValid;  // "AAAA-MM"
};

// One risk factor of the environment, written as codFatRis only.
struct TFatorRiscoCollectionItem {
  std::string codFatRis;
};
using TFatorRiscoCollection = TOwnedCollection<TFatorRiscoCollectionItem>;

struct TDadosAmbiente {
  std::string dscAmb;
  tpLocalAmb localAmb{};
  tpTpInscAmbTab tpInsc{};
  std::string nrInsc;
  TFatorRiscoCollection fatorRisco;
};

class TInfoAmbiente {
 public:
  TIdeAmbiente ideAmbiente;

  TDadosAmbiente& dadosAmbiente() { return MakeOnFirstRead(FdadosAmbiente); }
  bool dadosAmbienteInst() const { return FdadosAmbiente != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadeInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TDadosAmbiente> FdadosAmbiente;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
