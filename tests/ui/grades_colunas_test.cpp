// Every grid of the window on a 1366×768 screen: each column as wide as its
// longest text and its caption, texts on one line (a protocol, a receipt, a
// date or a time read whole), and the last column taking what the others
// leave.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>

#include "app/run/rodada_em_curso.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

// 768 minus a 40-pixel task bar and a 30-pixel title bar.
constexpr int kLargura = 1366, kAltura = 698;

struct TCasoGrades {
  std::vector<std::string> argumentos;  // the shortcut the program starts with
  int pagina;                           // page of the main page control
  int paginaEventos;                    // page of the events page control (-1: none)
  std::vector<const char*> grades;
};

void PrintTo(const TCasoGrades& c, std::ostream* os) {
  *os << NomeDoCaso(c.argumentos) << " " << c.grades.front();
}

class GradesDaJanela : public ::testing::TestWithParam<TCasoGrades> {};

// Two lots in the history, answered with their receipts, the last one in the
// send table: protocols, receipts, dates and times of their real lengths; and
// a worker with a long name.
void GravaDados(TfrmeSocial& f) {
  TDMeSocial& dm = f.DM();
  THistorico& historico = f.Historico();
  for (const char* registro : {"00001", "00002"}) {
    TTabelaEnvio envio;
    envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", registro, "2019-03");
    envio.Ultima().NR_ID = std::string("ID1112223330001812019041510203000") + registro;
    ASSERT_TRUE(historico.VT_Atualiza_Protocolo(envio, "201", "15/04/2019", "10:20:30",
                                                std::string("1.2.201904.00000000000000") + registro,
                                                "1.4.0", "Lote Recebido com Sucesso"));
    f.MostraEnvio(envio);  // the last run's, on "Conferência"
  }
  // A worker whose name fills its column (the pending list's description).
  xbase::TTable& funcionarios = dm.adst_FUNCIONARIOS();
  funcionarios.First();
  funcionarios.Edit();
  funcionarios.FieldByName("NOME_FUN").SetAsString("MARIA APARECIDA DE OLIVEIRA SANTOS SOUZA");
  funcionarios.Post();
  xbase::TTable& h = dm.adst_ES_HIST();
  for (h.First(); !h.Eof(); h.Next()) {
    h.Edit();
    h.FieldByName("NR_RECIBO")
        .SetAsString("1.2.00000000000" + h.FieldByName("REGISTRO").AsString());
    h.FieldByName("COD_RET").SetAsString("201");
    h.Post();
  }
}

// The width the texts of a column need as the grid draws them, on show.
int Necessaria(QAbstractItemView* grade, QHeaderView* cabecalho, int coluna) {
  return std::max(grade->sizeHintForColumn(coluna), cabecalho->sectionSizeHint(coluna));
}

void ConfereColunas(QAbstractItemView* grade, QHeaderView* cabecalho, const std::string& nome) {
  int soma = 0;
  for (int c = 0; c < cabecalho->count(); ++c) {
    if (cabecalho->isSectionHidden(c)) continue;
    soma += cabecalho->sectionSize(c);
    EXPECT_GE(cabecalho->sectionSize(c), Necessaria(grade, cabecalho, c))
        << nome << ": " << grade->model()->headerData(c, Qt::Horizontal).toString().toStdString();
  }
  EXPECT_GE(soma, grade->viewport()->width()) << nome << ": the last column takes what is left";
}

