#pragma once
// TPaginaGeracao: the "Gerar Arquivos e Enviar" button and the runs of the
// window's pages (the pending rows, a walk of single records): the window's
// input read once, the run (TGeracaoEnvio, app/run/geracao_envio.h) given
// the window's single-record preparation, and what the run's builders
// changed shown on the controls afterwards.
//
//   TPaginaGeracao(janela).btnGerarClick();               // the button
//   TPaginaGeracao(janela).ExecutaRodada(entrada, &press);  // a page's run

#include "app/core/rodada_dados.h"
#include "app/run/geracao_envio.h"

class TJanelaRodada;

class TPaginaGeracao {
 public:
  explicit TPaginaGeracao(TJanelaRodada& janela) : janela_(janela) {}

  // The one-table-kind rule shown on the boxes (ChecaSelecionados), the
  // armed record checked against the box's month (RegistroDoMesDaJanela),
  // the controls read once into the run's input (EntradaDaJanela) and run;
  // the run's result (none when the armed record cannot go).
  TResultadoRodada btnGerarClick();
  // The armed record goes under the period it was prepared for, never
  // under another month the clerk typed in "Mês da Folha" since: a record
  // whose period the box chose is prepared again for the box's month (and
  // period kind), and shown and armed; one that fixes its period itself (a
  // row by its number, a payment by its date), or one the new month has no
  // rows of, does not go, stays armed as it was, and the clerk is told why.
  // False: nothing is to be sent.
  bool RegistroDoMesDaJanela();
  // The run of an input (TGeracaoEnvio::ExecutaRodada) on the window, what
  // it changed shown on the controls.
  TResultadoRodada ExecutaRodada(const TEntradaRodada& entrada,
                                 TAcionamento* acionamento = nullptr);
  // The window's preparation of a single record, for a run that settled
  // lots first: the record the single-record tab is set to, prepared again
  // and shown; nothing when the tab is set to another one.
  static TGeracaoEnvio::TPreparaDeNovo PreparacaoDaJanela(TJanelaRodada& janela);
  // After a press or a settling of lots that no run of the button ended
  // (the batch's stages, the lots settled at a start): the generate button
  // enabled again, unless the record the single-record tab holds was used
  // up meanwhile (its event receipted, or waiting for its answer), which a
  // kept warning then says. Whether it is enabled.
  bool DevolveGerar();

 private:
  TJanelaRodada& janela_;
};
