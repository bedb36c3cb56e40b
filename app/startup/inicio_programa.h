#pragma once
// TInicioPrograma: the start-up object the program (and each test) builds
// first. It owns what lives as long as the program: the program state
// (TEstadoPrograma: command line, folders, the run in progress), the hooks
// (TGanchos: message pump, waits, clock, log), the eSocial component
// (VrexeSocial1), the company's settings (TConfiguracoesEmpresa) and the
// history mirror (TEspelhoMysql), and builds the main window's core
// (TfrmeSocial) on references to them. Its handlers are the window's life
// cycle, which the Qt window calls: the command line (FormCreate), the
// first showing (FormShow), the first activation (FormActivate) and the
// close (FormClose).
//
//   TPromptRoteiro prompt;                 // or the window's dialogs
//   TDMeSocial dm(prompt);
//   TInicioPrograma inicio(dm, prompt);
//   inicio.Ganchos().Aguarda = [](int) {};  // tests: no waiting
//   inicio.FormCreate({"/dados/FIRMA1", "ANA"});
//   inicio.FormShow();
//
// The data module and the prompt are the caller's and outlive it.

#include <string>
#include <vector>

#include "app/core/dm_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/startup/espelho_mysql.h"
#include "app/window/estado_programa.h"
#include "app/window/frm_esocial.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/date_time.h"

class TInicioPrograma {
 public:
  TInicioPrograma(TDMeSocial& dm, TPrompt& prompt)
      : dm_(dm),
        prompt_(prompt),
        frm_(dm, prompt, estado_, ganchos_, vrexeSocial1_),
        configuracoes_(frm_, estado_, vrexeSocial1_),
        espelho_(frm_, configuracoes_) {}
  TInicioPrograma(const TInicioPrograma&) = delete;
  TInicioPrograma& operator=(const TInicioPrograma&) = delete;

  TEstadoPrograma& EstadoPrograma() { return estado_; }
  TGanchos& Ganchos() { return ganchos_; }
  TVrexeSocial& VrexeSocial1() { return vrexeSocial1_; }
  TfrmeSocial& frm() { return frm_; }
  TConfiguracoesEmpresa& Configuracoes() { return configuracoes_; }
  TEspelhoMysql& Espelho() { return espelho_; }

  // ======================================================================
  // The window's life cycle (inicio_programa.cpp, abre_empresa.cpp,
  // atalho_inicial.cpp)
  // ======================================================================
  // Reads the command line `COMPANY_FOLDER USER [SHORTCUT SEL1..SEL4]` (the
  // program's own arguments, without its name), the folders and the
  // installation copy. False, after saying why, when the program must not
  // go on (a bad command line, an unreadable control file).
  bool FormCreate(const std::vector<std::string>& argumentos);
  // Opens the company, sets up the component and applies the shortcut; when
  // the company cannot be opened the window is asked to close
  // (bFecharSolicitado) and false is returned.
  bool FormShow();
  // The connections, the user lock, the company's fields on the window, the
  // payroll month and the settings.
  bool AbreEmpresa();
  // The shortcut code's pages, group and record (step 8 of the showing).
  void AplicaAtalhoInicial();
  // The first activation: skin, mirror export, pending-protocol prompt, the
  // lots left unsettled, immediate query for shortcuts 11 and 81. Later calls
  // do nothing.
  void FormActivate();
  // The lots left unsettled by the last run of the program: the user is told
  // and they are settled at once (ResolveLotesPendentes); an error is shown.
  // Run by the first activation.
  void ResolveLotesNoInicio();
  // Mirror export, connections closed, the user lock released, the viewers'
  // files deleted.
  void FormClose();
  // "major.minor.release.build"; empty when the program has no version.
  std::string VersaoExe() const;
  // The default company folder when none is given: ~/orva/firma212.
  static std::string PastaEmpresaPadrao();
  // The part of a company folder before its "FIRMA" (any case); empty when
  // there is none.
  static std::string RaizDaEmpresa(const std::string& pasta);
  // The shared folder beside a company folder: its "FIRMA0" sibling, found
  // in any case (FIRMA0 when none exists yet).
  static std::string Firma0DaEmpresa(const std::string& pasta);
  // First day of the month after DT_INIES + 60 days.
  static TDateTime InicioPeriodicos(TDateTime dtInies);

 private:
  TDMeSocial& dm_;
  TPrompt& prompt_;
  // Declared before the window, which refers to them.
  TEstadoPrograma estado_;
  TGanchos ganchos_;
  TVrexeSocial vrexeSocial1_;
  TfrmeSocial frm_;
  TConfiguracoesEmpresa configuracoes_;
  TEspelhoMysql espelho_;
};
