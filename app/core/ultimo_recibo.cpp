#include "app/core/ultimo_recibo.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// Which rows of a record count: record type and key always, the period and
// the demonstrative id when given.
struct TFiltroHistorico {
  int tipoReg = 0;
  std::string registro;
  std::optional<std::string> periodo;
  std::optional<std::string> idedmdev;

  bool Aceita(xbase::TTable& h) const {
    if (periodo && h.FieldByName("PERAPUR").AsString() != TrimRightView(*periodo)) return false;
    if (idedmdev && h.FieldByName("IDEDMDEV").AsString() != TrimRightView(*idedmdev)) return false;
    return true;
  }
};

// The COD_REG of the record's last receipted row (0 when none). `visto` tells
// whether a receipted row was seen before an error.
int64_t UltimoRecibo(xbase::TTable& h, const TFiltroHistorico& f, bool& visto) {
  uint32_t melhor_recno = 0;
  int64_t melhor = 0;
  PercorreHistoricoDoRegistro(h, f.tipoReg, f.registro, [&](xbase::TTable& linha) {
    if (!f.Aceita(linha) || ChecaVazio(linha.FieldByName("NR_RECIBO").AsString())) return;
    if (linha.RecNo() >= melhor_recno) {
      melhor_recno = linha.RecNo();
      melhor = linha.FieldByName("COD_REG").AsInteger();
      visto = true;
    }
  });
  return melhor;
}

// Leaves the history on the record's last receipted row; false when none.
bool Posiciona(TDMeSocial& dm, const TFiltroHistorico& f, bool& visto) {
  xbase::TTable& h = dm.adst_ES_HIST();
  int64_t cod = UltimoRecibo(h, f, visto);
  if (cod == 0) return false;
  return h.FindKey({xbase::TValue(cod)});
}

bool Posiciona(TDMeSocial& dm, const TFiltroHistorico& f) {
  bool visto = false;
  return Posiciona(dm, f, visto);
}

}  // namespace

bool PosicionaUltimoRecibo(TDMeSocial& dm, int tipoReg, const std::string& registro) {
  return Posiciona(dm, {tipoReg, registro, std::nullopt, std::nullopt});
}

bool PosicionaUltimoReciboDoPeriodo(TDMeSocial& dm, int tipoReg, const std::string& registro,
                                    const std::string& periodo) {
  return Posiciona(dm, {tipoReg, registro, periodo, std::nullopt});
}

bool PosicionaUltimoReciboDoDemonstrativo(TDMeSocial& dm, int tipoReg, const std::string& registro,
                                          const std::string& periodo, const std::string& idedmdev) {
  bool visto = false;
  try {
    return Posiciona(dm, {tipoReg, registro, periodo, idedmdev}, visto);
  } catch (const std::exception&) {
    return visto;
  }
}

int CodigoDoUltimoRecibo(TDMeSocial& dm, int tipoReg, const std::string& registro) {
  return CodigoDoUltimoRecibo(dm, TRegistroNoHistorico{tipoReg, registro, {}, {}});
}

bool PosicionaUltimoRecibo(TDMeSocial& dm, const TRegistroNoHistorico& c) {
  if (!c.periodo) return PosicionaUltimoRecibo(dm, c.tipoReg, c.registro);
  if (!c.demonstrativo)
    return PosicionaUltimoReciboDoPeriodo(dm, c.tipoReg, c.registro, *c.periodo);
  return PosicionaUltimoReciboDoDemonstrativo(dm, c.tipoReg, c.registro, *c.periodo,
                                              *c.demonstrativo);
}

int CodigoDoUltimoRecibo(TDMeSocial& dm, const TRegistroNoHistorico& chave) {
  if (!PosicionaUltimoRecibo(dm, chave)) return 0;
  xbase::TTable& h = dm.adst_ES_HIST();
  if (h.FieldByName("OPCAO").AsInteger() == 3) return 0;
  return static_cast<int>(h.FieldByName("COD_REG").AsInteger());
}
