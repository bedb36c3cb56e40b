#pragma once
// The Qt application of the window tests, made on first use on the
// offscreen platform (unless QT_QPA_PLATFORM says otherwise), and a program
// opened on a sample company with scripted dialogs.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTreeWidget>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/core/prompt_roteiro.h"
#include "app/ui/janela_principal.h"
#include "app/ui/programa.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/scratch_dir.h"

namespace kvtest {

QApplication& AplicacaoQt();

// The text of a PDF file as poppler's pdftotext reads it (page breaks as
// form feeds), and its page count. Empty text and 0 pages when the file
// cannot be read.
std::string TextoPdf(const std::filesystem::path& pdf);
int PaginasPdf(const std::filesystem::path& pdf);
// True when poppler-utils is installed; otherwise the test is failed under
// CI or skipped, with a message naming the package.
bool TemPoppler();

// The items of a tree widget, every level counted.
int ContaArvore(const QTreeWidget* arvore);

// A widget of the window by its control name; fails the test when absent.
template <class T>
T* Controle(QWidget& janela, const char* nome) {
  T* w = janela.findChild<T*>(nome);
  if (!w) ADD_FAILURE() << "controle ausente: " << nome;
  return w;
}

// A parameterised case's name from its command-line codes ("4_00002"), so
// ctest lists and runs each case by a stable, readable name.
inline std::string NomeDoCaso(const std::vector<std::string>& argumentos) {
  std::string nome;
  for (const std::string& a : argumentos) {
    if (!nome.empty()) nome += '_';
    for (char ch : a) nome += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return nome;
}
template <class Caso>
std::string NomeDoCaso(const ::testing::TestParamInfo<Caso>& info) {
  return "Caso" + std::to_string(info.index) + "_" + NomeDoCaso(info.param.argumentos);
}

// The program (window, core, data module) on a sample company written in a
// scratch folder, answering its dialogs from `prompt`, with its settings
// file in the scratch folder and the core's clock fixed.
class TProgramaTeste {
 public:
  explicit TProgramaTeste(const std::string& args = "--employees 3");
  ~TProgramaTeste();

  std::filesystem::path Raiz() const { return dir_.path(); }
  std::filesystem::path Empresa() const { return dir_.path() / "FIRMA1"; }
  std::filesystem::path Configuracoes() const { return dir_.path() / "config" / "KVeSocial.ini"; }

  // A new program over the same installation (a second instance).
  std::unique_ptr<TProgramaKV> NovoPrograma(TPromptRoteiro& prompt) const;
  // Starts `programa` with the company folder, user "ANA" and `extra`.
  static bool Inicia(TProgramaKV& programa, const std::filesystem::path& empresa,
                     const std::vector<std::string>& extra = {});
  // The first program: started with `extra`; true when the window opened.
  bool Abre(const std::vector<std::string>& extra = {});
  // Makes the company a branch establishment (CNPJ order 0002); call before Abre.
  void TornaFilial();

  TPromptRoteiro prompt;
  TProgramaKV& programa() { return *programa_; }
  TfrmeSocial& frm() { return programa_->frm(); }
  TInicioPrograma& inicio() { return programa_->inicio(); }
  TJanelaPrincipal& janela() { return programa_->janela(); }

 private:
  ScratchDir dir_;
  std::unique_ptr<TProgramaKV> programa_;
};

}  // namespace kvtest
