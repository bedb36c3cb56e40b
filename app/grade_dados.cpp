/*
 * Returns a cell's text, or an empty string when the column lies outside that row, and tells
 * whether a row index is among the group rows.
 */
#include "app/grade_dados.h"

#include <algorithm>

std::string TGradeTabela::Texto(int linha, int coluna) const {
  const auto& celulas = Linhas.at(static_cast<size_t>(linha));
  return coluna >= 0 && static_cast<size_t>(coluna) < celulas.size()
             ? celulas[static_cast<size_t>(coluna)]
             : std::string();
}

bool TGradeTabela::LinhaDeGrupo(int linha) const {
  return std::find(Grupos.begin(), Grupos.end(), linha) != Grupos.end();
}
