#pragma once
// TRodadaEmCurso: the scope of a run in progress. While it lives the
// builders read the run's input (never the controls); when it ends, what
// they changed of it goes back to the window. A build happens only in a
// run: a TRodada holds one over its input while it lives, and a build outside a run
// (TfrmeSocial::Constroi, a test lending the builders' context) opens one over the window's input
// read once:
//
//   TRodadaEmCurso rodada(janela);  // ComecaRodada(janela.EntradaDaJanela())
//   TApoioConstrucao(janela.ContextoConstrucao()).BuscaModoLancamento();
//   // ... TerminaRodada() when the scope ends, whatever a builder raised

#include "app/core/rodada_dados.h"
#include "app/window/ambiente_rodada.h"

class TRodadaEmCurso {
 public:
  TRodadaEmCurso(TAmbienteRodada& ambiente, const TEntradaRodada& entrada) : amb_(ambiente) {
    amb_.ComecaRodada(entrada);
  }
  // A run over the window's input as the controls stand.
  explicit TRodadaEmCurso(TJanelaRodada& janela)
      : TRodadaEmCurso(janela, janela.EntradaDaJanela()) {}
  ~TRodadaEmCurso() { amb_.TerminaRodada(); }
  TRodadaEmCurso(const TRodadaEmCurso&) = delete;
  TRodadaEmCurso& operator=(const TRodadaEmCurso&) = delete;

 private:
  TAmbienteRodada& amb_;
};
