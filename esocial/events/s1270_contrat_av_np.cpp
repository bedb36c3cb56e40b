/*
 * Writes the S-1270 event: the event identification, the employer, then one remunAvNP group for
 * each item of remunAvNp. Each group holds the registration, the tax section code and the
 * contribution bases as two-decimal values. GerarRemunAvNP passes 999 as the list's limit.
 */
#include "esocial/events/s1270_contrat_av_np.h"

bool TEvtContratAvNP::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1270, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarRemunAvNP();
  });
}

void TEvtContratAvNP::GerarRemunAvNP() {
  GerarGrupoRepetido(remunAvNp, "remunAvNP", 999, "Lista de Remuneração",
                     [&](TRemunAvNPItem& item) {
                       // tpInsc goes through TpInscToText, yet it is written as an integer field
                       // of exactly one character.
                       FGerador.wCampo(tcInt, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
                       FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
                       FGerador.wCampo(tcStr, "", "codLotacao", 1, 30, 1, item.codLotacao);
                       FGerador.wCampo(tcDe2, "", "vrBcCp00", 1, 14, 1, item.vrBcCp00);
                       FGerador.wCampo(tcDe2, "", "vrBcCp15", 1, 14, 1, item.vrBcCp15);
                       FGerador.wCampo(tcDe2, "", "vrBcCp20", 1, 14, 1, item.vrBcCp20);
                       FGerador.wCampo(tcDe2, "", "vrBcCp25", 1, 14, 1, item.vrBcCp25);
                       FGerador.wCampo(tcDe2, "", "vrBcCp13", 1, 14, 1, item.vrBcCp13);
                       FGerador.wCampo(tcDe2, "", "vrBcFgts", 1, 14, 1, item.vrBcFgts);
                       FGerador.wCampo(tcDe2, "", "vrDescCP", 1, 14, 1, item.vrDescCP);
                     });
}
