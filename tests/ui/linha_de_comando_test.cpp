// What a user meets before the company opens: `kvesocial --help` prints the
// usage and the shortcut codes on standard output with no display at all
// and exits 0, every shortcut the window prepares a record for is in it;
// Qt's own dialogs speak Brazilian Portuguese; a start from a terminal
// without a desktop session prints nothing about the session's runtime
// folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/uso_programa.h"
#include "app/window/frm_esocial.h"
#include "tests/support/ambiente.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

TEST(LinhaDeComando, AjudaSemTelaNaSaidaPadrao) {
  for (const char* pedido : {"--help", "-h"}) {
    SCOPED_TRACE(pedido);
    int status = -1;
    // No display of any kind, and standard error kept apart.
    const std::string saida =
        kvtest::Run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                        ShellQuote(KV_PROGRAMA) + " " + pedido + " 2>/dev/null",
                    &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(saida, TextoAjudaPrograma());
  }
  const std::string texto = TextoAjudaPrograma();
  EXPECT_EQ(texto.rfind(LinhaUsoPrograma() + "\n", 0), 0u) << texto;
  for (const char* trecho :
       {"\n  8   Funcionário S-2200\n      SEL1: código do funcionário (FUNCIONA.CODIGO_FUN)\n",
        "\n  11  consulta o protocolo de uma linha do histórico\n"
        "      SEL1: linha do histórico (ES_HIST.COD_REG)\n",
        "\n  12  página Consulta Protocolo, na última linha do histórico\n  13  ", "SEL2 a SEL4"})
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho;
}

TEST(LinhaDeComando, AjudaListaCadaAtalhoDoPrograma) {
  std::set<int> listados;
  for (const TAtalhoUso& a : AtalhosDoPrograma()) {
    EXPECT_TRUE(listados.insert(a.codigo).second) << "listed twice: " << a.codigo;
    EXPECT_FALSE(a.acao.empty()) << a.codigo;
  }
  // Every code the single-record preparation knows names its record.
  for (int codigo = 0; codigo < 100; ++codigo) {
    const std::string titulo = TAtalhoEvento::TituloAtalho(codigo);
    if (titulo.empty()) continue;
    SCOPED_TRACE(codigo);
    ASSERT_TRUE(listados.count(codigo));
    for (const TAtalhoUso& a : AtalhosDoPrograma()) {
      if (a.codigo != codigo) continue;
      EXPECT_EQ(a.acao, titulo);
      EXPECT_FALSE(a.selecao1.empty());
    }
  }
}

// The program's start-up object loads Qt's translations: the standard
// buttons of every dialog read as in Portuguese.
TEST(LinhaDeComando, DialogosDoQtEmPortugues) {
  AplicacaoQt();
  const QString arquivo = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pt_BR.qm";
  if (!QFile::exists(arquivo)) {
    if (UnderCi()) FAIL() << "missing " << arquivo.toStdString() << " (qt6-translations-l10n)";
    GTEST_SKIP() << "qt6-translations-l10n is not installed";
  }
  TPromptRoteiro prompt;
  TProgramaKV programa(&prompt);
  EXPECT_TRUE(programa.TraducaoQtCarregada());
  QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text().toStdString(), "Cancelar");
  EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text().toStdString(), "Salvar");
}

std::string NomeUsuario() {
  const passwd* conta = getpwuid(geteuid());
  return conta ? conta->pw_name : std::to_string(geteuid());
}

// A start from a terminal whose session names no runtime folder (su, ssh,
// a plain console): the program's start, in a process of its own as `main`
// runs it, prints nothing about it on the terminal.
TEST(LinhaDeComando, InicioSemPastaDeExecucaoNadaDizDela) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int codigo = 1;
        {
          ScratchDir temporaria("kvxdg");
          unsetenv("XDG_RUNTIME_DIR");
          setenv("TMPDIR", temporaria.path().c_str(), 1);
          PreparaPastaDeExecucao();  // main, before the application object
          AplicacaoQt();
          TProgramaTeste t;
          if (t.Abre()) codigo = 0;
        }
        std::exit(codigo);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::HasSubstr("XDG_RUNTIME_DIR")));
}

// The folder named is the one Qt would choose itself, the user's own and
// private; a folder of that name that is not is left alone, and a session
// that names its folder keeps it.
TEST(LinhaDeComando, PastaDeExecucaoComoOQtAEscolheria) {
  struct TCaso {
    const char* nome;
    std::function<void(const fs::path&)> prepara;  // given the folder Qt would choose
    bool nomeada;
  };
  const TCaso casos[] = {
      {"ausente", [](const fs::path&) {}, true},
      {"privada",
       [](const fs::path& p) {
         fs::create_directory(p);
         fs::permissions(p, fs::perms::owner_all);
       },
       true},
      {"aberta",
       [](const fs::path& p) {
         fs::create_directory(p);
         fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
       },
       false},
      {"atalho",
       [](const fs::path& p) {
         fs::create_directory(p.string() + "-alvo");
         fs::permissions(p.string() + "-alvo", fs::perms::owner_all);
         fs::create_directory_symlink(p.string() + "-alvo", p);
       },
       false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    ScratchDir temporaria("kvxdg");
    const fs::path pasta = temporaria / ("runtime-" + NomeUsuario());
    c.prepara(pasta);
    TAmbiente sessao("XDG_RUNTIME_DIR", std::nullopt);
    TAmbiente temporarias("TMPDIR", temporaria.path().string() + "/");
    PreparaPastaDeExecucao();
    const char* nomeada = std::getenv("XDG_RUNTIME_DIR");
    if (!c.nomeada) {
      EXPECT_EQ(nomeada, nullptr);
      continue;
    }
    ASSERT_NE(nomeada, nullptr);
    EXPECT_EQ(fs::path(nomeada), pasta);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(pasta)));
    EXPECT_EQ(fs::status(pasta).permissions() & fs::perms::all, fs::perms::owner_all);
  }
  TAmbiente sessao("XDG_RUNTIME_DIR", "/run/user/sessao");
  PreparaPastaDeExecucao();
  EXPECT_STREQ(std::getenv("XDG_RUNTIME_DIR"), "/run/user/sessao");
}

}  // namespace
}  // namespace kvtest
