/*
 * Decides from the history table, and for unanswered lots from the lot record, whether a record's
 * event is due, sent or still waiting. PercorreHistoricoDoRegistro walks one record's rows, by a
 * seek on ESREGHIS or by a full scan. SituacaoNoHistorico folds those rows, over every bond of the
 * key, into the receipt, sent and waiting flags that RegistroDevido and EventoDoPeriodoDevido
 * read. EnvioDoRegistro adds the standing receipt's text and the pending lots, and
 * RecusaEnvioRepetido turns that into a refusal. Every walk moves the history table's cursor and
 * index, so callers must not rely on its position afterwards.
 */
#include "app/core/envio_devido.h"

#include <algorithm>
#include <optional>

#include "app/core/historico.h"
#include "app/core/registro_lote.h"
#include "app/core/ultimo_recibo.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/table.h"

namespace {

bool TemTag(xbase::TTable& h, const std::string& tag) {
  for (const auto& t : h.Tags()) {
    if (t.name == tag) return true;
  }
  return false;
}

// Puts ESCODHIS back as the active index when the walk ends, whatever way.
class TRestauraIndice {
 public:
  explicit TRestauraIndice(xbase::TTable& h) : h_(h) {}
  // Exceptions are swallowed because a throw from a destructor that runs during unwinding, for
  // example when `visita` throws, would terminate the program.
  ~TRestauraIndice() {
    try {
      if (h_.IndexName() != "ESCODHIS") h_.SetIndexName("ESCODHIS");
    } catch (...) {
    }
  }

 private:
  xbase::TTable& h_;
};

bool Vazio(xbase::TTable& h, const char* coluna) {
  return TrimView(h.FieldByName(coluna).AsString()).empty();
}

}  // namespace

void PercorreHistoricoDoRegistro(xbase::TTable& h, int tipoReg, const std::string& registro,
                                 const std::function<void(xbase::TTable&)>& visita) {
  TRestauraIndice restaura(h);
  // Only the walk's comparison uses the key without trailing blanks; the seek below is given
  // `registro` as it came.
  const std::string chave(TrimRightView(registro));
  auto mesmaChave = [&] {
    return h.FieldByName("TIPO_REG").AsInteger() == tipoReg &&
           h.FieldByName("REGISTRO").AsString() == chave;
  };
  if (TemTag(h, "ESREGHIS")) {
    h.SetIndexName("ESREGHIS");
    // False means the record has no rows and nothing is visited; under the index its rows follow
    // one another, so the walk stops at the first row of another type or key.
    if (!h.FindKey({xbase::TValue(tipoReg), xbase::TValue(registro)})) return;
    for (; !h.Eof() && mesmaChave(); h.Next()) visita(h);
  } else {
    // Without the tag every row of the table is read and only the matching ones are visited, in
    // table order.
    for (h.First(); !h.Eof(); h.Next()) {
      if (mesmaChave()) visita(h);
    }
  }
}

TSituacaoNoHistorico SituacaoNoHistorico(THistorico& historico, int tipoReg,
                                         const std::string& registro, const std::string* periodo) {
  // A null `periodo` leaves the period unset, so rows of every period count.
  TRegistroNoHistorico chave{tipoReg, registro, std::nullopt, std::nullopt};
  if (periodo) chave.periodo = *periodo;
  return SituacaoNoHistorico(historico, chave);
}

TSituacaoNoHistorico SituacaoNoHistorico(THistorico& historico, const TRegistroNoHistorico& chave) {
  TSituacaoNoHistorico s;
  // A value of 0 stands for no receipt found, so `s.recibo` relies on a receipt row's RecNo being
  // above 0.
  uint32_t ultimoRecibo = 0;
  bool ultimoExclusao = false;
  for (const TRegistroNoHistorico::TVinculo& v : chave.Chaves()) {
    PercorreHistoricoDoRegistro(
        historico.adst_ES_HIST(), v.tipoReg, v.registro, [&](xbase::TTable& h) {
          if (chave.periodo && h.FieldByName("PERAPUR").AsString() != TrimRightView(*chave.periodo))
            return;
          if (!Vazio(h, "NR_RECIBO")) {
            // The latest appended receipt tells, whatever order the tag keeps.
            if (h.RecNo() >= ultimoRecibo) {
              ultimoRecibo = h.RecNo();
              ultimoExclusao = h.FieldByName("OPCAO").AsInteger() == 3;
            }
          } else if (!Vazio(h, "PROTOCOLO") && Vazio(h, "COD_RET")) {
            s.aguardando = true;
          }
        });
  }
  s.recibo = ultimoRecibo != 0;
  s.enviado = s.recibo && !ultimoExclusao;
  return s;
}

