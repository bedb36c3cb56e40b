/*
 * Reads the newest history row in ESCODHIS order and returns it only while its protocol has no
 * answer; a local guard puts the table's index and row back on every exit.
 */
#include "app/core/protocolo_pendente.h"

#include "app/core/funcoes_esocial.h"
#include "app/core/historico.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/table.h"

std::optional<TLinhaSemResposta> UltimaLinhaSemResposta(THistorico& historico) {
  xbase::TTable& h = historico.adst_ES_HIST();
  // The row and order another read left, given back as they were: a
  // query-only start queries the row its selection named.
  struct TRestaura {
    xbase::TTable& h;
    const std::string indice;
    const uint32_t linha;
    // Runs on return or exception; a saved 0 (the table was at its end) or a row GoTo cannot reach
    // leaves it past the last row, and errors while restoring are swallowed.
    ~TRestaura() {
      try {
        if (h.IndexName() != indice) h.SetIndexName(indice);
        if (linha == 0 || !h.GoTo(linha)) {
          h.Last();
          h.Next();
        }
      } catch (const std::exception&) {
      }
    }
  } restaura{h, h.IndexName(), h.Eof() ? 0u : h.RecNo()};
  if (h.IndexName() != "ESCODHIS") h.SetIndexName("ESCODHIS");
  h.Last();
  if (h.Eof()) return std::nullopt;
  auto texto = [&h](const char* coluna) { return TrimText(h.FieldByName(coluna).AsString()); };
  TLinhaSemResposta linha{h.FieldByName("COD_REG").AsInteger(), texto("PROTOCOLO"), texto("EVENTO"),
                          texto("TIPO"), texto("REGISTRO")};
  if (linha.protocolo.empty() || !ChecaVazio(h.FieldByName("COD_RET").AsString()))
    return std::nullopt;
  return linha;
}
