/*
 * Writes the S-1280 event: the event and employer identification, then up to three optional
 * groups. Each group is written only when its holder pointer is set, so calling an accessor such
 * as InfoSubstPatr() is enough to make the group appear, even with default values.
 */
#include "esocial/events/s1280_info_compl_per.h"

bool TEvtInfoComplPer::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1280, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    // This tests the pointer instead of calling InfoSubstPatr(), which would go through
    // MakeOnFirstRead on the empty pointer.
    if (infoSubstPatrInst()) {
      FGerador.wGrupo("infoSubstPatr");
      FGerador.wCampo(tcStr, "", "indSubstPatr", 1, 1, 1,
                      IndSubstPatrOpPortToText(InfoSubstPatr().indSubstPatr));
      FGerador.wCampo(tcDe2, "", "percRedContrib", 1, 5, 1, InfoSubstPatr().percRedContrib);
      FGerador.wGrupo("/infoSubstPatr");
    }
    if (infoSubstPatrOpPortInst()) {
      GerarGrupoRepetido(InfoSubstPatrOpPort(), "infoSubstPatrOpPort", 9999,
                         "Lista de Operadores Portuarios", [&](TInfoSubstPatrOpPortItem& item) {
                           FGerador.wCampo(tcStr, "", "cnpjOpPortuario", 14, 14, 1,
                                           item.cnpjOpPortuario);
                         });
    }
    if (infoAtivConcomInst()) {
      FGerador.wGrupo("infoAtivConcom");
      FGerador.wCampo(tcDe2, "", "fatorMes", 1, 5, 1, InfoAtivConcom().fatorMes);
      FGerador.wCampo(tcDe2, "", "fator13", 1, 5, 1, InfoAtivConcom().fator13);
      FGerador.wGrupo("/infoAtivConcom");
    }
  });
}
