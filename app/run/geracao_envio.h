#pragma once
// TGeracaoEnvio: the "Gerar Arquivos e Enviar" run of an input, as the
// button, a pending row and a shortcut take it: the last run cleared, the
// company and settings checked, the lots left unsettled settled, the input
// run (TRodada) with the run's protocol query, and the closing report in
// the wait window.
//
//   TGeracaoEnvio(frm).btnGerarClick();                        // the button
//   const TResultadoRodada r = TGeracaoEnvio(frm).ExecutaRodada(entrada);

#include "app/core/rodada_dados.h"

class TfrmeSocial;

class TGeracaoEnvio {
 public:
  explicit TGeracaoEnvio(TfrmeSocial& frm) : f_(frm) {}

  // "Gerar Arquivos e Enviar": the one-table-kind rule shown on the boxes
  // (ChecaSelecionados), the controls read once into the run's input
  // (EntradaDaJanela) and run.
  void btnGerarClick();
  // The run of an input. An error ends the run after the report and is
  // shown. The run's result.
  TResultadoRodada ExecutaRodada(const TEntradaRodada& entrada);
  // Validation lines for the company and settings fields.
  void Valida_Campos_Iniciais(const TCamposEmpresa& campos);

 private:
  // The closing lines of a run in the wait window.
  void RelatorioFinal(bool somenteValidar);

  TfrmeSocial& f_;
};
