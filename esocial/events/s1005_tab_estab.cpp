/*
 * Writes the S-1005 establishment event. GerarXML hands the shared table-event writer the event
 * type, the infoEstab group name, a writer for ideEstab with its validity, a writer for
 * dadosEstab, and the new validity when one was set. GerarDadosEstab writes the activity code and
 * rates, then the optional CAEPF and works groups. GerarInfoTrab then writes the apprentice and
 * disabled-worker quotas.
 */
#include "esocial/events/s1005_tab_estab.h"

bool TEvtTabEstab::GerarXML() {
  esS1005::TInfoEstab& info = infoEstab;
  // The new validity is passed only when NovaValidadeInst is true, so a null pointer tells the
  // table writer there is none, and the NovaValidade accessor is not called otherwise.
  return GerarEventoTabela(
      TTipoEvento::teS1005, "infoEstab",
      [&] {
        const TIdeEstab& ide = info.IdeEstab;
        GerarIdeTabela(
            "ideEstab",
            [&] {
              FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(ide.tpInsc));
              FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, ide.nrInsc);
            },
            ide.iniValid, ide.fimValid);
      },
      [&] { GerarDadosEstab(info.DadosEstab()); },
      info.NovaValidadeInst() ? &info.NovaValidade() : nullptr);
}

void TEvtTabEstab::GerarDadosEstab(TDadosEstab& dados) {
  FGerador.wGrupo("dadosEstab");
  FGerador.wCampo(tcStr, "", "cnaePrep", 1, 7, 1, dados.cnaePrep);
  GerarAliqGilRat(ideEmpregador, dados.aliqGilrat, "aliqGilrat");
  // Each optional group is written only when its Inst check finds the group already present.
  if (dados.infoCaepfInst()) {
    FGerador.wGrupo("infoCaepf");
    FGerador.wCampo(tcStr, "", "tpCaepf", 1, 1, 1, CaepfToText(dados.infoCaepf().tpCaepf));
    FGerador.wGrupo("/infoCaepf");
  }
  if (dados.infoObraInst()) {
    FGerador.wGrupo("infoObra");
    FGerador.wCampo(tcStr, "", "indSubstPatrObra", 1, 1, 1,
                    IndSubstPatronalObraToText(dados.infoObra().indSubstPatrObra));
    FGerador.wGrupo("/infoObra");
  }
  GerarInfoTrab(dados.infoTrab);
  FGerador.wGrupo("/dadosEstab");
}

void TEvtTabEstab::GerarInfoTrab(TInfoTrab& info) {
  const TInfoApr& apr = info.infoApr;
  FGerador.wGrupo("infoTrab");
  FGerador.wCampo(tcInt, "", "regPt", 1, 1, 1, RegPtToText(info.regPt));
  FGerador.wGrupo("infoApr");
  FGerador.wCampo(tcStr, "", "contApr", 1, 1, 1, ContAprToText(apr.contApr));
  FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 0, apr.nrProcJud);
  if (apr.contApr != tpContApr::caDispensado)
    FGerador.wCampo(tcStr, "", "contEntEd", 1, 1, 0, SimNaoToText(apr.contEntEd));
  // Up to 99 entities are expected here; each one gives an infoEntEduc element carrying only its
  // nrInsc.
  GerarGrupoRepetido(apr.infoEntEduc, "infoEntEduc", 99,
                     "Lista de Informações das Entidades Educativas",
                     [&](const TInfoEntEducCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
                     });
  FGerador.wGrupo("/infoApr");
  if (info.infoPCDInst()) {
    FGerador.wGrupo("infoPCD");
    FGerador.wCampo(tcInt, "", "contPCD", 1, 1, 1, ContPCDToText(info.infoPCD().contPCD));
    FGerador.wCampo(tcStr, "", "nrProcJud", 0, 20, 0, info.infoPCD().nrProcJud);
    FGerador.wGrupo("/infoPCD");
  }
  FGerador.wGrupo("/infoTrab");
}
