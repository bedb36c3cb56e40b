/*
 * Writes the S-1080 port operator table event. GerarEventoTabela gets a writer for
 * ideOperPortuario, with its 14-character CNPJ, and one for dadosOperPortuario, with the rate and
 * its two factors, plus the new validity period only when it exists.
 */
#include "esocial/events/s1080_tab_oper_port.h"

bool TEvtTabOperPort::GerarXML() {
  TInfoOperPortuario& info = InfoOperPortuario;
  return GerarEventoTabela(
      TTipoEvento::teS1080, "infoOperPortuario",
      [&] {
        const TIdeOperPortuario& ide = info.ideOperPortuario;
        GerarIdeTabela(
            "ideOperPortuario",
            [&] { FGerador.wCampo(tcStr, "", "cnpjOpPortuario", 14, 14, 1, ide.cnpjOpPortuario); },
            ide.iniValid, ide.fimValid);
      },
      [&] {
        const TDadosOperPortuario& dados = info.dadosOperPortuario();
        FGerador.wGrupo("dadosOperPortuario");
        FGerador.wCampo(tcStr, "", "aliqRat", 1, 1, 1, AliqRatToText(dados.aliqRat));
        // Both doubles are written as tcDe4 fields of 1 to 5 characters.
        FGerador.wCampo(tcDe4, "", "fap", 1, 5, 1, dados.fap);
        FGerador.wCampo(tcDe4, "", "aliqRatAjust", 1, 5, 1, dados.aliqRatAjust);
        FGerador.wGrupo("/dadosOperPortuario");
      },
      info.novaValidadeInst() ? &info.novaValidade() : nullptr);
}
