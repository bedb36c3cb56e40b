/*
 * Writes the S-2240 exposure event. After the identification groups, infoExpRisco holds four parts
 * in a fixed order: start, change, end and the record keepers. The start and change share one
 * writer: it emits the group only when its date is informed, then the full environment list with
 * activity, risk factors and protective equipment. The end writes only its date and the
 * environment codes. The EPC and EPI lists are nested under each risk factor and depend on whether
 * their lazily created collections exist.
 */
#include "esocial/events/s2240_exp_risco.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

bool TEvtExpRisco::GerarXML() {
  // The body is written inside GerarEventoXML for event type S-2240.
  return GerarEventoXML(TTipoEvento::teS2240, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo, true);  // the schema's nisTrab is optional
    GerarInfoExpRisco();
  });
}

void TEvtExpRisco::GerarInfoExpRisco() {
  FGerador.wGrupo("infoExpRisco");
  // The same writer serves both groups; only the group and date tag names differ.
  GerarExpRisco(infoExpRisco.iniExpRisco, "iniExpRisco", "dtIniCondicao");
  GerarExpRisco(infoExpRisco.altExpRisco, "altExpRisco", "dtAltCondicao");
  // Each of these three writers returns without output when its own date is not informed. The
  // respReg list is always handed to GerarGrupoRepetido.
  GerarFimExpRisco(infoExpRisco.fimExpRisco);
  GerarRespReg(infoExpRisco.respReg);
  FGerador.wGrupo("/infoExpRisco");
}

void TEvtExpRisco::GerarExpRisco(TExpRisco& exp, const std::string& grupo,
                                 const std::string& tagData) {
  // An uninformed date drops the whole group, including its environments.
  if (!DataInformada(exp.dtCondicao)) return;
  FGerador.wGrupo(grupo);
  FGerador.wCampo(tcDat, "", tagData, 10, 10, 1, exp.dtCondicao);
  GerarInfoAmb(exp.InfoAmb);
  FGerador.wGrupo("/" + grupo);
}

void TEvtExpRisco::GerarInfoAmb(TInfoAmbCollection& ambientes) {
  // Up to 99 environments. Each one writes codAmb, an infoAtiv group with the activity
  // description, and then its risk factors.
  GerarGrupoRepetido(
      ambientes, "infoAmb", 99, "Lista de Informações Ambientais", [&](TInfoAmbItem& item) {
        FGerador.wCampo(tcStr, "", "codAmb", 1, 30, 1, item.codAmb);
        FGerador.wGrupo("infoAtiv");
        FGerador.wCampo(tcStr, "", "dscAtivDes", 1, 999, 1, item.InfoAtiv.dscAtivDes);
        FGerador.wGrupo("/infoAtiv");
        GerarFatRisco(item.FatRisco);
      });
}

void TEvtExpRisco::GerarFatRisco(TFatRiscoCollection& fatores) {
  // Up to 999 factors per environment. Each ends with its epcEpi group.
  GerarGrupoRepetido(fatores, "fatRisco", 999, "Lista de Fatores de Riscos",
                     [&](TFatRiscoItem& item) {
                       FGerador.wCampo(tcStr, "", "codFatRis", 1, 10, 1, item.codFatRis);
                       FGerador.wCampo(tcStr, "", "intConc", 1, 15, 0, item.intConc);
                       FGerador.wCampo(tcStr, "", "tecMedicao", 1, 40, 0, item.tecMedicao);
                       GerarEpcEpi(item.epcEpi);
                     });
}

void TEvtExpRisco::GerarEpcEpi(TEpcEpi& epcEpi) {
  // epcEpi itself and both usage indicators are written for every factor, even when neither list
  // exists.
  FGerador.wGrupo("epcEpi");
  FGerador.wCampo(tcInt, "", "utilizEPC", 1, 1, 1, UtilizEPCToText(epcEpi.utilizEPC));
  FGerador.wCampo(tcInt, "", "utilizEPI", 1, 1, 1, UtilizEPIToText(epcEpi.utilizEPI));
  // The lists are written only once a builder has read them.
  if (epcEpi.epcInst())
    GerarGrupoRepetido(epcEpi.epc(), "epc", 50, "Lista de EPC", [&](const TEpcCollectionItem& epc) {
      FGerador.wCampo(tcStr, "", "dscEpc", 1, 70, 1, epc.dscEpc);
      FGerador.wCampo(tcStr, "", "eficEpc", 1, 1, 0, SimNaoToText(epc.eficEpc));
    });
  if (epcEpi.epiInst())
    GerarGrupoRepetido(epcEpi.epi(), "epi", 50, "Lista de EPI", [&](const TEpiCollectionItem& epi) {
      FGerador.wCampo(tcStr, "", "caEPI", 1, 20, 0, epi.caEPI);
      FGerador.wCampo(tcStr, "", "eficEpi", 1, 1, 1, SimNaoToText(epi.eficEpi));
      FGerador.wCampo(tcStr, "", "medProtecao", 1, 1, 1, SimNaoToText(epi.medProtecao));
      FGerador.wCampo(tcStr, "", "condFuncto", 1, 1, 1, SimNaoToText(epi.condFuncto));
      FGerador.wCampo(tcStr, "", "przValid", 1, 1, 1, SimNaoToText(epi.przValid));
      FGerador.wCampo(tcStr, "", "periodicTroca", 1, 1, 1, SimNaoToText(epi.periodicTroca));
      FGerador.wCampo(tcStr, "", "higienizacao", 1, 1, 1, SimNaoToText(epi.higienizacao));
    });
  FGerador.wGrupo("/epcEpi");
}

void TEvtExpRisco::GerarFimExpRisco(const TfimExpRisco& fim) {
  if (!DataInformada(fim.dtFimCondicao)) return;
  FGerador.wGrupo("fimExpRisco");
  FGerador.wCampo(tcDat, "", "dtFimCondicao", 10, 10, 1, fim.dtFimCondicao);
  // The end lists environments by code only. Here codAmb is passed with 0 where the start and
  // change pass 1.
  GerarGrupoRepetido(fim.infoAmb, "infoAmb", 99, "Lista de Informações Ambientais",
                     [&](const TInfoAmbItem& item) {
                       FGerador.wCampo(tcStr, "", "codAmb", 1, 30, 0, item.codAmb);
                     });
  FGerador.wGrupo("/fimExpRisco");
}

void TEvtExpRisco::GerarRespReg(const TRespRegCollection& responsaveis) {
  // Up to 9 responsible persons, each with a start date, an optional end date, NIS, council number
  // and optional state.
  GerarGrupoRepetido(responsaveis, "respReg", 9, "Lista de Responsáveis pelo registro",
                     [&](const TRespRegItem& item) {
                       FGerador.wCampo(tcDat, "", "dtIni", 10, 10, 1, item.dtIni);
                       FGerador.wCampo(tcDat, "", "dtFim", 10, 10, 0, item.dtFim);
                       FGerador.wCampo(tcStr, "", "nisResp", 1, 11, 1, item.nisResp);
                       FGerador.wCampo(tcStr, "", "nrOc", 1, 14, 1, item.nrOc);
                       FGerador.wCampo(tcStr, "", "ufOC", 2, 2, 0, UfToText(item.ufOC));
                     });
}
