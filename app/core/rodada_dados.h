#pragma once
// The run's input and result (TRodada, app/run/rodada.h) and the policies of
// the protocol query loop: plain values, which the caller fills and reads
// (the window, from its controls; a test, from its rows).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/chave_registro.h"
#include "app/core/construtores.h"
#include "app/core/contexto_construcao.h"
#include "app/core/linhas.h"
#include "app/core/registro_armado.h"
#include "app/core/tabela_envio.h"

// The query of one protocol's answers: what the run's closing report and the
// single-record road read.
struct TResultadoConsulta {
  // The last return code an answer gave (0: none read): the lot's status,
  // then each answered event's.
  int CodigoRetorno = 0;
  // The receipt of the last event the last answer carried (empty: none).
  std::string Recibo;
  int EventosRespondidos = 0;
  int EventosRejeitados = 0;
  bool LoteRecusado = false;  // the lot's own answer was a refusal
  int CodigoLote = 0;
  std::string MensagemLote;
  // Each answered event: its Id, return code and receipt (empty when
  // refused), the answer's text, and the event and record of its history row
  // (empty when no row took it).
  struct TRecibo {
    std::string id;
    int codigo = 0;
    std::string recibo;
    std::string mensagem;
    std::string evento, registro;
  };
  std::vector<TRecibo> Recibos;
};

// How one protocol query loop asks: how many answers, how it waits, and
// whether it stays quiet (inside the batch stages: no message for a missing
// protocol, the wait window and the page left as they are).
struct TPoliticaConsulta {
  int consultas = 20;          // answers asked before giving up
  int esperaExtraApos = 0;     // after this many, an extra 2 s before each (0: never)
  bool processaAntes = false;  // pump messages before each query too
  const char* recuo = "";      // before the loop's first two lines
  bool silenciosa = false;
};

// The run's loop (the "Gerar" run and the query buttons): up to 50 answers,
// the first at once, then 2 s apart, from the 21st on 4 s apart.
extern const TPoliticaConsulta kConsultaRodada;
// The batch's loop (the stages, the batch-query button, the lots left
// unsettled): up to 20 answers, 2 s apart.
extern const TPoliticaConsulta kConsultaLote;

// The company and settings fields a run checks before it builds anything
// (Valida_Campos_Iniciais): the company page's and the settings page's edits
// as the window read them.
struct TCamposEmpresa {
  std::string naturezaJuridica;
  std::string cnae;
  std::string certificadoSerie;    // the certificate's serial number (store)
  std::string certificadoArquivo;  // or its PFX file
  std::string certificadoSenha;
  std::string uf;
  std::string idTransmissor;
  std::string idEmpregador;
  std::string inicioValidadeTabelas;
};

// Where a kind's walk over its register stopped, and the next one starts:
// a row (record number), or the register's end (the next walks nothing).
struct TParadaPercurso {
  TConstrutor tipo;
  uint32_t linha = 0;
  bool fim = false;
};

struct TEntradaRodada {
  // The roads of the dispatcher, tried in this order: the direct exclusion
  // (S-3000 of the exclusion page, and nothing else), the record a shortcut
  // prepared and the window armed (`registroArmado`: that record's event,
  // built by its key, and nothing else; the press sends nothing when the
  // history has its event by now), then the walk over `tipos` (the kinds the
  // dispatcher walks, in its own order; the walk ends after a kind that walks
  // a whole register or the month's workers).
  bool exclusaoDireta = false;
  std::optional<TRegistroArmado> registroArmado;
  std::vector<TConstrutor> tipos;
  // Where a walk that goes on over several runs starts (the payroll items of
  // S-1010 and the jobs of S-1030, which a run sends so many of; the month's
  // worker groups of S-1200 and S-1210, rows of the month's CPF query): where
  // the last run of that kind stopped; none (or another kind's): the
  // register's first row (the CPF query's row as it stands). A batch walk
  // never starts from a row some caller left current.
  std::optional<TParadaPercurso> inicioPercurso;
  // The key of the record of a kind built once (the employee of an S-2200,
  // the worker of an S-2300, the leave of an S-2230: a batch step's, or the
  // "Gerar" page's boxes'). None: nothing of that road is built, and a line
  // says so.
  std::optional<TChaveRegistro> chaveUmaVez;
  // The initial registration box (a group of its own: 1).
  bool cadastroInicial = false;
  // What the builders read (and may change: the operation, the exclusion
  // page's fields).
  TEntradaConstrucao construcao;
  int grupo = 0;  // the lot's group: 0, 1, 2 = groups 1, 2, 3 (builders may change it)
  // The query of the lot's protocol right after the send (none: the caller
  // queries, or not).
  const TPoliticaConsulta* consulta = nullptr;

