// The "Pendências" page filled from the sample company when shown, a tick
// of "Enviar" kept by the list, "Selecionar Todos", the spreadsheet export
// opened or its folder told; and "Envia Lote" running the stages' handler.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/stages/lista_pendencias.h"
#include "app/ui/abre_arquivo_qt.h"
#include "app/ui/botao_preset.h"
#include "tests/support/ambiente.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

// The record rows (third level) of the grid, in display order.
std::vector<QTreeWidgetItem*> LinhasDaGrade(QTreeWidget* grade) {
  std::vector<QTreeWidgetItem*> linhas;
  for (int e = 0; e < grade->topLevelItemCount(); ++e)
    for (int t = 0; t < grade->topLevelItem(e)->childCount(); ++t) {
      QTreeWidgetItem* tipo = grade->topLevelItem(e)->child(t);
      for (int l = 0; l < tipo->childCount(); ++l) linhas.push_back(tipo->child(l));
    }
  return linhas;
}

TEST(PaginaPendencias, MostraAsPendenciasEOEnviarChegaALista) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre()) << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  TJanelaPrincipal& j = t.janela();
  auto* grade = Controle<QTreeWidget>(j, "gridPendencias");
  ASSERT_TRUE(grade);
  j.show();
  QApplication::processEvents();
  EXPECT_EQ(grade->topLevelItemCount(), 0) << "filled only when the page shows";

  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
  QApplication::processEvents();
  QApplication::processEvents();

  // Grouped by stage, then by type; the stages open, the types closed.
  ASSERT_GT(grade->topLevelItemCount(), 0)
      << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  EXPECT_EQ(grade->topLevelItem(0)->text(0).toStdString(), "Etapa: 1ª etapa Tabelas");
  EXPECT_TRUE(grade->topLevelItem(0)->isExpanded());
  ASSERT_GT(grade->topLevelItem(0)->childCount(), 0);
  EXPECT_EQ(grade->topLevelItem(0)->child(0)->text(0).toStdString().rfind("Tipo de Evento: S-", 0),
            0u);
  EXPECT_FALSE(grade->topLevelItem(0)->child(0)->isExpanded());
  std::vector<QTreeWidgetItem*> linhas = LinhasDaGrade(grade);
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_FALSE(linhas[0]->text(2).isEmpty()) << "Registro";
  EXPECT_EQ(linhas[0]->checkState(1), Qt::Unchecked);
  // The type filter was filled with "Todos" and the types met.
  ASSERT_FALSE(t.frm().cbbTiposEventos.Items.empty());
  EXPECT_EQ(t.frm().cbbTiposEventos.Items[0], "Todos");

  // A tick survives the grid being rebuilt from the list.
  const QString registro = linhas[1]->text(2);
  linhas[1]->setCheckState(1, Qt::Checked);
  j.ParaTela();
  linhas = LinhasDaGrade(grade);
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[1]->text(2), registro);
  EXPECT_EQ(linhas[1]->checkState(1), Qt::Checked);
  EXPECT_EQ(linhas[0]->checkState(1), Qt::Unchecked);

  // "Selecionar Todos" ticks every row, and unticks them again.
  auto* todos = Controle<QCheckBox>(j, "chkSelecionarTodos");
  ASSERT_TRUE(todos);
  todos->click();
  for (QTreeWidgetItem* l : LinhasDaGrade(grade)) EXPECT_EQ(l->checkState(1), Qt::Checked);
  todos->click();
  for (QTreeWidgetItem* l : LinhasDaGrade(grade)) EXPECT_EQ(l->checkState(1), Qt::Unchecked);

  // Opening a type closes the other open type.
  QTreeWidgetItem* etapa = grade->topLevelItem(0);
  if (etapa->childCount() >= 2) {
    etapa->child(0)->setExpanded(true);
    etapa->child(1)->setExpanded(true);
    EXPECT_FALSE(etapa->child(0)->isExpanded());
    EXPECT_TRUE(etapa->child(1)->isExpanded());
  }
  for (const char* nome : {"btnEnviarEvento", "btnExportarExcel", "btnCriticarMovimento"}) {
    auto* b = Controle<TeBitBtn2>(j, nome);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->KindPersonalizado(), TKindPersonalizado::eCustom) << nome;
  }

  // The type filter: only that type's rows, every group open; "Todos" again.
  auto* filtro = Controle<QComboBox>(j, "cbbTiposEventos");
  ASSERT_TRUE(filtro);
  const size_t todas = LinhasDaGrade(grade).size();
  const int s1030 = filtro->findText("S-1030");
  ASSERT_GT(s1030, 0);
  filtro->setCurrentIndex(s1030);
  emit filtro->activated(s1030);
  ASSERT_EQ(grade->topLevelItemCount(), 1);
  ASSERT_EQ(grade->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(grade->topLevelItem(0)->child(0)->text(0).toStdString(), "Tipo de Evento: S-1030");
  EXPECT_TRUE(grade->topLevelItem(0)->child(0)->isExpanded());
  EXPECT_LT(LinhasDaGrade(grade).size(), todas);
  EXPECT_EQ(filtro->count(), static_cast<int>(t.frm().cbbTiposEventos.Items.size()))
      << "the list is built once";
  filtro->setCurrentIndex(0);
  emit filtro->activated(0);
  EXPECT_EQ(LinhasDaGrade(grade).size(), todas);
}

