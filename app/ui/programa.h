#pragma once
// TProgramaKV: the program as `kvesocial` runs it: the data module, the
// start-up object (program state, hooks, component and the window's core,
// with its builders), the main window and the dialogs, and the
// start-up in the order the window expects (command line, company open,
// first showing; the first activation follows once the window is shown).
//
//   TProgramaKV programa;                    // real dialogs
//   if (!programa.Inicia({"/dados/FIRMA1", "ANA"})) return 1;
//   return app.exec();
//
// Tests pass their own prompt (a scripted one) and settings file.

#include <memory>
#include <string>
#include <vector>

#include "app/core/dm_esocial.h"
#include "app/startup/inicio_programa.h"

class QTranslator;
class TJanelaPrincipal;
class TPromptQt;

class TProgramaKV {
 public:
  // `prompt`: the dialogs (nullptr: real ones, owned by the program).
  explicit TProgramaKV(TPrompt* prompt = nullptr);
  ~TProgramaKV();

  // Reads the command line, opens the company and shows the window; false
  // (after saying why) when the program must end.
  bool Inicia(const std::vector<std::string>& argumentos, bool mostrar = true);

  TDMeSocial& dm() { return *dm_; }
  TInicioPrograma& inicio() { return *inicio_; }
  TfrmeSocial& frm() { return inicio_->frm(); }
  TJanelaPrincipal& janela() { return *janela_; }
  TPrompt& prompt() { return *prompt_; }
  // Whether Qt's own texts (standard buttons, file dialogs) speak Brazilian
  // Portuguese: false when the translation files are not installed.
  bool TraducaoQtCarregada() const { return traducaoQt_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> traducaoQt_;
  std::unique_ptr<TPromptQt> promptQt_;
  TPrompt* prompt_;
  std::unique_ptr<TDMeSocial> dm_;
  std::unique_ptr<TInicioPrograma> inicio_;
  std::unique_ptr<TJanelaPrincipal> janela_;
};

// Names the session's runtime folder (XDG_RUNTIME_DIR) when the session
// names none (a start from a terminal without a desktop login: su, ssh), as
// Qt itself would: the user's private folder "runtime-<user>" in the
// temporary folder, made when missing. Qt then starts without printing that
// it had to choose one. A folder of that name that is not the user's own
// private directory is left alone (Qt then reports it). Called by `main`
// before the application object is made.
void PreparaPastaDeExecucao();

// Applies a named look (a Qt style of this machine); false when there is
// none of that name, and the default look stays.
bool AplicaEstiloVisual(const std::string& nome);
