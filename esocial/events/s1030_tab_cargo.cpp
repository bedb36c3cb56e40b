/*
 * Writes the S-1030 position event. GerarXML passes the shared table-event writer an ideCargo
 * writer with the code and validity, a writer for dadosCargo, and the new validity when present.
 * GerarDadosCargo writes the name, the CBO code and, for public positions, the cargoPublico group.
 */
#include "esocial/events/s1030_tab_cargo.h"

bool TEvtTabCargo::GerarXML() {
  TInfoCargo& info = InfoCargo;
  return GerarEventoTabela(
      TTipoEvento::teS1030, "infoCargo",
      [&] {
        const TIdeCargo& ide = info.IdeCargo;
        GerarIdeTabela(
            "ideCargo", [&] { FGerador.wCampo(tcStr, "", "codCargo", 1, 30, 1, ide.CodCargo); },
            ide.iniValid, ide.fimValid);
      },
      [&] { GerarDadosCargo(info.DadosCargo()); },
      info.novaValidadeInst() ? &info.NovaValidade() : nullptr);
}

void TEvtTabCargo::GerarDadosCargo(TDadosCargo& dados) {
  FGerador.wGrupo("dadosCargo");
  FGerador.wCampo(tcStr, "", "nmCargo", 1, 100, 1, dados.nmCargo);
  FGerador.wCampo(tcStr, "", "codCBO", 1, 6, 1, dados.codCBO);
  // cargoPublico and its law are written only when the group is present; leiCargo has no check of
  // its own and always sits inside it.
  if (dados.cargoPublicInst()) {
    const TCargoPublico& cargo = dados.cargoPublico();
    FGerador.wGrupo("cargoPublico");
    FGerador.wCampo(tcStr, "", "acumCargo", 1, 1, 1, AcumCargoToText(cargo.acumCargo));
    FGerador.wCampo(tcStr, "", "contagemEsp", 1, 1, 1, ContagemEspToText(cargo.contagemEsp));
    FGerador.wCampo(tcStr, "", "dedicExcl", 1, 1, 1, SimNaoToText(cargo.dedicExcl));
    FGerador.wGrupo("leiCargo");
    FGerador.wCampo(tcStr, "", "nrLei", 1, 12, 1, cargo.leiCargo.nrLei);
    FGerador.wCampo(tcDat, "", "dtLei", 10, 10, 1, cargo.leiCargo.dtLei);
    FGerador.wCampo(tcStr, "", "sitCargo", 1, 1, 1, SitCargoToText(cargo.leiCargo.sitCargo));
    FGerador.wGrupo("/leiCargo");
    FGerador.wGrupo("/cargoPublico");
  }
  FGerador.wGrupo("/dadosCargo");
}
