// The views of the single-record tab's grids: their data sources, columns
// and row-change handlers.

#include "app/shortcuts/grades_registro.h"

#include <initializer_list>

#include "app/core/dm_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/window/ambiente_atalho.h"
#include "app/window/estado_janela.h"
#include "platform/xbase/errors.h"

namespace {

// One column's caption, field name, width and whether it shows an amount.
struct TDefColuna {
  const char* Titulo;
  const char* Campo;
  int Largura;
  bool Valor;  // right-aligned, "#,##0.00"
};

// Replaces the view's columns (a view built twice never doubles them).
void CriaColunas(TPartesPrograma& partes, TGradeConsulta& grade,
                 std::initializer_list<TDefColuna> defs) {
  grade.Colunas.clear();
  // Tags number the columns 0, 1, 2 and so on, in the order given.
  int tag = 0;
  for (const TDefColuna& d : defs) {
    TColunaCampo c;
    // Amount columns are right-aligned, and every other column is centred.
    c.Coluna = {d.Titulo, d.Largura, d.Valor ? TAlinhamento::Direita : TAlinhamento::Centro};
    c.Campo = d.Campo;
    c.Tag = tag++;
    // A value column holding text that is no number shows that text.
    if (d.Valor)
      c.Exibe = [&partes](const xbase::TQueryField& f) {
        if (f.IsNull()) return std::string();
        try {
          return partes.FormataValor(2, f.AsFloat());
        } catch (const xbase::EConversionError&) {
          return f.AsString();
        }
      };
    grade.Colunas.push_back(std::move(c));
  }
}

// One column per field of the query, captioned with the field's name.
void ColunasDeTodosOsCampos(TGradeConsulta& grade) {
  grade.Colunas.clear();
  // A grid with no query gets no columns.
  if (!grade.Consulta) return;
  int tag = 0;
  for (const std::string& campo : grade.Consulta->FieldNames()) {
    TColunaCampo c;
    // Every generated column is 100 wide and left-aligned.
    c.Coluna = {campo, 100, TAlinhamento::Esquerda};
    c.Campo = campo;
    c.Tag = tag++;
    grade.Colunas.push_back(std::move(c));
  }
}

// ES1200RE reopened on the current ES1200 row's NO_REG.
void ReabreItensRemuneracao(TDMeSocial& dm) {
  xbase::TQuery& es1200 = dm.ADSq_ES1200();
  xbase::TQuery& itens = dm.ADSq_ES1200RE();
  itens.Close();
  // With ES1200 closed or empty, the items open for NO_REG 0 instead of a current row's number.
  // The earlier Close makes the new parameter take effect.
  itens.ParamByName("xNoReg") = es1200.Active() && !es1200.IsEmpty()
                                    ? xbase::TValue(es1200.FieldByName("no_reg").AsInteger())
                                    : xbase::TValue(int64_t{0});
  itens.Open();
}

}  // namespace

// Runs on each row change of a remuneration grid. A failure is only logged, so moving along the
// grid never raises.
void TGradesRegistro::dsGridAuxiliarDataChange(TDMeSocial& dm, const TGanchos& ganchos) {
  try {
    ReabreItensRemuneracao(dm);
  } catch (const std::exception& e) {
    ganchos.Log("Itens da remuneração: " + std::string(e.what()));
  }
}

