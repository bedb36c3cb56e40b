#pragma once
// The 27 federative units of Brazil: official abbreviation and two-digit code (IBGE), in
// alphabetical order of the units' full names.

#include <span>
#include <string_view>

struct TEstado {
  std::string_view Sigla;
  int Codigo;
};

std::span<const TEstado> ListaEstados();

// The code of an abbreviation, compared exactly ("sp" is not "SP"); 0 when unlisted.
int CodigoDaUF(std::string_view sigla);
