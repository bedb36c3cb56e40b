#include "esocial/service/s5012.h"

#include <exception>

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtIrrf::LerXML() {
  XML = Leitor.Arquivo;
  Id.clear();
  IdeEvento = {};
  IdeEmpregador = {};
  InfoIRRF = {};
  MsgErro.clear();

  TLeitor& L = Leitor;
  try {
    if (!Extrai(L, 1, "evtIrrf")) {
      MsgErro = "Documento evtIrrf não encontrado.";
      return false;
    }
    Id = AtributoInicial(L, "Id=");

    if (Extrai(L, 2, "ideEvento")) IdeEvento.perApur = Texto(L, "perApur");
    if (Extrai(L, 2, "ideEmpregador")) {
      IdeEmpregador.TpInsc = Codigo(L, "tpInsc", TextToTpInsc);
      IdeEmpregador.NrInsc = Texto(L, "nrInsc");
    }
    if (!Extrai(L, 2, "infoIRRF")) return true;
    InfoIRRF.nrRecArqBase = Texto(L, "nrRecArqBase");
    IdeEvento.nrRecArqBase = InfoIRRF.nrRecArqBase;
    InfoIRRF.indExistInfo = Inteiro(L, "indExistInfo");
    ParaCada(L, 3, "infoCRContrib", [&] {
      auto& cr = InfoIRRF.InfoCRContrib.Add();
      cr.tpCR = Texto(L, "tpCR");
      cr.vrCR = Decimal(L, "vrCR");
    });
    return true;
  } catch (const std::exception& e) {
    MsgErro = e.what();
    return false;
  }
}
