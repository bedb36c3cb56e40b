// The grids of the single-record tab: the remuneration rows with the items
// of the selected row below, or the payment rows; their columns are made
// when a remuneration or payment shortcut prepares its worker.

#include <tuple>

#include "app/window/frm_esocial.h"

namespace {

// One column's definition. Valor picks both the right alignment and the money formatter below.
struct TDefColuna {
  const char* Titulo;
  const char* Campo;
  int Largura;
  bool Valor;  // right-aligned, "#,##0.00"
};

// Replaces the view's columns (a view built twice never doubles them).
void CriaColunas(TfrmeSocial& frm, TGradeConsulta& grade, std::initializer_list<TDefColuna> defs) {
  // Clearing first makes a second build replace the columns rather than append to them.
  grade.Colunas.clear();
  int tag = 0;
  for (const TDefColuna& d : defs) {
    TColunaCampo c;
    c.Coluna = {d.Titulo, d.Largura, d.Valor ? TAlinhamento::Direita : TAlinhamento::Centro};
    c.Campo = d.Campo;
    // Tags count from 0 in the order the definitions are listed.
    c.Tag = tag++;
    if (d.Valor)
      c.Exibe = [&frm](const xbase::TQueryField& f) {
        return f.IsNull() ? std::string() : frm.FormataValor(2, f.AsFloat());
      };
    grade.Colunas.push_back(std::move(c));
  }
}

}  // namespace

// An unknown identifier leaves both grids unchanged. Under "1200", a row change in the upper grid
// reloads the items below. Under "1210", that hook is removed. Any failure is shown through the
// prompt and not passed to the caller, and whatever was set before the throw stays.
void TfrmeSocial::montaGridAuxiliar(const std::string& identificador) {
  try {
    if (identificador == "1200") {
      xbase::TQuery& es1200 = DM().ADSq_ES1200();
      gridAuxiliar1Tabela.Consulta = &es1200;
      gridAuxiliar1Tabela.AoMudarLinha = [this] { dsGridAuxiliarDataChange(); };
      gridAuxiliar1Tabela.Visible = true;
      // The query is opened only when closed, so an open query keeps its current row.
      if (!es1200.Active()) es1200.Open();
      CriaColunas(*this, gridAuxiliar1Tabela,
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
      // The items are reopened for the current remuneration row before the grid is pointed at
      // them, so the grid first shows that row's items.
      ReabreItensRemuneracao();
      gridAuxiliar2Tabela.Consulta = &DM().ADSq_ES1200RE();
      gridAuxiliar2Tabela.Visible = true;
      CriaColunas(*this, gridAuxiliar2Tabela,
                  {{"Lançamento", "NO_LAN", 100, false},
                   {"Código", "NO_REG", 100, false},
                   {"Evento", "CODIGO_EVE", 100, false},
                   {"Quantidade", "QTDE", 100, false},
                   {"Fator", "FATOR_EVE", 100, false},
                   {"Vr. Unitário", "VR_UNIT", 100, true},
                   {"Vr. Total", "VR_TOTAL", 100, true}});
    } else if (identificador == "1210") {
      // Payments have no item grid.
      gridAuxiliar1Tabela.AoMudarLinha = nullptr;
      xbase::TQuery& es1210 = DM().ADSq_ES1210();
      gridAuxiliar1Tabela.Consulta = &es1210;
      gridAuxiliar1Tabela.Height = 296;
      gridAuxiliar1Tabela.Visible = true;
      gridAuxiliar1Tabela.ColumnAutoWidth = false;
      if (!es1210.Active()) es1210.Open();
      CriaColunas(*this, gridAuxiliar1Tabela,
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
    Prompt().Informa(" Falha ao montar as colunas de exibição! Erro: " + std::string(e.what()));
  }
}

// Close must come before the parameter change, so that Open runs again with the new value. When
// ES1200 is closed or empty, xNoReg is 0; for example, an empty remuneration query opens the items
// with xNoReg 0.
void TfrmeSocial::ReabreItensRemuneracao() {
  xbase::TQuery& es1200 = DM().ADSq_ES1200();
  xbase::TQuery& itens = DM().ADSq_ES1200RE();
  itens.Close();
  itens.ParamByName("xNoReg") = es1200.Active() && !es1200.IsEmpty()
                                    ? xbase::TValue(es1200.FieldByName("no_reg").AsInteger())
                                    : xbase::TValue(int64_t{0});
  itens.Open();
}

// A reload failure here is only logged, so moving through rows never raises a box.
void TfrmeSocial::dsGridAuxiliarDataChange() {
  try {
    ReabreItensRemuneracao();
  } catch (const std::exception& e) {
    Ganchos().Log("Itens da remuneração: " + std::string(e.what()));
  }
}

namespace {

// One column per field of the query, captioned with the field's name.
void ColunasDeTodosOsCampos(TGradeConsulta& grade) {
  // With no query, the grid is left with no columns.
  grade.Colunas.clear();
  if (!grade.Consulta) return;
  int tag = 0;
  for (const std::string& campo : grade.Consulta->FieldNames()) {
    TColunaCampo c;
    c.Coluna = {campo, 100, TAlinhamento::Esquerda};
    c.Campo = campo;
    c.Tag = tag++;
    grade.Colunas.push_back(std::move(c));
  }
}

}  // namespace

// For payments, the method returns after the first grid and hides the second. The second grid's
// query and columns stay as they were. The row hook is cleared first and set again only for
// remuneration, so the payment rows never reload items.
void TfrmeSocial::MostraGradesSimples(bool remuneracao) {
  try {
    xbase::TQuery& linhas = remuneracao ? DM().ADSq_ES1200() : DM().ADSq_ES1210();
    dbGridAuxiliar.Consulta = &linhas;
    dbGridAuxiliar.Visible = true;
    dbGridAuxiliar.AoMudarLinha = nullptr;
    if (!linhas.Active()) linhas.Open();
    ColunasDeTodosOsCampos(dbGridAuxiliar);
    dbGridAuxiliar2.Visible = remuneracao;
    if (!remuneracao) return;
    dbGridAuxiliar.AoMudarLinha = [this] { dsGridAuxiliarDataChange(); };
    // The items query is reopened for the current row before its field names are read into
    // columns.
    ReabreItensRemuneracao();
    dbGridAuxiliar2.Consulta = &DM().ADSq_ES1200RE();
    ColunasDeTodosOsCampos(dbGridAuxiliar2);
  } catch (const std::exception& e) {
    Prompt().Informa(" Falha ao montar as colunas de exibição! Erro: " + std::string(e.what()));
  }
}
