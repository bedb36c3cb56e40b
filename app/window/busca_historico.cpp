// The history lookups of the builders and the dispatcher, answered by the
// core (app/core/ultimo_recibo.h).

#include "app/core/ultimo_recibo.h"
#include "app/window/frm_esocial.h"

// Each lookup passes the window's data module dm_ to the core and returns its answer unchanged;
// the overloads below narrow the same record by period, then also by idedmdev.
bool TfrmeSocial::BuscaUltimoCD_Es_Hist(int iNoReg, const std::string& sRegistro) {
  return PosicionaUltimoRecibo(dm_, iNoReg, sRegistro);
}

bool TfrmeSocial::BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                            const std::string& sPeriodo) {
  return PosicionaUltimoReciboDoPeriodo(dm_, iNoReg, sRegistro, sPeriodo);
}

bool TfrmeSocial::BuscaUltimoCD_Es_Hist_Mes(int iNoReg, const std::string& sRegistro,
                                            const std::string& sPeriodo,
                                            const std::string& idedmdev) {
  return PosicionaUltimoReciboDoDemonstrativo(dm_, iNoReg, sRegistro, sPeriodo, idedmdev);
}

// Returns the code of the last receipt rather than a found flag.
int TfrmeSocial::BuscaUltimoCod_Es_Hist(int iNoReg, const std::string& sRegistro) {
  return CodigoDoUltimoRecibo(dm_, iNoReg, sRegistro);
}
