#pragma once
// TContextoEtapas: what the batch stages (TEtapasLote), the pending page
// (TListaPendencias), the single-record walk (TEnvioIndividual) and the
// movement critique (TCriticaMovimento) are given in place of the whole
// window: the program's parts (data module, history store, prompt, hooks,
// validation collector), the window's mode, the run's side of the window
// (TJanelaRodada: the run object and its steps run on it; its output
// TSaidaRodada takes the progress lines, the wait window and the errors), the single-record
// preparation's side (TJanelaAtalho) and the pages (paginas_etapas.h): each
// stage sees its own page's controls, which a press reads once into its
// input, and never the whole view state.
//
// The start-up object builds it once on the window that lends both sides;
// the Qt pages and the tests take it from there:
//
//   TEtapasLote lote(inicio.Etapas());      // TInicioPrograma
//   lote.Bnt_Lote_TabelasClick();
//
// It holds references only; copies refer to the same parts. A walk of
// single records inside a press (the batch page's S-2206 step) is given
// the context with that press (DoAcionamento), so its runs are the press's.

#include "app/window/ambiente_atalho.h"
#include "app/window/janela_rodada.h"

class TDMeSocial;
class THistorico;
class TPrompt;
struct TModoJanela;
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
  // The history of sent events, which says what is still due.
  THistorico& Historico() const { return rodada_.Historico(); }
  TPrompt& Prompt() const { return rodada_.Prompt(); }
  const TGanchos& Ganchos() const { return rodada_.GanchosDoPrograma(); }
  // The window's mode: the single-record tab's shortcut, the batch mode, the
  // critique's lines.
  TModoJanela& Modo() const { return rodada_.Modo(); }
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
  // The pages, their controls read once per press into its input: the
  // batch page (TEtapasLote), the pending page (TListaPendencias), the
  // "Gerar" page with the single-record tab (TEnvioIndividual).
  TPaginaLote PaginaLote() const { return rodada_.PaginaLote(); }
  TPaginaPendencias PaginaPendencias() const { return rodada_.PaginaPendencias(); }
  TPaginaIndividual PaginaIndividual() const { return rodada_.PaginaIndividual(); }
  // The press a walk's runs belong to (none: each run a press of its own),
  // and this context lending it.
  TAcionamento* Acionamento() const { return acionamento_; }
  TContextoEtapas DoAcionamento(TAcionamento& acionamento) const {
    TContextoEtapas c = *this;
    c.acionamento_ = &acionamento;
    return c;
  }

 private:
  TJanelaRodada& rodada_;
  TJanelaAtalho& atalho_;
  TAcionamento* acionamento_ = nullptr;
};
