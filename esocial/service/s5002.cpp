/*
 * Fills a TEvtIrrfBenef from the S-5002 text held in its Leitor. LerXML clears every data member,
 * then gives LerTotalizador a callback that copies the ideEvento, ideEmpregador, ideTrabalhador
 * and infoDep groups, and adds one InfoIrrf item per infoIrrf group with its bases, withholdings
 * and payment-abroad data. The number passed with each tag name grows by one per nesting level,
 * from 2 for the event's own groups to 4 inside idePgtoExt.
 */
#include "esocial/service/s5002.h"

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtIrrfBenef::LerXML() {
  // Groups are copied only when present, so without this reset a second reading would keep values
  // from the previous document.
  IdeEvento = {};
  IdeEmpregador = {};
  IdeTrabalhador = {};
  InfoDep = {};
  InfoIrrf.Clear();
  return LerTotalizador(*this, "evtIrrfBenef", [&](TLeitor& L) {
    if (Extrai(L, 2, "ideEvento")) {
      IdeEvento.nrRecArqBase = Texto(L, "nrRecArqBase");
      IdeEvento.IndApuracao = Codigo(L, "indApuracao", TextToIndApuracao);
      IdeEvento.perApur = Texto(L, "perApur");
    }
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (Extrai(L, 2, "ideTrabalhador")) IdeTrabalhador.cpfTrab = Texto(L, "cpfTrab");
    if (Extrai(L, 2, "infoDep")) InfoDep.vrDedDep = Decimal(L, "vrDedDep");

    ParaCada(L, 2, "infoIrrf", [&] {
      // The nested lists below are added to the item just created, so each basesIrrf or irrf group
      // lands under the infoIrrf that encloses it.
      auto& info = InfoIrrf.Add();
      info.CodCateg = Inteiro(L, "codCateg");
      info.indResBr = Texto(L, "indResBr");
      ParaCada(L, 3, "basesIrrf", [&] {
        auto& base = info.basesIrrf.Add();
        base.tpValor = Inteiro(L, "tpValor");
        base.valor = Decimal(L, "valor");
      });
      ParaCada(L, 3, "irrf", [&] {
        auto& irrf = info.irrf.Add();
        irrf.tpCR = Texto(L, "tpCR");
        irrf.vrIrrfDesc = Decimal(L, "vrIrrfDesc");
      });
      if (Extrai(L, 3, "idePgtoExt")) {
        if (Extrai(L, 4, "idePais")) {
          info.idePgtoExt.idePais.codPais = Texto(L, "codPais");
          info.idePgtoExt.idePais.indNIF = Codigo(L, "indNIF", TextToIndNIF);
          info.idePgtoExt.idePais.nifBenef = Texto(L, "nifBenef");
        }
        if (Extrai(L, 4, "endExt")) {
          TEndExt& end = info.idePgtoExt.endExt;
          end.dscLograd = Texto(L, "dscLograd");
          end.nrLograd = Texto(L, "nrLograd");
          end.complem = Texto(L, "complem");
          end.bairro = Texto(L, "bairro");
          end.nmCid = Texto(L, "nmCid");
          end.codPostal = Texto(L, "codPostal");
        }
      }
    });
  });
}