  // The fields the run checks first (ExecutaRodada).
  TCamposEmpresa empresa;

  // The armed record as the clerk knows it: its shortcut's title and its
  // code ("Funcionário S-2200 00007"; "" without one).
  std::string NomeRegistro() const {
    return registroArmado ? registroArmado->Nome() : std::string();
  }
  bool Inclui(TConstrutor tipo) const {
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
  }
  // One table kind per run: the first of the table kinds (S-1000, S-1005,
  // S-1010, S-1020, S-1030, S-1050, S-1070, then the initial registration)
  // stays and the others go; the group becomes its own (0 for a table kind,
  // 1 for the initial registration). Nothing changes when none is chosen.
  void MantemPrimeiraTabela();
};

// One press of "Gerar Arquivos e Enviar" or "Envia Lote" (or of a query
// button): what lives across the runs, the lots settled and the queries of
// that press. The press owns it and lends it to each of its runs (TRodada),
// to the lot road (TRemessaLote) and to the query loop (TConsultaProtocolo),
// which record in it what they did; its closing report reads it. A run
// given none is a press of its own.
struct TAcionamento {
  // A press of the batch page ("Envia Lote", "Consulta Protocolo Lote"):
  // its query loops stay quiet (no message for a missing protocol, the wait
  // window and the page left as they are).
  bool emLote = false;
  // The tables whose indexes this press checked (ConfereTabelasDoLote).
  std::set<std::string> tabelasConferidas;
  // A lot went out and the service answered it, in this press.
  bool enviado = false;
  // This press left a lot without an answer.
  bool loteSemResposta = false;
  // The refusal of the last lot sent ("402 - ..."), when it was refused.
  std::string recusaEnvio;
  // The protocol of the lot the run in progress sent (empty: none yet, or
  // refused).
  std::string protocoloLote;
  // What the press's last protocol query found (CodigoRetorno 0: no answer
  // read, or no query).
  TResultadoConsulta consulta;
  // The events its queries found refused, each once, in the order answered.
  std::vector<TResultadoConsulta::TRecibo> rejeitados;
  // The clerk closed the wait window during one of its queries: the press
  // sends nothing more.
  bool interrompido = false;
  // A query of it gave up on answers it could not read, and the clerk was
  // told: its later ones only note it in the wait window.
  bool avisouRespostaIlegivel = false;
  // One of its runs refused to send a record's event again, and the clerk
  // was told: the later refusals are only noted in the wait window.
  bool avisouEnvioRepetido = false;

  // A run of the press starts afresh, but for what the press keeps across
  // its runs: the events found refused (its closing report lists them) and
  // what the clerk was told once.
  void NovaRodada() {
    TAcionamento nova;
    nova.rejeitados = std::move(rejeitados);
    nova.avisouRespostaIlegivel = avisouRespostaIlegivel;
    nova.avisouEnvioRepetido = avisouEnvioRepetido;
    *this = std::move(nova);
  }
};

struct TResultadoRodada {
  int eventos = 0;  // events built into the lot
  // The run's send table as the lot's answer left it (protocol, return
  // code, history row of each event).
  TTabelaEnvio envio;
  TLinhas validacoes;       // the validation lines (nothing sent while there are any)
  std::string msgErro;      // the builders' validation text
  bool enviado = false;     // a lot went out and the service answered
  int64_t lote = 0;         // the number of the lot recorded (0: none)
  std::string protocolo;    // the lot's protocol (empty: refused or not sent)
  std::string recusaEnvio;  // the send's refusal, "402 - ..."
  bool loteSemResposta = false;
  int codigoRetorno = 0;  // the last query's return code (0: none)
  std::string recibo;     // the receipt the run's query ended with (its last event's)
  TResultadoConsulta consulta;
  // Why the run's single record was not sent again (empty: not refused).
  std::string envioRepetido;
  // Where a walk that goes on over several runs stopped (the next run starts
  // there: TEntradaRodada::inicioPercurso); none when the run walked none.
  std::optional<TParadaPercurso> paradaPercurso;
  // The builders' input and the group as the run left them (when it
  // started: `iniciada`).
  bool iniciada = false;
  TEntradaConstrucao construcao;
  int grupo = 0;
};
