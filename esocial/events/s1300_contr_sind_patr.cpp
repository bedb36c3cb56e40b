/*
 * Writes the S-1300 event: identification, employer, then one contribSind group for each item of
 * ContribSind. Each group holds the union's 14-character CNPJ, the contribution type and its
 * value. The list is passed 999 as its limit.
 */
#include "esocial/events/s1300_contr_sind_patr.h"

bool TEvtContrSindPatr::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1300, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarGrupoRepetido(ContribSind, "contribSind", 999, "Lista de Contribuição Sindical",
                       [&](TContribSindItem& item) {
                         FGerador.wCampo(tcStr, "", "cnpjSindic", 14, 14, 1, item.cnpjSindic);
                         FGerador.wCampo(tcStr, "", "tpContribSind", 1, 1, 1,
                                         TpContribSindToText(item.tpContribSind));
                         FGerador.wCampo(tcDe2, "", "vlrContribSind", 1, 14, 1,
                                         item.vlrContribSind);
                       });
  });
}
