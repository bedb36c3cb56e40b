/*
 * Writes the S-1010 rubric event. GerarXML passes the shared table-event writer an ideRubrica
 * writer with the code, optional table id and validity, a writer for dadosRubrica, and the new
 * validity when present. GerarDadosRubrica writes the description, nature, type and the four
 * incidence codes. It then writes the social-security lawsuits when that list exists, and the
 * income-tax, severance-fund and union lawsuits through GerarProcesso.
 */
#include "esocial/events/s1010_tab_rubrica.h"

#include "foundation/util/text_utils.h"

bool TEvtTabRubrica::GerarXML() {
  TInfoRubrica& info = InfoRubrica;
  return GerarEventoTabela(
      TTipoEvento::teS1010, "infoRubrica",
      [&] {
        const TIdeRubrica& ide = info.ideRubrica;
        GerarIdeTabela(
            "ideRubrica",
            [&] {
              FGerador.wCampo(tcStr, "", "codRubr", 1, 30, 1, ide.CodRubr);
              if (!ide.ideTabRubr.empty())
                FGerador.wCampo(tcStr, "", "ideTabRubr", 1, 8, 1, ide.ideTabRubr);
            },
            ide.iniValid, ide.fimValid);
      },
      [&] { GerarDadosRubrica(info.DadosRubrica()); },
      info.novaValidadInst() ? &info.novaValidade() : nullptr);
}

void TEvtTabRubrica::GerarDadosRubrica(TDadosRubrica& dados) {
  FGerador.wGrupo("dadosRubrica");
  FGerador.wCampo(tcStr, "", "dscRubr", 1, 100, 1, dados.dscRubr);
  FGerador.wCampo(tcInt, "", "natRubr", 1, 4, 1, dados.natRubr);
  FGerador.wCampo(tcStr, "", "tpRubr", 1, 1, 1, TpRubrToText(dados.tpRubr));
  // Each incidence code is written as a fixed two-character text.
  FGerador.wCampo(tcStr, "", "codIncCP", 2, 2, 1, CodIncCPToText(dados.codIncCP));
  FGerador.wCampo(tcStr, "", "codIncIRRF", 2, 2, 1, CodIncIRRFToText(dados.codIncIRRF));
  FGerador.wCampo(tcStr, "", "codIncFGTS", 2, 2, 1, CodIncFGTSToText(dados.codIncFGTS));
  FGerador.wCampo(tcStr, "", "codIncSIND", 2, 2, 1, CodIncSINDToText(dados.codIncSIND));
  FGerador.wCampo(tcStr, "", "observacao", 0, 255, 0, dados.observacao);
  if (dados.ideProcessoCPInst())
    GerarGrupoRepetido(dados.IdeProcessoCP(), "ideProcessoCP", 99, "Lista de Processos",
                       [&](const TIdeProcessoCPCollectionItem& p) {
                         FGerador.wCampo(tcStr, "", "tpProc", 1, 1, 1, TpProcToText(p.tpProc));
                         FGerador.wCampo(tcStr, "", "nrProc", 1, 20, 1, p.nrProc);
                         FGerador.wCampo(tcStr, "", "extDecisao", 1, 1, 1,
                                         ExtDecisaoToText(p.ExtDecisao));
                         // A codSusp made only of blanks is left out; otherwise the untrimmed text
                         // is written.
                         if (!TrimView(p.codSusp).empty())
                           FGerador.wCampo(tcStr, "", "codSusp", 1, 14, 1, p.codSusp);
                       });
  // These three are written by the shared process writer, which makes the
  // group itself; reading them creates them.
  const std::pair<const char*, TProcessoCollection*> listas[] = {
      {"ideProcessoIRRF", &dados.IdeProcessoIRRF()},
      {"ideProcessoFGTS", &dados.IdeProcessoFGTS()},
      {"ideProcessoSIND", &dados.IdeProcessoSIND()}};
  // For each of the three lists there is one GerarProcesso call per lawsuit, then
  // AlertarOcorrencias checks the count against 99. For example, 3 FGTS lawsuits give three calls
  // for ideProcessoFGTS and a count of 3 with the description "Lista de Processos:
  // ideProcessoFGTS".
  for (const auto& [grupo, lista] : listas) {
    for (const TProcesso& p : *lista) GerarProcesso(grupo, p);
    AlertarOcorrencias(lista->Count(), grupo, 99, std::string("Lista de Processos: ") + grupo);
  }
  FGerador.wGrupo("/dadosRubrica");
}
