/*
 * Writes the S-1299 closing: identification, employer and responsible person, then infoFech.
 * infoFech marks each kind of periodic event in the period as yes or no through SimNaoToText.
 */
#include "esocial/events/s1299_fecha_ev_per.h"

bool TEvtFechaEvPer::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1299, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento, false);  // a closing is never rectified
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeRespInf(IdeRespInf);
    GerarInfoFech();
  });
}

void TEvtFechaEvPer::GerarInfoFech() {
  const TInfoFech& f = InfoFech;
  FGerador.wGrupo("infoFech");
  FGerador.wCampo(tcStr, "", "evtRemun", 1, 1, 1, SimNaoToText(f.evtRemun));
  FGerador.wCampo(tcStr, "", "evtPgtos", 1, 1, 1, SimNaoToText(f.evtPgtos));
  FGerador.wCampo(tcStr, "", "evtAqProd", 1, 1, 1, SimNaoToText(f.evtAqProd));
  FGerador.wCampo(tcStr, "", "evtComProd", 1, 1, 1, SimNaoToText(f.evtComProd));
  FGerador.wCampo(tcStr, "", "evtContratAvNP", 1, 1, 1, SimNaoToText(f.evtContratAvNP));
  FGerador.wCampo(tcStr, "", "evtInfoComplPer", 1, 1, 1, SimNaoToText(f.evtInfoComplPer));
  // compSemMovto is written only when all six flags are tpNao. A single tpSim, for example in
  // evtRemun, leaves it out even when the string is filled.
  const auto nao = tpSimNao::tpNao;
  if (f.evtRemun == nao && f.evtPgtos == nao && f.evtAqProd == nao && f.evtComProd == nao &&
      f.evtContratAvNP == nao && f.evtInfoComplPer == nao)
    FGerador.wCampo(tcStr, "", "compSemMovto", 1, 7, 0, f.compSemMovto);
  FGerador.wGrupo("/infoFech");
}
