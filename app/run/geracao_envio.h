#pragma once
// TGeracaoEnvio: the "Gerar Arquivos e Enviar" run of an input, as the
// button, a pending row and a shortcut take it: the last run cleared, the
// company and settings checked, the lots left unsettled settled, the input
// run (TRodada) with the run's protocol query, and the closing report in
// the wait window.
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
  // (EntradaDaJanela) and run. Only with the window (std::logic_error
  // without).
  void btnGerarClick();
  // The run of an input. An error ends the run after the report and is
  // shown. The run's result.
  TResultadoRodada ExecutaRodada(const TEntradaRodada& entrada);
  // Validation lines for the company and settings fields.
  void Valida_Campos_Iniciais(const TCamposEmpresa& campos);

 private:
  // The closing lines of a run in the wait window.
  void RelatorioFinal(bool somenteValidar);

  TAmbienteRodada& amb_;
  TJanelaRodada* janela_ = nullptr;
};
