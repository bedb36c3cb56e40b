/*
 * Fills a TEvtFGTS from S-5013 text, copying the receipt number from infoFGTS into IdeEvento.
 */
#include "esocial/service/s5013.h"

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtFGTS::LerXML() {
  IdeEvento = {};
  IdeEmpregador = {};
  InfoFGTS = {};
  return LerTotalizador(*this, "evtFGTS", [&](TLeitor& L) {
    if (Extrai(L, 2, "ideEvento")) IdeEvento.perApur = Texto(L, "perApur");
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    // Without infoFGTS both lists stay empty, and so does IdeEvento.nrRecArqBase.
    if (!Extrai(L, 2, "infoFGTS")) return;
    InfoFGTS.nrRecArqBase = Texto(L, "nrRecArqBase");
    IdeEvento.nrRecArqBase = InfoFGTS.nrRecArqBase;
    InfoFGTS.indExistInfo = Inteiro(L, "indExistInfo");
    // The bases and deposits lists are read only inside their wrapper groups. Their amounts go
    // through Valor4 to match the four-decimal structures.
    if (Extrai(L, 3, "infoBaseFGTS")) {
      ParaCada(L, 4, "basePerApur", [&] {
        auto& base = InfoFGTS.InfoBaseFGTS.BasePerApur.Add();
        base.tpValor = Inteiro(L, "tpValor");
        base.baseFGTS = Valor4(L, "baseFGTS");
      });
    }
    if (Extrai(L, 3, "infoDpsFGTS")) {
      ParaCada(L, 4, "dpsPerApur", [&] {
        auto& dps = InfoFGTS.InfoDpsFGTS.DpsPerApur.Add();
        dps.tpDps = Inteiro(L, "tpDps");
        dps.vrFGTS = Valor4(L, "vrFGTS");
      });
    }
  });
}
