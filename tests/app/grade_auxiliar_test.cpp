// The views of the single-record tab's grids over the sample company's
// payroll rows, and the process display names.

#include <gtest/gtest.h>

#include "app/core/nomes_processo.h"
#include "app/shortcuts/grades_registro.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<std::string> Titulos(const TGradeDados& g) {
  std::vector<std::string> t;
  // Column titles in display order.
  for (int c = 0; c < g.ContaColunas(); ++c) t.push_back(g.Coluna(c).Titulo);
  return t;
}

std::vector<std::string> Coluna(const TGradeDados& g, int coluna) {
  std::vector<std::string> t;
  // One column's shown text, row by row.
  for (int l = 0; l < g.ContaLinhas(); ++l) t.push_back(g.Texto(l, coluna));
  return t;
}

class GradeAuxiliar : public ::testing::Test {
 protected:
  // Each test starts with the sample company opened.
  void SetUp() override { empresa_.Abre(); }
  TfrmeSocial& frm() { return empresa_.frm(); }
  // The views as the remuneration and payment shortcuts build them.
  TGradesRegistro grades() { return TGradesRegistro(frm(), frm()); }
  kvtest::TEmpresaTeste empresa_;
};

TEST_F(GradeAuxiliar, SelectingARemunerationRowShowsItsItems) {
  // The preparation leaves the worker's rows in ES1200; two workers here.
  xbase::TQuery& es1200 = empresa_.dm().ADSq_ES1200();
  // Restricts the remuneration rows to registers 2 and 3 in that order.
  es1200.SetSQL("select * from ES1200 where NO_REG in (2, 3) order by NO_REG");
  grades().montaGridAuxiliar("1200");
  // "1200" fills gridAuxiliar1Tabela with the remuneration rows, and "1200RE" fills
  // gridAuxiliar2Tabela with the items of the selected row.
  grades().montaGridAuxiliar("1200RE");
  const TGradeConsulta& remuneracao = frm().gridAuxiliar1Tabela;
  const TGradeConsulta& itens = frm().gridAuxiliar2Tabela;
  EXPECT_TRUE(remuneracao.Visible);
  EXPECT_TRUE(itens.Visible);
  EXPECT_EQ(
      Titulos(remuneracao),
      (std::vector<std::string>{"Lançamento", "Referência", "CPF", "Demonstrativo", "Código Func.",
                                "Categoria", "Indicador", "Tipo Trabalhador", "Seção"}));
  EXPECT_EQ(Titulos(itens),
            (std::vector<std::string>{"Lançamento", "Código", "Evento", "Quantidade", "Fator",
                                      "Vr. Unitário", "Vr. Total"}));
  // The unit value is right-aligned and the code column centered.
  EXPECT_EQ(itens.Coluna(5).Alinhamento, TAlinhamento::Direita);
  EXPECT_EQ(itens.Coluna(2).Alinhamento, TAlinhamento::Centro);
  EXPECT_EQ(Coluna(remuneracao, 0), (std::vector<std::string>{"2", "3"}));
  // Row 2 has the salary and the INSS items; row 3 also the overtime.
  EXPECT_EQ(Coluna(itens, 1), (std::vector<std::string>{"2", "2"}));
  EXPECT_EQ(Coluna(itens, 0), (std::vector<std::string>{"", ""}));  // no NO_LAN column
  // Selecting the second row (register 3) refreshes the items grid to its three items.
  frm().gridAuxiliar1Tabela.Seleciona(1);
  EXPECT_EQ(Coluna(itens, 1), (std::vector<std::string>{"3", "3", "3"}));
  EXPECT_EQ(Coluna(itens, 2), (std::vector<std::string>{"001", "011", "002"}));
  // The overtime's total, formatted with a comma decimal.
  EXPECT_EQ(itens.Texto(2, 6), "93,75");
  // Building a view again replaces its columns.
  grades().montaGridAuxiliar("1200RE");
  // Still seven columns, not fourteen.
  EXPECT_EQ(frm().gridAuxiliar2Tabela.ContaColunas(), 7);
}

TEST_F(GradeAuxiliar, PaymentRowsWithTheirValuesFormatted) {
  {
    // The block ends the table before the views read ES1210.
    xbase::TTable pagamentos(empresa_.dm().ConexaoDaTabela("ES1210"), "ES1210");
    pagamentos.Open();
    pagamentos.First();
    pagamentos.Edit();
    pagamentos.FieldByName("VR_LIQUI").SetAsFloat(1234.5);
    pagamentos.Post();
    // Text that is no number is shown as it stands, never as 0,00.
    pagamentos.Next();
    pagamentos.Edit();
    // Writes raw text into the value field, bypassing the float setter.
    pagamentos.FieldByName("VR_LIQUI").SetAsBytes("ABC,DEF");
    pagamentos.Post();
  }
  // The payment view is then built over the same grid, replacing the remuneration columns.
  grades().montaGridAuxiliar("1200");
  empresa_.dm().ADSq_ES1210().SetSQL("select * from ES1210 order by NO_REG");
  grades().montaGridAuxiliar("1210");
  const TGradeConsulta& g = frm().gridAuxiliar1Tabela;
  // Twelve fixed-width columns (auto width off) in a grid 296 high.
  EXPECT_EQ(g.ContaColunas(), 12);
  EXPECT_EQ(g.Coluna(3).Titulo, "Vr. Líquido");
  EXPECT_EQ(g.Coluna(5).Largura, 130);
  EXPECT_EQ(g.Height, 296);
  EXPECT_FALSE(g.ColumnAutoWidth);
  ASSERT_GT(g.ContaLinhas(), 0);
  EXPECT_EQ(g.Texto(0, 3), "1.234,50");
  EXPECT_EQ(g.Texto(1, 3), "ABC,DEF");
  // The item refresh is switched off for payments.
  EXPECT_FALSE(g.AoMudarLinha);
}

