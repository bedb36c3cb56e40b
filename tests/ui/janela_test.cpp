// The program opened on a sample company: pages and controls present and
// bound, the command-line rules, the user lock, a branch establishment.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/core/funcoes_esocial.h"
#include "app/ui/botao_preset.h"
#include "app/ui/janela_aguarde_qt.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

// Returns the text "<ausente>" for a null widget, so a missing control shows up as a readable
// mismatch in the comparisons below instead of a null dereference.
std::string Texto(QLineEdit* w) {
  return w ? w->text().toStdString() : std::string("<ausente>");
}

TEST(JanelaPrincipal, AbreAEmpresaComAsPaginasEOsControlesLigados) {
  TProgramaTeste t;
  // Streams the last prompt message on failure, and an empty string when there is none, so back()
  // is never called on an empty list.
  ASSERT_TRUE(t.Abre()) << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  TJanelaPrincipal& j = t.janela();
  TfrmeSocial& f = t.frm();

  // Every page of the two page controls, in order.
  ASSERT_EQ(j.PageControl1()->count(), 9);
  // Index 6 is the last of the seven event pages; its caption is compared with its padding spaces,
  // character for character.
  ASSERT_EQ(j.PagCont_Eventos()->count(), 7);
  EXPECT_EQ(j.PageControl1()->tabText(8).toStdString(), "Dados da Empresa");
  EXPECT_EQ(j.PagCont_Eventos()->tabText(6).toStdString(), "       Envio Lote        ");
  EXPECT_EQ(j.PagCont_Eventos()->currentIndex(), TfrmeSocial::peTabelas);

  // Controls of each page, named as the core names them.
  for (const char* nome : {"cbS1000",         "cbS1005",
                           "cbS1010",         "cbS1020",
                           "cbS1030",         "cbS1050",
                           "cbS1070",         "cCadastroInicial",
                           "chkS1000Excluir", "cbS2200",
                           "cbS2230",         "cbS2300",
                           "cbS1200",         "cbS1210",
                           "cbS1295",         "cbS1298",
                           "cbS1299",         "cb_Renum",
                           "cb_Pgto",         "cb_Sem_Movim",
                           "cbS3000",         "c_Lote_1000",
                           "c_Lote_1005",     "c_Lote_1010",
                           "c_Lote_1020",     "c_Lote_1030",
                           "c_Lote_1050",     "c_Lote_2200",
                           "c_Lote_2206",     "c_Lote_2300",
                           "c_Lote_2230",     "c_Lote_1200",
                           "c_Lote_1210",     "check_Somente_Validar",
                           "chb_Retificacao"})
    Controle<QCheckBox>(j, nome);
  // As with the check boxes above, nothing is compared here: each name is only passed to Controle
  // with the widget type it is expected to have.
  for (const char* nome :
       {"edt_EMPRESANOME", "edt_IDEMPREGADO", "edt_MES_FOLHA", "edt_UF", "edt_IDTRANSMISSOR",
        "edtCertificadoDiretorio", "eCertificadoSenha", "eCertificadoNoSerie", "edProtocolo",
        "edRecibo", "edRetificador", "edCPF", "edNIS", "edt_Evento_Individual_Codigo",
        "edt_Evento_Individual_Descricao", "edt_Rub_ini", "edt_Rub_fim", "edtFunIni", "edtFunFim"})
    Controle<QLineEdit>(j, nome);
  for (const char* nome : {"btnGerar", "Bnt_Lote_Tabelas", "btn_Consulta_Protocolo_lote", "Button1",
                           "BitBtn2", "BitBtn3", "SpeedButton1", "spPathSchemas"})
    Controle<QPushButton>(j, nome);
  for (const char* nome :
       {"mmoRet", "Memo_Envio", "Memo_Retorno", "mmoStatus", "mConsultaRetorno", "memo_Validacoes"})
    Controle<QPlainTextEdit>(j, nome);
  for (const char* nome :
       {"cbEvento", "cbbPerApur", "cbbPerApurLote", "cVersaoWebService", "cbSSLType"})
    Controle<QComboBox>(j, nome);
  Controle<QGroupBox>(j, "rdgOperacao");
  Controle<QGroupBox>(j, "rdgGrupo");

  // Bound: the company's fields as the core read them.
  EXPECT_FALSE(f.edt_EMPRESANOME.Text.empty());
  // Each bound edit in the window must hold exactly the text its counterpart field holds in the
  // core after the company opened.
  EXPECT_EQ(Texto(Controle<QLineEdit>(j, "edt_EMPRESANOME")), f.edt_EMPRESANOME.Text);
  EXPECT_EQ(Texto(Controle<QLineEdit>(j, "edt_IDEMPREGADO")), f.edt_IDEMPREGADO.Text);
  EXPECT_EQ(Texto(Controle<QLineEdit>(j, "edt_MES_FOLHA")), f.edt_MES_FOLHA.Text);
  // The status bar names the user the sample company opens with.
  EXPECT_EQ(Controle<QLabel>(j, "StatusBar1")->text().toStdString(), "Usuário: ANA");
  EXPECT_TRUE(Controle<QCheckBox>(j, "cbS1010")->isEnabled()) << "no shortcut: S-1010 enabled";
  EXPECT_EQ(Controle<QPushButton>(j, "btnGerar")->text().toStdString(), "Gerar Arquivos e Enviar");
  // The controls' initial state survives the company open.
  for (const char* nome : {"cbbPerApur", "cbbPerApurLote"})
    EXPECT_EQ(Controle<QComboBox>(j, nome)->currentText().toStdString(), "Mensal") << nome;
  // The core's index 0 agrees with the "Mensal" both combos show in the window.
  EXPECT_EQ(f.cbbPerApurLote.ItemIndex, 0);
  EXPECT_TRUE(Controle<QCheckBox>(j, "chkHabilitarGrupos")->isChecked());
  EXPECT_EQ(Texto(Controle<QLineEdit>(j, "edt_UF")), "MG");
  // The transmitter defaults to the employer when the settings have none.
  EXPECT_EQ(f.edt_IDTRANSMISSOR.Text, f.edt_IDEMPREGADO.Text);

  // A click goes to the core: the widget's state first, then the handler.
  QCheckBox* s1005 = Controle<QCheckBox>(j, "cbS1005");
  QCheckBox* s1030 = Controle<QCheckBox>(j, "cbS1030");
  s1030->click();
  s1005->click();
  // After both clicks only S-1005, the later one, stays ticked, in the core and in the widget
  // alike.
  EXPECT_TRUE(f.cbS1005.Checked);
  EXPECT_FALSE(f.cbS1030.Checked) << "only the first ticked table kind is kept";
  EXPECT_FALSE(s1030->isChecked());

  // A page change reaches the core: the generate button's caption.
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgConsultaStatus);
  // On the status query page the generate button reads "Consultar Protocolo" and the core hides
  // its additional-data panel; going back to the events page shows the panel again.
  EXPECT_EQ(Controle<QPushButton>(j, "btnGerar")->text().toStdString(), "Consultar Protocolo");
  EXPECT_FALSE(f.panel_DadosAdicionais.Visible);
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
  EXPECT_TRUE(f.panel_DadosAdicionais.Visible);

  // The first activation and the close.
  j.show();
  // Showing the window and processing events runs its first activation, which clears the core's
  // first-run flag.
  QApplication::processEvents();
  EXPECT_FALSE(f.Modo().bPrimeira);
  // Closing marks the window closed and releases the company lock, so another program may open the
  // company.
  j.close();
  EXPECT_TRUE(j.Fechada());
  EXPECT_FALSE(t.programa().dm().EmpresaTravada());
}

