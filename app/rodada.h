#pragma once
// TRodada: one run toward the service. Its input says what to build (the
// event kinds to walk, the record a shortcut prepared, or the direct
// exclusion) and how (the builders' input: operation, receipt and
// rectification, period, the exclusion page's fields; the lot's group);
// its steps build the events, generate, save and send them as one lot
// (recorded before it leaves), and query the lot's protocol, which stores
// the answers; its result says what came of it.
//
//   TEntradaRodada entrada = frm.EntradaDaJanela();  // the controls, read once
//   entrada.tipos = {TConstrutor::S1005};
//   entrada.grupo = 0;
//   TRodada rodada(frm, entrada);
//   const TResultadoRodada& r = rodada.Executa();   // r.protocolo, r.consulta.Recibos...
//
// Nothing here reads a control: the "Gerar" button, the batch stages, the
// pending rows and the shortcuts each fill the input and read the result.
// A step that raises leaves the result of what was done readable
// (Resultado()).

#include <cstdint>
#include <string>
#include <vector>

#include "app/construtores.h"
#include "app/contexto_construcao.h"
#include "app/linhas.h"

class TfrmeSocial;

// The query of one protocol's answers: what the run's closing report and the
// single-record road read.
struct TResultadoConsulta {
  int EventosRespondidos = 0;
  int EventosRejeitados = 0;
  bool LoteRecusado = false;  // the lot's own answer was a refusal
  int CodigoLote = 0;
  std::string MensagemLote;
  // Each answered event: its Id, return code and receipt (empty when refused).
  struct TRecibo {
    std::string id;
    int codigo = 0;
    std::string recibo;
  };
  std::vector<TRecibo> Recibos;
};

// How one protocol query loop asks: how many answers, how it waits, and
// whether it stays quiet (inside the batch stages: no message for a missing
// protocol, the wait window and the page left as they are).
struct TPoliticaConsulta {
  int consultas = 20;                // answers asked before giving up
  int esperaExtraApos = 0;           // after this many, an extra 2 s before each (0: never)
  bool processaAntes = false;        // pump messages before each query too
  const char* recuo = "";            // before the loop's first two lines
  bool limpaFlagsAlteracao = false;  // P_2205/P_2206 of an accepted shortcut
  bool silenciosa = false;
};

// The run's loop (the "Gerar" run and the query buttons): up to 50 answers,
// the first at once, then 2 s apart, from the 21st on 4 s apart.
extern const TPoliticaConsulta kConsultaRodada;
// The batch's loop (the stages, the batch-query button, the lots left
// unsettled): up to 20 answers, 2 s apart.
extern const TPoliticaConsulta kConsultaLote;

struct TEntradaRodada {
  // The roads of the dispatcher, tried in this order: the direct exclusion
  // (S-3000 of the exclusion page, and nothing else), the record a shortcut
  // prepared (`atalho`), then the walk over `tipos` (the kinds the dispatcher
  // walks, in its own order; the walk ends after a kind that walks a whole
  // register or the month's workers).
  bool exclusaoDireta = false;
  bool registroAtalho = false;
  int atalho = 0;  // the shortcut code (atalhos_registro.h)
  std::vector<TConstrutor> tipos;
  // What the builders read (and may change: the operation, the exclusion
  // page's fields).
  TEntradaConstrucao construcao;
  int grupo = 0;  // the lot's group: 0, 1, 2 = groups 1, 2, 3 (builders may change it)
  // The query of the lot's protocol right after the send (none: the caller
  // queries, or not).
  const TPoliticaConsulta* consulta = nullptr;

  bool Inclui(TConstrutor tipo) const;
};

struct TResultadoRodada {
  int eventos = 0;          // events built into the lot
  TLinhas validacoes;       // the validation lines (nothing sent while there are any)
  std::string msgErro;      // the builders' validation text
  bool enviado = false;     // a lot went out and the service answered
  int64_t lote = 0;         // the number of the lot recorded (0: none)
  std::string protocolo;    // the lot's protocol (empty: refused or not sent)
  std::string recusaEnvio;  // the send's refusal, "402 - ..."
  bool loteSemResposta = false;
  int codigoRetorno = 0;  // the last query's return code (0: none)
  TResultadoConsulta consulta;
  // The builders' input and the group as the run left them.
  TEntradaConstrucao construcao;
  int grupo = 0;
};

class TRodada {
 public:
  TRodada(TfrmeSocial& frm, TEntradaRodada entrada);
  ~TRodada();
  TRodada(const TRodada&) = delete;
  TRodada& operator=(const TRodada&) = delete;

  // Builds, generates, saves, sends and records one lot, then queries its
  // protocol when the input asks; raises what those steps raise.
  const TResultadoRodada& Executa();
  const TResultadoRodada& Resultado() const { return resultado_; }

  // Builds, generates, saves, sends and records one lot: nothing goes out
  // while there are validation lines, in a validate-only run, or when a key
  // does not fit its history column or a table the answers go to is
  // damaged.
  void GeraEnviaLote();
  // Its first step alone: the input's events built through the dispatcher
  // (the send rows and the component's event lists), nothing generated.
  void ConstroiEventos();

 private:
  void Prepara();
  // The events of the input, through the dispatcher; false when nothing is
  // to be sent.
  bool Gera();
  void Envia();
  void Consulta();
  void Apura();

  TfrmeSocial& frm_;
  TEntradaRodada entrada_;
  TResultadoRodada resultado_;
};
