#pragma once
// The pages as the stages (app/stages) see them. A stage is given the page
// it works on, what it reads of its controls and what it shows there, never
// the whole view state (TEstadoJanela): the window keeps that and writes the
// rest itself. Each page is a view over the window's controls, lent by the
// window (TJanelaRodada); copies refer to the same controls.
//
//   TPaginaLote pagina = janela.PaginaLote();
//   pagina.edtFunIni().Enabled = pagina.c_Lote_2206().Checked;
//
// The controls keep their names in the window. A stage's files never
// include app/window/estado_janela.h (the configuration fails naming the
// file, app/stages/CMakeLists.txt).

#include "app/core/controles.h"

struct TEstadoJanela;

// The batch page ("Envia Lote", TEtapasLote): the boxes of its steps, the
// range of the contract changes' step and the period kind of the
// remuneration step; it reads the payroll month and the validate-only box.
class TPaginaLote {
 public:
  explicit TPaginaLote(TEstadoJanela& controles) : c_(controles) {}

  TCheckBox& c_Lote_1000() const;
  TCheckBox& c_Lote_1005() const;
  TCheckBox& c_Lote_1010() const;
  TCheckBox& c_Lote_1020() const;
  TCheckBox& c_Lote_1030() const;
  TCheckBox& c_Lote_1050() const;
  TCheckBox& c_Lote_1200() const;
  TCheckBox& c_Lote_1210() const;
  TCheckBox& c_Lote_2200() const;
  TCheckBox& c_Lote_2206() const;
  TCheckBox& c_Lote_2230() const;
  TCheckBox& c_Lote_2300() const;
  TEdit& edtFunIni() const;
  TEdit& edtFunFim() const;
  TComboBox& cbbPerApurLote() const;
  const TEdit& edt_MES_FOLHA() const;
  const TCheckBox& check_Somente_Validar() const;
  // The stages started: they always send, and the validate-only box shows
  // it (unticked).
  void MostraEtapasIniciadas() const;

 private:
  TEstadoJanela& c_;
};

// The pending page (TListaPendencias): the filter of event kinds it fills
// from the pending rows and reads.
class TPaginaPendencias {
 public:
  explicit TPaginaPendencias(TEstadoJanela& controles) : c_(controles) {}

  TComboBox& cbbTiposEventos() const;

 private:
  TEstadoJanela& c_;
};

// The protocol query buttons (TBotoesConsultaProtocolo): the protocol edit
// they query (the history row's protocol written there), the collected
// returns of the batch query and its button; they read the employer's id
// (the work folder) and the validate-only box.
class TPaginaConsulta {
 public:
  explicit TPaginaConsulta(TEstadoJanela& controles) : c_(controles) {}

  TEdit& edProtocolo() const;
  TMemo& mm_Lote() const;
  TButton& btn_Consulta_Protocolo_lote() const;
  const TEdit& edt_IDEMPREGADO() const;
  const TCheckBox& check_Somente_Validar() const;

 private:
  TEstadoJanela& c_;
};

// The "Gerar" page and the single-record tab (TPaginaGeracao,
// TEnvioIndividual): the payroll month and period kind an armed record is
// checked against, the protocol and receipt a run shows and the generate
// button; and the view state whole, which only the single-record
// preparation (app/shortcuts) reads its input from and shows its record on:
// the stage hands it over and reads none of it.
class TPaginaIndividual {
 public:
  explicit TPaginaIndividual(TEstadoJanela& controles) : c_(controles) {}

  const TEdit& edt_MES_FOLHA() const;
  const TComboBox& cbbPerApur() const;
  const TEdit& edProtocolo() const;
  const TEdit& edRecibo() const;
  const TButton& btnGerar() const;
  TEstadoJanela& ParaPreparacao() const { return c_; }

 private:
  TEstadoJanela& c_;
};
