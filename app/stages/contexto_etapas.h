#pragma once
// TContextoEtapas: what the batch stages (TEnvioLote), the pending page
// (TPaginaPendencias), the single-record walk (TEnvioIndividual) and the
// movement critique (TCriticaMovimento) are given in place of the whole
// window: the program's parts (data module, prompt, hooks, program state,
// validation collector), the run's side of the window (TJanelaRodada: the
// run object and its steps run on it; its output TSaidaRodada takes the
// progress lines, the wait window and the errors), the single-record
// preparation's side (TJanelaAtalho) and the pages' controls, which a
// press reads once into its input.
//
// The caller builds it on the window that lends both sides (the window's
// page, a test):
//
//   TContextoEtapas etapas(frm);           // frm: TfrmeSocial
//   TEnvioLote lote(etapas);
//   lote.Bnt_Lote_TabelasClick();
//
// It holds references only; copies refer to the same parts.

#include "app/window/ambiente_atalho.h"
#include "app/window/ambiente_rodada.h"
#include "app/window/estado_janela.h"

class TDMeSocial;
class TPrompt;
struct TEstadoPrograma;
struct TGanchos;

class TContextoEtapas {
 public:
  TContextoEtapas(TJanelaRodada& rodada, TJanelaAtalho& atalho)
      : rodada_(rodada), atalho_(atalho) {}
  // A window lending both sides.
  template <class TJanela>
  explicit TContextoEtapas(TJanela& janela)
      : TContextoEtapas(static_cast<TJanelaRodada&>(janela), static_cast<TJanelaAtalho&>(janela)) {}

  TDMeSocial& DM() const { return rodada_.DM(); }
  TPrompt& Prompt() const { return rodada_.Prompt(); }
  const TGanchos& Ganchos() const { return rodada_.GanchosDoPrograma(); }
  TEstadoPrograma& Estado() const { return rodada_.EstadoPrograma(); }
  TColetorValidacoes& Validacoes() const { return rodada_.ColetorValidacoes(); }
  // The progress lines (the wait window) and the validation lines.
  TLinhas& Progresso() const { return rodada_.Saida().Linhas(TTextoRodada::Aguarde); }
  TLinhas& LinhasValidacao() const { return rodada_.Saida().Linhas(TTextoRodada::Validacoes); }
  // What a run shows while it goes: the wait window, errors, pages.
  TSaidaRodada& Saida() const { return rodada_.Saida(); }
  // The run's side: TRodada, TGeracaoEnvio, TRemessaLote and
  // TConsultaProtocolo run on it; a press reads its runs' input from it
  // once.
  TJanelaRodada& Rodada() const { return rodada_; }
  // The single-record preparation's side (TAtalhoEvento) and the report
  // preview.
  TJanelaAtalho& Atalho() const { return atalho_; }
  // The pages' controls, read once per press into its input.
  TEstadoJanela& Controles() const { return rodada_.Controles(); }

 private:
  TJanelaRodada& rodada_;
  TJanelaAtalho& atalho_;
};
