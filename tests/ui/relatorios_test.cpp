// The reports drawn with QPainter: a long critique report as a PDF (groups,
// lines, page headers, the total over every page), and both reports opened
// by the core in the window's print preview and exported from it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include "app/reports/relatorios_movimento.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/stages/consulta_pendencias.h"
#include "app/stages/lista_pendencias.h"
#include "app/ui/relatorio_qt.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/texto.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

// The preview the core's last report opened, exported to `pdf` through its
// "Exportar PDF" button (the file name answered by the scripted dialog).
void ExportaPrevia(TJanelaPrincipal& janela, TPromptRoteiro& prompt, const char* nome,
                   const fs::path& pdf) {
  // The preview is found by object name among the window's children, so the report must already
  // have opened it as a child of this window.
  auto* previa = janela.findChild<QPrintPreviewDialog*>(nome);
  ASSERT_NE(previa, nullptr) << "prévia ausente: " << nome;
  EXPECT_TRUE(previa->isVisible());
  auto* exportar = previa->findChild<QAction*>("acaoExportarPdf");
  ASSERT_NE(exportar, nullptr);
  // The path is queued before the trigger because the export asks the scripted prompt for a file
  // name and takes the next queued answer.
  prompt.Arquivos.push_back(pdf.string());
  exportar->trigger();
  // Closing the preview and running events lets a later report open its own preview without this
  // one still on screen.
  previa->close();
  QApplication::processEvents();
}

TEST(DesenhoDeRelatorio, LongCritiqueGroupedOnManyPagesWithOneTotal) {
  AplicacaoQt();
  // The page count and text are read back from the PDF through poppler-utils, so without them the
  // test is skipped rather than failed.
  if (!TemPoppler()) GTEST_SKIP() << "poppler-utils ausente";
  std::vector<TLinhaCriticaMovimento> linhas;
  // 70 S-1000 lines and 80 S-2200 lines, 150 in all, which is enough to run over at least three
  // pages; each description ends in a carriage return that the per-line check strips.
  for (int i = 1; i <= 70; ++i)
    linhas.push_back(
        {"S-1000: Registro: " + std::to_string(i) + ". Tipo de inscrição não preenchido\r",
         "S-1000"});
  for (int i = 1; i <= 80; ++i)
    linhas.push_back(
        {"S-2200: Registro: " + std::to_string(1000 + i) + ". Nacionalidade não preenchido\r",
         "S-2200"});
  const TRelatorio r = RelatorioCriticaMovimento(linhas, "Padaria Pão Quente", "15/04/2019");
  ScratchDir dir;
  const fs::path pdf = dir / "criticas.pdf";
  // The returned count is the number of pages drawn, and the PDF itself must have the same number.
  const int paginas = GravaRelatorioPdf(r, pdf);
  ASSERT_GE(paginas, 3);
  EXPECT_EQ(PaginasPdf(pdf), paginas);
  // Once writing has finished, no ".parcial" file may remain beside the PDF.
  EXPECT_FALSE(fs::exists(fs::path(pdf).concat(".parcial")));

  const std::string texto = TextoPdf(pdf);
  // Every page repeats the header with its own number.
  EXPECT_EQ(Ocorrencias(texto, "Relatório de Críticas do Esocial"), paginas);
  EXPECT_EQ(Ocorrencias(texto, "Empresa: Padaria Pão Quente"), paginas);
  // The trailing newline keeps the match exact: "Página: 1\n" does not match inside "Página:
  // 10\n", so each number must appear exactly once.
  for (int p = 1; p <= paginas; ++p)
    EXPECT_EQ(Ocorrencias(texto, "Página: " + std::to_string(p) + "\n"), 1) << p;
  // The groups in order, each line once.
  const size_t g1 = texto.find("S-1000 - Informações do Empregador/Contribuinte/Órgão Público");
  const size_t g2 =
      texto.find("S-2200 - Cadastramento Inicial do Vínculo e Admissão/Ingresso de Trabalhador");
  ASSERT_NE(g1, std::string::npos);
  ASSERT_NE(g2, std::string::npos);
  EXPECT_LT(g1, g2);
  for (const TLinhaCriticaMovimento& l : linhas) {
    // The final '\r' is dropped and the text must be followed by a newline exactly once, so each
    // line is drawn once and whole.
    const std::string sem = l.descricao.substr(0, l.descricao.size() - 1);
    EXPECT_EQ(Ocorrencias(texto, sem + "\n"), 1) << sem;
  }
  // One total, for the whole report, on the last page.
  EXPECT_EQ(Ocorrencias(texto, "Total de erros"), 1);
  const size_t total = texto.find("Total de erros: 150");
  ASSERT_NE(total, std::string::npos);
  // The total must come after the last page's header, which places it on the last page.
  EXPECT_GT(total, texto.rfind("Página: " + std::to_string(paginas)));
}

