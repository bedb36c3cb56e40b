/*
 * Fills a TEvtBasesFGTS from S-5003 text in the same way as the other totalizer readers, but hands
 * OnMensagem to LerTotalizador, unlike S-5002. The identification groups are read first.
 * Everything after them hangs from infoFGTS: a tree of establishments, their workers and each
 * worker's bases, plus a separate list of deposits per worker.
 */
#include "esocial/service/s5003.h"

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtBasesFGTS::LerXML() {
  IdeEvento = {};
  IdeEmpregador = {};
  IdeTrabalhador = {};
  infoFGTS = {};
  return LerTotalizador(*this, "evtBasesFGTS", OnMensagem, [&](TLeitor& L) {
    if (Extrai(L, 2, "ideEvento")) {
      IdeEvento.nrRecArqBase = Texto(L, "nrRecArqBase");
      IdeEvento.perApur = Texto(L, "perApur");
    }
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (Extrai(L, 2, "ideTrabalhador")) {
      IdeTrabalhador.cpfTrab = Texto(L, "cpfTrab");
      IdeTrabalhador.nisTrab = Texto(L, "nisTrab");
    }
    // Without infoFGTS the callback stops here, and infoFGTS keeps its reset state: no due date
    // and empty lists.
    if (!Extrai(L, 2, "infoFGTS")) return;
    infoFGTS.dtVenc = Data(L, "dtVenc");

    ParaCada(L, 3, "ideEstabLot", [&] {
      auto& estab = infoFGTS.IdeEstabLot.Add();
      estab.tpInsc = Codigo(L, "tpInsc", TextToTpInsc);
      estab.nrInsc = Texto(L, "nrInsc");
      estab.codLotacao = Texto(L, "codLotacao");
      ParaCada(L, 4, "infoTrabFGTS", [&] {
        auto& trab = estab.InfoTrabFGTS.Add();
        trab.matricula = Texto(L, "matricula");
        trab.codCateg = Inteiro(L, "codCateg");
        trab.dtAdm = Data(L, "dtAdm");
        trab.dtDeslig = Data(L, "dtDeslig");
        trab.dtInicio = Data(L, "dtInicio");
        trab.mtvDeslig = Texto(L, "mtvDeslig");
        trab.dtTerm = Data(L, "dtTerm");
        trab.mtvDesligTSV = Texto(L, "mtvDesligTSV");
        ParaCada(L, 5, "basePerApur", [&] {
          auto& base = trab.InfoBaseFGTS.BasePerApur.Add();
          base.tpValor = Inteiro(L, "tpValor");
          // Valor4 is used here and for dpsFGTS to match the four-decimal amounts of this event's
          // structures.
          base.remFGTS = Valor4(L, "remFGTS");
        });
      });
    });
    ParaCada(L, 3, "infoDpsFGTS", [&] {
      ParaCada(L, 4, "infoTrabDps", [&] {
        auto& trab = infoFGTS.infoDpsFGTS.infoTrabDps.Add();
        trab.matricula = Texto(L, "matricula");
        trab.codCateg = Inteiro(L, "codCateg");
        ParaCada(L, 5, "dpsPerApur", [&] {
          auto& dps = trab.dpsPerApur.Add();
          dps.tpDps = Inteiro(L, "tpDps");
          dps.dpsFGTS = Valor4(L, "dpsFGTS");
        });
      });
    });
  });
}
