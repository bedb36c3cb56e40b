// Writers of the groups shared by many events: identification, table-event
// framing, processes and rates, payroll, termination and health plans.

#include "esocial/core/evento.h"
#include "esocial/core/evento_grupos_util.h"
#include "foundation/util/text_utils.h"

using namespace evento_grupos;

// Writes tpAmb, procEmi and verProc in that order. With GeraGrupo false it writes only the fields,
// so GerarIdeEvento2 and GerarIdeEvento3 can place them inside an ideEvento group they opened
// themselves, after their own fields.
void TeSocialEvento::GerarIdeEvento(const TIdeEvento& pEvt, bool GeraGrupo) {
  if (GeraGrupo) FGerador.wGrupo("ideEvento");
  FGerador.wCampo(tcStr, "", "tpAmb", 1, 1, 1, TpAmbToText(pEvt.TpAmb));
  FGerador.wCampo(tcStr, "", "procEmi", 1, 1, 1, ProcEmiToText(pEvt.ProcEmi));
  FGerador.wCampo(tcStr, "", "verProc", 1, 20, 1, pEvt.VerProc);
  if (GeraGrupo) FGerador.wGrupo("/ideEvento");
}

// With GeraGrupo false, neither the group nor tpAmb, procEmi and verProc are written. The caller
// must open ideEvento and write those fields itself, as GerarIdeEvento3 does.
void TeSocialEvento::GerarIdeEvento2(const TIdeEvento2& pEvt, bool GeraGrupo, bool GeraRetif) {
  if (GeraGrupo) FGerador.wGrupo("ideEvento");
  if (GeraRetif)
    FGerador.wCampo(tcStr, "", "indRetif", 1, 1, 1, IndRetificacaoToText(pEvt.indRetif));
  // This test does not depend on GeraRetif: a retification always carries nrRecibo, even when
  // indRetif itself is not written.
  if (pEvt.indRetif == tpIndRetificacao::ireRetificacao)
    FGerador.wCampo(tcStr, "", "nrRecibo", 1, 40, 0, pEvt.NrRecibo);
  if (GeraGrupo) {
    // pEvt is passed on as a TIdeEvento, so the environment fields come after indRetif and
    // nrRecibo, inside the same group.
    GerarIdeEvento(pEvt, false);
    FGerador.wGrupo("/ideEvento");
  }
}

// Field order is indRetif and nrRecibo (when IndRetif is true), then indApuracao, perApur (exactly
// 7 characters), tpAmb, procEmi and verProc. With IndRetif false, nrRecibo is left out even when
// indRetif is a retification.
void TeSocialEvento::GerarIdeEvento3(const TIdeEvento3& pEvt, bool IndRetif) {
  FGerador.wGrupo("ideEvento");
  if (IndRetif) GerarIdeEvento2(pEvt, false, true);
  FGerador.wCampo(tcStr, "", "indApuracao", 1, 1, 1, IndApuracaoToText(pEvt.IndApuracao));
  FGerador.wCampo(tcStr, "", "perApur", 7, 7, 1, pEvt.perApur);
  GerarIdeEvento(pEvt, false);
  FGerador.wGrupo("/ideEvento");
}

// Writes the same fields in the same order as GerarIdeEvento3 with IndRetif false, but inline and
// with no retification part.
void TeSocialEvento::GerarIdeEvento4(const TIdeEvento4& pEvt) {
  FGerador.wGrupo("ideEvento");
  FGerador.wCampo(tcStr, "", "indApuracao", 1, 1, 1, IndApuracaoToText(pEvt.IndApuracao));
  FGerador.wCampo(tcStr, "", "perApur", 7, 7, 1, pEvt.perApur);
  FGerador.wCampo(tcStr, "", "tpAmb", 1, 1, 1, TpAmbToText(pEvt.TpAmb));
  FGerador.wCampo(tcStr, "", "procEmi", 1, 1, 1, ProcEmiToText(pEvt.ProcEmi));
  FGerador.wCampo(tcStr, "", "verProc", 1, 20, 1, pEvt.VerProc);
  FGerador.wGrupo("/ideEvento");
}

