#pragma once
// TConsultaProtocolo: the one protocol query loop under a policy (how many
// answers, how it waits, quiet inside the stages: TPoliticaConsulta,
// rodada_dados.h). Each answer is handled and stored by TRetornoConsulta
// (retorno_consulta.h). The three query buttons are their page's
// (TBotoesConsultaProtocolo, app/stages/botoes_consulta_protocolo.h).
//
//   TConsultaProtocolo(ambiente).Consulta_Protocolo_Lote(protocolo, false);
//
// The loops see only the program's parts (TAmbienteRodada). Waits and
// message pumping go through the program's hooks; the wait window's close
// button ends the loop before its next query. Each loop keeps its own state
// (TEstadoConsulta: the protocol, its flags, the history row being handled)
// and returns what its answers found.
//
//   const TResultadoConsulta r = TConsultaProtocolo(ambiente).ConsultaProtocoloAguarde(p);
//   r.CodigoRetorno, r.Recibo, r.Recibos...
//
// A press (TAcionamento) that lends itself to the loops gets each loop's
// result as its last query, for its closing report.

#include <string>
#include <vector>

#include "app/core/rodada_dados.h"
#include "app/run/retorno_consulta.h"

class TAmbienteRodada;

// The closing line of a press its clerk stopped by closing the wait window
// during one of its queries (TAcionamento::interrompido).
inline constexpr const char* kEnvioInterrompido =
    "Envio interrompido: a janela Aguarde foi fechada durante a consulta de um protocolo.";

class TConsultaProtocolo {
 public:
  // The loops; each records what it found as the last query of the press
  // `acionamento`, when given.
  explicit TConsultaProtocolo(TAmbienteRodada& ambiente, TAcionamento* acionamento = nullptr)
      : amb_(ambiente), acionamento_(acionamento) {}

  // Whether a return code of the last query ends a loop: a processing
  // result (any code but 0, none yet, and 101, waiting; the query's own
  // refusals, 501 to 505, never stand there).
  static bool RespostaFinal(int codigo);
  // The query loop of a protocol under a policy; ends on a final answer, a
  // refusal of the query, the wait window's close button (which stops the
  // press: TAcionamento::interrompido) or the policy's last try. Whatever
  // the loop, each answer stored clears the change marks of the records of
  // the events it accepts (TRetornoConsulta). What its answers found (also
  // Resultado(), when a try raised).
  TResultadoConsulta ConsultaProtocolo(const std::string& protocolo,
                                       const TPoliticaConsulta& politica);
  // The run's loop (kConsultaRodada).
  TResultadoConsulta ConsultaProtocoloAguarde(const std::string& protocolo);
  // The batch's loop (kConsultaLote), quiet in a press of the batch page
  // (TAcionamento::emLote); nothing in a validate-only run.
  TResultadoConsulta Consulta_Protocolo_Lote(const std::string& protocolo, bool somenteValidar);
  // What the last loop's answers found (nothing before a loop).
  const TResultadoConsulta& Resultado() const { return consulta_.resultado; }

  // The protocols of the history rows still without an answer, each once.
  std::vector<std::string> ProtocolosPendentes();

 private:
  // The loop gave up: " Não houve rotorno ..."; when its answers could not
  // be read, once per press (the later loops note it in the wait window).
  void InformaSemRetorno();

  TAmbienteRodada& amb_;
  TAcionamento* acionamento_ = nullptr;
  // The loop in progress (or the last one): its protocol, flags and result.
  TEstadoConsulta consulta_;
};
