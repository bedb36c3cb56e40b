#include "app/core/ultimo_recibo.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/historico.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/table.h"

namespace {

// Which rows of a record count: its record type and key (and its other
// bonds', for a CPF's event) always, the period and the demonstrative id
// when given.
bool Aceita(xbase::TTable& h, const TRegistroNoHistorico& f) {
  if (f.periodo && h.FieldByName("PERAPUR").AsString() != TrimRightView(*f.periodo)) return false;
  if (f.demonstrativo && h.FieldByName("IDEDMDEV").AsString() != TrimRightView(*f.demonstrativo))
    return false;
  return true;
}

// The COD_REG of the record's last receipted row (0 when none). `visto` tells
// whether a receipted row was seen before an error.
int64_t UltimoRecibo(xbase::TTable& h, const TRegistroNoHistorico& f, bool& visto) {
  uint32_t melhor_recno = 0;
  int64_t melhor = 0;
  for (const TRegistroNoHistorico::TVinculo& v : f.Chaves()) {
    PercorreHistoricoDoRegistro(h, v.tipoReg, v.registro, [&](xbase::TTable& linha) {
      if (!Aceita(linha, f) || ChecaVazio(linha.FieldByName("NR_RECIBO").AsString())) return;
      if (linha.RecNo() >= melhor_recno) {
        melhor_recno = linha.RecNo();
        melhor = linha.FieldByName("COD_REG").AsInteger();
        visto = true;
      }
    });
  }
  return melhor;
}

// Leaves the history on the record's last receipted row; false when none.
bool Posiciona(THistorico& historico, const TRegistroNoHistorico& f, bool& visto) {
  xbase::TTable& h = historico.adst_ES_HIST();
  int64_t cod = UltimoRecibo(h, f, visto);
  if (cod == 0) return false;
  return h.FindKey({xbase::TValue(cod)});
}

bool Posiciona(THistorico& historico, const TRegistroNoHistorico& f) {
  bool visto = false;
  return Posiciona(historico, f, visto);
}

}  // namespace

bool PosicionaUltimoRecibo(THistorico& historico, int tipoReg, const std::string& registro) {
  return Posiciona(historico, TRegistroNoHistorico{tipoReg, registro, std::nullopt, std::nullopt});
}

bool PosicionaUltimoReciboDoPeriodo(THistorico& historico, int tipoReg, const std::string& registro,
                                    const std::string& periodo) {
  return Posiciona(historico, TRegistroNoHistorico{tipoReg, registro, periodo, std::nullopt});
}

bool PosicionaUltimoReciboDoDemonstrativo(THistorico& historico, int tipoReg,
                                          const std::string& registro, const std::string& periodo,
                                          const std::string& idedmdev) {
  return PosicionaUltimoRecibo(historico,
                               TRegistroNoHistorico{tipoReg, registro, periodo, idedmdev});
}

int CodigoDoUltimoRecibo(THistorico& historico, int tipoReg, const std::string& registro) {
  return CodigoDoUltimoRecibo(historico, TRegistroNoHistorico{tipoReg, registro, {}, {}});
}

bool PosicionaUltimoRecibo(THistorico& historico, const TRegistroNoHistorico& c) {
  if (!c.demonstrativo) return Posiciona(historico, c);
  // The demonstrative's look-up answers what it saw before a failure.
  bool visto = false;
  try {
    return Posiciona(historico, c, visto);
  } catch (const std::exception&) {
    return visto;
  }
}

int CodigoDoUltimoRecibo(THistorico& historico, const TRegistroNoHistorico& chave) {
  if (!PosicionaUltimoRecibo(historico, chave)) return 0;
  xbase::TTable& h = historico.adst_ES_HIST();
  if (h.FieldByName("OPCAO").AsInteger() == 3) return 0;
  return static_cast<int>(h.FieldByName("COD_REG").AsInteger());
}