void TeSocialEvento::GerarIdeEmpregador(const TIdeEmpregador& pEmp) {
  FGerador.wGrupo("ideEmpregador");
  FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(pEmp.TpInsc));
  // Uses the same test as the event Id: employer kinds from tePessoaFisica on send the whole
  // 14-character number, and the others send only its first 8 characters. For example, NrInsc
  // "12345678000195" becomes "12345678".
  if (TipoEmpregador() >= TEmpregador::tePessoaFisica)
    FGerador.wCampo(tcStr, "", "nrInsc", 14, 14, 1, pEmp.NrInsc);
  else
    FGerador.wCampo(tcStr, "", "nrInsc", 8, 8, 1, PrimeirosCaracteres(pEmp.NrInsc, 8));
  FGerador.wGrupo("/ideEmpregador");
}

void TeSocialEvento::GerarIdeTrabalhador(const TideTrabalhador& pIdeTrab, bool GeraGrupo) {
  if (GeraGrupo) FGerador.wGrupo("ideTrabalhador");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, pIdeTrab.cpfTrab);
  if (GeraGrupo) FGerador.wGrupo("/ideTrabalhador");
}

void TeSocialEvento::GerarIdeTrabalhador2(const TideTrabalhador2& pIdeTrab, bool GeraGrupo) {
  if (GeraGrupo) FGerador.wGrupo("ideTrabalhador");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, pIdeTrab.cpfTrab);
  FGerador.wCampo(tcStr, "", "nisTrab", 1, 11, 0, pIdeTrab.nisTrab);
  if (GeraGrupo) FGerador.wGrupo("/ideTrabalhador");
}

void TeSocialEvento::GerarIdeVinculo(const TIdeVinculo& pIdeVinculo, bool NisOpcional) {
  FGerador.wGrupo("ideVinculo");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, pIdeVinculo.cpfTrab);
  // NisOpcional forces occurrence 0. Otherwise OcorrenciaNis derives the occurrence from the
  // worker's category code.
  FGerador.wCampo(tcStr, "", "nisTrab", 1, 11,
                  NisOpcional ? 0 : OcorrenciaNis(pIdeVinculo.codCateg), pIdeVinculo.nisTrab);
  FGerador.wCampo(tcStr, "", "matricula", 1, 30, 0, pIdeVinculo.matricula);
  FGerador.wCampo(tcInt, "", "codCateg", 1, 3, 0, pIdeVinculo.codCateg);
  FGerador.wGrupo("/ideVinculo");
}

void TeSocialEvento::GerarIdeFolhaPagto(const TIdeFolhaPagto& pIdeFolhaPagto) {
  // An empty perApur means there is no payroll identification, so nothing is written, not even an
  // empty group.
  if (pIdeFolhaPagto.perApur.empty()) return;
  FGerador.wGrupo("ideFolhaPagto");
  FGerador.wCampo(tcStr, "", "indApuracao", 1, 1, 1, IndApuracaoToText(pIdeFolhaPagto.indApuracao));
  FGerador.wCampo(tcStr, "", "perApur", 7, 7, 1, pIdeFolhaPagto.perApur);
  FGerador.wGrupo("/ideFolhaPagto");
}

namespace {

// Any mode other than alteracao or exclusao, including values not listed here, falls to
// "inclusao". The results are string literals, so the returned pointer stays valid.
const char* GrupoModoLancamento(TModoLancamento pModo) {
  switch (pModo) {
    case TModoLancamento::mlAlteracao:
      return "alteracao";
    case TModoLancamento::mlExclusao:
      return "exclusao";
    default:
      return "inclusao";
  }
}

}  // namespace

// Open and close must receive the same mode, because each maps it on its own. Passing different
// modes would produce mismatched opening and closing tags.
void TeSocialEvento::AbrirGrupoModoLancamento(TModoLancamento pModo) {
  FGerador.wGrupo(GrupoModoLancamento(pModo));
}

void TeSocialEvento::FecharGrupoModoLancamento(TModoLancamento pModo) {
  FGerador.wGrupo(std::string("/") + GrupoModoLancamento(pModo));
}

