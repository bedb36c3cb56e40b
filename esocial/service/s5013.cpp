#include "esocial/service/s5013.h"

#include <exception>

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtFGTS::LerXML() {
  XML = Leitor.Arquivo;
  Id.clear();
  IdeEvento = {};
  IdeEmpregador = {};
  InfoFGTS = {};
  MsgErro.clear();

  TLeitor& L = Leitor;
  try {
    if (!Extrai(L, 1, "evtFGTS")) {
      MsgErro = "Documento evtFGTS não encontrado.";
      return false;
    }
    Id = AtributoInicial(L, "Id=");

    if (Extrai(L, 2, "ideEvento")) IdeEvento.perApur = Texto(L, "perApur");
    if (Extrai(L, 2, "ideEmpregador")) {
      IdeEmpregador.TpInsc = Codigo(L, "tpInsc", TextToTpInsc);
      IdeEmpregador.NrInsc = Texto(L, "nrInsc");
    }
    if (!Extrai(L, 2, "infoFGTS")) return true;
    InfoFGTS.nrRecArqBase = Texto(L, "nrRecArqBase");
    IdeEvento.nrRecArqBase = InfoFGTS.nrRecArqBase;
    InfoFGTS.indExistInfo = Inteiro(L, "indExistInfo");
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
    return true;
  } catch (const std::exception& e) {
    MsgErro = e.what();
    return false;
  }
}
