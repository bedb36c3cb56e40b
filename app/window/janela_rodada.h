#pragma once
// TJanelaRodada: the window as the run buttons and the stages use it: the
// run's environment (TAmbienteRodada, app/run/ambiente_rodada.h) over the
// program's parts and the window's output, the controls a press reads into
// a run's input once, what a run left shown on them, and the pages the
// stages work on (paginas_etapas.h), each with its own controls only. The
// main window (TfrmeSocial) implements it.
//
//   TEntradaRodada entrada = janela.EntradaDaJanela();  // the controls, read once
//   const TResultadoRodada r = TGeracaoEnvio(janela).ExecutaRodada(entrada);
//   janela.MostraConstrucao(r);                          // what the run changed

#include "app/core/rodada_dados.h"
#include "app/run/ambiente_rodada.h"
#include "app/window/paginas_etapas.h"

class TJanelaAtalho;
struct TModoJanela;

class TJanelaRodada : public TAmbienteRodada {
 public:
  // The pages of the stages: the batch page, the pending page, the protocol
  // query buttons, the "Gerar" page with the single-record tab.
  virtual TPaginaLote PaginaLote() = 0;
  virtual TPaginaPendencias PaginaPendencias() = 0;
  virtual TPaginaConsulta PaginaConsulta() = 0;
  virtual TPaginaIndividual PaginaIndividual() = 0;
  // The window's own mode (the single-record tab's shortcut, the batch
  // mode).
  virtual TModoJanela& Modo() = 0;
  // The single-record preparation's side of the window (TAtalhoEvento runs
  // on it): a single record's press prepares its record again when it
  // settled lots first.
  virtual TJanelaAtalho& PreparacaoRegistro() = 0;
  // The one-table-kind rule shown on the boxes, then the controls read into
  // a run's input.
  virtual void ChecaSelecionados() = 0;
  virtual TEntradaRodada EntradaDaJanela(bool comAfastamentoDoLote = true) = 0;
  // The company's and settings' fields as the controls stand.
  virtual TCamposEmpresa CamposEmpresa() const = 0;
  // The boxes and group as an input leaves them (a walk of single records
  // shows each record's run as the "Gerar" button would).
  virtual void MostraSelecao(const TEntradaRodada& entrada) = 0;
  // What a run's builders changed of its input, shown on the controls: the
  // operation, the exclusion page's event, CPF and NIS, the group (nothing
  // when the run did not start).
  virtual void MostraConstrucao(const TResultadoRodada& resultado) = 0;

 protected:
  ~TJanelaRodada() = default;
};
