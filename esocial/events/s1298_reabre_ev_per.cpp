/*
 * Writes the S-1298 event: only identification and employer.
 */
#include "esocial/events/s1298_reabre_ev_per.h"

bool TEvtReabreEvPer::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1298, IdeEmpregador, [&] {
    GerarIdeEvento4(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
  });
}
