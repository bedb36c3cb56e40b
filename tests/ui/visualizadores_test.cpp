// The window's XML viewers (tree, text, indented text), the printer list and
// the validations printing on a QPrinter, and the window kept open while a
// handler runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTreeWidget>

#include "app/ui/impressora_qt.h"
#include "tests/support/sample_install.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

const char* kLote =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">"
    "<envioLoteEventos grupo=\"1\"><ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc>"
    "</ideEmpregador><eventos><evento Id=\"ID1\"><eSocial><evtInfoEmpregador Id=\"ID1\">"
    "<ideEvento><tpAmb>2</tpAmb></ideEvento></evtInfoEmpregador></eSocial></evento>"
    "<evento Id=\"ID2\"/></eventos></envioLoteEventos></eSocial>";

const char* kRetorno =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><eSocial><retornoEnvioLoteEventos>"
    "<status><cdResposta>201</cdResposta><descResposta>Lote Recebido com Sucesso."
    "</descResposta></status><dadosRecepcaoLote dhRecepcao=\"2019-04-15T10:20:30\" "
    "versaoAplicativoRecepcao=\"1.1\"><protocoloEnvio>1.2.201904.0000000001</protocoloEnvio>"
    "</dadosRecepcaoLote><recibo><nrRecibo>1.2.3</nrRecibo></recibo></retornoEnvioLoteEventos>"
    "</eSocial>";