// The caller names the group, so one writer serves every table event's validity period. iniValid
// is passed with occurrence 1 and fimValid with occurrence 0.
void TeSocialEvento::GerarIdePeriodo(const TIdePeriodo& pIdePeriodo, const std::string& GroupName) {
  FGerador.wGrupo(GroupName);
  FGerador.wCampo(tcStr, "", "iniValid", 7, 7, 1, pIdePeriodo.IniValid);
  FGerador.wCampo(tcStr, "", "fimValid", 7, 7, 0, pIdePeriodo.FimValid);
  FGerador.wGrupo("/" + GroupName);
}

void TeSocialEvento::GerarProcesso(const std::string& GroupName, const TProcesso& pProcesso) {
  FGerador.wGrupo(GroupName);
  FGerador.wCampo(tcStr, "", "nrProc", 1, 21, 1, pProcesso.nrProc);
  // A code made only of blanks counts as absent, so "  " writes no codSusp at all.
  if (!TrimView(pProcesso.codSusp).empty())
    FGerador.wCampo(tcStr, "", "codSusp", 1, 14, 1, pProcesso.codSusp);
  FGerador.wGrupo("/" + GroupName);
}

void TeSocialEvento::GerarProcAdmJudRat(const TProcAdmJudRat& pProcAdmJudRat) {
  FGerador.wGrupo("procAdmJudRat");
  FGerador.wCampo(tcStr, "", "tpProc", 1, 1, 1, TpProcToText(pProcAdmJudRat.tpProc));
  FGerador.wCampo(tcStr, "", "nrProc", 1, 20, 1, pProcAdmJudRat.nrProc);
  if (!TrimView(pProcAdmJudRat.codSusp).empty())
    FGerador.wCampo(tcStr, "", "codSusp", 1, 14, 1, pProcAdmJudRat.codSusp);
  FGerador.wGrupo("/procAdmJudRat");
}

void TeSocialEvento::GerarProcAdmJudFap(const TProcAdmJudFap& pProcAdmJudFap) {
  FGerador.wGrupo("procAdmJudFap");
  FGerador.wCampo(tcStr, "", "tpProc", 1, 1, 1, TpProcToText(pProcAdmJudFap.tpProc));
  FGerador.wCampo(tcStr, "", "nrProc", 1, 20, 1, pProcAdmJudFap.nrProc);
  if (!TrimView(pProcAdmJudFap.codSusp).empty())
    FGerador.wCampo(tcStr, "", "codSusp", 1, 14, 1, pProcAdmJudFap.codSusp);
  FGerador.wGrupo("/procAdmJudFap");
}

void TeSocialEvento::GerarAliqGilRat(const TIdeEmpregador& pEmp, TAliqGilRat& pAliqRat,
                                     const std::string& GroupName) {
  FGerador.wGrupo(GroupName);
  FGerador.wCampo(tcStr, "", "aliqRat", 1, 1, 1, AliqRatToText(pAliqRat.AliqRat));
  // fap and aliqRatAjust, with four decimal places, go only with CNPJ inscriptions. For any other
  // TpInsc they are skipped, whatever values they hold.
  if (pEmp.TpInsc == tpTpInsc::tiCNPJ) {
    FGerador.wCampo(tcDe4, "", "fap", 1, 5, 0, pAliqRat.Fap);
    FGerador.wCampo(tcDe4, "", "aliqRatAjust", 1, 5, 0, pAliqRat.AliqRatAjust);
  }
  // Each process subgroup is written only when its Inst check reports it present, with RAT always
  // before FAP.
  if (pAliqRat.procAdmJudRatInst()) GerarProcAdmJudRat(pAliqRat.ProcAdmJudRat());
  if (pAliqRat.procAdmJudFapInst()) GerarProcAdmJudFap(pAliqRat.ProcAdmJudFap());
  FGerador.wGrupo("/" + GroupName);
}

