// The history lookups of the builders and the dispatcher: a record's last
// receipted ES_HIST row.

#include <optional>

#include "app/core/envio_devido.h"
#include "app/window/frm_esocial.h"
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

// The COD_REG of the record's last receipted row (0 when none). The rows of
// one key are walked through ESREGHIS; of the receipted ones, the latest
// appended (highest record number) wins, whatever order the tag keeps.
// `visto` tells whether a receipted row was seen before an error.
int64_t UltimoRecibo(TfrmeSocial& frm, xbase::TTable& h, const TFiltroHistorico& f, bool& visto) {
  uint32_t melhor_recno = 0;
  int64_t melhor = 0;
  PercorreHistoricoDoRegistro(h, f.tipoReg, f.registro, [&](xbase::TTable& linha) {
    if (!f.Aceita(linha) || frm.ChecaVazio(linha.FieldByName("NR_RECIBO").AsString())) return;
    if (linha.RecNo() >= melhor_recno) {
      melhor_recno = linha.RecNo();
      melhor = linha.FieldByName("COD_REG").AsInteger();
      visto = true;
    }
  });
  return melhor;
}

bool PosicionaUltimoRecibo(TfrmeSocial& frm, const TFiltroHistorico& f) {
  xbase::TTable& h = frm.DM().adst_ES_HIST();
  bool visto = false;
  int64_t cod = UltimoRecibo(frm, h, f, visto);
  if (cod == 0) return false;
  return h.FindKey({xbase::TValue(cod)});
}

}  // namespace

bool TfrmeSocial::BuscaUltimoCD_Es_Hist(int iNoReg, const std::string& sRegistro) {
  return PosicionaUltimoRecibo(*this, {iNoReg, sRegistro, std::nullopt, std::nullopt});
}

bool TfrmeSocial::BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                            const std::string& sPeriodo) {
  return PosicionaUltimoRecibo(*this, {iNoReg, sRegistro, sPeriodo, std::nullopt});
}

bool TfrmeSocial::BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                            const std::string& sPeriodo,
                                            const std::string& idedmdev) {
  // This form answers from what it saw when the search fails half-way.
  xbase::TTable& h = dm_.adst_ES_HIST();
  bool visto = false;
  try {
    int64_t cod = UltimoRecibo(*this, h, {iNoReg, sRegistro, sPeriodo, idedmdev}, visto);
    if (cod == 0) return false;
    return h.FindKey({xbase::TValue(cod)});
  } catch (const std::exception&) {
    return visto;
  }
}

int TfrmeSocial::BuscaUltimoCod_Es_Hist(int iNoReg, const std::string& sRegistro) {
  if (!BuscaUltimoCD_Es_Hist(iNoReg, sRegistro)) return 0;
  xbase::TTable& h = dm_.adst_ES_HIST();
  if (h.FieldByName("OPCAO").AsInteger() == 3) return 0;
  return static_cast<int>(h.FieldByName("COD_REG").AsInteger());
}
