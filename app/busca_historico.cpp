// The history lookups of the builders and the dispatcher: a record's last
// receipted ES_HIST row.

#include <optional>

#include "app/frm_esocial.h"
#include "foundation/util/text_utils.h"

namespace {

// Which rows of a record count: record type and key always, the period and
// the demonstrative id when given.
struct TFiltroHistorico {
  int tipoReg = 0;
  std::string registro;
  std::optional<std::string> periodo;
  std::optional<std::string> idedmdev;

  bool MesmaChave(xbase::TTable& h) const {
    return h.FieldByName("TIPO_REG").AsInteger() == tipoReg &&
           h.FieldByName("REGISTRO").AsString() == TrimRightView(registro);
  }
  bool Aceita(xbase::TTable& h) const {
    if (periodo && h.FieldByName("PERAPUR").AsString() != TrimRightView(*periodo)) return false;
    if (idedmdev && h.FieldByName("IDEDMDEV").AsString() != TrimRightView(*idedmdev)) return false;
    return true;
  }
};

// Restores ESCODHIS as the active index when the lookup ends, whatever way.
class TRestauraIndice {
 public:
  explicit TRestauraIndice(xbase::TTable& h) : h_(h) {}
  ~TRestauraIndice() {
    try {
      if (h_.IndexName() != "ESCODHIS") h_.SetIndexName("ESCODHIS");
    } catch (...) {
    }
  }

 private:
  xbase::TTable& h_;
};

bool TemTag(xbase::TTable& h, const std::string& tag) {
  for (const auto& t : h.Tags()) {
    if (t.name == tag) return true;
  }
  return false;
}

// The COD_REG of the record's last receipted row (0 when none). The rows of
// one key are walked through ESREGHIS; of the receipted ones, the latest
// appended (highest record number) wins, whatever order the tag keeps.
// `visto` tells whether a receipted row was seen before an error.
int64_t UltimoRecibo(TfrmeSocial& frm, xbase::TTable& h, const TFiltroHistorico& f, bool& visto) {
  uint32_t melhor_recno = 0;
  int64_t melhor = 0;
  auto considera = [&] {
    if (!f.Aceita(h) || frm.ChecaVazio(h.FieldByName("NR_RECIBO").AsString())) return;
    if (h.RecNo() >= melhor_recno) {
      melhor_recno = h.RecNo();
      melhor = h.FieldByName("COD_REG").AsInteger();
      visto = true;
    }
  };
  if (TemTag(h, "ESREGHIS")) {
    h.SetIndexName("ESREGHIS");
    if (!h.FindKey({xbase::TValue(f.tipoReg), xbase::TValue(f.registro)})) return 0;
    for (; !h.Eof() && f.MesmaChave(h); h.Next()) considera();
  } else {
    for (h.First(); !h.Eof(); h.Next()) {
      if (f.MesmaChave(h)) considera();
    }
  }
  return melhor;
}

bool PosicionaUltimoRecibo(TfrmeSocial& frm, const TFiltroHistorico& f) {
  xbase::TTable& h = frm.DM().adst_ES_HIST();
  TRestauraIndice restaura(h);
  bool visto = false;
  int64_t cod = UltimoRecibo(frm, h, f, visto);
  if (cod == 0) return false;
  h.SetIndexName("ESCODHIS");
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
  TRestauraIndice restaura(h);
  bool visto = false;
  try {
    int64_t cod = UltimoRecibo(*this, h, {iNoReg, sRegistro, sPeriodo, idedmdev}, visto);
    if (cod == 0) return false;
    h.SetIndexName("ESCODHIS");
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
