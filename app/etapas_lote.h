#pragma once
// TEnvioLote: the page "Envio Lote" without widgets: the initial load of a
// company sent to eSocial in three fixed stages (employer and table events,
// the non-periodic events of the existing workers, the remuneration and
// payments of the payroll month). The stage boxes (c_Lote_*), the employee
// range (edtFunIni, edtFunFim) and the annual switch (cbbPerApurLote) are
// the window's state in TfrmeSocial; this class carries the page's handlers.
//
//   TEnvioLote lote(frm);
//   frm.c_Lote_1000.Checked = true;
//   lote.Bnt_Lote_TabelasClick();       // "Envia Lote"
//
// Each step ticks the event box of its kind around the generate-and-send
// runs (frm.GeraEnviaLote) so that the dispatcher builds that kind, and
// queries the lots between runs. The walks of the payroll items, the jobs
// and the month's workers share the dispatcher's cursor: one run sends the
// due row and the due rows after it up to the dispatcher's cap, and the step
// goes on after the last row the run consumed.

#include <cstddef>
#include <string>

class TfrmeSocial;
struct TCheckBox;

class TEnvioLote {
 public:
  explicit TEnvioLote(TfrmeSocial& frm);

  // Lowest and highest active employee code (0 when there is none).
  int fun_ini = 0;
  int fun_fim = 0;

  // The spin edit the window should give the focus back to after a range
  // check ("edtFunIni", "edtFunFim"; empty: none).
  std::string FocoPedido;

  // "Envia Lote": checks the company settings, runs the stages, reports in
  // the wait window.
  void Bnt_Lote_TabelasClick();
  // The three stages, each step only when its box is ticked. An error that
  // escapes a run is shown and ends that step's walk; a lot accepted whose
  // history could not be written ends the stages (it propagates).
  void Gera_Lote_Envio();

  // cbbPerApurLote enabled exactly while c_Lote_1200 is ticked.
  void c_Lote_1200Click();
  // The range edits enabled exactly while c_Lote_2206 is ticked, filled with
  // the lowest and highest active employee.
  void c_Lote_2206PropertiesChange();
  void buscaFuncionarioInicialFinal();
  void edtFunIniExit();
  void edtFunFimExit();

 private:
  bool Parar() const;
  void PassoUnico(TCheckBox& caixa);
  void PassoFuncoes();
  void PassoRubricas();
  void PassoAdmissoes();
  void PassoAlteracoes();
  void PassoSemVinculo();
  void PassoAfastamentos();
  void PassoRemuneracoes();
  void PassoPagamentos();
  // One generate-and-send run; false when it raised (the error is shown).
  bool Executa();
  // The batch query of the protocol just received / of every pending
  // protocol, the stages' own state kept.
  void ConsultaLote();
  void ConsultaPendentes();

  TfrmeSocial& frm_;
  // Records of the single-record steps that were not sent, and whether they
  // left validation lines, in this press of "Envia Lote".
  size_t naoEnviados_ = 0;
  bool validacoes_ = false;
};
