#pragma once
// TEtapasLote: the page "Envio Lote" without widgets: the initial load of a
// company sent to eSocial in three fixed stages (employer and table events,
// the non-periodic events of the existing workers, the remuneration and
// payments of the payroll month). The stage boxes (c_Lote_*), the employee
// range (edtFunIni, edtFunFim) and the annual switch (cbbPerApurLote) are
// the batch page's (TPaginaLote); this class carries the page's handlers
// over the stages' context (TContextoEtapas), never the window itself.
// The press reads the page once (TEntradaLote); the stages read only that,
// and each run hands the next what its builders changed of their input.
//
//   TEtapasLote lote(TContextoEtapas{frm});
//   frm.c_Lote_1000.Checked = true;
//   lote.Bnt_Lote_TabelasClick();       // "Envia Lote"
//
//   TEntradaLote entrada = lote.EntradaDaPagina();
//   entrada.etapas = {TConstrutor::S1005};  // whatever the boxes say
//   lote.EnviaLote(entrada);
//
// The steps are one table (kEtapas) of {box, kind, group, walk}; each walk
// runs the run object (TRodada) with its kind and group as input, and
// queries the lots between runs. The walks of the payroll items, the jobs
// and the month's workers share the dispatcher's cursor: one run sends the
// due row and the due rows after it up to the dispatcher's cap, and the step
// goes on after the last row the run consumed.

#include <cstddef>
#include <optional>
#include <string>

#include "app/core/controles.h"
#include "app/run/rodada.h"
#include "app/stages/contexto_etapas.h"
#include "app/stages/resultado_lote.h"

namespace xbase {
class TQuery;
}

// What "Envia Lote" reads of the window, once per press.
struct TEntradaLote {
  std::vector<TConstrutor> etapas;  // the kinds of the ticked steps
  TCamposEmpresa empresa;           // the fields checked first
  std::string funIni, funFim;       // the S-2206 step's employee range
  std::string mesFolha;             // the payroll month of stage 3
  bool apuracaoAnual = false;       // stage 3's S-1200 period kind "Anual"
  bool somenteValidar = false;      // the validate-only box as the press found it
  // The runs' input: the builders' input as the pages stood (never
  // validate-only: the stages always send), which each step's run takes
  // with its own kind and group; what a run's builders changed of it (the
  // operation, the exclusion page's fields) is what the next run takes.
  TEntradaRodada rodada;
};

class TEtapasLote {
 public:
  explicit TEtapasLote(const TContextoEtapas& etapas);

  // Lowest and highest active employee code (0 when there is none).
  int fun_ini = 0;
  int fun_fim = 0;

  // The spin edit the window should give the focus back to after a range
  // check ("edtFunIni", "edtFunFim"; empty: none).
  std::string FocoPedido;

  // "Envia Lote": the page read once (EntradaDaPagina) and sent (EnviaLote),
  // then what the press did shown: its closing lines (RelatorioLote), the
  // validate-only box unticked when the stages ran, what the last run's
  // builders changed, the generate button given back, the validations page
  // or the error that ended it.
  void Bnt_Lote_TabelasClick();
  TEntradaLote EntradaDaPagina() const;
  // The press over its input: checks the company's fields, settles the lots
  // left unsettled, runs the stages of `entrada.etapas` (their progress in
  // the wait window) and returns what it did, step by step. Nothing of the
  // page is read or written: the caller gives all it needs and shows the
  // result. An error that ends the press is in the result.
  TResultadoLote EnviaLote(const TEntradaLote& entrada);
  // The three stages of the press's input, each step only when it was
  // ticked. An error that escapes a run is shown and ends that step's walk;
  // a lot accepted whose history could not be written ends the stages (it
  // propagates).
  void Gera_Lote_Envio(const TEntradaLote& entrada);

  // The page's own controls (controles_lote.cpp).
  // cbbPerApurLote enabled exactly while c_Lote_1200 is ticked.
  void c_Lote_1200Click();
  // The range edits enabled exactly while c_Lote_2206 is ticked, filled with
  // the lowest and highest active employee.
  void c_Lote_2206PropertiesChange();
  void buscaFuncionarioInicialFinal();
  void edtFunIniExit();
  void edtFunFimExit();

 private:
  // One step of the stages: the box that asks for it, the kind its runs
  // build, their lot group, its walk, and whether validation lines it left
  // stop the stages.
  struct TEtapa {
    TCheckBox& (TPaginaLote::*caixa)() const;
    TConstrutor tipo;
    int grupo;
    void (TEtapasLote::*percorre)(const TEtapa&);
    bool paraComValidacoes;
  };
  static const TEtapa kEtapas[12];

  bool Parar() const;
  // A run's result kept: its builders' input for the next run, the
  // validation text so far, the events its lot carried for the step.
  void Apura(const TResultadoRodada& r);
  // The records a run built and did not send, named in the step with why.
  void NaoEnviados(const TResultadoRodada& r, const std::string& motivo);
  // One record's run, its refusal or why it stopped recorded in the step;
  // false when the step stops there.
  bool EnviaRegistro(const TEtapa& etapa, const TChaveRegistro& chave);
  // The records one by one; those after the one the step stopped on are
  // named as not reached.
  void EnviaRegistros(const TEtapa& etapa, const std::vector<TChaveRegistro>& chaves);
  // A table's due rows over runs that share its cursor (S-1010, S-1030;
  // `chave`: the key column that names a row).
  template <class TDevido>
  void PercorreCompartilhado(const TEtapa& etapa, xbase::TTable& t, TDevido devido,
                             const char* chave);
  // The month's CPF groups over runs (S-1200, S-1210).
  void PercorreCpfs(const TEtapa& etapa, xbase::TQuery& cpfs);
  void PassoUnico(const TEtapa& etapa);
  void PassoFuncoes(const TEtapa& etapa);
  void PassoRubricas(const TEtapa& etapa);
  void PassoAdmissoes(const TEtapa& etapa);
  void PassoAlteracoes(const TEtapa& etapa);
  void PassoSemVinculo(const TEtapa& etapa);
  void PassoAfastamentos(const TEtapa& etapa);
  // The payroll month of the step has no movement.
  void SemMovimento();
  void PassoRemuneracoes(const TEtapa& etapa);
  void PassoPagamentos(const TEtapa& etapa);
  // One run of the step's kind (TRodada) over the press's input as the runs
  // before left it; nothing when it raised (the error is shown). What its
  // builders changed of their input, raised or not, is the next run's. A
  // walk over runs (S-1010, S-1030, the month's CPFs) starts on the row `inicio`;
  // a kind built once builds the `registro` named.
  std::optional<TResultadoRodada> Executa(const TEtapa& etapa,
                                          std::optional<uint32_t> inicio = std::nullopt,
                                          std::optional<TChaveRegistro> registro = std::nullopt);
  // The batch query of a protocol just received / of every pending
  // protocol, the stages' own state kept.
  void ConsultaLote(const std::string& protocolo);
  void ConsultaPendentes();

  TContextoEtapas ctx_;
  // The press's input (Bnt_Lote_TabelasClick), its runs' input carried from
  // one run to the next.
  TEntradaLote entrada_;
  // The validation text the last run of this press returned (its builders'
  // and the steps' lines so far): the steps stop on it.
  std::string msgErro_;
  // What the press did so far, and the step that runs.
  TResultadoLote resultado_;
  TPassoLote* passo_ = nullptr;
  // The press of "Envia Lote": what its runs, lots and queries left, for its
  // report and its stops.
  TAcionamento acionamento_;
};
