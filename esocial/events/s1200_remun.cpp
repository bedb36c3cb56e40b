/*
 * Writes the S-1200 remuneration event in this order: the event id, the employer, the worker and
 * the pay statements. Each statement nests the current period as establishments with remunPerApur,
 * and earlier periods as agreements, periods and establishments with remunPerAnt. Both paths end
 * in GerarRemunPer, which tells them apart by the group name it receives. The version from
 * VersaoDF moves fields: before 2.4.02 codCBO, natAtividade and qtdDiasTrab sit in infoComplem and
 * the calls sit in the statement. From 2.4.02 they move to infoComplCont and into each
 * remuneration item.
 */
#include "esocial/events/s1200_remun.h"

using namespace esS1200;

// The order of the four calls is the element order of the event; swapping them changes the XML.
bool TEvtRemun::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1200, ideEmpregador, [&] {
    GerarIdeEvento3(ideEvento);
    GerarIdeEmpregador(ideEmpregador);
    GerarIdeTrabalhadorRemun();
    GerarDmDev();
  });
}

void TEvtRemun::GerarIdeTrabalhadorRemun() {
  TeS1200IdeTrabalhador& ide = ideTrabalhador;
  FGerador.wGrupo("ideTrabalhador");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, ide.cpfTrab);
  FGerador.wCampo(tcStr, "", "nisTrab", 1, 11, 0, ide.nisTrab);
  // Each optional group is written only when its Inst check finds it present; an absent group
  // leaves no element.
  if (ide.infoMVInst()) GerarInfoMV(ide.infoMV());
  if (ide.infoComplemInst()) GerarInfoComplem(ide.infoComplem());
  if (ide.procJudTrabInst()) GerarProcJudTrab(ide.procJudTrab(), true);
  // infoInterm is written only from layout 2.4.02 on; older layouts skip it even when it is
  // filled.
  if (VersaoDF() >= TVersaoeSocial::ve02_04_02 && ide.infoIntermInst()) {
    FGerador.wGrupo("infoInterm");
    FGerador.wCampo(tcInt, "", "qtdDiasInterm", 1, 2, 1, ide.infoInterm().qtdDiasInterm);
    FGerador.wGrupo("/infoInterm");
  }
  FGerador.wGrupo("/ideTrabalhador");
}

void TEvtRemun::GerarInfoComplem(TInfoComplem& obj) {
  FGerador.wGrupo("infoComplem");
  FGerador.wCampo(tcStr, "", "nmTrab", 1, 70, 1, obj.nmTrab);
  FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, obj.dtNascto);
  // Before 2.4.02 these three fields belong to infoComplem. From 2.4.02 on they are written per
  // statement in infoComplCont instead.
  if (VersaoDF() < TVersaoeSocial::ve02_04_02) {
    FGerador.wCampo(tcStr, "", "codCBO", 1, 6, 1, obj.codCBO);
    if (obj.natAtividade != tpNatAtividade::navNaoInformar)
      FGerador.wCampo(tcStr, "", "natAtividade", 1, 1, 0, NatAtividadeToText(obj.natAtividade));
    FGerador.wCampo(tcInt, "", "qtdDiasTrab", 1, 2, 0, obj.qtdDiasTrab);
  }
  if (obj.sucessaoVincInst()) GerarSucessaoVincRemun(obj.sucessaoVinc());
  FGerador.wGrupo("/infoComplem");
}

void TEvtRemun::GerarSucessaoVincRemun(esS1200::TSucessaoVinc& obj) {
  FGerador.wGrupo("sucessaoVinc");
  // tpInscAnt is written only from layout 2.5.00 on; older layouts start the group with
  // cnpjEmpregAnt.
  if (VersaoDF() >= TVersaoeSocial::ve02_05_00)
    FGerador.wCampo(tcInt, "", "tpInscAnt", 1, 1, 1, TpInscToText(obj.tpInscAnt));
  FGerador.wCampo(tcStr, "", "cnpjEmpregAnt", 14, 14, 1, obj.cnpjEmpregAnt);
  FGerador.wCampo(tcStr, "", "matricAnt", 1, 30, 0, obj.matricAnt);
  FGerador.wCampo(tcDat, "", "dtAdm", 10, 10, 1, obj.dtAdm);
  FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, obj.observacao);
  FGerador.wGrupo("/sucessaoVinc");
}

void TEvtRemun::GerarDmDev() {
  // Each statement writes its id and category, then the current period if present, then earlier
  // periods if present, then the calls and the complementary data as the version allows. A
  // statement may carry both period groups.
  GerarGrupoRepetido(dmDev, "dmDev", 99, "Lista de Demostrativo de Valores",
                     [&](TDMDevCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, item.ideDmDev);
                       FGerador.wCampo(tcInt, "", "codCateg", 1, 3, 1, item.codCateg);
                       if (item.infoPerApurInst()) {
                         FGerador.wGrupo("infoPerApur");
                         GerarIdeEstabLotApur(item.infoPerApur().ideEstabLot);
                         FGerador.wGrupo("/infoPerApur");
                       }
                       if (item.infoPerAntInst()) {
                         FGerador.wGrupo("infoPerAnt");
                         GerarIdeADC(item.infoPerAnt().ideADC);
                         FGerador.wGrupo("/infoPerAnt");
                       }
                       // The calls moved into each remuneration item with 2.4.02.
                       if (VersaoDF() < TVersaoeSocial::ve02_04_02)
                         GerarInfoTrabInterm(item.infoTrabInterm);
                       // From 2.4.02 infoComplCont is written when present; before that its fields
                       // are written by GerarInfoComplem.
                       if (VersaoDF() >= TVersaoeSocial::ve02_04_02 && item.infoComplContInst())
                         GerarInfoComplCont(item.infoComplCont());
                     });
}

