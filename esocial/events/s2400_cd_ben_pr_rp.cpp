/*
 * Writes the S-2400 XML: the identification, then ideBenef with the CPF, the name, the birth data
 * and the address, then infoBeneficio. infoBeneficio holds the plan type and whichever of the
 * start, change and end groups exist. Those groups sit behind accessors that create them on first
 * read. So the *Inst tests decide what is written, and the writer reads a group only after its
 * test. The start and change groups share GerarBeneficio.
 */
#include "esocial/events/s2400_cd_ben_pr_rp.h"

bool TEvtCdBenPrRP::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2400, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeBenef();
    GerarInfoBeneficio();
  });
}

void TEvtCdBenPrRP::GerarIdeBenef() {
  const TDadosBenef& dados = ideBenef.dadosBenef;
  FGerador.wGrupo("ideBenef");
  FGerador.wCampo(tcStr, "", "cpfBenef", 11, 11, 1, ideBenef.cpfBenef);
  FGerador.wCampo(tcStr, "", "nmBenefic", 0, 70, 1, ideBenef.nmBenefic);
  FGerador.wGrupo("dadosBenef");
  GerarNascimento(dados.dadosNasc, "dadosNasc");
  // The flag picks the foreign address layout when the residence country is filled; with PaisResid
  // empty, the domestic address is written.
  GerarEndereco(dados.endereco, !dados.endereco.Exterior.PaisResid.empty());
  FGerador.wGrupo("/dadosBenef");
  FGerador.wGrupo("/ideBenef");
}

void TEvtCdBenPrRP::GerarInfoBeneficio() {
  TInfoBeneficio& info = infoBeneficio;
  FGerador.wGrupo("infoBeneficio");
  FGerador.wCampo(tcStr, "", "tpPlanRP", 1, 1, 1, PlanRPToText(info.tpPlanRP));
  // Each group is tested on its own, so an event carries every group that was created, always in
  // start, change, end order.
  if (info.iniBeneficioInst()) GerarBeneficio("iniBeneficio", info.iniBeneficio());
  if (info.altBeneficioInst()) GerarBeneficio("altBeneficio", info.altBeneficio());
  if (info.fimBeneficioInst()) GerarFimBeneficio(info.fimBeneficio());
  FGerador.wGrupo("/infoBeneficio");
}

// grupo names both the opening and the closing tag: "iniBeneficio" opens, "/iniBeneficio" closes.
void TEvtCdBenPrRP::GerarBeneficio(const std::string& grupo, TBeneficio& beneficio) {
  FGerador.wGrupo(grupo);
  FGerador.wCampo(tcInt, "", "tpBenef", 1, 2, 1, beneficio.tpBenef);
  FGerador.wCampo(tcStr, "", "nrBenefic", 1, 20, 1, beneficio.nrBenefic);
  FGerador.wCampo(tcDat, "", "dtIniBenef", 10, 10, 1, beneficio.dtIniBenef);
  FGerador.wCampo(tcDe2, "", "vrBenef", 1, 14, 1, beneficio.vrBenef);
  // The test comes before the read, so a benefit without a pension does not gain an empty
  // infoPenMorte group.
  if (beneficio.infoPenMorteInst()) {
    const TInfoPenMorte& pensao = beneficio.infoPenMorte();
    FGerador.wGrupo("infoPenMorte");
    FGerador.wCampo(tcStr, "", "idQuota", 1, 30, 1, pensao.idQuota);
    FGerador.wCampo(tcStr, "", "cpfInst", 11, 11, 1, pensao.cpfInst);
    FGerador.wGrupo("/infoPenMorte");
  }
  FGerador.wGrupo("/" + grupo);
}

void TEvtCdBenPrRP::GerarFimBeneficio(const TFimBeneficio& fim) {
  FGerador.wGrupo("fimBeneficio");
  FGerador.wCampo(tcInt, "", "tpBenef", 1, 2, 1, fim.tpBenef);
  FGerador.wCampo(tcStr, "", "nrBenefic", 1, 20, 1, fim.nrBenefic);
  FGerador.wCampo(tcDat, "", "dtFimBenef", 10, 10, 1, fim.dtFimBenef);
  FGerador.wCampo(tcInt, "", "mtvFim", 1, 2, 1, fim.mtvFim);
  FGerador.wGrupo("/fimBeneficio");
}
