#pragma once
// TAtalhoEvento: the shortcut single-record selection. The record named by
// the shortcut code and the selection code is found, shown on the
// single-record tab and prepared as one inclusion or alteration (with the
// receipt it alters). It is the one preparation of a single record: the
// command line's shortcut, the pending page and the S-2206 step of the batch
// page all take it. It sees only what the window lends it (TJanelaAtalho,
// app/window/ambiente_atalho.h).
//
//   TAtalhoEvento(janela).eSocialEvento(TAtalhoEvento::TituloAtalho(janela.iAtalho));

#include <string>

#include "app/core/codigos_atalho.h"

class TDMeSocial;
class TJanelaAtalho;
struct TEstadoJanela;
struct TEstadoPrograma;

class TAtalhoEvento {
 public:
  explicit TAtalhoEvento(TJanelaAtalho& janela);

  // The tab title of a shortcut code ("" for a code without one).
  static std::string TituloAtalho(int atalho);
  // Prepares the record named by iAtalho and mSelecao1 as one event.
  void eSocialEvento(const std::string& sEvento);
  // Fills the exclusion page from the current ES_HIST row.
  void PreparaExclusao(const std::string& evento);
  // Receipt fields and the rectification switch of a history row.
  void CarregaReciboRetificacao(int numeroHistorico);
  // Marks a pending protocol query when the last history row has a protocol
  // but no answer.
  void ChecaTrocaAtalho();
  // The periodic table record of shortcuts 37 to 41 (code: NO_REG as text):
  // description written; false when it is not found.
  bool PreparaPeriodicoDeTabela(const std::string& codigo);
  // The remuneration / payment record of shortcuts 26, 27, 46 and 47:
  // description written, the history rule applied; false when not found.
  bool PreparaFolhaDoTrabalhador(int& numeroHistorico, int& operacao, bool& temRecibo);
  // The payments of one CPF in a payroll period, in the data module's
  // payment query (the S-1210 builder reads it); false when there is none.
  bool AbrePagamentosDoMes(const std::string& periodo, const std::string& cpf);
  // Shows the report of the payroll items used in the movement and never
  // sent (CDES_REG 0), when there is any; errors are only logged.
  void verificaEventosNaoEnviadosMes();

 private:
  TAtalho Atalho() const;

  TJanelaAtalho& janela_;
  TDMeSocial& dm_;
  TEstadoJanela& c_;    // the controls it fills
  TEstadoPrograma& e_;  // the shortcut code, its selection, the armed record
};
