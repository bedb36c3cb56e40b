/*
 * Writes the S-1260 document. After the event and employer identification, one ideEstabel group
 * holds the rural establishment's number and each kind of sale. Inside each sale come first its
 * buyers, with their invoices, then its lawsuits.
 */
#include "esocial/events/s1260_com_prod.h"

bool TEvtComProd::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1260, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarInfoComProd();
  });
}

void TEvtComProd::GerarInfoComProd() {
  TIdeEstabel& estab = InfoComProd.IdeEstabel;
  FGerador.wGrupo("infoComProd");
  FGerador.wGrupo("ideEstabel");
  FGerador.wCampo(tcStr, "", "nrInscEstabRural", 1, 15, 1, estab.nrInscEstabRural);
  // Sales are nested in ideEstabel, so its closing tag follows the last sale's lawsuits.
  GerarGrupoRepetido(
      estab.TpComerc, "tpComerc", 4, "Lista de Comercialização", [&](TTpComercItem& item) {
        FGerador.wCampo(tcStr, "", "indComerc", 1, 1, 1, IndComercToText(item.indComerc));
        FGerador.wCampo(tcDe2, "", "vrTotCom", 1, 14, 1, item.vrTotCom);
        GerarIdeAdquir(item.IdeAdquir);
        GerarInfoProcJud(item.InfoProcJud);
      });
  FGerador.wGrupo("/ideEstabel");
  FGerador.wGrupo("/infoComProd");
}

void TEvtComProd::GerarIdeAdquir(TIdeAdquirColecao& lista) {
  GerarGrupoRepetido(lista, "ideAdquir", 9999, "Lista de Adquirentes de Produção",
                     [&](TIdeAdquirItem& item) {
                       FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
                       FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
                       FGerador.wCampo(tcDe2, "", "vrComerc", 1, 14, 1, item.vrComerc);
                       // Invoices are written only for a buyer whose nfs() has been called;
                       // nfsInst reads the pointer without creating the list.
                       if (item.nfsInst()) GerarNfs(item.nfs());
                     });
}

void TEvtComProd::GerarInfoProcJud(TInfoProcJudCollection& lista) {
  GerarGrupoRepetido(lista, "infoProcJud", 10, "Lista de Informações de Processos",
                     [&](TInfoProcJudItem& item) {
                       // The process kind's code: "1" administrative, "2" judicial.
                       FGerador.wCampo(tcStr, "", "tpProc", 1, 1, 1, TpProcToText(item.tpProc));
                       // The element is named nrProc, though its value comes from the field
                       // nrProcJud.
                       FGerador.wCampo(tcStr, "", "nrProc", 1, 20, 1, item.nrProcJud);
                       FGerador.wCampo(tcInt, "", "codSusp", 1, 14, 1, item.codSusp);
                       // The three suspended amounts are optional (occurrence 0), unlike the
                       // required codSusp before them.
                       FGerador.wCampo(tcDe2, "", "vrCPSusp", 1, 14, 0, item.vrCPSusp);
                       FGerador.wCampo(tcDe2, "", "vrRatSusp", 1, 14, 0, item.vrRatSusp);
                       FGerador.wCampo(tcDe2, "", "vrSenarSusp", 1, 14, 0, item.vrSenarSusp);
                     });
}
