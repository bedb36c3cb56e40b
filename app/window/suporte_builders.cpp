// The routines every builder shares, as the core reaches them: the send row,
// the event Id, the progress line and the transmission display.

#include "app/window/frm_esocial.h"

void TfrmeSocial::RegistraEventoLote(TModoLancamento modo, int iTipoReg, const std::string& sTipo,
                                     const std::string& sEvento, const std::string& sRegistro) {
  ContextoConstrucao().RegistraEventoLote(modo, iTipoReg, sTipo, sEvento, sRegistro);
}

std::string TfrmeSocial::AtribuiIdEvento(TeSocialEvento& evento, int sequencial) {
  return ContextoConstrucao().AtribuiIdEvento(evento, sequencial);
}

void TfrmeSocial::RegistraIdeDmDev(const std::string& idedmdev) {
  ContextoConstrucao().RegistraIdeDmDev(idedmdev);
}

void TfrmeSocial::MostraMsgAguarde(const std::string& extra) {
  ContextoConstrucao().MostraMsgAguarde(extra);
}

void TfrmeSocial::ExibeTransmissao(const std::string& AXML, TeSocialEventos ATipo) {
  switch (ATipo) {
    case TeSocialEventos::eseEnvioLote:
    case TeSocialEventos::eseEnvioConsulta:
      Memo_Envio.Lines.SetText(AXML);
      break;
    case TeSocialEventos::eseRetornoLote:
    case TeSocialEventos::eseRetornoConsulta:
      Memo_Retorno.Lines.SetText(AXML);
      break;
  }
}
