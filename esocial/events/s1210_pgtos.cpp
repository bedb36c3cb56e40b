/*
 * Writes the S-1210 document. After the event and employer identification, one ideBenef group
 * holds the CPF, the optional dependant deduction and each payment. Per payment, GerarInfoPgto
 * picks the detail groups to write: the statement detail by payment kind, the other details only
 * once their accessor has created them, and the foreign-payment group by residence. The Inst
 * checks read the pointer without creating it, so calling an accessor such as detPgtoFer() merely
 * to look at it makes its group be written.
 */
#include "esocial/events/s1210_pgtos.h"

using namespace esS1210;

namespace {

// The kinds whose payment refers to payroll statements.
bool PagaDemonstrativos(tpTpPgto tipo) {
  // Four kinds qualify; any other kind skips detPgtoFl even when its collection holds items.
  return tipo == tpTpPgto::tpPgtoRemun1200 || tipo == tpTpPgto::tpPgtoResc2299 ||
         tipo == tpTpPgto::tpPgtoResc2399 || tipo == tpTpPgto::tpPgtoRemun1202;
}

}  // namespace

bool TEvtPgtos::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS1210, IdeEmpregador, [&] {
    GerarIdeEvento3(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeBenef();
  });
}

void TEvtPgtos::GerarIdeBenef() {
  FGerador.wGrupo("ideBenef");
  FGerador.wCampo(tcStr, "", "cpfBenef", 11, 11, 1, IdeBenef.CpfBenef);
  // deps is written only after deps() has been called at least once, since depsInst reads the
  // pointer without creating it.
  if (IdeBenef.depsInst()) {
    FGerador.wGrupo("deps");
    FGerador.wCampo(tcDe2, "", "vrDedDep", 1, 14, 1, IdeBenef.deps().vrDedDep);
    FGerador.wGrupo("/deps");
  }
  // The payments are nested inside ideBenef, so the group is closed only after them.
  GerarInfoPgto();
  FGerador.wGrupo("/ideBenef");
}

void TEvtPgtos::GerarInfoPgto() {
  GerarGrupoRepetido(IdeBenef.InfoPgto, "infoPgto", 60, "Lista de Informações de Pagamento",
                     [&](TInfoPgtoItem& item) {
                       FGerador.wCampo(tcDat, "", "dtPgto", 10, 10, 1, item.DtPgto);
                       FGerador.wCampo(tcStr, "", "tpPgto", 1, 2, 1, TpPgtoToText(item.TpPgto));
                       FGerador.wCampo(tcStr, "", "indResBr", 1, 1, 1, SimNaoToText(item.IndResBr));
                       // Unlike the other details, detPgtoFl is chosen by the payment kind, not by
                       // whether its data were set.
                       if (PagaDemonstrativos(item.TpPgto)) GerarDetPgtoFl(item.detPgtoFl);
                       if (item.detPgtoBenPrInst()) GerarDetPgtoBenPr(item.detPgtoBenPr());
                       if (item.detPgtoFerInst()) GerarDetPgtoFer(item.detPgtoFer());
                       if (item.detPgtoAntInst()) GerarDetPgtoAnt(item.detPgtoAnt());
                       // Only tpNao writes idePgtoExt; a resident's payment leaves IdePgtoExt out
                       // however it was filled.
                       if (item.IndResBr == tpSimNao::tpNao) {
                         FGerador.wGrupo("idePgtoExt");
                         GerarIdePais(item.IdePgtoExt.idePais);
                         GerarEndExt(item.IdePgtoExt.endExt);
                         FGerador.wGrupo("/idePgtoExt");
                       }
                     });
}

void TEvtPgtos::GerarDetPgtoFl(TdetPgtoFlCollection& lista) {
  GerarGrupoRepetido(
      lista, "detPgtoFl", 200, "Lista de Detalhamento de Pagamento", [&](TdetPgtoFlItem& item) {
        // perRef has occurrence 0 here, optional, while detPgtoBenPr writes its perRef with 1.
        FGerador.wCampo(tcStr, "", "perRef", 7, 7, 0, item.perRef);
        FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, item.ideDmDev);
        FGerador.wCampo(tcStr, "", "indPgtoTt", 1, 1, 1, SimNaoToText(item.indPagtoTt));
        FGerador.wCampo(tcDe2, "", "vrLiq", 1, 14, 1, item.vrLiq);
        FGerador.wCampo(tcStr, "", "nrRecArq", 1, 40, 0, item.nrRecArq);
        // retPgtoTot carries alimony per item, hence GerarRubricasComPensao; the partial payment
        // uses plain payroll items.
        if (item.retPagtoToInst()) GerarRubricasComPensao(item.retPagtoTot(), "retPgtoTot");
        if (item.infoPgtoFlInst()) GerarItensRemun(item.infoPgtoParc(), "infoPgtoParc");
      });
}

