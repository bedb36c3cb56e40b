/*
 * Writes the S-2190 event: identification through the base TIdeEvento writer, employer, then
 * infoRegPrelim. That group holds the 11-character CPF, the birth date and the admission date.
 */
#include "esocial/events/s2190_adm_prelim.h"

bool TEvtAdmPrelim::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2190, IdeEmpregador, [&] {
    GerarIdeEvento(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarInfoRegPrelim();
  });
}

void TEvtAdmPrelim::GerarInfoRegPrelim() {
  FGerador.wGrupo("infoRegPrelim");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, InfoRegPrelim.cpfTrab);
  FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, InfoRegPrelim.dtNascto);
  FGerador.wCampo(tcDat, "", "dtAdm", 10, 10, 1, InfoRegPrelim.dtAdm);
  FGerador.wGrupo("/infoRegPrelim");
}
