// What a user meets before the company opens: `kvesocial --help` prints the
// usage and the shortcut codes on standard output with no display at all
// and exits 0, every shortcut the window prepares a record for is in it;
// Qt's own dialogs speak Brazilian Portuguese.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <iostream>
#include <set>
#include <string>

#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/uso_programa.h"
#include "app/window/frm_esocial.h"
#include "tests/support/sample_install.h"
#include "tests/ui/support/aplicacao_qt.h"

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

}  // namespace
}  // namespace kvtest
