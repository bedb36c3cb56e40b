#pragma once
// TGradesRegistro: which rows the single-record tab's grids show once a
// remuneration or payment shortcut has prepared its worker: the worker's
// remuneration rows (ES1200) with the items of the selected row (ES1200RE),
// or the worker's payment rows (ES1210). It opens the data module's queries
// and gives each grid of the view state its data source, its columns and its
// row-change handler; the window only draws the grids it binds to them.
//
//   TGradesRegistro grades(janela, controles);  // TJanelaAtalho, the view state
//   grades.montaGridAuxiliar("1200");      // the remuneration rows
//   grades.montaGridAuxiliar("1200RE");    // the items of the current row
//
// A failure is told ("Falha ao montar as colunas de exibição!") and the
// showing goes on.

#include <string>

class TDMeSocial;
class TJanelaAtalho;
struct TEstadoJanela;
struct TGanchos;

class TGradesRegistro {
 public:
  TGradesRegistro(TJanelaAtalho& janela, TEstadoJanela& controles)
      : janela_(janela), c_(controles) {}

  // Builds one view on gridAuxiliar1Tabela / gridAuxiliar2Tabela: "1200" the
  // remuneration rows (ES1200; selecting a row refreshes the items),
  // "1200RE" the items of the current row (ES1200RE), "1210" the payment
  // rows (ES1210; the item refresh is switched off). Any other identifier
  // does nothing. A view built twice never doubles its columns.
  void montaGridAuxiliar(const std::string& identificador);
  // The plain grids (dbGridAuxiliar, dbGridAuxiliar2), a column for every
  // field: the remuneration rows with the items of the selected row below,
  // or the payment rows alone.
  void MostraGradesSimples(bool remuneracao);

  // The remuneration grid's data-change handler: ES1200RE reopened on the
  // current ES1200 row's NO_REG (0 when there is none); a failure is logged.
  static void dsGridAuxiliarDataChange(TDMeSocial& dm, const TGanchos& ganchos);

 private:
  TJanelaAtalho& janela_;
  TEstadoJanela& c_;  // the grids
};
