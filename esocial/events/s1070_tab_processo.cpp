/*
 * Writes the S-1070 process table event. GerarEventoTabela gets a writer for ideProcesso, with the
 * process type and number, and GerarDadosProc for dadosProc, plus the new validity period only
 * when it exists. GerarDadosProc reads the process type from InfoProcesso, so the key must be
 * filled before the data are written.
 */
#include "esocial/events/s1070_tab_processo.h"

bool TEvtTabProcesso::GerarXML() {
  TInfoProcesso& info = InfoProcesso;
  return GerarEventoTabela(
      TTipoEvento::teS1070, "infoProcesso",
      [&] {
        const TIdeProcesso& ide = info.ideProcesso;
        GerarIdeTabela(
            "ideProcesso",
            [&] {
              FGerador.wCampo(tcStr, "", "tpProc", 1, 1, 1, TpProcToText(ide.tpProc));
              FGerador.wCampo(tcStr, "", "nrProc", 1, 21, 1, ide.nrProc);
            },
            ide.iniValid, ide.fimValid);
      },
      [&] { GerarDadosProc(info.dadosProc()); },
      info.novaValidadeInst() ? &info.novaValidade() : nullptr);
}

void TEvtTabProcesso::GerarDadosProc(TDadosProc& dados) {
  FGerador.wGrupo("dadosProc");
  // The condition reads the key's tpProc, not the data passed in. For a judicial process
  // indAutoria is written; for any other type it is left out.
  if (InfoProcesso.ideProcesso.tpProc == tpTpProc::tpJudicial)
    FGerador.wCampo(tcInt, "", "indAutoria", 1, 1, 1, IndAutoriaToText(dados.indAutoria));
  FGerador.wCampo(tcInt, "", "indMatProc", 1, 2, 1, IndMatProcToText(dados.indMatProc));
  // observacao is written only from layout 2.4.02 on; earlier layouts skip it even when it is
  // filled.
  if (VersaoDF() >= TVersaoeSocial::ve02_04_02)
    FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, dados.observacao);
  if (dados.dadosProcJudInst()) {
    const TDadosProcJud& vara = dados.DadosProcJud();
    FGerador.wGrupo("dadosProcJud");
    FGerador.wCampo(tcStr, "", "ufVara", 2, 2, 1, vara.UfVara);
    FGerador.wCampo(tcStr, "", "codMunic", 7, 7, 1, std::to_string(vara.codMunic));
    FGerador.wCampo(tcStr, "", "idVara", 1, 4, 1, vara.idVara);
    FGerador.wGrupo("/dadosProcJud");
  }
  // Suspensions are written only when the list exists. Its items are written in order, each with
  // its code, type, decision date and deposit flag.
  if (dados.infoSuspInst())
    GerarGrupoRepetido(
        dados.infoSusp(), "infoSusp", 99, "Lista de Informações de Suspensão",
        [&](const TInfoSuspCollectionItem& item) {
          FGerador.wCampo(tcStr, "", "codSusp", 1, 14, 1, item.codSusp);
          FGerador.wCampo(tcStr, "", "indSusp", 2, 2, 1, IndSuspToText(item.indSusp));
          FGerador.wCampo(tcDat, "", "dtDecisao", 10, 10, 1, item.dtDecisao);
          FGerador.wCampo(tcStr, "", "indDeposito", 1, 1, 1, SimNaoToText(item.indDeposito));
        });
  FGerador.wGrupo("/dadosProc");
}
