/*
 * Writes the XML groups shared by the events of workers without a bond, each straight into
 * FGerador as an opening tag, its fields in fixed order and a closing tag. instEnsino is always
 * written inside infoEstagiario. ageIntegracao and supervisorEstagio are written only when their
 * key field is non-empty. The category test decides whether natAtividade appears at all.
 */
#include "esocial/events/evento_tsv.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

// A fixed list of five codes; any other code, 0 included, returns false.
bool TeSocialEventoTSV::CategoriaSemNatAtividade(int codCateg) {
  return codCateg == 305 || codCateg == 721 || codCateg == 722 || codCateg == 771 ||
         codCateg == 901;
}

void TeSocialEventoTSV::GerarIdeTrabSemVinculo(const TideTrabSemVinc& ide) {
  FGerador.wGrupo("ideTrabSemVinculo");
  FGerador.wCampo(tcStr, "", "cpfTrab", 11, 11, 1, ide.cpfTrab);
  // nisTrab is optional here (occurrence 0), while cpfTrab and codCateg are required.
  FGerador.wCampo(tcStr, "", "nisTrab", 1, 11, 0, ide.nisTrab);
  FGerador.wCampo(tcStr, "", "codCateg", 1, 3, 1, ide.codCateg);
  FGerador.wGrupo("/ideTrabSemVinculo");
}

void TeSocialEventoTSV::GerarNatAtividade(tpNatAtividade natAtividade, int codCateg) {
  // Either condition suppresses the field. Category 721 writes nothing whatever natAtividade is,
  // and category 101 with navNaoInformar also writes nothing.
  if (CategoriaSemNatAtividade(codCateg) || natAtividade == tpNatAtividade::navNaoInformar) return;
  FGerador.wCampo(tcStr, "", "natAtividade", 1, 1, 0, NatAtividadeToText(natAtividade));
}

void TeSocialEventoTSV::GerarCargoFuncao(const TcargoFuncao& cargo) {
  FGerador.wGrupo("cargoFuncao");
  FGerador.wCampo(tcStr, "", "codCargo", 1, 30, 1, cargo.codCargo);
  FGerador.wCampo(tcStr, "", "codFuncao", 1, 30, 0, cargo.codFuncao);
  FGerador.wGrupo("/cargoFuncao");
}

void TeSocialEventoTSV::GerarRemuneracaoTSV(const TRemuneracao& remuneracao) {
  FGerador.wGrupo("remuneracao");
  // vrSalFx is written as a decimal with two places (tcDe2) and is required.
  FGerador.wCampo(tcDe2, "", "vrSalFx", 1, 14, 1, remuneracao.VrSalFx);
  FGerador.wCampo(tcStr, "", "undSalFixo", 1, 1, 1, UndSalFixoToText(remuneracao.UndSalFixo));
  FGerador.wCampo(tcStr, "", "dscSalVar", 1, 255, 0, remuneracao.DscSalVar);
  FGerador.wGrupo("/remuneracao");
}

void TeSocialEventoTSV::GerarInfoEstagiario(const TinfoEstagiario& e) {
  FGerador.wGrupo("infoEstagiario");
  FGerador.wCampo(tcStr, "", "natEstagio", 1, 1, 1, NatEstagioToText(e.natEstagio));
  FGerador.wCampo(tcStr, "", "nivEstagio", 1, 1, 1, NivelEstagioToText(e.nivEstagio));
  FGerador.wCampo(tcStr, "", "areaAtuacao", 1, 50, 0, e.areaAtuacao);
  FGerador.wCampo(tcStr, "", "nrApol", 1, 30, 0, e.nrApol);
  FGerador.wCampo(tcDe2, "", "vlrBolsa", 1, 14, 0, e.vlrBolsa);
  // dtPrevTerm is required, unlike the optional fields before it.
  FGerador.wCampo(tcDat, "", "dtPrevTerm", 10, 10, 1, e.dtPrevTerm);

  // instEnsino is always written, even when every field is empty; only nmRazao is required in it.
  const TinstEnsino& inst = e.instEnsino;
  FGerador.wGrupo("instEnsino");
  FGerador.wCampo(tcStr, "", "cnpjInstEnsino", 14, 14, 0, inst.cnpjInstEnsino);
  FGerador.wCampo(tcStr, "", "nmRazao", 1, 100, 1, inst.nmRazao);
  FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 0, inst.dscLograd);
  FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 0, inst.nrLograd);
  FGerador.wCampo(tcStr, "", "bairro", 1, 60, 0, inst.bairro);
  FGerador.wCampo(tcStr, "", "cep", 1, 8, 0, inst.Cep);
  FGerador.wCampo(tcInt, "", "codMunic", 7, 7, 0, inst.codMunic);
  FGerador.wCampo(tcStr, "", "uf", 2, 2, 0, inst.Uf);
  FGerador.wGrupo("/instEnsino");

  const TageIntegracao& age = e.ageIntegracao;
  // The agent group exists only with a CNPJ. An empty cnpjAgntInteg drops the whole group even
  // when its other fields are filled.
  if (!age.cnpjAgntInteg.empty()) {
    FGerador.wGrupo("ageIntegracao");
    FGerador.wCampo(tcStr, "", "cnpjAgntInteg", 14, 14, 1, age.cnpjAgntInteg);
    FGerador.wCampo(tcStr, "", "nmRazao", 1, 100, 1, age.nmRazao);
    FGerador.wCampo(tcStr, "", "dscLograd", 1, 80, 1, age.dscLograd);
    FGerador.wCampo(tcStr, "", "nrLograd", 1, 10, 1, age.nrLograd);
    FGerador.wCampo(tcStr, "", "bairro", 1, 60, 0, age.bairro);
    FGerador.wCampo(tcStr, "", "cep", 1, 8, 1, age.Cep);
    // Unlike instEnsino's tcInt codMunic, this one goes through InteiroOpcional, so 0 becomes ""
    // and the optional field is left out.
    FGerador.wCampo(tcStr, "", "codMunic", 7, 7, 0, InteiroOpcional(age.codMunic));
    FGerador.wCampo(tcStr, "", "uf", 2, 2, 1, UfToText(age.Uf));
    FGerador.wGrupo("/ageIntegracao");
  }

  const TsupervisorEstagio& sup = e.supervisorEstagio;
  // Same rule here: with no supervisor CPF there is no supervisorEstagio group.
  if (!sup.cpfSupervisor.empty()) {
    FGerador.wGrupo("supervisorEstagio");
    FGerador.wCampo(tcStr, "", "cpfSupervisor", 11, 11, 1, sup.cpfSupervisor);
    FGerador.wCampo(tcStr, "", "nmSuperv", 1, 70, 1, sup.nmSuperv);
    FGerador.wGrupo("/supervisorEstagio");
  }
  FGerador.wGrupo("/infoEstagiario");
}
