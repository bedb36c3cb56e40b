// A whole run from the window against the local simulator: S-1000 ticked,
// "Gerar Arquivos e Enviar" pressed, the wait window's lines, the answer on
// "Consulta Status", and the receipt on the protocol-query page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/ui/janela_aguarde_qt.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

TEST(RodadaPelaJanela, S1000GeradoEnviadoERecibadoNaPaginaDeConsulta) {
  KV_REQUIRE_SCHEMAS();
  AplicacaoQt();
  TRodadaTeste r;
  r.Roteiro("query = 101, final\n");
  TfrmeSocial& f = r.frm();
  TJanelaPrincipal janela(r.inicio());
  // Waits only let the window's events run.
  std::vector<int> esperas;
  f.Ganchos().Aguarda = [&](int ms) {
    esperas.push_back(ms);
    QApplication::processEvents();
  };
  janela.ParaTela();
  janela.show();
  QApplication::processEvents();

  Controle<QCheckBox>(janela, "cbS1000")->click();
  ASSERT_TRUE(f.cbS1000.Checked);
  Controle<QPushButton>(janela, "btnGerar")->click();

  ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
  const std::string linhas = janela.Aguarde().Memo()->toPlainText().toStdString();
  EXPECT_EQ(linhas.rfind("Validando campos", 0), 0u) << linhas;
  EXPECT_NE(linhas.find("Consultando Protocolo: " + f.edProtocolo.Text), std::string::npos)
      << linhas;
  EXPECT_EQ(f.frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.");
  EXPECT_NE(linhas.find("Geração Finalizada."), std::string::npos) << linhas;
  EXPECT_FALSE(janela.Aguarde().isVisible()) << "the report closes the wait window";
  EXPECT_EQ(r.Requisicoes("envio").size(), 1u);
  EXPECT_FALSE(esperas.empty());

  // The send answer on its page, and the receipt in the history grid of the
  // protocol-query page.
  EXPECT_NE(Controle<QPlainTextEdit>(janela, "mmoRet")
                ->toPlainText()
                .toStdString()
                .find(" Código Retorno: 201"),
            std::string::npos);
  // The query's answer on "Consulta Status": the employer's inscription kind
  // by name, as the answer gives it (tpInsc 1), never its position in a list.
  const std::string status =
      Controle<QPlainTextEdit>(janela, "mmoStatus")->toPlainText().toStdString();
  EXPECT_NE(status.find("ideEmpregador\n - TpInsc: CNPJ\n - NrInsc: "), std::string::npos)
      << status;
  auto* grade = Controle<QTableWidget>(janela, "gridHistorico");
  ASSERT_EQ(grade->rowCount(), 1);
  int colRecibo = -1, colProtocolo = -1;
  for (int c = 0; c < grade->columnCount(); ++c) {
    const QString t = grade->horizontalHeaderItem(c)->text();
    if (t == "NR_RECIBO") colRecibo = c;
    if (t == "PROTOCOLO") colProtocolo = c;
  }
  ASSERT_GE(colRecibo, 0);
  EXPECT_FALSE(grade->item(0, colRecibo)->text().isEmpty()) << "the receipt is shown";
  EXPECT_EQ(grade->item(0, colProtocolo)->text().toStdString(), f.edProtocolo.Text);
  // Both read whole, without resizing the columns.
  for (int c : {colRecibo, colProtocolo})
    EXPECT_GE(grade->columnWidth(c),
              grade->fontMetrics().horizontalAdvance(grade->item(0, c)->text()))
        << grade->horizontalHeaderItem(c)->text().toStdString();

  // The viewers hold the lot sent and the last answer: every element and
  // attribute libxml2 finds in them is a node of the trees.
  const std::pair<const char*, TMemo*> viewers[] = {{"TreeView_Envio", &f.Memo_Envio},
                                                    {"TreeView_Retorno", &f.Memo_Retorno}};
  for (const auto& [nome, memo] : viewers) {
    ASSERT_FALSE(memo->Lines.Empty()) << nome;
    const int esperado = XmllintNodeCount(memo->Lines.Text(), r.empresa.Raiz());
    EXPECT_GT(esperado, 3) << nome;
    EXPECT_EQ(ContaArvore(Controle<QTreeWidget>(janela, nome)), esperado) << nome;
  }
}

}  // namespace
}  // namespace kvtest
