/*
 * Writes the S-2260 intermittent call. infoConvInterm is always written in a fixed order: the call
 * code and period, a payment forecast date from layout 2.4.02 on, the jornada group, then
 * localTrab with its indicator and the address written by GerarLocalTrabInterm.
 */
#include "esocial/events/s2260_conv_interm.h"

bool TEvtConvInterm::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2260, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo);
    GerarInfoConvInterm();
  });
}

void TEvtConvInterm::GerarInfoConvInterm() {
  const TInfoConvInterm& info = InfoConvInterm;
  FGerador.wGrupo("infoConvInterm");
  FGerador.wCampo(tcStr, "", "codConv", 1, 30, 1, info.codConv);
  FGerador.wCampo(tcDat, "", "dtInicio", 10, 10, 1, info.dtInicio);
  FGerador.wCampo(tcDat, "", "dtFim", 10, 10, 1, info.dtFim);
  // Older layouts omit dtPrevPgto even when it is set.
  if (VersaoDF() >= TVersaoeSocial::ve02_04_02)
    FGerador.wCampo(tcDat, "", "dtPrevPgto", 10, 10, 1, info.dtPrevPgto);
  // jornada is always opened, even when both of its fields are empty.
  FGerador.wGrupo("jornada");
  FGerador.wCampo(tcStr, "", "codHorContrat", 1, 30, 0, info.jornada.codHorContrat);
  FGerador.wCampo(tcStr, "", "dscJornada", 1, 999, 0, info.jornada.dscJornada);
  FGerador.wGrupo("/jornada");
  FGerador.wGrupo("localTrab");
  FGerador.wCampo(tcStr, "", "indLocal", 1, 1, 1, info.localTrab.indLocal);
  // The call is unconditional; indLocal is not tested here.
  GerarLocalTrabInterm(info.localTrab.localTrabInterm);
  FGerador.wGrupo("/localTrab");
  FGerador.wGrupo("/infoConvInterm");
}
