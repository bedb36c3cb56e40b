#pragma once
// TEstadoPrograma: what the main window's core keeps besides its controls:
// the start-up state (command line, folders, installation), the builder
// state (the event being built, its record type) and the window's batch
// mode. Plain values; the start-up object (TInicioPrograma) owns them and
// lends them to the window (TfrmeSocial) and, through it, to the runs. What
// a press and its runs did travels in their own objects (TAcionamento,
// TResultadoRodada: rodada_dados.h), never here.

#include <string>

#include "app/core/linhas.h"
#include "app/core/registro_no_historico.h"
#include "foundation/util/date_time.h"

struct TEstadoPrograma {
  // ======================================================================
  // Start-up state (command line and folders)
  // ======================================================================
  std::string mDiretorio_Empresa;  // company folder, upper-cased
  std::string mUsuario;
  std::string mAtalho = "0";
  int iAtalho = 0;  // the shortcut code (atalhos_registro.h), 0 none
  std::string mSelecao1, mSelecao2, mSelecao3, mSelecao4;
  std::string mPathSistema;       // payroll product's root folder
  std::string mDiretorio_FIRMA0;  // shared folder
  std::string diretorio, drive;
  std::string sVersaoSistema;
  std::string sXmlEnvio, sXmlRetorno;
  TLinhas lista_validacoes;
  bool bPrimeira = true;
  bool bConsultaProtocoloPendente = false;
  TDateTime dDataInicioPeriodicos;
  // Set when something asked the window to close (FechaComMensagem, a failed
  // company open).
  bool bFecharSolicitado = false;
  // The company folder as given (its case kept, for file access); the
  // upper-cased mDiretorio_Empresa when none was given.
  std::string PastaEmpresa() const { return diretorio.empty() ? mDiretorio_Empresa : diretorio; }

  // ======================================================================
  // Builder state (the run in progress)
  // ======================================================================
  std::string sEvento_Codigo;      // event being built, "S-1000"
  std::string sEvento_Descricao;   // record being built
  bool eMostraMsgAguarde = false;  // progress lines shown while true
  // The window's batch mode: set while the batch stages ("Envia Lote") or
  // the batch query ("Consulta Protocolo Lote") run, by those presses only.
  // Meanwhile the boxes' one-table rule is not applied (ChecaSelecionados)
  // and the batch query loop stays quiet (Consulta_Protocolo_Lote).
  bool bGerandoLote = false;
  bool bEvento_Individual = false;
  // The history rows of the record armed (bEvento_Individual), as its
  // preparation looked them up.
  TRegistroNoHistorico chaveRegistroIndividual;
  std::string codIDEDMDEV;
  // The builder state besides the event being built: its record-type code,
  // TP_TRAB of the current S-1200/S-1210 row ("F": employee), and the start
  // of the non-periodic events (DADOS.DT_INIES) the run's checks set.
  int i_TIPO_REG = 0;
  std::string sTipoTrabalhador;
  TDateTime dDataInicio_eSocial_NaoPeriodicos;
  std::string mPathSalvarArquivos;  // the work folder
};
