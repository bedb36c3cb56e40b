/*
 * Writes the S-2298 reinstatement. tpReint selects which process field goes into infoReintegr, and
 * the return dates and the payment indicator are always written.
 */
#include "esocial/events/s2298_reintegr.h"

bool TEvtReintegr::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2298, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo);
    GerarInfoReintegr();
  });
}

void TEvtReintegr::GerarInfoReintegr() {
  const TInfoReintegr& info = InfoReintegr;
  FGerador.wGrupo("infoReintegr");
  FGerador.wCampo(tcStr, "", "tpReint", 1, 1, 1, TpReintToText(info.tpReint));
  // Only a court-decision reinstatement writes nrProcJud.
  if (info.tpReint == tpTpReint::trReintegracaoDecisaoJudicial)
    FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 0, info.nrProcJud);
  // Only an amnesty writes nrLeiAnistia. For any other type, neither field appears.
  if (info.tpReint == tpTpReint::trReintegracaoAnistiaLegal)
    FGerador.wCampo(tcStr, "", "nrLeiAnistia", 1, 13, 0, NrLeiAnistiaToText(info.nrLeiAnistia));
  FGerador.wCampo(tcDat, "", "dtEfetRetorno", 10, 10, 1, info.dtEfetRetorno);
  FGerador.wCampo(tcDat, "", "dtEfeito", 10, 10, 1, info.dtEfeito);
  FGerador.wCampo(tcStr, "", "indPagtoJuizo", 1, 1, 1, SimNaoToText(info.indPagtoJuizo));
  FGerador.wGrupo("/infoReintegr");
}