// The protocols, receipts, dates and times read whole, on one line; how many
// there are.
int ConfereTextos(QTableWidget* grade, const std::string& nome) {
  EXPECT_FALSE(grade->wordWrap()) << nome;
  const int margem = 2 * (grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
  int vistos = 0;
  for (int c = 0; c < grade->columnCount(); ++c) {
    const QString titulo = grade->horizontalHeaderItem(c)->text();
    if (!QStringList{"PROTOCOLO", "NR_RECIBO", "DATA", "HORA"}.contains(titulo)) continue;
    for (int l = 0; l < grade->rowCount(); ++l) {
      const QTableWidgetItem* item = grade->item(l, c);
      if (!item || item->text().isEmpty()) continue;
      ++vistos;
      EXPECT_GE(grade->columnWidth(c),
                grade->fontMetrics().horizontalAdvance(item->text()) + margem)
          << nome << ": " << titulo.toStdString() << " " << item->text().toStdString();
    }
  }
  return vistos;
}

TEST_P(GradesDaJanela, CadaColunaCabeSeuTextoMaisLongo) {
  const TCasoGrades& c = GetParam();
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre(c.argumentos))
      << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  GravaDados(t.frm());
  TJanelaPrincipal& j = t.janela();
  j.resize(kLargura, kAltura);
  j.show();
  QApplication::processEvents();
  j.PageControl1()->setCurrentIndex(c.pagina);
  if (c.paginaEventos >= 0) j.PagCont_Eventos()->setCurrentIndex(c.paginaEventos);
  QApplication::processEvents();
  QApplication::processEvents();
  j.Acao([] {});  // the grids read the tables after a handler
  QApplication::processEvents();

  for (const char* nome : c.grades) {
    SCOPED_TRACE(nome);
    if (auto* tabela = j.findChild<QTableWidget*>(nome)) {
      ASSERT_TRUE(tabela->isVisible());
      ASSERT_GT(tabela->rowCount(), 0);
      ConfereColunas(tabela, tabela->horizontalHeader(), nome);
      const int textos = ConfereTextos(tabela, nome);
      if (QStringList{"gridEnvio", "DBGrid1", "gridHistorico"}.contains(nome)) {
        EXPECT_GT(textos, 0) << "the lots' protocols, dates and times";
      }
      continue;
    }
    auto* arvore = Controle<QTreeWidget>(j, nome);
    ASSERT_TRUE(arvore && arvore->isVisible());
    ASSERT_GT(arvore->topLevelItemCount(), 0);
    // One group open at a time: each type's rows, opened in turn.
    int grupos = 0;
    for (int e = 0; e < arvore->topLevelItemCount(); ++e) {
      QTreeWidgetItem* etapa = arvore->topLevelItem(e);
      etapa->setExpanded(true);
      for (int g = 0; g < etapa->childCount(); ++g) {
        etapa->child(g)->setExpanded(true);
        QApplication::processEvents();
        ++grupos;
        ConfereColunas(arvore, arvore->header(),
                       nome + std::string(" ") + etapa->child(g)->text(0).toStdString());
      }
    }
    EXPECT_GT(grupos, 1);
  }
  j.close();
}

INSTANTIATE_TEST_SUITE_P(
    Grades, GradesDaJanela,
    ::testing::Values(
        TCasoGrades{{}, TfrmeSocial::pgConferencia, -1, {"gridEnvio", "DBGrid1"}},
        TCasoGrades{
            {}, TfrmeSocial::pgEventos, TfrmeSocial::peConsultaProtocolo, {"gridHistorico"}},
        TCasoGrades{{}, TfrmeSocial::pgPendencias, -1, {"gridPendencias"}},
        TCasoGrades{{"46", "3"},
                    TfrmeSocial::pgEventos,
                    TfrmeSocial::peIndividual,
                    {"gridAuxiliar1", "gridAuxiliar2"}},
        TCasoGrades{
            {"47", "1"}, TfrmeSocial::pgEventos, TfrmeSocial::peIndividual, {"gridAuxiliar1"}},
        TCasoGrades{{"26", "1"},
                    TfrmeSocial::pgEventos,
                    TfrmeSocial::peIndividual,
                    {"dbGridAuxiliar", "dbGridAuxiliar2"}},
        TCasoGrades{
            {"27", "2"}, TfrmeSocial::pgEventos, TfrmeSocial::peIndividual, {"dbGridAuxiliar"}}),
    [](const ::testing::TestParamInfo<TCasoGrades>& caso) {
      return "Caso" + std::to_string(caso.index) + "_" + caso.param.grades.front();
    });

}  // namespace
}  // namespace kvtest