TEST(PaginaPendencias, CriticarMovimentoCriticaOsMarcados) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  std::vector<TRelatorio> relatorios;
  t.inicio().Relatorios().MostraRelatorio = [&](const TRelatorio& r) { relatorios.push_back(r); };
  auto* criticar = Controle<QPushButton>(j, "btnCriticarMovimento");
  ASSERT_TRUE(criticar);
  EXPECT_FALSE(criticar->isEnabled()) << "nothing listed yet";
  j.show();
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_TRUE(criticar->isEnabled());

  criticar->click();
  EXPECT_TRUE(t.prompt.Mostrou("Nenhum evento selecionado"));
  EXPECT_TRUE(relatorios.empty());
  t.prompt.Mensagens.clear();
  Controle<QPushButton>(j, "btnEnviarEvento")->click();
  EXPECT_TRUE(t.prompt.Mostrou("Nenhum evento selecionado")) << "nothing ticked, nothing sent";
  EXPECT_TRUE(t.frm().UltimoEnvio().IsEmpty());

  // The sample employer lacks its PF situation: the S-1000 row has a line.
  Controle<QCheckBox>(j, "chkEventos0")->click();
  criticar->click();
  ASSERT_EQ(relatorios.size(), 1u);
  const auto& linhas = j.Pendencias().Critica().VTRelatorioCriticaMovimento;
  ASSERT_FALSE(linhas.empty());
  for (const auto& l : linhas) EXPECT_EQ(l.tipo, "S-1000") << l.descricao;
  EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [](const auto& l) {
    return l.descricao.find("indicativo da situação PF") != std::string::npos;
  }));
  j.close();
}

// "Exportar Excel" opens the workbook with the machine's launcher; where
// nothing opens it (no launcher, or the launcher finds no program for it)
// the status bar says where it was saved, and nothing reaches the terminal.
TEST(PaginaPendencias, ExportarExcelAbreOuDizOndeSalvou) {
  struct TCaso {
    const char* nome;
    const char* lancador;  // how the launcher ends (nullptr: there is none)
    bool avisa;
  };
  for (const TCaso& c :
       {TCaso{"sem lançador", nullptr, true}, TCaso{"sem programa para o arquivo", "exit 3", true},
        TCaso{"aberta", "exit 0", false}}) {
    SCOPED_TRACE(c.nome);
    TProgramaTeste t;
    ASSERT_TRUE(t.Abre());
    TJanelaPrincipal& j = t.janela();
    j.show();
    j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
    QApplication::processEvents();
    QApplication::processEvents();

    ScratchDir dir("kvabre");
    const std::filesystem::path planilha = dir / "pendencias.xlsx", aberta = dir / "aberta";
    std::filesystem::create_directories(dir / "bin");
    if (c.lancador) {
      const std::filesystem::path lancador = dir / "bin" / "xdg-open";
      std::ofstream(lancador) << "#!/bin/sh\necho \"$1\" >" << ShellQuote(aberta.string())
                              << "\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                              << c.lancador << "\n";
      std::filesystem::permissions(lancador, std::filesystem::perms::owner_all);
    }
    TAmbiente caminho("PATH", (dir / "bin").string());
    t.prompt.Arquivos.push_back(planilha.string());
    ::testing::internal::CaptureStderr();
    Controle<QPushButton>(j, "btnExportarExcel")->click();
    // The launcher runs on its own; its end brings the notice.
    for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>())
      p->waitForFinished(60000);
    QApplication::processEvents();
    const std::string terminal = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(std::filesystem::exists(planilha));
    EXPECT_EQ(terminal, "");
    if (c.lancador) {
      EXPECT_EQ(FileText(aberta), planilha.string() + "\n");
    }
    auto* aviso = Controle<TAvisoArquivo>(j, "StatusArquivoSalvo");
    ASSERT_TRUE(aviso);
    const QString texto = aviso->toPlainText();
    EXPECT_EQ(texto.contains(QString::fromStdString(planilha.string())), c.avisa)
        << texto.toStdString();
    EXPECT_EQ(aviso->isVisible(), c.avisa);
    j.close();
  }
}

