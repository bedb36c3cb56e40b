/*
 * Implements TGradeTabela's cell and group lookups, and converts any TGradeDados to the export
 * form, row by row.
 */
#include "app/reports/grade_dados.h"

#include <algorithm>

std::string TGradeTabela::Texto(int linha, int coluna) const {
  const auto& celulas = Linhas.at(static_cast<size_t>(linha));
  // An out-of-range column gives an empty text, while an out-of-range row throws from at().
  return coluna >= 0 && static_cast<size_t>(coluna) < celulas.size()
             ? celulas[static_cast<size_t>(coluna)]
             : std::string();
}

bool TGradeTabela::LinhaDeGrupo(int linha) const {
  // A linear search through Grupos.
  return std::find(Grupos.begin(), Grupos.end(), linha) != Grupos.end();
}

TGradeExportacao ParaExportacao(const TGradeDados& grade) {
  TGradeExportacao e;
  for (int c = 0; c < grade.ContaColunas(); ++c) {
    const TColunaGrade coluna = grade.Coluna(c);
    e.colunas.push_back({coluna.Titulo, coluna.Largura});
  }
  for (int l = 0; l < grade.ContaLinhas(); ++l) {
    TLinhaExportacao linha;
    // Every group row is exported at level 0, captioned with its column-0 text and given no cells.
    if (grade.LinhaDeGrupo(l)) {
      linha.nivelGrupo = 0;
      linha.grupo = grade.Texto(l, 0);
    } else {
      for (int c = 0; c < grade.ContaColunas(); ++c) linha.celulas.push_back({grade.Texto(l, c)});
    }
    e.linhas.push_back(std::move(linha));
  }
  return e;
}