TEST(VisualizadoresNaJanela, TreesAndIndentedTextFollowTheMemos) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TfrmeSocial& f = t.frm();
  TJanelaPrincipal& janela = t.janela();
  janela.Acao([&] {
    f.Memo_Envio.Lines.SetText(kLote);
    f.Memo_Retorno.Lines.SetText(kRetorno);
    f.ExibeXMLs();
  });
  auto* envio = Controle<QTreeWidget>(janela, "TreeView_Envio");
  auto* retorno = Controle<QTreeWidget>(janela, "TreeView_Retorno");
  ASSERT_TRUE(envio && retorno);
  EXPECT_EQ(ContaArvore(envio), XmllintNodeCount(kLote, t.Raiz()));
  EXPECT_EQ(ContaArvore(retorno), XmllintNodeCount(kRetorno, t.Raiz()));
  // Expanded, the root selected; an element of text only is one node.
  EXPECT_EQ(envio->currentItem(), envio->topLevelItem(0));
  const auto recibo = retorno->findItems("nrRecibo = 1.2.3", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(recibo.size(), 1);
  EXPECT_EQ(recibo[0]->childCount(), 0);
  EXPECT_TRUE(recibo[0]->parent()->isExpanded());
  const auto dados = retorno->findItems("dadosRecepcaoLote", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(dados.size(), 1);
  ASSERT_EQ(dados[0]->childCount(), 3);
  EXPECT_EQ(dados[0]->child(0)->text(0), "[dhRecepcao = \"2019-04-15T10:20:30\"]");
  EXPECT_EQ(dados[0]->child(2)->text(0), "protocoloEnvio = 1.2.201904.0000000001");
  // The indented text: one element per line, two blanks per level.
  const QString indentado = Controle<QPlainTextEdit>(janela, "XmlIndentado_Envio")->toPlainText();
  EXPECT_TRUE(indentado.contains("\n  <envioLoteEventos grupo=\"1\">\n    <ideEmpregador>\n"))
      << indentado.toStdString();
  EXPECT_TRUE(Controle<QPlainTextEdit>(janela, "XmlIndentado_Retorno")
                  ->toPlainText()
                  .contains("\n      <nrRecibo>1.2.3</nrRecibo>\n"));

  // Only an answer this time (and then a text that is not XML): the sent
  // views keep what they had, the answer views keep the last good answer.
  const int antes = ContaArvore(envio);
  janela.Acao([&] {
    f.Memo_Envio.Lines.Clear();
    f.Memo_Retorno.Lines.SetText("<eSocial><retorno a=\"1\"/></eSocial>");
    f.ExibeXMLs();
  });
  EXPECT_EQ(ContaArvore(envio), antes);
  EXPECT_EQ(ContaArvore(retorno), 3);
  janela.Acao([&] {
    f.Memo_Retorno.Lines.SetText("<eSocial><sem fim>");
    f.ExibeXMLs();
  });
  EXPECT_EQ(ContaArvore(retorno), 3);
  EXPECT_TRUE(t.prompt.Mensagens.empty()) << t.prompt.Mensagens[0];
}

TEST(ImpressaoNaJanela, ValidationsPrintedOnAPdfPrinterKeepTheLastAnswer) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  if (!TemPoppler()) GTEST_SKIP() << "poppler-utils ausente";
  TfrmeSocial& f = t.frm();
  TJanelaPrincipal& janela = t.janela();
  // The list shows the system's printers (none on a test machine is fine).
  auto* lista = Controle<QComboBox>(janela, "ComboBox1");
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->count(), QPrinterInfo::availablePrinterNames().size());

  const fs::path pdf = t.Raiz() / "validacoes.pdf";
  f.ComboBox1.Items = {"Impressora de teste"};
  f.ComboBox1.ItemIndex = 0;
  t.inicio().Relatorios().AbreImpressora =
      [&](const std::string& nome) -> std::unique_ptr<TImpressoraTexto> {
    EXPECT_EQ(nome, "Impressora de teste");
    auto impressora = std::make_unique<QPrinter>();
    impressora->setOutputFormat(QPrinter::PdfFormat);
    impressora->setOutputFileName(QString::fromStdString(pdf.string()));
    return std::make_unique<TImpressoraQt>(std::move(impressora));
  };
  f.Memo_Retorno.Lines.SetText("<retorno>último</retorno>");
  for (int i = 1; i <= 200; ++i)
    f.memo_Validacoes.Lines.Add("Validação " + std::to_string(i) + " do lote");
  janela.ParaTela();
  Controle<QPushButton>(janela, "Button2")->click();

  EXPECT_TRUE(t.prompt.Mensagens.empty()) << t.prompt.Mensagens[0];
  EXPECT_EQ(f.Memo_Retorno.Lines.Text(), "<retorno>último</retorno>\r\n");
  EXPECT_EQ(Controle<QLabel>(janela, "lb_Impressao")->text().toStdString(),
            "Impressão das validações enviada para Impressora de teste.");
  const std::string texto = TextoPdf(pdf);
  size_t anterior = 0;
  for (int i = 1; i <= 200; ++i) {
    const size_t pos = texto.find("Validação " + std::to_string(i) + " do lote\n");
    ASSERT_NE(pos, std::string::npos) << i;
    EXPECT_GE(pos, anterior);
    anterior = pos;
  }
  EXPECT_GE(PaginasPdf(pdf), 3);

  // A printer that fails: told, and the outcome on the status line.
  t.inicio().Relatorios().AbreImpressora =
      [](const std::string&) -> std::unique_ptr<TImpressoraTexto> {
    throw std::runtime_error("desligada");
  };
  Controle<QPushButton>(janela, "Button2")->click();
  EXPECT_EQ(t.prompt.Mensagens,
            std::vector<std::string>{"Erro ao tentar imprimir ou impressora não disponivel."});
  EXPECT_EQ(Controle<QLabel>(janela, "lb_Impressao")->text().toStdString(),
            "Impressão finalizada com erro.");
  EXPECT_EQ(f.Memo_Retorno.Lines.Text(), "<retorno>último</retorno>\r\n");

  // No printer at all.
  t.prompt.Mensagens.clear();
  f.ComboBox1.Items.clear();
  f.ComboBox1.ItemIndex = -1;
  janela.ParaTela();
  Controle<QPushButton>(janela, "Button2")->click();
  EXPECT_EQ(t.prompt.Mensagens, std::vector<std::string>{"Não há impressoras instaladas."});
}

TEST(FechamentoDaJanela, CloseAskedDuringAHandlerWaitsForItsEnd) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& janela = t.janela();
  janela.show();
  QApplication::processEvents();

  // The user's close while a handler runs is refused and not remembered.
  janela.Acao([&] {
    EXPECT_FALSE(janela.close());
    QApplication::processEvents();
  });
  QApplication::processEvents();
  EXPECT_FALSE(janela.Fechada());
  EXPECT_TRUE(janela.isVisible());

  // The core's close (a message, then the close) during a run that pumps
  // messages: the window stays until the run ends, then closes.
  bool abertaDurante = false;
  janela.Acao([&] {
    t.frm().FechaComMensagem("Tabela não está atualizada.");
    for (int i = 0; i < 5; ++i) t.frm().Ganchos().Processa();
    abertaDurante = janela.isVisible() && !janela.Fechada();
  });
  EXPECT_TRUE(abertaDurante);
  EXPECT_EQ(t.prompt.Mensagens, std::vector<std::string>{"Tabela não está atualizada."});
  QApplication::processEvents();
  EXPECT_TRUE(janela.Fechada());
  EXPECT_FALSE(janela.isVisible());
}

}  // namespace
}  // namespace kvtest
