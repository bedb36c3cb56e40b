/*
 * Writes the S-1207 document: the event and employer identification, the beneficiary's CPF, then
 * each benefit statement with its payroll items. All of it is produced inside the body that is
 * passed to GerarEventoXML with teS1207 and the employer.
 */
#include "esocial/events/s1207_ben_pr_rp.h"

using namespace esS1207;

bool TEvtBenPrRP::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1207, ideEmpregador, [&] {
    GerarIdeEvento3(ideEvento);
    GerarIdeEmpregador(ideEmpregador);
    FGerador.wGrupo("ideBenef");
    FGerador.wCampo(tcStr, "", "cpfBenef", 11, 11, 1, ideBenef.cpfBenef);
    FGerador.wGrupo("/ideBenef");
    GerarDmDev();
  });
}

void TEvtBenPrRP::GerarDmDev() {
  GerarGrupoRepetido(dmDev, "dmDev", 99, "Lista de Demostrativos", [&](TDMDevCollectionItem& item) {
    FGerador.wCampo(tcInt, "", "tpBenef", 2, 2, 1, item.tpBenef);
    FGerador.wCampo(tcStr, "", "nrBenefic", 1, 200, 1, item.nrBenefic);
    FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, item.ideDmDev);
    // Items are nested per statement, so each dmDev element closes only after all of its own
    // itens.
    GerarGrupoRepetido(item.itens, "itens", 99, "Lista de Detalhamento de Valores",
                       [&](TItensCollectionItem& rubrica) {
                         FGerador.wCampo(tcStr, "", "codRubr", 1, 30, 1, rubrica.codRubr);
                         FGerador.wCampo(tcStr, "", "ideTabRubr", 1, 8, 1, rubrica.ideTabRubr);
                         FGerador.wCampo(tcDe2, "", "vrRubr", 1, 14, 1, rubrica.vrRubr);
                       });
  });
}
