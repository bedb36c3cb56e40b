/*
 * Writes the S-2250 notice event. The notice and its cancellation are independent: each group is
 * written when its own date passes DataPreenchida, so one event may carry either one, both or
 * neither inside infoAvPrevio.
 */
#include "esocial/events/s2250_av_previo.h"

#include "esocial/events/data_preenchida.h"

using eventos_trabalhador::DataPreenchida;

bool TEvtAvPrevio::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2250, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo);
    GerarInfoAvPrevio();
  });
}

void TEvtAvPrevio::GerarInfoAvPrevio() {
  // References keep both parts read-only while they are written.
  const TDetAvPrevio& det = InfoAvPrevio.DetAvPrevio;
  const TCancAvPrevio& canc = InfoAvPrevio.CancAvPrevio;
  FGerador.wGrupo("infoAvPrevio");
  // dtAvPrv gates the group; dtPrevDeslig, tpAvPrevio and the observation are written only inside
  // it.
  if (DataPreenchida(det.dtAvPrv)) {
    FGerador.wGrupo("detAvPrevio");
    FGerador.wCampo(tcDat, "", "dtAvPrv", 10, 10, 1, det.dtAvPrv);
    FGerador.wCampo(tcDat, "", "dtPrevDeslig", 10, 10, 1, det.dtPrevDeslig);
    FGerador.wCampo(tcStr, "", "tpAvPrevio", 1, 1, 1, TpAvPrevioToText(det.tpAvPrevio));
    FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, det.observacao);
    FGerador.wGrupo("/detAvPrevio");
  }
  // The cancellation has its own observacao element, separate from the notice's.
  if (DataPreenchida(canc.dtCancAvPrv)) {
    FGerador.wGrupo("cancAvPrevio");
    FGerador.wCampo(tcDat, "", "dtCancAvPrv", 10, 10, 1, canc.dtCancAvPrv);
    FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, canc.observacao);
    FGerador.wCampo(tcStr, "", "mtvCancAvPrevio", 1, 1, 1,
                    MtvCancAvPrevioToText(canc.mtvCancAvPrevio));
    FGerador.wGrupo("/cancAvPrevio");
  }
  FGerador.wGrupo("/infoAvPrevio");
}
