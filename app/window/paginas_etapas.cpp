// The pages the stages are given: each a view over the window's controls.

#include "app/window/paginas_etapas.h"

#include "app/window/estado_janela.h"

// ---- the batch page -----------------------------------------------------------

TCheckBox& TPaginaLote::c_Lote_1000() const {
  // Each accessor returns a reference to the window's own control, not a copy: a tick or text set
  // through it is what the window shows, valid only while the view state the page was built over
  // lives.
  return c_.c_Lote_1000;
}
TCheckBox& TPaginaLote::c_Lote_1005() const {
  return c_.c_Lote_1005;
}
TCheckBox& TPaginaLote::c_Lote_1010() const {
  return c_.c_Lote_1010;
}
TCheckBox& TPaginaLote::c_Lote_1020() const {
  return c_.c_Lote_1020;
}
TCheckBox& TPaginaLote::c_Lote_1030() const {
  return c_.c_Lote_1030;
}
TCheckBox& TPaginaLote::c_Lote_1050() const {
  return c_.c_Lote_1050;
}
TCheckBox& TPaginaLote::c_Lote_1200() const {
  return c_.c_Lote_1200;
}
TCheckBox& TPaginaLote::c_Lote_1210() const {
  return c_.c_Lote_1210;
}
TCheckBox& TPaginaLote::c_Lote_2200() const {
  return c_.c_Lote_2200;
}
TCheckBox& TPaginaLote::c_Lote_2206() const {
  return c_.c_Lote_2206;
}
TCheckBox& TPaginaLote::c_Lote_2230() const {
  return c_.c_Lote_2230;
}
TCheckBox& TPaginaLote::c_Lote_2300() const {
  return c_.c_Lote_2300;
}
TEdit& TPaginaLote::edtFunIni() const {
  return c_.edtFunIni;
}
TEdit& TPaginaLote::edtFunFim() const {
  return c_.edtFunFim;
}
TComboBox& TPaginaLote::cbbPerApurLote() const {
  return c_.cbbPerApurLote;
}
// Read-only here: the batch page reads the same payroll-month edit that TPaginaIndividual returns,
// but cannot change it.
const TEdit& TPaginaLote::edt_MES_FOLHA() const {
  return c_.edt_MES_FOLHA;
}
const TCheckBox& TPaginaLote::check_Somente_Validar() const {
  return c_.check_Somente_Validar;
}

void TPaginaLote::MostraEtapasIniciadas() const {
  // Both this page and the query page return the same control, so after this call either page
  // reads the box as unticked.
  c_.check_Somente_Validar.Checked = false;
}

// ---- the pending page ---------------------------------------------------------

TComboBox& TPaginaPendencias::cbbTiposEventos() const {
  // Writable because the pending page both fills this filter and reads its choice back.
  return c_.cbbTiposEventos;
}

// ---- the protocol query buttons -----------------------------------------------

TEdit& TPaginaConsulta::edProtocolo() const {
  // Writable here, while TPaginaIndividual returns this same edit read-only, so a protocol written
  // through this page is what that page reads.
  return c_.edProtocolo;
}
TMemo& TPaginaConsulta::mm_Lote() const {
  return c_.mm_Lote;
}
TButton& TPaginaConsulta::btn_Consulta_Protocolo_lote() const {
  return c_.btn_Consulta_Protocolo_lote;
}
const TEdit& TPaginaConsulta::edt_IDEMPREGADO() const {
  return c_.edt_IDEMPREGADO;
}
const TCheckBox& TPaginaConsulta::check_Somente_Validar() const {
  return c_.check_Somente_Validar;
}

// ---- the "Gerar" page and the single-record tab -------------------------------

const TEdit& TPaginaIndividual::edt_MES_FOLHA() const {
  return c_.edt_MES_FOLHA;
}
const TComboBox& TPaginaIndividual::cbbPerApur() const {
  return c_.cbbPerApur;
}
// The same edit TPaginaConsulta can write; this page may only read it.
const TEdit& TPaginaIndividual::edProtocolo() const {
  return c_.edProtocolo;
}
const TEdit& TPaginaIndividual::edRecibo() const {
  return c_.edRecibo;
}
const TButton& TPaginaIndividual::btnGerar() const {
  return c_.btnGerar;
}
