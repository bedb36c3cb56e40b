#pragma once
// TGeracaoEnvio: the "Gerar Arquivos e Enviar" run of an input, as the
// button, a pending row and a shortcut take it (one press: TAcionamento,
// lent to its run and the lots it settles): the last run cleared, the
// company and settings checked, the lots left unsettled settled (a single
// record prepared before them is prepared again, and never sent twice), the
// input run (TRodada) with the run's protocol query, and the closing report
// in the wait window.
//
//   TGeracaoEnvio(janela).btnGerarClick();                        // the button
//   const TResultadoRodada r = TGeracaoEnvio(ambiente).ExecutaRodada(entrada);

#include "app/core/rodada_dados.h"

class TAmbienteRodada;
class TJanelaRodada;

class TGeracaoEnvio {
 public:
  // The run of an input.
  explicit TGeracaoEnvio(TAmbienteRodada& ambiente) : amb_(ambiente) {}
  // The run of an input and the button.
  explicit TGeracaoEnvio(TJanelaRodada& janela);

  // "Gerar Arquivos e Enviar": the one-table-kind rule shown on the boxes
  // (ChecaSelecionados), the controls read once into the run's input
  // (EntradaDaJanela) and run; the run's result. Only with the window
  // (std::logic_error without).
  TResultadoRodada btnGerarClick();
  // The run of an input, a press of its own, or of `acionamento` (started
  // afresh: a walk of single records lends the press it belongs to, which
  // then reads what each record's run left). An error ends the run after
  // the report and is shown. The run's result.
  TResultadoRodada ExecutaRodada(const TEntradaRodada& entrada,
                                 TAcionamento* acionamento = nullptr);
  // Validation lines for the company and settings fields.
  void Valida_Campos_Iniciais(const TCamposEmpresa& campos);

 private:
  // The single record of `entrada` prepared again (its rows found again
  // and shown as the history now stands); false when it was not found, or
  // cannot be prepared here (no window).
  bool PreparaRegistroDeNovo(const TEntradaRodada& entrada);
  // A single record whose event the history has by now, which the press
  // would repeat: an inclusion of a record receipted (and not excluded)
  // since, an alteration of a receipt another one followed, or any event of
  // a record whose event waits for its answer. Nothing is built and the
  // user is told why; true then.
  bool RecusaEnvioRepetido(const TEntradaRodada& entrada);
  // The closing lines of a run in the wait window, from what its press did.
  void RelatorioFinal(bool somenteValidar, const TAcionamento& acionamento);

  TAmbienteRodada& amb_;
  TJanelaRodada* janela_ = nullptr;
};