TEST(JanelaPrincipal, EscFechaAJanela) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  j.show();
  QApplication::processEvents();
  // sendEvent delivers the key press at once; the processEvents after it lets any close the
  // handler posts run before the checks.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&j, &esc);
  QApplication::processEvents();
  EXPECT_TRUE(j.Fechada());
  EXPECT_FALSE(j.isVisible());
  EXPECT_FALSE(t.programa().dm().EmpresaTravada()) << "the company is left for others";
}

TEST(JanelaPrincipal, SegundaInstanciaNaMesmaEmpresaERecusada) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  // The second program gets its own prompt, so its messages are checked apart from those of the
  // first, which still holds the lock.
  TPromptRoteiro prompt2;
  auto segundo = t.NovoPrograma(prompt2);
  EXPECT_FALSE(TProgramaTeste::Inicia(*segundo, t.Empresa()));
  EXPECT_TRUE(prompt2.Mostrou(
      "Outro Usuário Esta no Modulo eSocial, ou esta editando o ES_1000 da empresa."));
  // The query-only shortcuts take no lock and are never refused.
  TPromptRoteiro prompt3;
  auto consulta = t.NovoPrograma(prompt3);
  // Shortcut 11 with a record that does not exist starts even while the lock is held; its only
  // complaint is the missing record 999.
  EXPECT_TRUE(TProgramaTeste::Inicia(*consulta, t.Empresa(), {"11", "999"}));
  EXPECT_TRUE(prompt3.Mostrou("Registro não encontrado :999"));
}

