/*
 * Writes the S-2220 health monitoring event: identification, employer, bond, then the aso group.
 * That group holds the exam date, kind and result, the list of exams and the health service. Each
 * exam carries its own respMonit group, and the service nests medico, which in turn nests crm.
 */
#include "esocial/events/s2220_monit.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

bool TevtMonit::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2220, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo, true);  // the schema's nisTrab is optional
    GerarAso();
  });
}

void TevtMonit::GerarAso() {
  FGerador.wGrupo("aso");
  FGerador.wCampo(tcDat, "", "dtAso", 10, 10, 1, Aso.DtAso);
  FGerador.wCampo(tcStr, "", "tpAso", 1, 1, 1, TpAsoToText(Aso.tpAso));
  FGerador.wCampo(tcStr, "", "resAso", 1, 1, 1, ResAsoToText(Aso.ResAso));
  GerarExame(Aso.Exame);
  GerarIdeServSaude(Aso.IdeServSaude);
  FGerador.wGrupo("/aso");
}

void TevtMonit::GerarExame(const TExameColecao& exames) {
  // The exam list is passed 99 as its limit.
  GerarGrupoRepetido(exames, "exame", 99, "Lista de Exames", [&](const TExameColecaoItem& item) {
    FGerador.wCampo(tcDat, "", "dtExm", 10, 10, 1, item.DtExm);
    // ProcRealizado goes through InteiroOpcional as optional text of up to eight characters.
    FGerador.wCampo(tcStr, "", "procRealizado", 1, 8, 0, InteiroOpcional(item.ProcRealizado));
    FGerador.wCampo(tcStr, "", "obsProc", 1, 200, 0, item.obsProc);
    FGerador.wCampo(tcInt, "", "interprExm", 1, 1, 1, InterprExmToText(item.interprExm));
    FGerador.wCampo(tcInt, "", "ordExame", 1, 1, 1, OrdExameToText(item.ordExame));
    FGerador.wCampo(tcDat, "", "dtIniMonit", 10, 10, 1, item.dtIniMonit);
    FGerador.wCampo(tcDat, "", "dtFimMonit", 10, 10, 0, item.dtFimMonit);
    // indResult is optional, unlike interprExm and ordExame.
    FGerador.wCampo(tcInt, "", "indResult", 1, 1, 0, IndResultToText(item.indResult));
    FGerador.wGrupo("respMonit");
    FGerador.wCampo(tcStr, "", "nisResp", 1, 11, 1, item.respMonit.NisResp);
    FGerador.wCampo(tcStr, "", "nrConsClasse", 1, 8, 1, item.respMonit.NrConsClasse);
    // ufConsClasse is left out entirely when UfToText gives an empty string. The rest of respMonit
    // is still written for every exam.
    const std::string uf = UfToText(item.respMonit.UfConsClasse);
    if (!uf.empty()) FGerador.wCampo(tcStr, "", "ufConsClasse", 2, 2, 0, uf);
    FGerador.wGrupo("/respMonit");
  });
}

void TevtMonit::GerarIdeServSaude(const TIdeServSaude& servico) {
  FGerador.wGrupo("ideServSaude");
  FGerador.wCampo(tcStr, "", "codCNES", 1, 7, 0, servico.CodCNES);
  FGerador.wCampo(tcStr, "", "frmCtt", 1, 100, 1, servico.FrmCtt);
  FGerador.wCampo(tcStr, "", "email", 1, 60, 0, servico.Email);
  FGerador.wGrupo("medico");
  FGerador.wCampo(tcStr, "", "nmMed", 1, 70, 1, servico.Medico.NmMed);
  FGerador.wGrupo("crm");
  FGerador.wCampo(tcStr, "", "nrCRM", 1, 8, 1, servico.Medico.CRM.NrCRM);
  // ufCRM is passed as required, with no empty check like the one on ufConsClasse.
  FGerador.wCampo(tcStr, "", "ufCRM", 2, 2, 1, UfToText(servico.Medico.CRM.UfCRM));
  FGerador.wGrupo("/crm");
  FGerador.wGrupo("/medico");
  FGerador.wGrupo("/ideServSaude");
}