// The lambda writes one item and runs inside GerarGrupoRepetido, which receives the group name,
// the limit of 99 and the list label. tpTrib opens each item only when GeraTpTrib is true.
void TeSocialEvento::GerarProcJudTrab(const TProcJudTrabCollection& pProcJudTrab, bool GeraTpTrib) {
  GerarGrupoRepetido(pProcJudTrab, "procJudTrab", 99, "Lista de Processos Judiciais",
                     [&](const TProcJudTrabCollectionItem& item) {
                       if (GeraTpTrib)
                         FGerador.wCampo(tcStr, "", "tpTrib", 1, 1, 1,
                                         TpTributoToText(item.tpTrib));
                       FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 1, item.nrProcJud);
                       // The schemas make codSusp optional from layout 2.4.02 on:
                       // an unset code (0) is left out there, not written as "0".
                       if (item.codSusp != 0 || VersaoDF() < TVersaoeSocial::ve02_04_02)
                         FGerador.wCampo(tcStr, "", "codSusp", 1, 14, 1, item.codSusp);
                     });
}

void TeSocialEvento::GerarItensRemun(const TRubricaCollection& objItensRemun,
                                     const std::string& GroupName) {
  // The list label is built from the group name; for example, GroupName "detVerbas" gives "Lista
  // de detVerbas". The limit is 200 items.
  GerarGrupoRepetido(objItensRemun, GroupName, 200, "Lista de " + GroupName,
                     [&](const TRubricaCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "codRubr", 1, 30, 1, item.codRubr);
                       FGerador.wCampo(tcStr, "", "ideTabRubr", 1, 8, 1, item.ideTabRubr);
                       FGerador.wCampo(tcDe2, "", "qtdRubr", 1, 6, 0, item.qtdRubr);
                       FGerador.wCampo(tcDe2, "", "fatorRubr", 1, 5, 0, item.fatorRubr);
                       FGerador.wCampo(tcDe2, "", "vrUnit", 1, 14, 0, item.vrUnit);
                       FGerador.wCampo(tcDe2, "", "vrRubr", 1, 14, 1, item.vrRubr);
                     });
}

void TeSocialEvento::GerarIdeEstabLot(TideEstabLotCollection& pIdeEstabLot) {
  // Each establishment item nests its own detVerbas list and then the optional health plan,
  // harmful agent and Simples groups, in that fixed order. The limit is 24 items.
  GerarGrupoRepetido(pIdeEstabLot, "ideEstabLot", 24,
                     "Lista de Identificação de Estabecimentos/Lotação",
                     [&](TideEstabLotItem& item) {
                       FGerador.wCampo(tcInt, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
                       FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
                       FGerador.wCampo(tcStr, "", "codLotacao", 1, 30, 1, item.codLotacao);
                       GerarItensRemun(item.detVerbas, "detVerbas");
                       if (item.infoSaudeColetInst()) GerarInfoSaudeColet(item.infoSaudeColet());
                       if (item.infoAgNocivoInst()) GerarInfoAgNocivo(item.infoAgNocivo());
                       if (item.infoSimplesInst()) GerarInfoSimples(item.infoSimples());
                     });
}

// The group holds only the operator list. The nesting it produces is infoSaudeColet, then detOper,
// then detPlano.
void TeSocialEvento::GerarInfoSaudeColet(const TInfoSaudeColet& objInfoSaudeColet) {
  FGerador.wGrupo("infoSaudeColet");
  GerarDetOper(objInfoSaudeColet.detOper);
  FGerador.wGrupo("/infoSaudeColet");
}

void TeSocialEvento::GerarDetOper(const TDetOperCollection& objDetOper) {
  // Each operator item writes its dependents' detPlano list after vrPgTit, so dependents stay
  // inside the operator that pays for them.
  GerarGrupoRepetido(objDetOper, "detOper", 99, "Lista de Detalhamento de valores",
                     [&](const TDetOperCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "cnpjOper", 14, 14, 1, item.cnpjOper);
                       FGerador.wCampo(tcStr, "", "regANS", 1, 6, 1, item.regANS);
                       FGerador.wCampo(tcDe2, "", "vrPgTit", 1, 14, 1, item.vrPgTit);
                       GerarDetPlano(item.detPlano);
                     });
}