TEST(JanelaPrincipal, CodigoDeAtalhoNaoNumericoEncerraComMensagem) {
  TProgramaTeste t;
  // "x1" is not a number, so the start stops with a message before any folder is worked out; the
  // empty system path is the proof.
  EXPECT_FALSE(t.Abre({"x1"}));
  EXPECT_TRUE(t.prompt.Mostrou("Linha de comando inválida"));
  EXPECT_TRUE(t.frm().DadosInicio().mPathSistema.empty()) << "nothing went on with the folders";
}

// A company that cannot be opened ends the start with one message, the
// window never shown and no page reading the tables that did not open.
TEST(JanelaPrincipal, EmpresaQueNaoAbreEncerraComUmaMensagem) {
  namespace fs = std::filesystem;
  // Each case pairs a way to spoil the installation with a fragment the single error message must
  // contain.
  struct Caso {
    const char* nome;
    // Spoils the installation; gives the company folder to start on.
    std::function<fs::path(const TProgramaTeste&)> prepara;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"pasta e raiz inexistentes",
       [](const TProgramaTeste& t) { return t.Raiz() / "nao_existe" / "FIRMA1"; },
       "Pasta de dados não encontrada"},
      {"pasta inexistente numa raiz que existe",
       [](const TProgramaTeste& t) { return t.Raiz() / "FIRMA9"; },
       "Pasta de dados não encontrada"},
      {"sem a pasta FIRMA0",
       [](const TProgramaTeste& t) {
         // Removes the FIRMA0 folder under the root but starts on the intact company folder, so
         // only the shared folder is missing.
         fs::remove_all(t.Raiz() / "FIRMA0");
         return t.Empresa();
       },
       "Pasta de dados não encontrada"},
      {"sem DADOS.DBF",
       [](const TProgramaTeste& t) {
         // Leaves every folder in place and deletes only the company's DADOS.DBF table.
         fs::remove(t.Empresa() / "DADOS.DBF");
         return t.Empresa();
       },
       "DADOS"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A fresh installation per case, so the files one case deletes cannot affect the next.
    TProgramaTeste t;
    const fs::path empresa = c.prepara(t);
    // Starts as true, so if Inicia throws, the EXPECT_FALSE below still fails along with the
    // EXPECT_NO_THROW.
    bool abriu = true;
    EXPECT_NO_THROW(abriu = TProgramaTeste::Inicia(t.programa(), empresa));
    EXPECT_FALSE(abriu);
    ASSERT_EQ(t.prompt.Mensagens.size(), 1u) << ::testing::PrintToString(t.prompt.Mensagens);
    EXPECT_TRUE(t.prompt.Mostrou("Situação Atípica encontrado no Sistema"));
    EXPECT_TRUE(t.prompt.Mostrou(c.mensagem)) << t.prompt.Mensagens.front();
    // A failed open asks for the close, never shows the window and leaves the company unlocked.
    EXPECT_TRUE(t.frm().Modo().bFecharSolicitado);
    EXPECT_FALSE(t.janela().isVisible());
    EXPECT_FALSE(t.programa().dm().EmpresaTravada());
    // The close the failed open asked for, and any later refresh, read nothing.
    EXPECT_NO_THROW(QApplication::processEvents());
    // Processing the pending close and refreshing the window after the failure must neither throw
    // nor add a message: the count stays at one.
    EXPECT_NO_THROW(t.janela().ParaTela());
    EXPECT_EQ(t.prompt.Mensagens.size(), 1u) << ::testing::PrintToString(t.prompt.Mensagens);
  }
}