// At the clerk's 1366 by 768 screen the notice of where the spreadsheet was
// saved is read whole, however deep the folder, and can be copied: the path
// is never cut at the window's edge.
TEST(PaginaPendencias, AvisoDaPlanilhaMostraOCaminhoInteiro) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  j.resize(1366, 768);
  j.show();
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
  QApplication::processEvents();
  QApplication::processEvents();

  ScratchDir dir("kvaviso");
  std::filesystem::path pasta = dir.path();
  for (const char* p : {"Documentos", "Departamento Pessoal", "Clientes 2019", "Empresa Exemplo",
                        "eSocial", "Pendências exportadas para conferência"})
    pasta /= p;
  std::filesystem::create_directories(pasta);
  const std::filesystem::path planilha = pasta / "Pendências do eSocial de abril de 2019.xlsx";
  std::filesystem::create_directories(dir / "bin");
  TAmbiente caminho("PATH", (dir / "bin").string());  // no launcher
  t.prompt.Arquivos.push_back(planilha.string());
  Controle<QPushButton>(j, "btnExportarExcel")->click();
  QApplication::processEvents();
  ASSERT_TRUE(std::filesystem::exists(planilha));

  auto* aviso = j.findChild<QWidget*>("StatusArquivoSalvo");
  ASSERT_TRUE(aviso);
  const QString inteiro = QString::fromStdString(planilha.string());
  ASSERT_TRUE(aviso->isVisible());
  // Inside the window, and nothing of its text hidden out of its box.
  const QRect caixa(aviso->mapTo(&j, QPoint(0, 0)), aviso->size());
  EXPECT_LE(caixa.right(), j.width()) << caixa.right() << " > " << j.width();
  if (auto* rotulo = qobject_cast<QLabel*>(aviso)) {
    EXPECT_TRUE(rotulo->text().contains(inteiro));
    EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(rotulo->text()),
              rotulo->contentsRect().width())
        << "cut at the window's edge";
    EXPECT_TRUE(rotulo->textInteractionFlags() & Qt::TextSelectableByMouse);
  } else {
    auto* texto = qobject_cast<QTextEdit*>(aviso);
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->toPlainText().contains(inteiro));
    // Every line in its box: as tall as its text, no wider than its box.
    EXPECT_LE(texto->document()->size().height(), texto->viewport()->height() + 1)
        << "lines hidden below";
    EXPECT_LE(texto->document()->idealWidth(), texto->viewport()->width() + 1)
        << "cut at the window's edge";
    EXPECT_TRUE(texto->textInteractionFlags() & Qt::TextSelectableByMouse);
    texto->selectAll();
    EXPECT_TRUE(texto->textCursor().selectedText().contains(inteiro));
  }
  j.close();
}

TEST(PaginaEnvioLote, EnviaLoteRodaAsEtapas) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre()) << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  TfrmeSocial& f = t.frm();
  f.frmAguarde.Memo1.Lines.Clear();
  auto* botao = Controle<QPushButton>(t.janela(), "Bnt_Lote_Tabelas");
  ASSERT_TRUE(botao);
  botao->click();  // nothing ticked: the stages send nothing, the report is written
  EXPECT_FALSE(f.frmAguarde.Memo1.Lines.Empty());
  EXPECT_FALSE(f.Modo().bGerandoLote);
}

}  // namespace
}  // namespace kvtest