TEST(DesenhoDeRelatorio, UnwritableFolderRaisesAndLeavesNoFile) {
  AplicacaoQt();
  ScratchDir dir;
  TRelatorio r;
  r.Titulo = "Relatório";
  r.Grupos.push_back({"", {{"uma linha"}}});
  // The folder "nao_existe" is never created, so the write fails; the test expects an exception
  // and no PDF left behind.
  const fs::path pdf = dir / "nao_existe" / "r.pdf";
  EXPECT_THROW(GravaRelatorioPdf(r, pdf), std::runtime_error);
  EXPECT_FALSE(fs::exists(pdf));
}

TEST(RelatoriosNaJanela, CritiqueAndUnsentItemsOpenThePreviewAndExportToPdf) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  if (!TemPoppler()) GTEST_SKIP() << "poppler-utils ausente";
  TfrmeSocial& f = t.frm();
  TJanelaPrincipal& janela = t.janela();
  EXPECT_NE(janela.findChild<QPushButton*>("btnCriticarMovimento"), nullptr);
  // The core's own handler is kept and called from the wrapper, so each report still opens the
  // window's preview while also being recorded.
  auto mostra = t.inicio().Relatorios().MostraRelatorio;
  ASSERT_TRUE(mostra);
  std::vector<TRelatorio> vistos;
  t.inicio().Relatorios().MostraRelatorio = [&](const TRelatorio& r) {
    vistos.push_back(r);
    mostra(r);
  };

  // The sample employer misses one field: one line, one group, total 1.
  TPendencia empregador;
  empregador.tipo = "S-1000";
  empregador.registro = "1";
  empregador.checkbox = true;
  // A single ticked S-1000 pending item, registro 1, is critiqued through the window, as the
  // critique button would do.
  janela.Acao([&] { janela.Pendencias().Critica().CriticaMovimento({empregador}); });
  // On failure, the first prompt message is printed because it usually explains why no report
  // came.
  ASSERT_EQ(vistos.size(), 1u) << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens[0]);
  const fs::path criticas = t.Raiz() / "criticas.pdf";
  ExportaPrevia(janela, t.prompt, "relCriticaMovimento", criticas);
  std::string texto = TextoPdf(criticas);
  EXPECT_NE(texto.find("S-1000 - Informações do Empregador/Contribuinte/Órgão Público"),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find("S-1000: Registro: 1. indicativo da situação PF"), std::string::npos);
  EXPECT_NE(texto.find("Total de erros: 1\n"), std::string::npos) << texto;

  // The payroll items of the movement never sent, in two columns.
  janela.Acao([&] { TAtalhoEvento(f).verificaEventosNaoEnviadosMes(f.labelEmpresa.Caption); });
  // The unsent-items report is the second one recorded, after the critique.
  ASSERT_EQ(vistos.size(), 2u) << "the sample movement has unsent items";
  const TRelatorio& itens = vistos[1];
  ASSERT_FALSE(itens.Vazio());
  const fs::path naoEnviados = t.Raiz() / "nao_enviados.pdf";
  ExportaPrevia(janela, t.prompt, "relEventosNaoEnviadosMes", naoEnviados);
  texto = TextoPdf(naoEnviados);
  EXPECT_NE(texto.find("Relatório dos eventos mensais não enviados"), std::string::npos);
  EXPECT_EQ(Ocorrencias(texto, "Empresa:"), 1) << "the header label's own prefix is dropped";
  EXPECT_NE(texto.find("Código"), std::string::npos);
  EXPECT_NE(texto.find("Descrição"), std::string::npos);
  // Each row of the first group carries the code in column 0 and the description in column 1, and
  // both must reach the exported text.
  for (const auto& linha : itens.Grupos[0].Linhas) {
    EXPECT_NE(texto.find(linha[0]), std::string::npos) << linha[0];
    EXPECT_NE(texto.find(linha[1]), std::string::npos) << linha[1];
  }
  EXPECT_NE(texto.find(itens.TextoTotal()), std::string::npos) << itens.TextoTotal();
  // Neither report may have shown a message through the prompt.
  EXPECT_TRUE(t.prompt.Mensagens.empty()) << t.prompt.Mensagens[0];
}

}  // namespace
}  // namespace kvtest
