#pragma once
// TRelatorio: a printed report as plain data, without a display. The core
// fills it (the movement critique, the payroll items never sent); the window
// lays it out on pages with QPainter for the preview, a printer or a PDF
// file (app/ui). Pagination, the page number and the shading of every
// second line are the renderer's.
//
//   TRelatorio r;
//   r.Titulo = "Relatório de Críticas do Esocial";
//   r.Cabecalho = {"Data: 15/04/2019", "Empresa: Padaria"};
//   r.Grupos.push_back({"S-1030 - Tabela de Cargos/Empregos Públicos", {{"S-1030: ..."}}});
//   r.RotuloTotal = "Total de erros: ";

#include <string>
#include <vector>

#include "app/reports/grade_dados.h"

struct TRelatorio {
  std::string Nome;    // "relCriticaMovimento": names the print job and the PDF
  std::string Titulo;  // first header line, centred
  // The other header lines, in order, left-aligned ("Data: ...", "Empresa: ...").
  std::vector<std::string> Cabecalho;
  // Column heads; empty: one column taking the whole width.
  std::vector<TColunaGrade> Colunas;
  struct TGrupo {
    std::string Titulo;  // empty: the lines are shown without a group header
    std::vector<std::vector<std::string>> Linhas;  // one text per column
  };
  std::vector<TGrupo> Grupos;
  // The closing line: this label followed by the count of every detail line
  // of the whole report.
  std::string RotuloTotal;

  int TotalLinhas() const;
  std::string TextoTotal() const { return RotuloTotal + std::to_string(TotalLinhas()); }
  bool Vazio() const { return TotalLinhas() == 0; }
};
