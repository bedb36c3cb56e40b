#pragma once
// A sample payroll installation in a scratch folder with the application
// core over it, as the application tests and the builder tests use it:
//
//   kvtest::TEmpresaTeste empresa;          // sample-company --employees 5
//   empresa.Abre();                         // connect, user lock, AbreTabelas
//   TfrmeSocial& frm = empresa.frm();
//   TRodadaEmCurso rodada(frm, frm.EntradaDaJanela());  // the builders' context in a run
//   rodada.Contexto().RegistraEventoLote(...);
//   empresa.dm().adst_ES_HIST() ...
//   empresa.prompt.Mensagens               // what the core showed
//
// The core runs with a fixed clock and without waiting (inicio().Ganchos()), with
// the builders installed (inicio().Construtores(); a test may replace a row).

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/dm_esocial.h"
#include "app/core/prompt_roteiro.h"
#include "app/startup/inicio_programa.h"
#include "tests/support/scratch_dir.h"

namespace kvtest {

// A field's text without the blanks the table pads character fields with.
inline std::string Texto(xbase::TTable& t, const char* campo) {
  std::string s = t.FieldByName(campo).AsString();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class TEmpresaTeste {
 public:
  // Writes the installation with the sample-company options `args`.
  explicit TEmpresaTeste(const std::string& args = "--employees 5");
  ~TEmpresaTeste();

  const std::filesystem::path& Raiz() const { return dir_.path(); }
  std::filesystem::path Empresa() const { return dir_.path() / "FIRMA1"; }
  std::filesystem::path Firma0() const { return dir_.path() / "FIRMA0"; }

  TPromptRoteiro prompt;
  TDMeSocial& dm() { return *dm_; }
  TInicioPrograma& inicio() { return *inicio_; }
  // The start-up object's history and lot record.
  THistorico& historico() { return inicio_->Historico(); }
  TRegistroLote& registroLote() { return inicio_->RegistroLote(); }
  TfrmeSocial& frm() { return inicio_->frm(); }

  // Points the data module at the company (as the company open does), takes
  // the user lock and opens the tables; any failure fails the test.
  void Abre();
  // The fixed time of the core's clock: 15/04/2019 10:20:30.
  static TDateTime Agora();

 private:
  ScratchDir dir_;
  std::unique_ptr<TDMeSocial> dm_;
  std::unique_ptr<TInicioPrograma> inicio_;
};

}  // namespace kvtest
