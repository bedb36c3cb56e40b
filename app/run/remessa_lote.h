#pragma once
// TRemessaLote: the lot road toward the service. Each lot is recorded
// before it leaves (app/core/registro_lote.h), sent from its record, and its
// answer recorded with its history rows in one write unit; a lot left
// without an answer (a crash, a cut answer, a time-out) is settled before
// anything new is sent, by sending the very same signed events again, never
// rebuilt under new Ids. Only the copy of the program that holds the
// company (its user lock) sends, and a lot goes only to the environment it
// was signed for.
//
//   TRemessaLote remessa(ambiente, acionamento);   // the press's lot road
//   remessa.ChecaChavesDoHistorico(envio);           // the run's send table
//   remessa.ConfereTabelasDoLote(envio);
//   const int64_t numero = remessa.EnviaLoteGerado(envio, grupo, arquivos);

#include <cstdint>

#include "app/core/rodada_dados.h"
#include "esocial/service/lote_eventos.h"

class TAmbienteRodada;
class TFileBatch;
class TTabelaEnvio;
struct TLoteGravado;
struct TRespostaEnvio;

class TRemessaLote {
 public:
  // The lot road of a press: what its lots leave (sent, refused, without
  // an answer, the protocol) and the tables it checked are recorded in
  // `acionamento`.
  TRemessaLote(TAmbienteRodada& ambiente, TAcionamento& acionamento)
      : amb_(ambiente), acionamento_(acionamento) {}
  // A press of its own (the lots left unsettled, at start-up).
  explicit TRemessaLote(TAmbienteRodada& ambiente) : amb_(ambiente), acionamento_(proprio_) {}
  TRemessaLote(const TRemessaLote&) = delete;
  TRemessaLote& operator=(const TRemessaLote&) = delete;

  // Raises, before anything is sent, when a key of the send table does not
  // fit its ES_HIST column.
  void ChecaChavesDoHistorico(const TTabelaEnvio& envio);
  // Checks, once per press (acionamento), the indexes of the history and of each payroll
  // table the lot's answers will be written back into (ETabelaDanificada).
  void ConfereTabelasDoLote(const TTabelaEnvio& envio);
  // Records the lot this run built (its send table `envio`, the signed
  // events and their files), writes the files of `arquivos` (settling the
  // lot when they cannot be written) and sends it (EnviaLoteGravado); the
  // lot's number. The send table gets the lot's answer and history rows.
  int64_t EnviaLoteGerado(TTabelaEnvio& envio, TeSocialGrupo grupo, TFileBatch& arquivos);
  // How a recorded lot goes: for the first time, right after it was
  // recorded, or again (it may have reached the service before).
  enum class TEnvio { Primeiro, Reenvio };
  // Sends a recorded lot's signed events. A first send that fails before its
  // request could reach the service settles the lot and raises. Any other
  // failure (no answer; a send again that cannot connect) keeps the lot,
  // tells the user and raises ELoteSemResposta. An answer is recorded
  // (GravaRespostaEnvio).
  // `tabela`: the lot's send table (the run's; empty: made from the record).
  void EnviaLoteGravado(TLoteGravado& lote, TEnvio envio, TTabelaEnvio& tabela);
  // The send's answer: shown; a refusal (its code, reason and occurrences in
  // the wait window) settles a lot sent for the first time, while one sent
  // again is kept, as an earlier send may have been taken, and
  // ELoteSemResposta raised; an acceptance writes the history and keeps the
  // lot's protocol (the press's protocoloLote).
  void GravaRespostaEnvio(TLoteGravado& lote, TEnvio envio, TTabelaEnvio& tabela);
  // The lot's history rows and its answer, in one write unit; archives its
  // documents. A history that cannot be written raises EHistorico, the
  // protocol kept with the lot.
  void GravaHistoricoDoLote(TLoteGravado& lote, const TRespostaEnvio& resposta,
                            TTabelaEnvio& tabela);
  // The lots left unsettled, before anything new: one sent without an answer
  // goes again as it was, one accepted without its history gets it, and
  // their protocols are queried (with `consultaProtocolos`, also those of
  // the lots still waiting for answers), each once with the short loop (a
  // refused change putting its employee's change mark back). A
  // validate-only run (`somenteValidar`) neither sends nor queries. A lot of
  // another environment than the component's is left alone: one still to be
  // sent raises ELoteSemResposta, as nothing new may go before it.
  // Raises ELoteSemResposta when a lot is still without an answer.
  // Before it goes on, a lot sent without its history gets its event files
  // again where a crash left them missing or short (RefazArquivosDoLote).
  void ResolveLotesPendentes(bool consultaProtocolos, bool somenteValidar);
  void RefazArquivosDoLote(const TLoteGravado& lote);
  // Whether a lot is recorded and not yet settled.
  bool HaLotesPendentes();

 private:
  // Raises, before anything is sent, in a copy of the program that does not
  // hold the company (a query-only shortcut).
  void ChecaTravaDaEmpresa(const std::string& lote);
  // A lot none of whose events the service took (it did not leave, or was
  // refused whole on its first send): freed, with the change marks it cleared
  // put back (EncerraLoteRecusado).
  void DescartaLote(TLoteGravado& lote);
  // Tells the user which employees' change marks could not be cleared when
  // the lot was recorded, or put back (`devolvidas`) when it was dropped.
  void InformaMarcas(const std::vector<std::string>& falhas, bool devolvidas);

  TAmbienteRodada& amb_;
  TAcionamento proprio_;
  TAcionamento& acionamento_;
};
