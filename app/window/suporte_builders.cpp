// The routines every builder shares, as the core reaches them: the send row,
// the event Id, the progress line and the transmission display.

#include <filesystem>

#include "app/core/funcoes_esocial.h"
#include "app/window/frm_esocial.h"
#include "esocial/core/evento.h"
#include "foundation/util/text_utils.h"

void TfrmeSocial::RegistraEventoLote(TModoLancamento modo, int iTipoReg, const std::string& sTipo,
                                     const std::string& sEvento, const std::string& sRegistro) {
  ContextoConstrucao().RegistraEventoLote(modo, iTipoReg, sTipo, sEvento, sRegistro);
}

std::string TfrmeSocial::AtribuiIdEvento(TeSocialEvento& evento, int sequencial) {
  evento.Id.clear();
  // The installation's root folder holds the employers' Ids; a company open
  // without one keeps them beside its folder.
  idsEvento_.Pasta(dm_.adsc_RAIZ.Connected() ? dm_.adsc_RAIZ.Folder()
                                             : dm_.adsceSocial_EMPRESA.Folder().parent_path());
  const std::string id = idsEvento_.Reserva(
      evento.GerarChaveEsocial(Ganchos().Agora(), edt_IDEMPREGADO.Text, sequencial));
  evento.Id = id;
  evento.Sequencial = std::stoi(id.substr(id.size() - 5));
  if (!dm_.vt_esENVIO.IsEmpty() && dm_.vt_esENVIO.Ultima().NR_ID.empty())
    dm_.vt_esENVIO.Ultima().NR_ID = id;
  return id;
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