// Unlike GerarIdeEstabLotAnt, this writer also writes qtdDiasAv. It sends the list remunPerApur,
// so health plans can be written for it.
void TEvtRemun::GerarIdeEstabLotApur(TIdeEstabLotCollection& lista) {
  GerarGrupoRepetido(lista, "ideEstabLot", 500, "Lista de Estabelecimentos/Locação",
                     [&](TIdeEstabLotCollectionItem& item) {
                       FGerador.wCampo(tcInt, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
                       FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
                       FGerador.wCampo(tcStr, "", "codLotacao", 1, 30, 1, item.codLotacao);
                       FGerador.wCampo(tcInt, "", "qtdDiasAv", 1, 2, 0, item.qtdDiasAv);
                       GerarRemunPer(item.remunPerApur, "remunPerApur");
                     });
}

// Each agreement writes its own fields, then the earlier periods it covers, which nest
// establishments and remunPerAnt.
void TEvtRemun::GerarIdeADC(TIdeADCCollection& lista) {
  GerarGrupoRepetido(lista, "ideADC", 8, "Lista de Identificação de Instrumentos",
                     [&](TIdeADCCollectionItem& item) {
                       FGerador.wCampo(tcDat, "", "dtAcConv", 10, 10, 0, item.dtAcConv);
                       FGerador.wCampo(tcStr, "", "tpAcConv", 1, 1, 1,
                                       TpAcConvToText(item.tpAcConv));
                       FGerador.wCampo(tcStr, "", "compAcConv", 7, 7, 0, item.compAcConv);
                       FGerador.wCampo(tcDat, "", "dtEfAcConv", 10, 10, 0, item.dtEfAcConv);
                       FGerador.wCampo(tcStr, "", "dsc", 1, 255, 1, item.dsc);
                       FGerador.wCampo(tcStr, "", "remunSuc", 1, 1, 1, SimNaoToText(item.remunSuc));
                       GerarIdePeriodoAnt(item.idePeriodo);
                     });
}

void TEvtRemun::GerarIdePeriodoAnt(TIdePeriodoCollection& lista) {
  GerarGrupoRepetido(lista, "idePeriodo", 180, "Lista de Periodos",
                     [&](TIdePeriodoCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "perRef", 7, 7, 1, item.perRef);
                       GerarIdeEstabLotAnt(item.ideEstabLot);
                     });
}

// Earlier-period establishments write no qtdDiasAv and send remunPerAnt, so GerarRemunPer skips
// health plans for them.
void TEvtRemun::GerarIdeEstabLotAnt(TIdeEstabLotCollection& lista) {
  GerarGrupoRepetido(lista, "ideEstabLot", 99, "Lista de Estabelecimento/Lotação",
                     [&](TIdeEstabLotCollectionItem& item) {
                       FGerador.wCampo(tcInt, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
                       FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
                       FGerador.wCampo(tcStr, "", "codLotacao", 1, 30, 1, item.codLotacao);
                       GerarRemunPer(item.remunPerAnt, "remunPerAnt");
                     });
}

void TEvtRemun::GerarRemunPer(TRemunPer1200Collection& lista, const std::string& grupo) {
  // The group name decides the branch. "remunPerApur" gives true; any other name, such as
  // "remunPerAnt", gives false, which later drops infoSaudeColet.
  const bool periodoApurado = grupo == "remunPerApur";
  GerarGrupoRepetido(lista, grupo, 8, "Lista de " + grupo, [&](TRemunPer1200CollectionItem& item) {
    FGerador.wCampo(tcStr, "", "matricula", 1, 30, 0, item.matricula);
    if (item.indSimples != tpIndSimples::idsNenhum)
      FGerador.wCampo(tcStr, "", "indSimples", 1, 1, 0, IndSimplesToText(item.indSimples));
    GerarItensRemun(item.itensRemun, "itensRemun");
    // Health plans belong to the period itself only.
    if (periodoApurado && item.infoSaudeColetInst()) GerarInfoSaudeColet(item.infoSaudeColet());
    if (item.infoAgNocivoInst()) GerarInfoAgNocivo(item.infoAgNocivo());
    // From 2.4.02 the calls list is written inside each remuneration item, for both current and
    // earlier periods.
    if (VersaoDF() >= TVersaoeSocial::ve02_04_02) GerarInfoTrabInterm(item.infoTrabInterm);
  });
}

// Writes each call as codConv. The same writer serves the statement-level list before 2.4.02 and
// the item-level lists from 2.4.02 on.
void TEvtRemun::GerarInfoTrabInterm(TInfoTrabIntermCollection& lista) {
  GerarGrupoRepetido(lista, "infoTrabInterm", 99, "Lista de Informações de Convocação",
                     [&](TInfoTrabIntermCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "codConv", 1, 30, 1, item.codConv);
                     });
}

// Writes the fields that GerarInfoComplem writes only before 2.4.02. GerarDmDev calls this only
// from 2.4.02 on, so each layout gets them once.
void TEvtRemun::GerarInfoComplCont(TInfoComplCont& obj) {
  FGerador.wGrupo("infoComplCont");
  FGerador.wCampo(tcStr, "", "codCBO", 1, 6, 1, obj.codCBO);
  if (obj.natAtividade != tpNatAtividade::navNaoInformar)
    FGerador.wCampo(tcStr, "", "natAtividade", 1, 1, 0, NatAtividadeToText(obj.natAtividade));
  FGerador.wCampo(tcInt, "", "qtdDiasTrab", 1, 2, 0, obj.qtdDiasTrab);
  FGerador.wGrupo("/infoComplCont");
}
