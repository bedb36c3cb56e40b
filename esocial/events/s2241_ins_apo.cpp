/*
 * Writes the S-2241 event. insalPeric and aposentEsp are always opened and closed, and each holds
 * a start, a change and an end condition in that order. One writer handles all six conditions and
 * is parameterised by group name, date tag and environment element name. The start and change list
 * the risk factor codes of each environment; the end lists environment codes only.
 */
#include "esocial/events/s2241_ins_apo.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

bool TEvtInsApo::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2241, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo, true);  // the schema's nisTrab is optional
    // The change groups spell their environment element "infoamb", as the
    // layout's schema does.
    FGerador.wGrupo("insalPeric");
    // The true flag adds the risk factor codes under each environment.
    GerarCondicao(InsalPeric.iniInsalPeric, "iniInsalPeric", "dtIniCondicao", "infoAmb", true);
    GerarCondicao(InsalPeric.altInsalPeric, "altInsalPeric", "dtAltCondicao", "infoamb", true);
    // The end passes false, so only codAmb is written per environment.
    GerarCondicao(InsalPeric.fimInsalPeric, "fimInsalPeric", "dtFimCondicao", "infoAmb", false);
    FGerador.wGrupo("/insalPeric");
    FGerador.wGrupo("aposentEsp");
    GerarCondicao(AposentEsp.iniAposentEsp, "iniAposentEsp", "dtIniCondicao", "infoAmb", true);
    GerarCondicao(AposentEsp.altAposentEsp, "altAposentEsp", "dtAltCondicao", "infoamb", true);
    GerarCondicao(AposentEsp.fimAposentEsp, "fimAposentEsp", "dtFimCondicao", "infoAmb", false);
    FGerador.wGrupo("/aposentEsp");
  });
}

void TEvtInsApo::GerarCondicao(const TInsPerApo& condicao, const std::string& grupo,
                               const std::string& tagData, const std::string& grupoAmbiente,
                               bool comFatores) {
  // A condition without an informed date writes nothing, not even its group.
  if (!DataInformada(condicao.DtCondicao)) return;
  FGerador.wGrupo(grupo);
  FGerador.wCampo(tcDat, "", tagData, 10, 10, 1, condicao.DtCondicao);
  // Up to 99 environments, under the element name the caller passes.
  GerarGrupoRepetido(condicao.InfoAmb, grupoAmbiente, 99, "Lista de Informações Ambientais",
                     [&](const TInfoAmbItem& ambiente) {
                       FGerador.wCampo(tcStr, "", "codAmb", 1, 30, 1, ambiente.codAmb);
                       // This return leaves only the current environment's lambda, so the code is
                       // written and the factors are skipped.
                       if (!comFatores) return;
                       // Up to 999 factor codes per environment.
                       GerarGrupoRepetido(
                           ambiente.FatRisco, "fatRisco", 999, "Lista de Fatores de Riscos",
                           [&](const TFatRiscoItem& fator) {
                             FGerador.wCampo(tcStr, "", "codFatRis", 1, 10, 1, fator.codFatRis);
                           });
                     });
  FGerador.wGrupo("/" + grupo);
}
