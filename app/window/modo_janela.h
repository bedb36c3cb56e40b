#pragma once
// TModoJanela: the main window's own mode, besides its controls: the
// single-record tab's shortcut and the record it armed, the batch mode,
// the first activation, the close request, the viewers' last exchange and
// the critique's lines. The start-up object (TInicioPrograma) owns it and
// lends it to the window (TfrmeSocial) and the pages. A run never reads it:
// what a press and its runs need travels in their input (TEntradaRodada),
// and what they did in their own objects (TAcionamento, TResultadoRodada:
// app/core/rodada_dados.h).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/core/construtores.h"
#include "app/core/linhas.h"
#include "app/core/registro_armado.h"

struct TModoJanela {
  // The shortcut code the single-record tab is set to (atalhos_registro.h;
  // 0 none) and its selection: the command line's, or the record a walk
  // sends. The preparation reads them; it alone writes them back.
  int iAtalho = 0;
  std::string mSelecao1;
  // The record armed on the single-record tab (a run of the window's input
  // sends it), as one value: its shortcut, its key with its period and the
  // history rows it stands for (registro_armado.h). Only the showing of a
  // prepared record (TAtalhoEvento::MostraRegistro) arms it; none: nothing
  // is armed (the Parts' bEvento_Individual false).
  std::optional<TRegistroArmado> registroArmado;
  bool bEvento_Individual() const { return registroArmado.has_value(); }
  // What the last preparation of a single record told the clerk (its
  // messages, the unsent items' report): preparing that record again after
  // the lots were settled does not tell it twice.
  std::set<std::string> avisosDoRegistro;
  // Where the "Gerar" runs' walks of S-1010 and S-1030 stopped: the next
  // press goes on from there.
  std::map<TConstrutor, uint32_t> paradasPercurso;
  // The batch mode: set while the batch stages ("Envia Lote") or the batch
  // query ("Consulta Protocolo Lote") run, by those presses only. Meanwhile
  // the boxes' one-table rule is not applied (ChecaSelecionados) and the
  // batch's query loops stay quiet (their input says so).
  bool bGerandoLote = false;
  bool bPrimeira = true;
  bool bConsultaProtocoloPendente = false;
  // Set when something asked the window to close (FechaComMensagem, a failed
  // company open).
  bool bFecharSolicitado = false;
  // The viewers' last request and answer.
  std::string sXmlEnvio, sXmlRetorno;
  // The movement critique's lines.
  TLinhas lista_validacoes;
};
