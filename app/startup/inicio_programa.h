#pragma once
// TInicioPrograma: the start-up object the program (and each test) builds
// first. It owns what lives as long as the program: the start-up facts
// (TDadosInicio: command line, folders, installation, company), the window's
// mode (TModoJanela: the single-record tab's shortcut, the batch mode), the hooks
// (TGanchos: message pump, waits, clock, log), the eSocial component
// (VrexeSocial1), the history of sent events (THistorico) and the record of
// the lots sent (TRegistroLote) over the data module's datasets, the
// builders (TConstrutores) and the software house, the
// run's Id source (TFonteIdsEvento), where reports and printouts go
// (TSaidaRelatorios), the company's settings (TConfiguracoesEmpresa) and the
// history mirror (TMirrorMysql), and builds the main window's core
// (TfrmeSocial) on references to them, and the stages' context
// (TContextoEtapas) over the window's interfaces. Its handlers are the window's life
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

#include "app/builders/tabela_construtores.h"
#include "app/core/construtores.h"
#include "app/core/contexto_construcao.h"
#include "app/core/dados_inicio.h"
#include "app/core/dm_esocial.h"
#include "app/core/fonte_ids_evento.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/prompt.h"
#include "app/core/registro_lote.h"
#include "app/reports/saida_relatorios.h"
#include "app/shortcuts/registro_preparado.h"
#include "app/stages/contexto_etapas.h"
#include "app/startup/configuracoes_empresa.h"
#include "app/startup/mirror_mysql.h"
#include "app/window/frm_esocial.h"
#include "app/window/modo_janela.h"
#include "esocial/service/vrex_esocial.h"
#include "foundation/util/date_time.h"

class TInicioPrograma {
 public:
  TInicioPrograma(TDMeSocial& dm, TPrompt& prompt)
      : dm_(dm),
        prompt_(prompt),
        registroLote_(dm),
        historico_(dm, registroLote_),
        idsEvento_(dm, ganchos_),
        frm_(dm, historico_, registroLote_, prompt, inicio_, modo_, ganchos_, vrexeSocial1_,
             construtores_, softwareHouse_, relatorios_, idsEvento_),
        configuracoes_(frm_, frm_, dm, prompt, ganchos_, inicio_, vrexeSocial1_),
        mirror_(frm_, frm_, historico_, prompt, ganchos_, configuracoes_),
        etapas_(frm_) {
    InstalaConstrutores(construtores_);
  }
  TInicioPrograma(const TInicioPrograma&) = delete;
  TInicioPrograma& operator=(const TInicioPrograma&) = delete;

  // The start-up facts, which only the start-up object writes (the others
  // are lent them read-only), and the window's mode.
  TDadosInicio& DadosInicio() { return inicio_; }
  TModoJanela& Modo() { return modo_; }
  TGanchos& Ganchos() { return ganchos_; }
  TVrexeSocial& VrexeSocial1() { return vrexeSocial1_; }
  TfrmeSocial& frm() { return frm_; }
  // The builders as the dispatcher and the exclusion rule call them; filled
  // here from the builders' table (InstalaConstrutores,
  // app/builders/tabela_construtores.h); a test may replace a row.
  TConstrutores& Construtores() { return construtores_; }
  // The S-1000's software-house item.
  TSoftwareHouse& SoftwareHouse() { return softwareHouse_; }
  // Where reports and printouts go (the Qt window sets them).
  TSaidaRelatorios& Relatorios() { return relatorios_; }
  // The run's Id source (the builders take it through their context).
  TFonteIdsEvento& IdsEvento() { return idsEvento_; }
  // The history of sent events and the record of the lots sent.
  THistorico& Historico() { return historico_; }
  TRegistroLote& RegistroLote() { return registroLote_; }
  TConfiguracoesEmpresa& Configuracoes() { return configuracoes_; }
  TMirrorMysql& Mirror() { return mirror_; }
  // The stages' context (the batch stages, the pending page, the
  // single-record walk, the critique): the program's parts and the window's
  // interfaces, built once.
  const TContextoEtapas& Etapas() const { return etapas_; }

  // ======================================================================
  // The window's life cycle (inicio_programa.cpp, abre_empresa.cpp,
  // atalho_inicial.cpp, sobras_arquivos.cpp)
  // ======================================================================
  // Reads the command line `COMPANY_FOLDER USER [SHORTCUT SEL1..SEL4]` (the
  // program's own arguments, without its name), the folders and the
  // installation copy. False, after saying why, when the program must not go
  // on (a bad command line). A missing or unreadable control file is told
  // ("Situação Atípica") and leaves the copy identifier empty, and the
  // program goes on: the copy only names the history's MySQL mirror table
  // and shows on the status bar; the event Ids do not depend on it.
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
  // The temporary files a killed run of the program left in the company's
  // work folder, removed (sobras_arquivos.cpp): only those of its own
  // naming whose writer no longer runs; a user's file is never touched.
  void RemoveSobrasDeArquivos();
  // Whether the showing prepared the shortcut's record while lots were left
  // unsettled (whose receipts, written back, move the payroll tables' rows).
  bool RegistroAntesDosLotes();
  // The shortcut's record prepared again once those lots were settled, from
  // the history as it then stands (telling nothing the first showing told);
  // when its own event was receipted there, nothing is left to send (the
  // generate button stays disabled, as after a press that sent it) and the
  // user is told.
  void PreparaAtalhoAposLotes();
  // The first activation: skin, mirror export, pending-protocol prompt, the
  // lots left unsettled, immediate query for shortcuts 11 and 81. Later calls
  // do nothing.
  void FormActivate();
  // The lots left unsettled by the last run of the program: the user is told
  // and they are settled at once (ResolveLotesPendentes); an error is shown.
  // Run by the first activation of a start that may send: never under the
  // query-only shortcuts, which do not hold the company.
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
  TDadosInicio inicio_;
  TModoJanela modo_;
  TGanchos ganchos_;
  TVrexeSocial vrexeSocial1_;
  TConstrutores construtores_;
  TSoftwareHouse softwareHouse_;
  TSaidaRelatorios relatorios_;
  TRegistroLote registroLote_;
  THistorico historico_;
  TFonteIdsEvento idsEvento_;
  TfrmeSocial frm_;
  TConfiguracoesEmpresa configuracoes_;
  TMirrorMysql mirror_;
  TContextoEtapas etapas_;
  // The record the command line's shortcut prepared (none: not found).
  TRegistroPreparado registroInicial_;
};