bool RegistroDevido(THistorico& historico, int tipoReg, const std::string& registro,
                    int64_t marca) {
  // Any nonzero mark makes the record not due, whatever the history holds.
  if (marca != 0) return false;
  const TSituacaoNoHistorico s = SituacaoNoHistorico(historico, tipoReg, registro);
  return !s.enviado && !s.aguardando;
}

bool EventoDoPeriodoDevido(THistorico& historico, const TRegistroNoHistorico& chave) {
  const TSituacaoNoHistorico s = SituacaoNoHistorico(historico, chave);
  // This reads `recibo`, not `enviado`: a period whose last receipt is an exclusion is still not
  // due.
  return !s.recibo && !s.aguardando;
}

TRecusaEnvio RecusaEnvioRepetido(THistorico& historico, TRegistroLote& registroLote,
                                 const TRegistroNoHistorico& chave, const std::string& nomeRegistro,
                                 int operacao, const std::string& recibo) {
  const TEnvioDoRegistro envio = EnvioDoRegistro(historico, registroLote, chave);
  const bool inclusao = operacao == 0;
  if (envio.aguardando) {
    TRecusaEnvio r;
    r.motivo = "O evento deste registro aguarda a resposta do eSocial num lote já enviado";
    r.texto = nomeRegistro + ": " + r.motivo + ": nada mais é enviado dele antes dessa resposta.";
    return r;
  }
  // Receipts are compared after trimming, so " 1.2.3 " matches a standing "1.2.3" and an
  // alteration on it may go.
  if (!envio.recibo.empty() && (inclusao || envio.recibo != TrimText(recibo)))
    return RecusaJaRecebido(nomeRegistro, envio.recibo, inclusao);
  return {};
}

TRecusaEnvio RecusaJaRecebido(const std::string& nomeRegistro, const std::string& recibo,
                              bool inclusao) {
  TRecusaEnvio r;
  r.motivo = "O eSocial já recebeu o evento deste registro (recibo " + recibo + ")";
  r.texto = nomeRegistro + ": " + r.motivo +
            (inclusao ? ": a inclusão não é enviada de novo."
                      : ": o evento preparado sobre o recibo anterior não é enviado.");
  return r;
}

TEnvioDoRegistro EnvioDoRegistro(THistorico& historico, TRegistroLote& registroLote,
                                 const TRegistroNoHistorico& chave) {
  TEnvioDoRegistro envio;
  // A key of type 0 yields an empty result without reading anything.
  if (chave.tipoReg == 0) return envio;
  // NR_RECIBO is read from the table's current row, so this relies on that call leaving the table
  // on the receipt's row.
  if (CodigoDoUltimoRecibo(historico, chave) > 0)
    envio.recibo = TrimText(historico.adst_ES_HIST().FieldByName("NR_RECIBO").AsString());
  TRegistroNoHistorico doPeriodo = chave;
  // With the demonstrative dropped, a wait on any demonstrative of the period counts.
  doPeriodo.demonstrativo.reset();
  envio.aguardando = SituacaoNoHistorico(historico, doPeriodo).aguardando;
  // A lot sent without an answer has no history rows yet: its record holds
  // the events' send rows.
  const std::vector<TRegistroNoHistorico::TVinculo> chaves = chave.Chaves();
  // A pending lot's event on any of the key's bonds, and of its period when one is given, marks
  // the record as waiting.
  for (const TLoteGravado& lote : registroLote.Pendentes(true)) {
    for (const TEventoLote& e : lote.eventos) {
      const TLinhaEnvio& l = e.linha;
      const bool doRegistro =
          std::any_of(chaves.begin(), chaves.end(), [&](const TRegistroNoHistorico::TVinculo& v) {
            return l.TIPO_REG == v.tipoReg && TrimText(l.REGISTRO) == TrimText(v.registro);
          });
      if (doRegistro && (!chave.periodo || TrimText(l.PERAPUR) == TrimText(*chave.periodo)))
        envio.aguardando = true;
    }
  }
  return envio;
}
