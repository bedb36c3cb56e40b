#pragma once
// TGradeConsulta: a grid over the rows of a query, with columns made at run
// time (caption, field, width, alignment, display format). The single-record
// tab's grids are of this kind; the window draws them through TGradeDados
// and moves the selection with Seleciona.

#include <functional>
#include <string>
#include <vector>

#include "app/reports/grade_dados.h"
#include "platform/xbase/query.h"

// A column bound to a field; `Mostra` formats its value as shown (default: the
// field's text), and a field the query lacks shows empty cells.
struct TColunaCampo {
  TColunaGrade Coluna;
  std::string Campo;
  int Tag = 0;
  std::function<std::string(const xbase::TQueryField&)> Mostra;
};

class TGradeConsulta : public TGradeDados {
 public:
  // The data source: the query whose rows the grid shows (not owned).
  xbase::TQuery* Consulta = nullptr;
  std::vector<TColunaCampo> Colunas;
  bool Visible = false;
  int Height = 0;               // pixels; 0: the form's layout decides
  bool ColumnAutoWidth = true;  // columns fitted to the grid's width
  // Called when the selected row changes (the data source's data-change
  // handler); unset: none.
  std::function<void()> AoMudarLinha;

  // The column at a position of the view; raises past the end.
  TColunaCampo& Coluna(int indice) { return Colunas.at(static_cast<size_t>(indice)); }

  // Makes the row at a 0-based position the query's current row and runs
  // the data-change handler.
  void Seleciona(int linha);
  // The 0-based current row (-1 when the query has none).
  int LinhaAtual() const;

  int ContaColunas() const override { return static_cast<int>(Colunas.size()); }
  TColunaGrade Coluna(int coluna) const override { return Colunas.at(coluna).Coluna; }
  int ContaLinhas() const override;
  std::string Texto(int linha, int coluna) const override;
};
