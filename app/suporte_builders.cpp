// The routines every builder shares, as the core reaches them: the send row,
// the event Id, the progress line and the transmission display.

#include <algorithm>

#include "app/frm_esocial.h"
#include "app/funcoes_esocial.h"
#include "esocial/core/evento.h"
#include "foundation/util/text_utils.h"

void TfrmeSocial::RegistraEventoLote(TModoLancamento modo, int iTipoReg, const std::string& sTipo,
                                     const std::string& sEvento, const std::string& sRegistro) {
  ContextoConstrucao().RegistraEventoLote(modo, iTipoReg, sTipo, sEvento, sRegistro);
}

std::string TfrmeSocial::AtribuiIdEvento(TeSocialEvento& evento, int sequencial) {
  evento.Id.clear();
  std::string id = evento.GerarChaveEsocial(Ganchos.Agora(), edt_IDEMPREGADO.Text, sequencial);
  // The last five digits are the sequence: move on to the next free one. The
  // search resumes after the last sequence given under the same clock and
  // employer, so a run of thousands of events in one second stays linear.
  const std::string prefixo = id.substr(0, id.size() - 5);
  int sequencia = std::stoi(id.substr(id.size() - 5));
  if (idsDoLote_.Contem(prefixo, sequencia)) {
    sequencia = std::max(sequencia, idsDoLote_.UltimaSequencia(prefixo));
    for (int tentativas = 0; tentativas < TIdsDoLote::kSequencias; ++tentativas) {
      sequencia = (sequencia + 1) % TIdsDoLote::kSequencias;
      if (!idsDoLote_.Contem(prefixo, sequencia)) break;
    }
    id = prefixo + FormatIntZeros(sequencia, 5);
  }
  idsDoLote_.Insere(prefixo, sequencia);
  evento.Id = id;
  evento.Sequencial = sequencia;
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
