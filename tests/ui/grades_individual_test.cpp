// The remuneration and payment shortcuts on the single-record tab: the
// report of unsent payroll items first, then the grids of the worker's rows
// (and of the items of the selected remuneration row).

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QTableWidget>

#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

struct TCasoGrades {
  std::vector<std::string> argumentos;
  const char* mestre;  // grid of the worker's rows
  const char* itens;   // grid of the selected row's items ("" none)
  int colunasMestre;   // -1: one per field of the query
  int colunasItens;    // -1: one per field of the query
  bool remuneracao;
};

// Cases print as their command-line codes in test logs.
void PrintTo(const TCasoGrades& c, std::ostream* os) {
  *os << NomeDoCaso(c.argumentos);
}

class GradesIndividual : public ::testing::TestWithParam<TCasoGrades> {};

std::string Celula(QTableWidget* w, int linha, int coluna) {
  QTableWidgetItem* item = w->item(linha, coluna);
  return item ? item->text().trimmed().toStdString() : std::string();
}

int Coluna(QTableWidget* w, const QString& titulo) {
  for (int c = 0; c < w->columnCount(); ++c)
    if (w->horizontalHeaderItem(c)->text() == titulo) return c;
  return -1;
}

TEST_P(GradesIndividual, UnsentItemsReportThenTheWorkersRows) {
  const TCasoGrades& c = GetParam();
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre(c.argumentos));
  TfrmeSocial& f = t.frm();
  TJanelaPrincipal& j = t.janela();
  EXPECT_TRUE(t.prompt.Mensagens.empty()) << t.prompt.Mensagens.front();
  EXPECT_NE(j.findChild<QPrintPreviewDialog*>("relEventosNaoEnviadosMes"), nullptr)
      << "the sample movement has items never sent";

  // The builder reads the same rows the grid shows.
  xbase::TQuery& linhas = c.remuneracao ? f.DM().ADSq_ES1200() : f.DM().ADSq_ES1210();
  ASSERT_TRUE(linhas.Active());
  ASSERT_FALSE(linhas.IsEmpty());
  auto* mestre = Controle<QTableWidget>(j, c.mestre);
  ASSERT_NE(mestre, nullptr);
  EXPECT_FALSE(mestre->isHidden());
  EXPECT_EQ(mestre->rowCount(), linhas.RecordCount());
  EXPECT_EQ(mestre->columnCount(), c.colunasMestre < 0 ? linhas.FieldCount() : c.colunasMestre);
  for (const char* outra :
       {"gridAuxiliar1", "gridAuxiliar2", "dbGridAuxiliar", "dbGridAuxiliar2"}) {
    if (std::string(outra) != c.mestre && std::string(outra) != c.itens) {
      EXPECT_TRUE(Controle<QTableWidget>(j, outra)->isHidden()) << outra;
    }
  }
  if (!*c.itens) return;

  auto* itens = Controle<QTableWidget>(j, c.itens);
  ASSERT_NE(itens, nullptr);
  EXPECT_FALSE(itens->isHidden());
  xbase::TQuery& re = f.DM().ADSq_ES1200RE();
  EXPECT_EQ(itens->columnCount(), c.colunasItens < 0 ? re.FieldCount() : c.colunasItens);
  // Every row of the master grid, selected in turn, brings its own items.
  const int chaveMestre = Coluna(mestre, c.colunasMestre < 0 ? "NO_REG" : "Lançamento");
  const int chaveItens = Coluna(itens, c.colunasItens < 0 ? "NO_REG" : "Código");
  ASSERT_GE(chaveMestre, 0);
  ASSERT_GE(chaveItens, 0);
  for (int l = mestre->rowCount() - 1; l >= 0; --l) {
    mestre->setCurrentCell(l, 0);
    QApplication::processEvents();
    EXPECT_EQ(linhas.RecNo(), l + 1);
    EXPECT_EQ(itens->rowCount(), re.RecordCount());
    for (int i = 0; i < itens->rowCount(); ++i)
      EXPECT_EQ(Celula(itens, i, chaveItens), Celula(mestre, l, chaveMestre)) << l << "/" << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Atalhos, GradesIndividual,
    ::testing::Values(TCasoGrades{{"26", "1"}, "dbGridAuxiliar", "dbGridAuxiliar2", -1, -1, true},
                      TCasoGrades{{"27", "2"}, "dbGridAuxiliar", "", -1, 0, false},
                      TCasoGrades{{"46", "3"}, "gridAuxiliar1", "gridAuxiliar2", 9, 7, true},
                      TCasoGrades{{"47", "1"}, "gridAuxiliar1", "", 12, 0, false}),
    NomeDoCaso<TCasoGrades>);

}  // namespace
}  // namespace kvtest
