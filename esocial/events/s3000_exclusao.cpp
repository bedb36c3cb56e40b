/*
 * Writes the S-3000 XML: the identification and the employer, then infoExclusao. That group names
 * the excluded event by its type and receipt number and then identifies it by worker, by payroll
 * period, or by both.
 */
#include "esocial/events/s3000_exclusao.h"

bool TEvtExclusao::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS3000, IdeEmpregador, [&] {
    GerarIdeEvento(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarInfoExclusao();
  });
}

// Static, so a caller can test an event type without building an exclusion.
bool TEvtExclusao::IdentificaPorTrabalhadorEPeriodo(TTipoEvento tpEvento) {
  return tpEvento == TTipoEvento::teS1200 || tpEvento == TTipoEvento::teS1202 ||
         tpEvento == TTipoEvento::teS1210 || tpEvento == TTipoEvento::teS2299;
}

void TEvtExclusao::GerarInfoExclusao() {
  const TInfoExclusao& i = InfoExclusao;
  FGerador.wGrupo("infoExclusao");
  FGerador.wCampo(tcStr, "", "tpEvento", 1, 6, 1, TipoEventoToText(i.tpEvento));
  FGerador.wCampo(tcStr, "", "nrRecEvt", 1, 40, 1, i.nrRecEvt);
  // The period writer writes nothing when the period is empty.
  if (IdentificaPorTrabalhadorEPeriodo(i.tpEvento)) {
    GerarIdeTrabalhador2(i.IdeTrabalhador);
    GerarIdeFolhaPagto(i.IdeFolhaPagto);
  } else if (!i.IdeFolhaPagto.perApur.empty()) {
    GerarIdeFolhaPagto(i.IdeFolhaPagto);
  } else {
    GerarIdeTrabalhador2(i.IdeTrabalhador);
  }
  FGerador.wGrupo("/infoExclusao");
}
