#pragma once
// TAtalhoEvento: the shortcut single-record selection. The record named by
// the shortcut code and the selection code is found, prepared as one
// inclusion or alteration (with the receipt it alters) and returned
// (TRegistroPreparado, registro_preparado.h); the single-record tab shows
// it. It is the one preparation of a single record: the command line's
// shortcut, the pending page and the S-2206 step of the batch page all take
// it. It sees only what the window lends it (TJanelaAtalho,
// app/window/ambiente_atalho.h); the preparation never reads the controls,
// and only the showing writes them.
//
//   TAtalhoEvento atalho(janela);
//   const TRegistroPreparado r = atalho.eSocialEvento(TAtalhoEvento::TituloAtalho(codigo),
//                                                     controles);  // prepared and shown

#include <string>

#include "app/core/codigos_atalho.h"
#include "app/shortcuts/registro_preparado.h"

class TDMeSocial;
class TJanelaAtalho;
struct TAtalhoRegistro;
struct TEstadoJanela;
struct TModoJanela;

class TAtalhoEvento {
 public:
  explicit TAtalhoEvento(TJanelaAtalho& janela);
  // The record shown, prepared again (once the lots were settled): what its
  // earlier preparation told the clerk is not told again; an answer the
  // clerk gave stands in the tables.
  TAtalhoEvento& DeNovo() {
    deNovo_ = true;
    return *this;
  }

  // The tab title of a shortcut code ("" for a code without one).
  static std::string TituloAtalho(int atalho);
  // What the preparation reads of the controls.
  static TEntradaPreparacao EntradaPreparacao(const TEstadoJanela& controles);

  // Prepares the record of the shortcut code `atalho` and the selection
  // code `selecao` from the controls' input and shows it on them (the tab
  // titled for the code, now set to that record). An error is shown
  // ("Situação Atípica") and the window asked to close; the record then
  // counts as not found.
  TRegistroPreparado eSocialEvento(int atalho, const std::string& selecao,
                                   TEstadoJanela& controles);
  // The same for the record the tab is set to (the window's mode: iAtalho
  // and mSelecao1), on the tab titled `sEvento`.
  TRegistroPreparado eSocialEvento(const std::string& sEvento, TEstadoJanela& controles);
  // The record a window had armed (`atalho`, `selecao`, altering the receipt
  // of history row `codigoHistoricoArmado`, 0 for an inclusion), prepared
  // again once events went out (the lots settled at start or by a press, a
  // walk of records) and shown as the history now stands, telling nothing
  // its earlier preparation told. Every road that arms a record again takes
  // it. When the service receipted the record's own event meanwhile (its
  // last receipt is another row now) the record is used up
  // (TRegistroPreparado::usado): shown, but nothing is armed, "Gerar" stays
  // disabled, and the clerk is told why, once.
  TRegistroPreparado PreparaDeNovo(int atalho, const std::string& selecao,
                                   int codigoHistoricoArmado, TEstadoJanela& controles);
  // Finds the record of `atalho` and `selecao` (its key, which its builder
  // finds its rows by, TRegistroPreparado::registro) and decides the
  // operation, the receipt and the exclusion page; what it tells the user
  // goes through the prompt. Raises what the tables raise.
  TRegistroPreparado Prepara(int atalho, const std::string& selecao,
                             const TEntradaPreparacao& entrada);
  // Shows a prepared record on the single-record tab titled `sEvento`, the
  // receipt fields and the exclusion page, and arms it (bEvento_Individual
  // and the generate button) when it was found.
  void MostraRegistro(const std::string& sEvento, const TRegistroPreparado& registro,
                      TEstadoJanela& controles);

  // Marks a pending protocol query when the last history row has a protocol
  // but no answer.
  void ChecaTrocaAtalho();
  // The payments of one CPF in a payroll period, in the data module's
  // payment query (the S-1210 builder reads it); false when there is none.
  bool AbrePagamentosDoMes(const std::string& periodo, const std::string& cpf);
  // Shows the report of the payroll items used in the movement and never
  // sent (CDES_REG 0), when there is any, under the header's company label
  // `empresa`; errors are only logged.
  void verificaEventosNaoEnviadosMes(const std::string& empresa);

  // ---- the steps of Prepara (atalho_evento.cpp, atalho_periodicos.cpp) ----
  // The clerk is to be told `aviso` (false: this record's earlier
  // preparation told it already).
  bool AvisoNovo(const std::string& aviso);
  // The exclusion page for the current ES_HIST row: `evento` chosen in the
  // list, that row's receipt, the worker's CPF and NIS.
  void PreparaExclusao(const std::string& evento, const TEntradaPreparacao& entrada,
                       TRegistroPreparado& r);
  // The receipt and the rectification of the record's history row.
  void CarregaReciboRetificacao(const TAtalhoRegistro& a, TRegistroPreparado& r);
  // The periodic table record of shortcuts 37 to 41 (code: NO_REG as text):
  // its description; false when it is not found.
  bool PreparaPeriodicoDeTabela(const std::string& codigo, TRegistroPreparado& r);
  // The remuneration / payment record of shortcuts 26, 27, 46 and 47: its
  // description and grids, the history rule applied; false when not found.
  // The items of the month's movement never sent are shown first.
  bool PreparaFolhaDoTrabalhador(const TEntradaPreparacao& entrada, TRegistroPreparado& r);
  // Shortcuts 26 and 27: the employee `r.selecao` in the window's month.
  bool PreparaFolhaDoEmpregadoNoMes(const TEntradaPreparacao& entrada, TRegistroPreparado& r);
  // Shortcuts 46 and 47: the remuneration or payment row of record number
  // `r.selecao`; the worker and the period are the row's.
  bool PreparaFolhaDoRegistro(const TEntradaPreparacao& entrada, TRegistroPreparado& r);
  // The CPF's rows of the key's period in the data module's own query: the
  // grids show them, and they are the rows the event carries.
  bool AbreFolhaDoCpf(bool remuneracao, const TChaveRegistro& chave);
  // The event's history rows (every bond the CPF's event carries) and, when
  // the last of them has a receipt, the alteration and exclusion over it.
  void HistoricoDaFolha(bool remuneracao, const TEntradaPreparacao& entrada, TRegistroPreparado& r);

 private:
  TJanelaAtalho& janela_;
  TDMeSocial& dm_;
  TModoJanela& e_;  // the tab's shortcut code, its selection, the armed record
  bool deNovo_ = false;
};
