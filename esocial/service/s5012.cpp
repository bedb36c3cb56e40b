/*
 * Fills a TEvtIrrf from S-5012 text: perApur and the employer inscription, then, when infoIRRF is
 * present, its receipt number (copied into IdeEvento), indExistInfo and one InfoCRContrib item per
 * infoCRContrib group.
 */
#include "esocial/service/s5012.h"

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtIrrf::LerXML() {
  IdeEvento = {};
  IdeEmpregador = {};
  InfoIRRF = {};
  return LerTotalizador(*this, "evtIrrf", [&](TLeitor& L) {
    if (Extrai(L, 2, "ideEvento")) IdeEvento.perApur = Texto(L, "perApur");
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (!Extrai(L, 2, "infoIRRF")) return;
    InfoIRRF.nrRecArqBase = Texto(L, "nrRecArqBase");
    IdeEvento.nrRecArqBase = InfoIRRF.nrRecArqBase;
    InfoIRRF.indExistInfo = Inteiro(L, "indExistInfo");
    ParaCada(L, 3, "infoCRContrib", [&] {
      auto& cr = InfoIRRF.InfoCRContrib.Add();
      cr.tpCR = Texto(L, "tpCR");
      cr.vrCR = Decimal(L, "vrCR");
    });
  });
}
