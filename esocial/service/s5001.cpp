/*
 * Reads the S-5001 totalizer. LerXML empties every group, then gives LerTotalizador a function
 * that reads evtBasesTrab at nested reader levels. Those levels hold the event identification, the
 * employer, the worker with judicial processes, and the calculated contributions. Under infoCp
 * come, per establishment, its categories with their bases and third-party contributions.
 */
#include "esocial/service/s5001.h"

#include "esocial/service/leitura_retorno.h"

using namespace leitura_retorno;

bool TEvtBasesTrab::LerXML() {
  // The groups are reset first, because collections would otherwise keep the items of an earlier
  // reading of the same object.
  IdeEvento = {};
  IdeEmpregador = {};
  IdeTrabalhador = {};
  InfoCpCalc.Clear();
  InfoCp = {};
  // The result comes from LerTotalizador, which looks for the root "evtBasesTrab" and runs this
  // function on it.
  return LerTotalizador(*this, "evtBasesTrab", [&](TLeitor& L) {
    if (Extrai(L, 2, "ideEvento")) {
      IdeEvento.nrRecArqBase = Texto(L, "nrRecArqBase");
      IdeEvento.IndApuracao = Codigo(L, "indApuracao", TextToIndApuracao);
      IdeEvento.perApur = Texto(L, "perApur");
    }
    if (Extrai(L, 2, "ideEmpregador")) LerInscricao(L, IdeEmpregador);
    if (Extrai(L, 2, "ideTrabalhador")) {
      IdeTrabalhador.cpfTrab = Texto(L, "cpfTrab");
      ParaCada(L, 3, "procJudTrab", [&] {
        auto& proc = IdeTrabalhador.procJudTrab.Add();
        proc.nrProcJud = Texto(L, "nrProcJud");
        proc.codSusp = Inteiro(L, "codSusp");
      });
    }
    // infoCpCalc is read at level 2, whether or not infoCp is present.
    ParaCada(L, 2, "infoCpCalc", [&] {
      auto& calc = InfoCpCalc.Add();
      calc.tpCR = Texto(L, "tpCR");
      calc.vrCpSeg = Decimal(L, "vrCpSeg");
      calc.vrDescSeg = Decimal(L, "vrDescSeg");
    });
    // Without infoCp the rest is skipped. Returning here ends only this function, not the result
    // of LerXML.
    if (!Extrai(L, 2, "infoCp")) return;

    // Levels 3 to 5 nest so that each category lands in the establishment just added, and each
    // base or calcTerc in the category just added.
    ParaCada(L, 3, "ideEstabLot", [&] {
      auto& estab = InfoCp.IdeEstabLot.Add();
      estab.TpInsc = Codigo(L, "tpInsc", TextToTpInsc);
      estab.NrInsc = Texto(L, "nrInsc");
      estab.CodLotacao = Texto(L, "codLotacao");
      ParaCada(L, 4, "infoCategIncid", [&] {
        auto& categ = estab.InfoCategIncid.Add();
        categ.Matricula = Texto(L, "matricula");
        categ.codCateg = Inteiro(L, "codCateg");
        categ.indSimples = Codigo(L, "indSimples", TextToIndSimples);
        ParaCada(L, 5, "infoBaseCS", [&] {
          auto& base = categ.InfoBaseCS.Add();
          base.ind13 = Inteiro(L, "ind13");
          base.tpValor = Inteiro(L, "tpValor");
          base.valor = Decimal(L, "valor");
        });
        ParaCada(L, 5, "calcTerc", [&] {
          auto& terc = categ.CalcTerc.Add();
          terc.tpCR = Inteiro(L, "tpCR");
          terc.vrCsSegTerc = Decimal(L, "vrCsSegTerc");
          terc.vrDescTerc = Decimal(L, "vrDescTerc");
        });
      });
    });
  });
}