void TEvtPgtos::GerarDetPgtoBenPr(TDetPgtoBenPr& obj) {
  FGerador.wGrupo("detPgtoBenPr");
  FGerador.wCampo(tcStr, "", "perRef", 7, 7, 1, obj.perRef);
  FGerador.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, obj.ideDmDev);
  FGerador.wCampo(tcStr, "", "indPgtoTt", 1, 1, 1, SimNaoToText(obj.indPgtoTt));
  FGerador.wCampo(tcDe2, "", "vrLiq", 1, 14, 1, obj.vrLiq);
  // Here, unlike detPgtoFl, both lists use plain payroll items without alimony.
  if (obj.retPgtoTotInst()) GerarItensRemun(obj.retPgtoTot(), "retPgtoTot");
  if (obj.infoPgtoParcInst()) GerarItensRemun(obj.infoPgtoParc(), "infoPgtoParc");
  FGerador.wGrupo("/detPgtoBenPr");
}

void TEvtPgtos::GerarDetPgtoFer(TDetPgtoFerCollection& lista) {
  // The registration appears with 2.4.02, where the layout requires it; 2.5.00
  // makes it optional again.
  const int ocorrenciaMatricula = VersaoDF() == TVersaoeSocial::ve02_04_02 ? 1 : 0;
  GerarGrupoRepetido(
      lista, "detPgtoFer", 5, "Lista de Detalhamento de Pagamento", [&](TDetPgtoFerItem& item) {
        FGerador.wCampo(tcInt, "", "codCateg", 1, 3, 1, item.codCateg);
        // The two tests combine: versions below 2.4.02 omit matricula, 2.4.02 writes it with
        // occurrence 1, and later versions write it with occurrence 0.
        if (VersaoDF() >= TVersaoeSocial::ve02_04_02)
          FGerador.wCampo(tcStr, "", "matricula", 1, 30, ocorrenciaMatricula, item.matricula);
        FGerador.wCampo(tcDat, "", "dtIniGoz", 10, 10, 1, item.dtIniGoz);
        FGerador.wCampo(tcInt, "", "qtDias", 1, 2, 1, item.qtDias);
        FGerador.wCampo(tcDe2, "", "vrLiq", 1, 14, 1, item.vrLiq);
        // Holiday items can carry alimony too, so they share the writer used for retPgtoTot.
        GerarRubricasComPensao(item.detRubrFer, "detRubrFer");
      });
}

void TEvtPgtos::GerarDetPgtoAnt(TDetPgtoAntCollection& lista) {
  GerarGrupoRepetido(lista, "detPgtoAnt", 99, "Lista de Detalhamento de Pagamento Anterior",
                     [&](TDetPgtoAntItem& item) {
                       FGerador.wCampo(tcInt, "", "codCateg", 1, 3, 1, item.codCateg);
                       // Each earlier-period category holds its own list of income-tax bases,
                       // nested inside its detPgtoAnt.
                       GerarGrupoRepetido(
                           item.infoPgtoAnt, "infoPgtoAnt", 99,
                           "Lista de Detalhamento de Pagamento", [&](TInfoPgtoAntItem& base) {
                             FGerador.wCampo(tcStr, "", "tpBcIRRF", 2, 2, 1,
                                             CodIncIRRFToText(base.tpBcIRRF));
                             FGerador.wCampo(tcDe2, "", "vrBcIRRF", 1, 14, 1, base.vrBcIRRF);
                           });
                     });
}

void TEvtPgtos::GerarRubricasComPensao(TRubricasComPensaoCollection& lista,
                                       const std::string& grupo) {
  // No matricula here: no layout has the element in these groups, and a
  // document carrying it would be rejected.
  GerarGrupoRepetido(lista, grupo, 99, "Lista de " + grupo, [&](TRubricasComPensaoItem& item) {
    FGerador.wCampo(tcStr, "", "codRubr", 1, 30, 1, item.codRubr);
    FGerador.wCampo(tcStr, "", "ideTabRubr", 1, 8, 1, item.ideTabRubr);
    FGerador.wCampo(tcDe2, "", "qtdRubr", 1, 6, 0, item.qtdRubr);
    FGerador.wCampo(tcDe2, "", "fatorRubr", 1, 5, 0, item.fatorRubr);
    FGerador.wCampo(tcDe2, "", "vrUnit", 1, 14, 0, item.vrUnit);
    FGerador.wCampo(tcDe2, "", "vrRubr", 1, 14, 1, item.vrRubr);
    // penAlim is written only if penAlim() was called for this item; its group name is fixed,
    // while the outer group name varies with grupo.
    if (item.pensaoAlimInst()) GerarPenAlim(item.penAlim(), "penAlim");
  });
}
