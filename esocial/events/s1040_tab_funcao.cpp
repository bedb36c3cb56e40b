/*
 * Writes the S-1040 function table event. GerarEventoTabela gets two writers, one for ideFuncao
 * with its code and validity months and one for dadosFuncao, plus the new validity period only
 * when it exists. Unlike the other table events shown, it passes prefixoId as false.
 */
#include "esocial/events/s1040_tab_funcao.h"

bool TEvtTabFuncao::GerarXML() {
  TInfoFuncao& info = InfoFuncao;
  return GerarEventoTabela(
      TTipoEvento::teS1040, "infoFuncao",
      [&] {
        const TIdeFuncao& ide = info.IdeFuncao;
        GerarIdeTabela(
            "ideFuncao", [&] { FGerador.wCampo(tcStr, "", "codFuncao", 1, 30, 1, ide.codFuncao); },
            ide.iniValid, ide.fimValid);
      },
      [&] {
        const TDadosFuncao& dados = info.DadosFuncao();
        FGerador.wGrupo("dadosFuncao");
        FGerador.wCampo(tcStr, "", "dscFuncao", 1, 100, 1, dados.dscFuncao);
        FGerador.wCampo(tcStr, "", "codCBO", 1, 6, 1, dados.codCBO);
        FGerador.wGrupo("/dadosFuncao");
      },
      info.novaValidadeInst() ? &info.NovaValidade() : nullptr, /*prefixoId=*/false);
}
