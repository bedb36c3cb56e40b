/*
 * Sets up the Qt application once for the window tests, on the offscreen platform unless
 * QT_QPA_PLATFORM is already set. Provides poppler-based PDF text and page readers and a count of
 * every item in a tree widget. TProgramaTeste writes a sample company into a scratch folder and
 * builds a program that answers dialogs from `prompt`, uses a fixed clock and drops log lines.
 */
#include "tests/ui/support/aplicacao_qt.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <cstdlib>
#include <iostream>

#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/sample_install.h"

namespace kvtest {

QApplication& AplicacaoQt() {
  // The lambda runs only on the first call, so every test shares one QApplication.
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // These are static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char nome[] = "tests_ui";
    static char* argv[] = {nome, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::string TextoPdf(const std::filesystem::path& pdf) {
  int status = 0;
  std::string texto =
      Run("pdftotext -enc UTF-8 " + ShellQuote(pdf.string()) + " - 2>/dev/null", &status);
  // If pdftotext fails, the result is empty, not partial output.
  return status == 0 ? texto : std::string();
}

int PaginasPdf(const std::filesystem::path& pdf) {
  int status = 0;
  const std::string info = Run("pdfinfo " + ShellQuote(pdf.string()) + " 2>/dev/null", &status);
  const auto pos = info.find("Pages:");
  if (status != 0 || pos == std::string::npos) return 0;
  // Skips the six characters of "Pages:"; atoi ignores the spaces before the number.
  return std::atoi(info.c_str() + pos + 6);
}

bool TemPoppler() {
  int status = 0;
  Run("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null", &status);
  if (status == 0) return true;
  if (UnderCi()) {
    ADD_FAILURE() << "poppler-utils (pdftotext, pdfinfo) is missing";
  } else {
    std::cerr << "poppler-utils is not installed: PDF checks skipped\n";
  }
  return false;
}

namespace {
int ContaItens(const QTreeWidgetItem* item) {
  // Counts the item itself plus all its descendants, so a leaf gives 1.
  int n = 1;
  for (int i = 0; i < item->childCount(); ++i) n += ContaItens(item->child(i));
  return n;
}
}  // namespace

int ContaArvore(const QTreeWidget* arvore) {
  int n = 0;
  for (int i = 0; i < arvore->topLevelItemCount(); ++i) n += ContaItens(arvore->topLevelItem(i));
  return n;
}

void TProgramaTeste::TornaFilial() {
  xbase::TConnection c(Empresa().string());
  xbase::TTable dados(c, "DADOS");
  dados.Open();
  dados.First();
  dados.Edit();
  std::string cgc = dados.FieldByName("CGC").AsString();
  // Overwrites characters 8 to 11, the order part of the CNPJ; replace throws if the stored CGC is
  // shorter than 8 characters.
  cgc.replace(8, 4, "0002");
  dados.FieldByName("CGC").SetAsString(cgc);
  dados.Post();
}

TProgramaTeste::TProgramaTeste(const std::string& args) : dir_("kvui") {
  // The QApplication must exist before the program creates any widget.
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
  programa->inicio().Configuracoes().DefineArquivoConfiguracoes(Configuracoes());
  f.Ganchos().Relogio = [] { return TEmpresaTeste::Agora(); };
  f.Ganchos().Registra = [](const std::string&) {};
  return programa;
}

bool TProgramaTeste::Inicia(TProgramaKV& programa, const std::filesystem::path& empresa,
                            const std::vector<std::string>& extra) {
  // The company folder comes first, then user "ANA", then the caller's extra arguments.
  std::vector<std::string> args = {empresa.string(), "ANA"};
  args.insert(args.end(), extra.begin(), extra.end());
  return programa.Inicia(args, false);
}

bool TProgramaTeste::Abre(const std::vector<std::string>& extra) {
  return Inicia(*programa_, Empresa(), extra);
}

}  // namespace kvtest
