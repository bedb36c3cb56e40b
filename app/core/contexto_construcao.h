#pragma once
// TContextoConstrucao: all a builder sees of the application.
//
// A builder (app/builders) turns the record its key names (TChaveRegistro,
// chave_registro.h) into one event, from the rows found by the key. It reads
// the data module, a few settings and the run's input (operation, receipt
// and rectification, payroll month, the exclusion page's fields); it writes
// the run's output (one send row, one event in the component's lists,
// validation lines, progress lines, the batch group); it takes event Ids
// from the run's Id source and asks the user through the prompt. Nothing
// else: never the window.
//
// The run owns every part; the context only lends them. Its input and state
// are the run's in progress (TRodadaEmCurso, app/run/rodada_em_curso.h): a
// TRodada holds one, and a build outside a run is a run of its own:
//
//   TRodadaEmCurso rodada(ambiente, entrada);           // the run's input, never a control
//   TContextoConstrucao& c = rodada.Contexto();
//   construtores.Gera(c, {TConstrutor::S1030, "00002"});  // TInicioPrograma::Construtores()
//   c.entrada.operacao;                                 // 2: exclusion
//   c.validacoes.ChecaCampoObrigatorio("NmCargo", valor, "");
//   c.RegistraEventoLote(TModoLancamento::mlInclusao, 48, "Funções ", "S-1030", "00002");
//
// The builder state (the event being built, its record type, the worker
// type) is the run's and the dispatcher's too: the context holds it by
// reference.

#include <functional>
#include <string>
#include <vector>

#include "esocial/core/event_types.h"
#include "foundation/util/code_tables.h"
#include "foundation/util/date_time.h"

class TColetorValidacoes;
class TConstrutores;
class TDMeSocial;
class TEventos;
class TFonteIdsEvento;
class TLinhas;
class TPrompt;
class TTabelaEnvio;
class TeSocialEvento;

// The S-1000's software-house item: installation settings, the same for
// every company.
struct TSoftwareHouse {
  std::string CnpjSoftHouse = "11222333000181";
  std::string NmRazao = "KVeSocial Sistemas";
  std::string NmCont = "Suporte KVeSocial";
  std::string Telefone = "3130000000";
  std::string email = "suporte@kvesocial.com.br";
};

// The run's input as the builders read it. The builders of the employer's
// removal (S-1000) and of a dismissal (S-2299) also change the operation and
// the exclusion page's fields, as the user could have.
struct TEntradaConstrucao {
  int operacao = 0;  // 0 inclusion, 1 alteration, 2 exclusion
  bool retificacao = false;
  std::string recibo;  // the receipt of the event being rectified
  std::string idEmpregador;
  std::string nomeEmpresa;
  std::string inicioValidadeTabelas;  // "AAAA-MM": the table events' default start
  std::string mesFolha;               // "AAAA-MM": the payroll month
  bool apuracaoAnual = false;         // the period chosen is the year (13th salary)
  bool somenteValidar = false;        // build and validate without sending
  bool excluiEmpregador = false;      // the employer's removal (S-1000)
  TpcnTipoAmbiente ambiente = TpcnTipoAmbiente::taHomologacao;
  TDateTime inicioPeriodicos;  // the start of the periodic events
  // The exclusion page: the excluded event (an item of its list, -1 none),
  // its receipt, and the worker's CPF and NIS.
  std::vector<std::string> eventosExclusao;
  int eventoExclusao = -1;
  std::string reciboExcluido;
  std::string cpfExcluido, nisExcluido;
  // The progress lines (MostraMsgAguarde) are written while this is set:
  // the press sets it; the walks and the builders of some kinds change it,
  // and the next run of a press goes on from where the last one left it.
  bool eMostraMsgAguarde = false;
  // The start of the non-periodic events (DADOS.DT_INIES), which the
  // window's input reads from the company.
  TDateTime dDataInicio_eSocial_NaoPeriodicos;
  // The periodic events' closing (S-1299): which events the period had, and
  // the first month without movement when there was none.
  struct TFechamento {
    bool remuneracao = false, pagamentos = false, aquisicaoProducao = false,
         comercializacaoProducao = false, contratacaoAvulsos = false, desoneracaoSimples = false,
         semMovimento = false;
    std::string mesSemMovimento;
  } fechamento;

  // The text of the chosen item of the exclusion page's list ("" for none).
  std::string EventoExclusao() const;
};

// The builder state of the run in progress, which the run owns and its
// dispatcher shares (TRodadaEmCurso, app/run/rodada_em_curso.h).
struct TEstadoConstrucao {
  std::string sEvento_Codigo;     // event being built, "S-1000"
  std::string sEvento_Descricao;  // record being built
  int i_TIPO_REG = 0;             // record-type code of the event being built
  std::string sTipoTrabalhador;   // TP_TRAB of the S-1200/S-1210 worker being built ("F": employee)
  std::string codIDEDMDEV;        // demonstrative id of the last S-1200/S-1210 built
  // The last builder found no row of the record its key names, and built
  // nothing.
  bool semRegistro = false;
};

struct TContextoConstrucao {
  TDMeSocial& dm;
  TPrompt& prompt;
  TColetorValidacoes& validacoes;
  TEstadoConstrucao& estado;
  TEntradaConstrucao& entrada;
  const TSoftwareHouse& softwareHouse;
  // The builders, for the exclusion rule's S-3000.
  const TConstrutores& construtores;
  // The run's output besides the send table (the data module's): the
  // component's event lists, the wait window's progress lines and the batch
  // group (0, 1, 2: groups 1, 2, 3) the builders that fix it set.
  TEventos& eventos;
  // The run's send table: one row per event built.
  TTabelaEnvio& envio;
  TLinhas& progresso;
  // The lines the clerk must read (Avisa): kept after the wait window closes.
  TLinhas& avisos;
  int& grupo;
  // The run's Id source (fonte_ids_evento.h), which AtribuiIdEvento asks
  // for the input's employer.
  TFonteIdsEvento& idsEvento;
  // The local date and time.
  std::function<TDateTime()> agora;
  // Tells the user and asks the window to close (a table the payroll
  // product must update first).
  std::function<void(const std::string&)> fechaComMensagem;

  // ---- builder support -----------------------------------------------------
  // Appends the send row of the event being built: option 1, 2 or 3 by the
  // mode, 2 whenever the run rectifies; its period is `periodo`, the event's
  // own ("AAAA-MM" as its payroll row keeps it), or the input's payroll
  // month when empty.
  void RegistraEventoLote(TModoLancamento modo, int iTipoReg, const std::string& sTipo,
                          const std::string& sEvento, const std::string& sRegistro,
                          const std::string& periodo = {});
  // The event's new Id from the clock, the input's employer and `sequencial`
  // (0: a random one), never one the employer was given before; also kept
  // in the last send row (when that row has none yet), so that the answer
  // finds its history row.
  std::string AtribuiIdEvento(TeSocialEvento& evento, int sequencial);
  // Records the demonstrative id of the S-1200 or S-1210 being built in the
  // last send row.
  void RegistraIdeDmDev(const std::string& idedmdev);
  // A progress line while the input's eMostraMsgAguarde is set.
  void MostraMsgAguarde(const std::string& extra);
  // A line that warns the clerk (a value the program chose for them): in
  // the progress lines whatever eMostraMsgAguarde, and kept among the run's
  // warnings.
  void Avisa(const std::string& linha);
};