void TeSocialEvento::GerarDetPlano(const TDetPlanoCollection& objDetPlano) {
  GerarGrupoRepetido(objDetPlano, "detPlano", 99, "Lista de Informações do Dependentes",
                     [&](const TDetPlanoCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "tpDep", 1, 2, 1, TpDepToText(item.tpDep));
                       FGerador.wCampo(tcStr, "", "cpfDep", 11, 11, 0, item.cpfDep);
                       FGerador.wCampo(tcStr, "", "nmDep", 1, 70, 1, item.nmDep);
                       FGerador.wCampo(tcDat, "", "dtNascto", 10, 10, 1, item.dtNascto);
                       FGerador.wCampo(tcDe2, "", "vlrPgDep", 1, 14, 1, item.vlrPgDep);
                     });
}

// grauExp is the single-character code given by GrauExpToText.
void TeSocialEvento::GerarInfoAgNocivo(const TInfoAgNocivo& pInfoAgNocivo) {
  FGerador.wGrupo("infoAgNocivo");
  FGerador.wCampo(tcStr, "", "grauExp", 1, 1, 1, GrauExpToText(pInfoAgNocivo.grauExp));
  FGerador.wGrupo("/infoAgNocivo");
}

void TeSocialEvento::GerarInfoSimples(const TinfoSimples& obj) {
  // idsNenhum leaves the whole group out, so an unset indicator writes nothing instead of an empty
  // infoSimples.
  if (obj.indSimples == tpIndSimples::idsNenhum) return;
  FGerador.wGrupo("infoSimples");
  // The ordinal is the code (1 to 3).
  FGerador.wCampo(tcStr, "", "indSimples", 1, 1, 1, static_cast<int>(obj.indSimples));
  FGerador.wGrupo("/infoSimples");
}

// indMV comes before the list of remuneration from other employers, inside the same infoMV group.
void TeSocialEvento::GerarInfoMV(const TInfoMV& pInfoMV) {
  FGerador.wGrupo("infoMV");
  FGerador.wCampo(tcStr, "", "indMV", 1, 1, 1, IndMVToText(pInfoMV.indMV));
  GerarRemunOutrEmpr(pInfoMV.remunOutrEmpr);
  FGerador.wGrupo("/infoMV");
}

void TeSocialEvento::GerarRemunOutrEmpr(const TRemunOutrEmprCollection& objRemunOutrEmpr) {
  // The fourth argument is a predicate that holds only for items whose vlrRemunOE is above zero.
  // An item with a zero or negative value fails it. The limit is 10 items.
  GerarGrupoRepetido(
      objRemunOutrEmpr, "remunOutrEmpr", 10, "Lista de Informações de Remuneração",
      [&](const TRemunOutrEmprCollectionItem& item) {
        FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 1, TpInscToText(item.tpInsc));
        FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 1, item.nrInsc);
        FGerador.wCampo(tcStr, "", "codCateg", 1, 3, 1, item.codCateg);
        FGerador.wCampo(tcDe2, "", "vlrRemunOE", 1, 14, 1, item.vlrRemunOE);
      },
      [](const TRemunOutrEmprCollectionItem& item) { return item.vlrRemunOE > 0; });
}

void TeSocialEvento::GerarPenAlim(const TPensaoAlimCollection& objPenAlim,
                                  const std::string& GroupName) {
  // The caller names the group, so this writer serves more than one pension group. dtNasctoBenef
  // is passed with occurrence 0 and the other fields with 1.
  GerarGrupoRepetido(objPenAlim, GroupName, 99, "Lista de " + GroupName,
                     [&](const TPensaoAlimCollectionItem& item) {
                       FGerador.wCampo(tcStr, "", "cpfBenef", 11, 11, 1, item.cpfBenef);
                       FGerador.wCampo(tcDat, "", "dtNasctoBenef", 10, 10, 0, item.dtNasctoBenef);
                       FGerador.wCampo(tcStr, "", "nmBenefic", 1, 70, 1, item.nmBenefic);
                       FGerador.wCampo(tcDe2, "", "vlrPensao", 1, 14, 1, item.vlrPensao);
                     });
}

