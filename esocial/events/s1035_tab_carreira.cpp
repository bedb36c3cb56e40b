/*
 * Writes the S-1035 career event: GerarXML passes the shared table-event writer the member helpers
 * for ideCarreira and dadosCarreira, and passes the new validity only when present.
 */
#include "esocial/events/s1035_tab_carreira.h"

bool TEvtTabCarreira::GerarXML() {
  return GerarEventoTabela(
      TTipoEvento::teS1035, "infoCarreira", [&] { GerarIdeCarreira(); },
      [&] { GerarDadosCarreira(); },
      InfoCarreira.novaValidadeInst() ? &InfoCarreira.NovaValidade() : nullptr);
}

void TEvtTabCarreira::GerarIdeCarreira() {
  const TIdeCarreira& ide = InfoCarreira.ideCarreira;
  GerarIdeTabela(
      "ideCarreira", [&] { FGerador.wCampo(tcStr, "", "codCarreira", 1, 30, 1, ide.codCarreira); },
      ide.iniValid, ide.fimValid);
}

void TEvtTabCarreira::GerarDadosCarreira() {
  // dadosCarreira is a plain member, so this group has no Inst check and is written whenever this
  // helper runs.
  const TDadosCarreira& dados = InfoCarreira.dadosCarreira;
  FGerador.wGrupo("dadosCarreira");
  FGerador.wCampo(tcStr, "", "dscCarreira", 1, 100, 1, dados.dscCarreira);
  FGerador.wCampo(tcStr, "", "leiCarr", 1, 12, 0, dados.leiCarr);
  FGerador.wCampo(tcDat, "", "dtLeiCarr", 10, 10, 1, dados.dtLeiCarr);
  FGerador.wCampo(tcInt, "", "sitCarr", 1, 1, 1, SitCarrToText(dados.sitCarr));
  FGerador.wGrupo("/dadosCarreira");
}