// A control file missing or unreadable: the start says so and goes on without
// the copy identifier, as its header says.
TEST(JanelaPrincipal, ArquivoDeControleAusenteOuIlegivelAvisaESegue) {
  struct TCaso {
    const char* nome;
    // A plain function pointer suffices because both lambdas below capture nothing.
    void (*estraga)(const std::filesystem::path& arquivo);
  };
  const TCaso casos[] = {
      {"ausente", [](const std::filesystem::path& a) { std::filesystem::remove(a); }},
      {"ilegível",
       [](const std::filesystem::path& a) {
         // Truncates the file and writes plain text, so the file exists but cannot be read as a
         // table.
         std::ofstream(a, std::ios::binary | std::ios::trunc) << "não é uma tabela";
       }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TProgramaTeste t;
    // The control file sits at the installation root, beside the company folders.
    c.estraga(t.Raiz() / "CONTROLE.KV");
    ASSERT_TRUE(t.Abre());
    EXPECT_TRUE(t.prompt.Mostrou("Situação Atípica encontrado no Sistema"));
    // Without a readable control file the copy identifier stays empty, yet the company still
    // opens.
    EXPECT_TRUE(t.inicio().DadosInicio().sNomeCopia.empty());
    EXPECT_FALSE(t.frm().edt_EMPRESANOME.Text.empty()) << "the company opens all the same";
  }
}

TEST(JanelaPrincipal, PastasDaLinhaDeComando) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TfrmeSocial& f = t.frm();
  // The system path keeps a trailing slash, so FIRMA0 is built by plain concatenation.
  const std::string raiz = t.Raiz().string() + "/";
  EXPECT_EQ(f.DadosInicio().mPathSistema, raiz);
  EXPECT_EQ(f.DadosInicio().mDiretorio_FIRMA0, raiz + "FIRMA0");
  EXPECT_EQ(f.DadosInicio().diretorio, t.Empresa().string())
      << "the folder keeps its case for file access";
  // The upper-cased company folder is kept apart from diretorio, which keeps the original case for
  // file access.
  EXPECT_EQ(f.DadosInicio().mDiretorio_Empresa, Maiusculas(t.Empresa().string()));
  // With no shortcut on the command line the shortcut code is 0.
  EXPECT_EQ(f.Modo().iAtalho, 0);
}

TEST(JanelaPrincipal, EstabelecimentoFilialDesabilitaAsTabelasDoEmpregador) {
  TProgramaTeste t;
  // Turns the sample company into a branch before the open, so the window disables the
  // employer-only tables when it binds the controls.
  t.TornaFilial();
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  for (const char* nome :
       {"cbS1030", "cbS1050", "cbS1070", "c_Lote_1000", "c_Lote_1030", "c_Lote_1050"})
    EXPECT_FALSE(Controle<QCheckBox>(j, nome)->isEnabled()) << nome;
  // Only the employer tables listed above are disabled; S-1000 and S-1020 stay enabled.
  EXPECT_TRUE(Controle<QCheckBox>(j, "cbS1000")->isEnabled()) << "no shortcut: S-1000 stays";
  EXPECT_TRUE(Controle<QCheckBox>(j, "cbS1020")->isEnabled());
}

TEST(JanelaAguarde, MostraAsLinhasEFechaPeloBotao) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TfrmeSocial& f = t.frm();
  TJanelaAguarde& a = t.janela().Aguarde();
  // Core changes to the wait window reach the Qt widget only when Ganchos().Processa() runs, so
  // each change here is followed by a call to it.
  f.MostraAguarde(false);
  f.frmAguarde.Memo1.Lines.Add("Validando campos");
  f.Ganchos().Processa();
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(a.windowTitle().toStdString(), "Aguarde...");
  EXPECT_EQ(a.Memo()->toPlainText().toStdString(), "Validando campos");
  // The close button stays disabled until the core enables it and the hooks are processed again.
  EXPECT_FALSE(a.BotaoFechar()->isEnabled());
  f.frmAguarde.btnFechar.Enabled = true;
  f.Ganchos().Processa();
  // Clicking it sets the core's flag to leave the query and hides the wait window.
  a.BotaoFechar()->click();
  EXPECT_TRUE(f.frmAguarde.bSairConsulta);
  EXPECT_FALSE(a.isVisible());
}

}  // namespace
}  // namespace kvtest
