#pragma once
// TRetornoConsulta: one query of a protocol and the handling of its answer:
// the status shown, each answered event's result stored in its history row
// (and written back into its payroll record), its occurrences and
// totalizers shown, the S-5001 bases and contributions stored under the
// event's history row. The query loop (TConsultaProtocolo) runs it once per
// try, over the state of that loop (TEstadoConsulta), which it owns.
//
//   TEstadoConsulta consulta{.protocolo = protocolo};
//   TRetornoConsulta(ambiente, consulta).ProcessaRetornoConsulta();
//   consulta.resultado.CodigoRetorno;   // what the answer said

#include <string>
#include <vector>

#include "app/core/rodada_dados.h"

class TAmbienteRodada;
struct TEventoLote;
class TRetConsultaLote;
class TS5001;
struct TtotCollectionItem;
enum class tpTpInsc;

// An inscription's kind as the answers' lines show it: "CNPJ", "CPF",
// "CAEPF", "CNO".
const char* TextoTpInsc(tpTpInsc tipo);

// The state of one protocol query loop, from its first try to its last:
// the protocol asked, the loop's own flags, the history row of the event
// being handled, and what the answers found (the loop's result).
struct TEstadoConsulta {
  std::string protocolo;
  // Set by an answer refusing the query itself (501 to 505): the loop ends,
  // the protocol stays to be queried.
  bool recusada = false;
  // The answer's estimated time was told in this loop.
  bool tempoInformado = false;
  // The last answer came but could not be read (not a cut exchange).
  bool respostaIlegivel = false;
  // The history row of the event whose answer is being handled (0: none
  // found); its S-5001 rows are stored under it.
  int codRegRetorno = 0;
  TResultadoConsulta resultado;
};

class TRetornoConsulta {
 public:
  TRetornoConsulta(TAmbienteRodada& ambiente, TEstadoConsulta& consulta)
      : amb_(ambiente), consulta_(consulta) {}

  // One query of the loop's protocol and the handling of its answer.
  void ProcessaRetornoConsulta();
  // Shows an S-5001 and stores its bases and contributions under the
  // event's history row.
  void MostraS5001(TS5001& totalizador);
  // Appends an ES_HINFB base (one per category, type, 13th mark and
  // lotação) / an ES_HINFC contribution (one per revenue code) of the
  // event's history row; errors are shown, never raised.
  void GravaS5001InfoBaseCS(const std::string& ind13, const std::string& lotacao, double valor,
                            const std::string& tpValor, const std::string& categoria);
  void GravaS5001InfoCpCalc(const std::string& tpCR, double vrCpSeg, double vrDescSeg);

 private:
  // The query of one protocol; false (and the loop asks again) for an answer
  // that came but could not be read.
  bool ConsultaServico(const std::string& protocolo);
  // The event with that Id in the lot's record (null: none, or a protocol
  // sent before lots were recorded).
  const TEventoLote* EventoDoLote(const std::string& id) const;
  // The demonstrative id the lot's record keeps for the event with that Id
  // ("" when none: every lot is recorded before it is sent).
  std::string IdeDmDevDoEvento(const std::string& id) const;
  // The answer's events: each result shown and stored, occurrences and
  // totalizers shown.
  void GravaRetornosDoLote(TRetConsultaLote& ret);
  // Stores one answered event's result and remembers its history row; what
  // it stored, with the row's event and record. The first refusal of an
  // event puts back the change marks its lot cleared (the first acceptance
  // of an event of a lot that kept none clears those of its kind).
  TResultadoConsulta::TRecibo GravaRetornoEvento(const std::string& id, int codigo,
                                                 const std::string& recibo,
                                                 const std::string& mensagem, bool duplicado);
  // The lot of the loop's protocol was refused on processing: its rows get
  // the refusal and its record is settled.
  void GravaRecusaDoLote(int codigo, const std::string& mensagem);
  // Tells the user, in one box, and the wait window, line by line, of the
  // payroll records `registros` (nothing when there are none); each is
  // logged after `nota`.
  void InformaRegistros(std::string texto, const std::string& titulo, const std::string& nota,
                        const std::vector<std::string>& registros);
  // Tells the user which payroll records did not get their eSocial mark
  // while the last answer was stored.
  void InformaFalhasDeDevolucao();
  // Tells the user which employees' change marks could not be cleared, or
  // put back, while the last answer was stored.
  void InformaMarcasNaoLimpas();
  void MostraTotalizador(int indice, TtotCollectionItem& tot);

  TAmbienteRodada& amb_;
  TEstadoConsulta& consulta_;
  // "FUNCIONA 00001 (S-2206, histórico 12): why", for each accepted event
  // whose record's change marks could not be cleared.
  std::vector<std::string> marcasNaoLimpas_;
  // The same for the refused events whose marks could not be put back.
  std::vector<std::string> marcasNaoDevolvidas_;
};
