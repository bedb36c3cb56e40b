/*
 * Gives the test process one QApplication, made on first call and never deleted, and sets up
 * TProgramaTeste. The fixture holds a scratch folder with a sample company, its settings folder
 * and its run files. Its program is wired to the scripted prompt, the TEmpresaTeste clock and a
 * log hook that drops every line. Inicia starts a program on a company as user ANA plus extra
 * codes, and Abre does this for the fixture's own program.
 */
#include "tests/ui/aplicacao_qt.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/sample_install.h"

namespace kvtest {

QApplication& AplicacaoQt() {
  static QApplication* app = [] {
    // The platform variable is set only when absent and before QApplication exists. argc and argv
    // are static because QApplication keeps referring to them for its lifetime.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char nome[] = "tests_ui";
    static char* argv[] = {nome, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

TProgramaTeste::TProgramaTeste(const std::string& args) : dir_("kvui") {
  AplicacaoQt();
  WriteSampleCompany(dir_.path(), args);
  std::filesystem::create_directories(Configuracoes().parent_path());
  // Run files of the program go to the scratch folder too.
  setenv("XDG_STATE_HOME", (dir_.path() / "state").c_str(), 1);
  programa_ = NovoPrograma(prompt);
}

TProgramaTeste::~TProgramaTeste() {
  programa_.reset();
}

std::unique_ptr<TProgramaKV> TProgramaTeste::NovoPrograma(TPromptRoteiro& p) const {
  auto programa = std::make_unique<TProgramaKV>(&p);
  TfrmeSocial& f = programa->frm();
  f.ArquivoConfiguracoes = Configuracoes();
  f.Ganchos.Relogio = [] { return TEmpresaTeste::Agora(); };
  f.Ganchos.Registra = [](const std::string&) {};
  return programa;
}

bool TProgramaTeste::Inicia(TProgramaKV& programa, const std::filesystem::path& empresa,
                            const std::vector<std::string>& extra) {
  std::vector<std::string> args = {empresa.string(), "ANA"};
  args.insert(args.end(), extra.begin(), extra.end());
  return programa.Inicia(args, false);
}

bool TProgramaTeste::Abre(const std::vector<std::string>& extra) {
  return Inicia(*programa_, Empresa(), extra);
}

}  // namespace kvtest
