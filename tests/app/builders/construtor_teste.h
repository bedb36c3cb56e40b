#pragma once
// Helpers of the builder tests: history rows, stand-in builders and the
// send row of the last built event.

#include <string>
#include <vector>

#include "app/frm_esocial.h"

namespace kvtest {

// Appends an ES_HIST row (the next COD_REG) for a record.
inline int AcrescentaHistorico(TDMeSocial& dm, int tipoReg, const std::string& registro,
                               const std::string& recibo, int opcao = 1,
                               const std::string& perapur = "2019-03") {
  xbase::TTable& h = dm.adst_ES_HIST();
  const int cod = static_cast<int>(h.RecordCount()) + 1;
  h.Append();
  h.FieldByName("COD_REG").SetAsInteger(cod);
  h.FieldByName("EVENTO").SetAsString("S-xxxx");
  h.FieldByName("TIPO_REG").SetAsInteger(tipoReg);
  h.FieldByName("REGISTRO").SetAsString(registro);
  h.FieldByName("OPCAO").SetAsInteger(opcao);
  h.FieldByName("PERAPUR").SetAsString(perapur);
  h.FieldByName("NR_RECIBO").SetAsString(recibo);
  h.Post();
  return cod;
}

// A stand-in builder that records its calls (the argument, or the name of
// the row the dispatcher positioned) and appends a send row as a builder
// would.
struct TConstrutorFalso {
  std::vector<std::string> chamadas;
  TFuncaoConstrutor Funcao(std::string evento, int tipoReg,
                           std::string (*chave)(TfrmeSocial&, const std::string&)) {
    return [this, evento, tipoReg, chave](TfrmeSocial& frm, const std::string& argumento) {
      const std::string registro = chave(frm, argumento);
      chamadas.push_back(registro);
      frm.RegistraEventoLote(frm.BuscaModoLancamento(), tipoReg, "Falso", evento, registro);
    };
  }
};

}  // namespace kvtest
