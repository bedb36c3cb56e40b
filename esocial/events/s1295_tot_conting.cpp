/*
 * Writes the S-1295 request: identification, employer, then the responsible person from
 * IdeRespInf.
 */
#include "esocial/events/s1295_tot_conting.h"

bool TEvtTotConting::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1295, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento, false);  // a request is never rectified
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeRespInf(IdeRespInf);
  });
}
