// A record's key: its rows in the history and its name for the clerk.

#include "app/core/chave_registro.h"

#include "app/core/atalhos_registro.h"

TRegistroNoHistorico TChaveRegistro::Chave() const {
  const TAtalhoRegistro* a = AtalhoDoConstrutor(tipo);
  if (!a) return {};
  TRegistroNoHistorico chave;
  chave.tipoReg = Numero(a->tipoReg);
  chave.registro = codigo;
  return chave;
}

std::string TChaveRegistro::Nome() const {
  const TAtalhoRegistro* a = AtalhoDoConstrutor(tipo);
  return a ? ::NomeRegistro(Numero(a->codigo), codigo) : NomeConstrutor(tipo) + " " + codigo;
}
