/*
 * Writes the S-2210 accident communication: identification, the registrant, employer, worker, then
 * the cat group. The order of the calls in GerarXML sets the order of these groups in the output.
 * GerarCAT writes the accident's fields, the place, and the lists of affected parts and causing
 * agents, each passed 99 as its limit. It then writes the medical certificate and the original
 * CAT, each skipped whole when its date is not informed. Integer codes pass through
 * InteiroOpcional and are written as text.
 */
#include "esocial/events/s2210_cat.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

bool TEvtCAT::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2210, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    // ideRegistrador sits between the event identification and the employer, so moving this call
    // changes where the group lands.
    GerarIdeRegistrador();
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeTrabalhador2(IdeTrabalhador);
    GerarCAT();
  });
}

void TEvtCAT::GerarIdeRegistrador() {
  FGerador.wGrupo("ideRegistrador");
  FGerador.wCampo(tcStr, "", "tpRegistrador", 1, 2, 1,
                  TpRegistradorToText(IdeRegistrador.tpRegistrador));
  FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(IdeRegistrador.tpInsc));
  // Only nrInsc is optional in this group; both type fields are always written.
  FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 0, IdeRegistrador.nrInsc);
  FGerador.wGrupo("/ideRegistrador");
}

void TEvtCAT::GerarCAT() {
  const TCat& c = Cat;
  FGerador.wGrupo("cat");
  FGerador.wCampo(tcDat, "", "dtAcid", 10, 10, 1, c.dtAcid);
  FGerador.wCampo(tcStr, "", "tpAcid", 1, 6, 1, c.TpAcid);
  FGerador.wCampo(tcStr, "", "hrAcid", 4, 4, 1, c.hrAcid);
  FGerador.wCampo(tcStr, "", "hrsTrabAntesAcid", 4, 4, 1, c.hrsTrabAntesAcid);
  FGerador.wCampo(tcStr, "", "tpCat", 1, 1, 1, TpCatToText(c.tpCat));
  FGerador.wCampo(tcStr, "", "indCatObito", 1, 1, 1, SimNaoToText(c.indCatObito));
  FGerador.wCampo(tcDat, "", "dtObito", 10, 10, 0, c.dtOBito);
  FGerador.wCampo(tcStr, "", "indComunPolicia", 1, 1, 1, SimNaoToText(c.indComunPolicia));
  FGerador.wCampo(tcStr, "", "codSitGeradora", 1, 9, 0, InteiroOpcional(c.codSitGeradora));
  FGerador.wCampo(tcStr, "", "iniciatCAT", 1, 1, 1, IniciatCATToText(c.iniciatCAT));
  FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, c.observacao);
  // localAcidente is always written, even with default values, unlike atestado and catOrigem,
  // which check a date first.
  GerarLocalAcidente(c.LocalAcidente);
  // Each affected part writes its code and its side. An empty collection writes no parteAtingida
  // group at all, as far as this lambda is concerned.
  GerarGrupoRepetido(c.ParteAtingida, "parteAtingida", 99, "Lista de Partes Atingidas",
                     [&](const TParteAtingidaItem& item) {
                       FGerador.wCampo(tcStr, "", "codParteAting", 1, 9, 1, item.codParteAting);
                       FGerador.wCampo(tcStr, "", "lateralidade", 1, 1, 1,
                                       LateralidadeToText(item.lateralidade));
                     });
  GerarGrupoRepetido(c.AgenteCausador, "agenteCausador", 99, "Lista de Agentes Causadores",
                     [&](const TAgenteCausadorItem& item) {
                       FGerador.wCampo(tcStr, "", "codAgntCausador", 1, 9, 1, item.codAgntCausador);
                     });
  GerarAtestado(c.Atestado);
  GerarCatOrigem(c.CatOrigem);
  FGerador.wGrupo("/cat");
}

void TEvtCAT::GerarLocalAcidente(const TLocalAcidente& local) {
  FGerador.wGrupo("localAcidente");
  FGerador.wCampo(tcStr, "", "tpLocal", 1, 1, 1, TpLocalToText(local.tpLocal));
  FGerador.wCampo(tcStr, "", "dscLocal", 1, 80, 0, local.dscLocal);
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 0, local.dscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 0, local.nrLograd);
  FGerador.wCampo(tcStr, "", "codMunic", 7, 7, 0, InteiroOpcional(local.codMunic));
  FGerador.wCampo(tcStr, "", "uf", 2, 2, 0, UfToText(local.uf));
  FGerador.wCampo(tcStr, "", "cnpjLocalAcid", 14, 14, 0, local.cnpjLocalAcid);
  FGerador.wCampo(tcStr, "", "pais", 1, 3, 0, local.pais);
  FGerador.wCampo(tcStr, "", "codPostal", 1, 12, 0, local.codPostal);
  FGerador.wGrupo("/localAcidente");
}

void TEvtCAT::GerarAtestado(const TAtestado& a) {
  // An unset dtAtendimento drops the whole certificate, Emitente included, even when its other
  // fields are filled.
  if (!DataInformada(a.dtAtendimento)) return;
  FGerador.wGrupo("atestado");
  FGerador.wCampo(tcStr, "", "codCNES", 1, 7, 0, a.codCNES);
  FGerador.wCampo(tcDat, "", "dtAtendimento", 10, 10, 1, a.dtAtendimento);
  FGerador.wCampo(tcStr, "", "hrAtendimento", 4, 4, 1, a.hrAtendimento);
  FGerador.wCampo(tcStr, "", "indInternacao", 1, 1, 1, SimNaoToText(a.indInternacao));
  FGerador.wCampo(tcStr, "", "durTrat", 1, 4, 1, a.durTrat);
  FGerador.wCampo(tcStr, "", "indAfast", 1, 1, 1, SimNaoToText(a.indAfast));
  FGerador.wCampo(tcStr, "", "dscLesao", 1, 9, 0, InteiroOpcional(a.dscLesao));
  FGerador.wCampo(tcStr, "", "dscCompLesao", 1, 200, 0, a.dscCompLesao);
  FGerador.wCampo(tcStr, "", "diagProvavel", 1, 100, 0, a.diagProvavel);
  FGerador.wCampo(tcStr, "", "codCID", 1, 4, 1, a.codCID);
  FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, a.observacao);
  GerarEmitente(a.Emitente);
  FGerador.wGrupo("/atestado");
}

void TEvtCAT::GerarCatOrigem(const TCatOrigem& origem) {
  // Likewise, catOrigem depends only on dtCatOrig: a nrCatOrig without a date is not written.
  if (!DataInformada(origem.dtCatOrig)) return;
  FGerador.wGrupo("catOrigem");
  FGerador.wCampo(tcDat, "", "dtCatOrig", 10, 10, 1, origem.dtCatOrig);
  FGerador.wCampo(tcStr, "", "nrCatOrig", 1, 40, 0, origem.nrCatOrig);
  FGerador.wGrupo("/catOrigem");
}