// "1200" shows ES1200 in the first grid and refreshes the items on each row change. "1200RE" shows
// those items in the second grid, and "1210" shows ES1210 with no handler. Any other identifier
// changes nothing, and a failure is reported to the clerk.
void TGradesRegistro::montaGridAuxiliar(const std::string& identificador) {
  TDMeSocial& dm = janela_.DM();
  TEstadoJanela& c = c_;
  // The data module and the hooks outlive the window and its grids.
  const TGanchos& ganchos = janela_.GanchosDoPrograma();
  try {
    if (identificador == "1200") {
      xbase::TQuery& es1200 = dm.ADSq_ES1200();
      c.gridAuxiliar1Tabela.Consulta = &es1200;
      // The handler captures dm and ganchos by reference rather than the window, which is why
      // their lifetime matters.
      c.gridAuxiliar1Tabela.AoMudarLinha = [&dm, &ganchos] {
        dsGridAuxiliarDataChange(dm, ganchos);
      };
      c.gridAuxiliar1Tabela.Visible = true;
      // An already open query keeps its rows and current row; it is opened only when closed.
      if (!es1200.Active()) es1200.Open();
      CriaColunas(janela_, c.gridAuxiliar1Tabela,
                  {{"Lançamento", "NO_REG", 100, false},
                   {"Referência", "PERAPUR", 120, false},
                   {"CPF", "CPF", 100, false},
                   {"Demonstrativo", "IDEDMDEV", 100, false},
                   {"Código Func.", "CODTRAB", 100, false},
                   {"Categoria", "CODCATEG", 100, false},
                   {"Indicador", "INDAPUR", 100, false},
                   {"Tipo Trabalhador", "TP_TRAB", 100, false},
                   {"Seção", "COD_SECAO", 100, false}});
    } else if (identificador == "1200RE") {
      // The items match ES1200's current row only when ES1200 is already open, so "1200" should be
      // built first.
      ReabreItensRemuneracao(dm);
      c.gridAuxiliar2Tabela.Consulta = &dm.ADSq_ES1200RE();
      c.gridAuxiliar2Tabela.Visible = true;
      CriaColunas(janela_, c.gridAuxiliar2Tabela,
                  {{"Lançamento", "NO_LAN", 100, false},
                   {"Código", "NO_REG", 100, false},
                   {"Evento", "CODIGO_EVE", 100, false},
                   {"Quantidade", "QTDE", 100, false},
                   {"Fator", "FATOR_EVE", 100, false},
                   {"Vr. Unitário", "VR_UNIT", 100, true},
                   {"Vr. Total", "VR_TOTAL", 100, true}});
    } else if (identificador == "1210") {
      // Payments have no item grid.
      c.gridAuxiliar1Tabela.AoMudarLinha = nullptr;
      xbase::TQuery& es1210 = dm.ADSq_ES1210();
      c.gridAuxiliar1Tabela.Consulta = &es1210;
      // Without an item grid, the payment grid takes a fixed height and fixed column widths.
      c.gridAuxiliar1Tabela.Height = 296;
      c.gridAuxiliar1Tabela.Visible = true;
      c.gridAuxiliar1Tabela.ColumnAutoWidth = false;
      // An open ES1210 keeps the CPF's rows that AbrePagamentosDoMes selected.
      if (!es1210.Active()) es1210.Open();
      CriaColunas(janela_, c.gridAuxiliar1Tabela,
                  {{"Lançamento", "NO_REG", 100, false},
                   {"Funcionário", "CODTRAB", 120, false},
                   {"Período", "PERIODO", 100, false},
                   {"Vr. Líquido", "VR_LIQUI", 100, true},
                   {"Data Pagamento", "DT_PGTO", 120, false},
                   {"Período Referência", "PER_REF", 130, false},
                   {"Demonstrativo", "IDEDMDEV", 100, false},
                   {"Tipo Pagamento", "TP_PGTO", 100, false},
                   {"Dependente", "VRDEDDEP", 100, false},
                   {"CPF", "CPF", 100, false},
                   {"Indicativo", "INDAPUR", 100, false},
                   {"Recibo", "NR_RECARQ", 100, false}});
    }
  } catch (const std::exception& e) {
    // The clerk sees the error, and the grids keep whatever was set before the failure.
    janela_.Prompt().Informa(" Falha ao montar as colunas de exibição! Erro: " +
                             std::string(e.what()));
  }
}

// Shows the CPF's rows with one column per field. For a remuneration, the second grid shows the
// current row's items and follows row changes. For payments, the second grid is hidden.
void TGradesRegistro::MostraGradesSimples(bool remuneracao) {
  TDMeSocial& dm = janela_.DM();
  TEstadoJanela& c = c_;
  const TGanchos& ganchos = janela_.GanchosDoPrograma();
  try {
    xbase::TQuery& linhas = remuneracao ? dm.ADSq_ES1200() : dm.ADSq_ES1210();
    c.dbGridAuxiliar.Consulta = &linhas;
    c.dbGridAuxiliar.Visible = true;
    // The handler is cleared first so a payment view never keeps a remuneration handler from an
    // earlier call.
    c.dbGridAuxiliar.AoMudarLinha = nullptr;
    if (!linhas.Active()) linhas.Open();
    ColunasDeTodosOsCampos(c.dbGridAuxiliar);
    c.dbGridAuxiliar2.Visible = remuneracao;
    if (!remuneracao) return;
    c.dbGridAuxiliar.AoMudarLinha = [&dm, &ganchos] { dsGridAuxiliarDataChange(dm, ganchos); };
    // The items are reopened once here so they match the current row before any row change
    // happens.
    ReabreItensRemuneracao(dm);
    c.dbGridAuxiliar2.Consulta = &dm.ADSq_ES1200RE();
    ColunasDeTodosOsCampos(c.dbGridAuxiliar2);
  } catch (const std::exception& e) {
    janela_.Prompt().Informa(" Falha ao montar as colunas de exibição! Erro: " +
                             std::string(e.what()));
  }
}
