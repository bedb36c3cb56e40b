/*
 * Writes the S-1050 working-hours table event. GerarEventoTabela gets a writer for
 * ideHorContratual and one for dadosHorContratual, plus the new validity period only when it
 * exists. The dadosHorContratual writer writes the entry and exit times, the duration, the
 * flexibility flag and the repeated intervals.
 */
#include "esocial/events/s1050_tab_hor_tur.h"

bool TEvtTabHorTur::GerarXML() {
  TInfoHorContratual& info = InfoHorContratual;
  return GerarEventoTabela(
      TTipoEvento::teS1050, "infoHorContratual",
      [&] {
        const TideHorContratual& ide = info.ideHorContratual;
        GerarIdeTabela(
            "ideHorContratual",
            [&] { FGerador.wCampo(tcStr, "", "codHorContrat", 1, 30, 1, ide.codHorContrat); },
            ide.iniValid, ide.fimValid);
      },
      [&] {
        const TDadosHorContratual& dados = info.dadosHorContratual();
        FGerador.wGrupo("dadosHorContratual");
        FGerador.wCampo(tcStr, "", "hrEntr", 4, 4, 1, dados.hrEntr);
        FGerador.wCampo(tcStr, "", "hrSaida", 4, 4, 1, dados.hrSaida);
        // The duration is an int turned into decimal text, so 480 minutes becomes "480", which
        // fits the 1 to 4 character bounds.
        FGerador.wCampo(tcStr, "", "durJornada", 1, 4, 1, std::to_string(dados.durJornada));
        FGerador.wCampo(tcStr, "", "perHorFlexivel", 1, 1, 1, SimNaoToText(dados.perHorFlexivel));
        GerarGrupoRepetido(
            dados.horarioIntervalo, "horarioIntervalo", 99, "Lista de Horário de Intervalo",
            [&](const THorarioIntervaloCollectionItem& item) {
              FGerador.wCampo(tcStr, "", "tpInterv", 1, 1, 1, TpIntervaloToText(item.tpInterv));
              FGerador.wCampo(tcStr, "", "durInterv", 1, 3, 1, std::to_string(item.durInterv));
              // Only a fixed-time interval carries start and end times; every other interval type
              // writes just its type and duration.
              if (item.tpInterv == tpTpIntervalo::tinHorarioFixo) {
                FGerador.wCampo(tcStr, "", "iniInterv", 4, 4, 1, item.iniInterv);
                FGerador.wCampo(tcStr, "", "termInterv", 4, 4, 1, item.termInterv);
              }
            });
        FGerador.wGrupo("/dadosHorContratual");
      },
      info.novaValidadeInst() ? &info.novaValidade() : nullptr);
}
