#pragma once
// What is still due to eSocial, decided in this one place for every road
// that picks records by itself: the dispatcher's walks, the batch stages and
// the pending list. A record is due when
//   - it carries no eSocial mark (CDES_REG 0), for the kinds that keep one;
//   - the history holds no receipt of it, or its last receipt is an
//     exclusion (a receipt kept after its write-back into the payroll table
//     failed counts as sent);
//   - no history row of it waits for its protocol's answer (sending it again
//     meanwhile would send it twice).
// The kinds sent per period (S-1200, S-1210: a CPF's events) look at the
// rows of the event's period of every bond of the CPF, where any receipt
// counts (an exclusion included, as their walk always had it).
//
// Each look-up reads the history store's table (THistorico); the ones that
// count the lots sent without an answer read the lot record too.
//
//   if (RegistroDevido(historico, 51, codigo, cdesReg)) ...   // an admission
//   if (RegistroDevido(historico, 49, codigo)) ...            // a payroll item: no mark
//   if (EventoDoPeriodoDevido(historico, {52, "00002", "2019-03", {}, {{52, "00003"}}})) ...

#include <cstdint>
#include <functional>
#include <string>

#include "app/core/registro_no_historico.h"

class THistorico;
class TRegistroLote;
namespace xbase {
class TTable;
}

// The record's history rows (record type and key): through ESREGHIS when the
// file has it, by reading the whole table otherwise, each visited on the
// history table; ESCODHIS is the active index again on return, whatever way.
void PercorreHistoricoDoRegistro(xbase::TTable& historico, int tipoReg, const std::string& registro,
                                 const std::function<void(xbase::TTable&)>& visita);

// What the history says of a record (of a period, when given; of every
// bond of a CPF's event).
struct TSituacaoNoHistorico {
  bool recibo = false;      // a receipt
  bool enviado = false;     // a receipt, the last one not an exclusion
  bool aguardando = false;  // a row whose protocol has not been answered
};
TSituacaoNoHistorico SituacaoNoHistorico(THistorico& historico, int tipoReg,
                                         const std::string& registro,
                                         const std::string* periodo = nullptr);
TSituacaoNoHistorico SituacaoNoHistorico(THistorico& historico, const TRegistroNoHistorico& chave);

// Whether the record is due (see above); `marca` is its CDES_REG (0 for the
// kinds that keep none).
bool RegistroDevido(THistorico& historico, int tipoReg, const std::string& registro,
                    int64_t marca = 0);
// A CPF's event of a period (the key's period and bonds): due while no row
// of it has a receipt or waits for its answer.
bool EventoDoPeriodoDevido(THistorico& historico, const TRegistroNoHistorico& chave);

// What the service has of a prepared record by now: the receipt its event
// got and no exclusion followed (of the key's period and demonstrative,
// when the key names them; of any bond of a CPF's event), and whether an event of it still waits
// for the service's answer (a history row whose protocol is unanswered, or a recorded lot sent
// without an answer). An inclusion of a record it has would send the record twice.
struct TEnvioDoRegistro {
  std::string recibo;  // the receipt that stands (empty: none)
  bool aguardando = false;
  bool Enviado() const { return !recibo.empty() || aguardando; }
};
// `registroLote`: the lots recorded, whose unanswered ones count.
TEnvioDoRegistro EnvioDoRegistro(THistorico& historico, TRegistroLote& registroLote,
                                 const TRegistroNoHistorico& chave);

// Why a record's event must not go now, as the wait window and a box say it:
// an event of it waits for the service's answer, or the service has its
// receipt and the run would include it again (`operacao` 0) or alter another
// receipt than `recibo`. Empty when it may go.
struct TRecusaEnvio {
  std::string motivo;  // why, in a few words
  std::string texto;   // the record named, why, and what is not sent
  bool Recusado() const { return !motivo.empty(); }
};
TRecusaEnvio RecusaEnvioRepetido(THistorico& historico, TRegistroLote& registroLote,
                                 const TRegistroNoHistorico& chave, const std::string& nomeRegistro,
                                 int operacao, const std::string& recibo);
// The refusal of a record whose event the service has receipted (`recibo`)
// since it was prepared, as an inclusion (`inclusao`) or on an earlier
// receipt.
TRecusaEnvio RecusaJaRecebido(const std::string& nomeRegistro, const std::string& recibo,
                              bool inclusao);
