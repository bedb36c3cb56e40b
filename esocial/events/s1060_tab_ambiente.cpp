/*
 * Writes the S-1060 work environment table event. GerarEventoTabela gets a writer for ideAmbiente
 * and one for dadosAmbiente, plus the new validity period only when it exists. The dadosAmbiente
 * writer writes the description, location, inscription and the list of risk factors.
 */
#include "esocial/events/s1060_tab_ambiente.h"

bool TEvtTabAmbiente::GerarXML() {
  TInfoAmbiente& info = infoAmbiente;
  return GerarEventoTabela(
      TTipoEvento::teS1060, "infoAmbiente",
      [&] {
        const TIdeAmbiente& ide = info.ideAmbiente;
        GerarIdeTabela(
            "ideAmbiente", [&] { FGerador.wCampo(tcStr, "", "codAmb", 1, 30, 1, ide.codAmb); },
            ide.iniValid, ide.fimValid);
      },
      [&] {
        const TDadosAmbiente& dados = info.dadosAmbiente();
        FGerador.wGrupo("dadosAmbiente");
        FGerador.wCampo(tcStr, "", "dscAmb", 1, 999, 1, dados.dscAmb);
        // The location and the inscription type are enums turned into layout text before writing,
        // each with bounds of 1 to 1 character.
        FGerador.wCampo(tcStr, "", "localAmb", 1, 1, 1, LocalAmbToText(dados.localAmb));
        FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscAmbTabToText(dados.tpInsc));
        FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, dados.nrInsc);
        GerarGrupoRepetido(dados.fatorRisco, "fatorRisco", 999, "Lista de Fator de Risco",
                           [&](const TFatorRiscoCollectionItem& item) {
                             FGerador.wCampo(tcStr, "", "codFatRis", 1, 10, 1, item.codFatRis);
                           });
        FGerador.wGrupo("/dadosAmbiente");
      },
      info.novaValidadeInst() ? &info.novaValidade() : nullptr);
}
