/*
 * Writes the S-1202 remuneration event: the event id, the employer, the worker with dependants and
 * court cases, then the pay statements. A statement's current period goes through GerarIdeEstab
 * with "remunPerApur". Its earlier periods go through laws, periods and GerarIdeEstab with
 * "remunPerAnt". The shown code checks no layout version.
 */
#include "esocial/events/s1202_rmn_rpps.h"

using namespace esS1202;

bool TEvtRemunRPPS::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1202, ideEmpregador, [&] {
    GerarIdeEvento3(ideEvento);
    GerarIdeEmpregador(ideEmpregador);
    GerarIdeTrabalhadorRPPS();
    GerarDmDev();
  });
}

void TEvtRemunRPPS::GerarIdeTrabalhadorRPPS() {
  FGerador.wGrupo("ideTrabalhador");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, ideTrabalhador.cpfTrab);
  FGerador.wCampo(tcStr, "", "nisTrab", 1, 11, 0, ideTrabalhador.nisTrab);
  FGerador.wCampo(tcInt, "", "qtdDepFP", 1, 2, 0, ideTrabalhador.qtdDepFP);
  if (ideTrabalhador.procJudTrabInst()) GerarProcJudTrab(ideTrabalhador.procJudTrab(), true);
  FGerador.wGrupo("/ideTrabalhador");
}

void TEvtRemunRPPS::GerarDmDev() {
  GerarGrupoRepetido(dmDev, "dmDev", 99, "Lista de Identificação de Demostrativos",
                     [&](TDMDevCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, item.ideDmDev);
                       // A statement may hold either period group or both; each is written only
                       // when it is present.
                       if (item.infoPerApurInst()) {
                         FGerador.wGrupo("infoPerApur");
                         GerarIdeEstab(item.infoPerApur().ideEstab, "remunPerApur");
                         FGerador.wGrupo("/infoPerApur");
                       }
                       if (item.infoPerAntInst()) {
                         FGerador.wGrupo("infoPerAnt");
                         GerarIdeADC(item.infoPerAnt().ideADC);
                         FGerador.wGrupo("/infoPerAnt");
                       }
                     });
}

void TEvtRemunRPPS::GerarIdeADC(TIdeADCCollection& lista) {
  GerarGrupoRepetido(lista, "ideADC", 8, "Lista de Leis", [&](TIdeADCCollectionItem& item) {
    FGerador.wCampo(tcDat, "", "dtLei", 10, 10, 1, item.DtLei);
    FGerador.wCampo(tcStr, "", "nrLei", 1, 12, 1, item.nrLei);
    FGerador.wCampo(tcDat, "", "dtEf", 10, 10, 0, item.DtEf);
    // Each law nests its periods, and each period nests its establishments with remunPerAnt.
    GerarGrupoRepetido(item.idePeriodo, "idePeriodo", 200, "Lista de Periodos",
                       [&](TIdePeriodoCollectionItem& periodo) {
                         FGerador.wCampo(tcStr, "", "perRef", 7, 7, 1, periodo.perRef);
                         GerarIdeEstab(periodo.ideEstab, "remunPerAnt");
                       });
  });
}

// The string picks the list: "remunPerApur" writes item.remunPerApur, and any other value writes
// item.remunPerAnt. The same string becomes the group name in GerarRemunPer.
void TEvtRemunRPPS::GerarIdeEstab(TIdeEstabCollection& lista, const std::string& remuneracao) {
  GerarGrupoRepetido(
      lista, "ideEstab", 24, "Lista de " + remuneracao, [&](TIdeEstabCollectionItem& item) {
        FGerador.wCampo(tcInt, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
        FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
        GerarRemunPer(remuneracao == "remunPerApur" ? item.remunPerApur : item.remunPerAnt,
                      remuneracao);
      });
}

void TEvtRemunRPPS::GerarRemunPer(TRemunPer1202Collection& lista, const std::string& grupo) {
  // Only "remunPerApur" sets this, so infoSaudeColet is never written for earlier periods, even
  // when it is present.
  const bool periodoApurado = grupo == "remunPerApur";
  GerarGrupoRepetido(lista, grupo, 10, "Lista de " + grupo, [&](TRemunPer1202CollectionItem& item) {
    FGerador.wCampo(tcStr, "", "matricula", 1, 30, 0, item.matricula);
    // Here the category sits in each remuneration item, not in the statement as in S-1200.
    FGerador.wCampo(tcInt, "", "codCateg", 1, 3, 1, item.codCateg);
    GerarItensRemun(item.itensRemun, "itensRemun");
    // Health plans belong to the period itself only.
    if (periodoApurado && item.infoSaudeColetInst()) GerarInfoSaudeColet(item.infoSaudeColet());
  });
}