void TeSocialEvento::GerarNfs(const TNfsColecao& pNfs) {
  // The note list has the largest limit in this file, 9999 items. serie is passed with occurrence
  // 0, and each value field is written with two decimal places.
  GerarGrupoRepetido(pNfs, "nfs", 9999, "Lista de Notas Fiscais", [&](const TNfsItem& item) {
    FGerador.wCampo(tcStr, "", "serie", 1, 5, 0, item.serie);
    FGerador.wCampo(tcStr, "", "nrDocto", 1, 20, 1, item.nrDocto);
    FGerador.wCampo(tcDat, "", "dtEmisNF", 10, 10, 1, item.dtEmisNF);
    FGerador.wCampo(tcDe2, "", "vlrBruto", 1, 14, 1, item.vlrBruto);
    FGerador.wCampo(tcDe2, "", "vrCPDescPR", 1, 14, 1, item.vrCPDescPR);
    FGerador.wCampo(tcDe2, "", "vrRatDescPR", 1, 14, 1, item.vrRatDescPR);
    FGerador.wCampo(tcDe2, "", "vrSenarDesc", 1, 14, 1, item.vrSenarDesc);
  });
}

void TeSocialEvento::GerarQuarentena(const TQuarentena& obj) {
  // When DataInformada does not report dtFimQuar as informed, the quarantine group is left out
  // entirely.
  if (!DataInformada(obj.dtFimQuar)) return;
  FGerador.wGrupo("quarentena");
  FGerador.wCampo(tcDat, "", "dtFimQuar", 10, 10, 1, obj.dtFimQuar);
  FGerador.wGrupo("/quarentena");
}

void TeSocialEvento::GerarIdeRespInf(const TIdeRespInf& obj) {
  FGerador.wGrupo("ideRespInf");
  FGerador.wCampo(tcStr, "", "nmResp", 1, 70, 1, obj.nmResp);
  FGerador.wCampo(tcStr, "", "cpfResp", 11, 11, 1, obj.cpfResp);
  FGerador.wCampo(tcStr, "", "telefone", 1, 13, 1, obj.telefone);
  FGerador.wCampo(tcStr, "", "email", 1, 60, 0, obj.email);
  FGerador.wGrupo("/ideRespInf");
}

// ideOC is written as the single-character code from IdeOCToText. ufOC is exactly 2 characters,
// with occurrence 0.
void TeSocialEvento::GerarEmitente(const TEmitente& objEmitente) {
  FGerador.wGrupo("emitente");
  FGerador.wCampo(tcStr, "", "nmEmit", 1, 70, 1, objEmitente.nmEmit);
  FGerador.wCampo(tcStr, "", "ideOC", 1, 1, 1, IdeOCToText(objEmitente.ideOC));
  FGerador.wCampo(tcStr, "", "nrOc", 1, 14, 1, objEmitente.nrOc);
  FGerador.wCampo(tcStr, "", "ufOC", 2, 2, 0, objEmitente.ufOC);
  FGerador.wGrupo("/emitente");
}

// indNIF is the single-character code from IndNIFToText. nifBenef, up to 20 characters, is passed
// with occurrence 0.
void TeSocialEvento::GerarIdePais(const TIdePais& obj) {
  FGerador.wGrupo("idePais");
  FGerador.wCampo(tcStr, "", "codPais", 1, 3, 1, obj.codPais);
  FGerador.wCampo(tcStr, "", "indNIF", 1, 1, 1, IndNIFToText(obj.indNIF));
  FGerador.wCampo(tcStr, "", "nifBenef", 1, 20, 0, obj.nifBenef);
  FGerador.wGrupo("/idePais");
}

// Only dscLograd and nmCid are passed with occurrence 1. The other address fields use 0, each with
// its own maximum length.
void TeSocialEvento::GerarEndExt(const TEndExt& obj) {
  FGerador.wGrupo("endExt");
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 1, obj.dscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 0, obj.nrLograd);
  FGerador.wCampo(tcStr, "", "complem", 1, 30, 0, obj.complem);
  FGerador.wCampo(tcStr, "", "bairro", 1, 60, 0, obj.bairro);
  FGerador.wCampo(tcStr, "", "nmCid", 1, 50, 1, obj.nmCid);
  FGerador.wCampo(tcStr, "", "codPostal", 1, 12, 0, obj.codPostal);
  FGerador.wGrupo("/endExt");
}