// The plain grids: a column for every field; the remuneration rows with the
// items of the selected row below, the payment rows alone.
TEST_F(GradeAuxiliar, PlainGridsShowEveryFieldAndFollowTheSelectedRow) {
  xbase::TQuery& es1200 = empresa_.dm().ADSq_ES1200();
  es1200.SetSQL("select * from ES1200 where NO_REG in (2, 3) order by NO_REG");
  // With true: remuneration rows with their items below; each grid's titles are its query's field
  // names in order.
  grades().MostraGradesSimples(true);
  const TGradeConsulta& linhas = frm().dbGridAuxiliar;
  const TGradeConsulta& itens = frm().dbGridAuxiliar2;
  EXPECT_TRUE(linhas.Visible && itens.Visible);
  EXPECT_EQ(Titulos(linhas), es1200.FieldNames());
  EXPECT_EQ(Titulos(itens), empresa_.dm().ADSq_ES1200RE().FieldNames());
  // Two items for the first row (register 2), three once the second row is selected.
  EXPECT_EQ(itens.ContaLinhas(), 2);
  frm().dbGridAuxiliar.Seleciona(1);
  EXPECT_EQ(itens.ContaLinhas(), 3);

  empresa_.dm().ADSq_ES1210().SetSQL("select * from ES1210 order by NO_REG");
  // With false: only the payment rows, bound to the ES1210 query, with the items grid hidden.
  grades().MostraGradesSimples(false);
  EXPECT_EQ(linhas.Consulta, &empresa_.dm().ADSq_ES1210());
  EXPECT_FALSE(itens.Visible);
  EXPECT_FALSE(linhas.AoMudarLinha);
  // The streamed front() is read only when the expectation fails, that is when the list is not
  // empty.
  EXPECT_TRUE(empresa_.prompt.Mensagens.empty()) << empresa_.prompt.Mensagens.front();
}

// A view whose rows cannot be read is told, and the preparation goes on.
TEST_F(GradeAuxiliar, AViewThatCannotBeBuiltIsTold) {
  empresa_.dm().ADSq_ES1210().Close();
  // Points the payment query at a table that does not exist, so building the view fails.
  empresa_.dm().ADSq_ES1210().SetSQL("select * from TABELA_QUE_NAO_EXISTE");
  grades().montaGridAuxiliar("1210");
  ASSERT_EQ(empresa_.prompt.Mensagens.size(), 1u);
  // A prefix check (rfind at 0): the error detail follows the fixed text.
  EXPECT_EQ(
      empresa_.prompt.Mensagens[0].rfind(" Falha ao montar as colunas de exibição! Erro: ", 0), 0u)
      << empresa_.prompt.Mensagens[0];
  // An identifier of no view does nothing.
  grades().montaGridAuxiliar("2200");
  EXPECT_EQ(empresa_.prompt.Mensagens.size(), 1u);
}

TEST_F(GradeAuxiliar, ThePaymentGridExportedAsShown) {
  int status = 1;
  // Same reader check as in the export tests: a failure on CI, a skip elsewhere.
  kvtest::Run("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null", &status);
  if (status != 0) {
    if (kvtest::UnderCi()) FAIL() << "python3-openpyxl is missing";
    GTEST_SKIP() << "python3-openpyxl is not installed";
  }
  empresa_.dm().ADSq_ES1210().SetSQL("select * from ES1210 where NO_REG = 1");
  grades().montaGridAuxiliar("1210");
  kvtest::ScratchDir dir;
  const auto arquivo = dir / "pagamentos.xlsx";
  // Writes the grid's export form straight to the file, with no dialog.
  GravaPlanilhaXlsx(ParaExportacao(frm().gridAuxiliar1Tabela), arquivo);
  const std::string script =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "rows = list(ws.iter_rows(values_only=True))\n"
      "print(len(rows), rows[0][3], rows[1][0], rows[1][3])\n";
  // The expected value is the grid's own shown text, so the file must carry what is displayed.
  const std::string valor = frm().gridAuxiliar1Tabela.Texto(0, 3);
  EXPECT_EQ(kvtest::Run("/usr/bin/python3 -c " + kvtest::ShellQuote(script) + " " +
                        kvtest::ShellQuote(arquivo.string())),
            "2 Vr. Líquido 1 " + valor + "\n");
}

TEST(NomesProcesso, StoredValueAndShownText) {
  struct TCaso {
    std::string (*nome)(const std::string&);
    std::string valor, texto;
  };
  // Unknown codes are shown bare ("9", "10"), and an empty value stays empty.
  const std::vector<TCaso> casos = {
      {colunaTipoProcessoGetDisplayText, "1", "1 - Administrativo"},
      {colunaTipoProcessoGetDisplayText, "4", "4 - Processo FAP"},
      {colunaTipoProcessoGetDisplayText, "9", "9"},
      {colunaIndAutoriGetDisplayText, "2", "2 - Outra Entidade, empresa ou empregado"},
      {colunaIndMatProGetDisplayText, "3", "3 - Dispensa de Contratação de PCD."},
      {colunaIndMatProGetDisplayText, "99", "99 - Outros Assuntos"},
      {colunaIndMatProGetDisplayText, "10", "10"},
      {colunaIndDeposGetDisplayText, "N", "Não"},
      {colunaIndDeposGetDisplayText, "S", "Sim"},
      {colunaIndDeposGetDisplayText, "", ""},
  };
  // The stored value names the failing case.
  for (const TCaso& c : casos) EXPECT_EQ(c.nome(c.valor), c.texto) << c.valor;
}

}  // namespace
