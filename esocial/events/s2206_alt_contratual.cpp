/*
 * Writes the S-2206 event: identification, employer and bond identification, then altContratual
 * with the change dates and description, the bond, the work regime and the contract. The regime
 * and the contract use this event's own writers. The bond, remuneration, duration, workplace and
 * the later groups reuse shared writers, and the bond and duration writers are called with kind
 * kAlteracaoContratual.
 */
#include "esocial/events/s2206_alt_contratual.h"

#include "foundation/util/text_utils.h"

namespace {

// Kind of the shared bond and duration writers for the contract change: the
// bond holds tpRegPrev only and the duration has no clauAssec.
constexpr int kAlteracaoContratual = 3;

}  // namespace

bool TEvtAltContratual::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2206, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo);
    GerarAltContratual();
  });
}

void TEvtAltContratual::GerarAltContratual() {
  TAltContratual& alt = AltContratual;
  FGerador.wGrupo("altContratual");
  FGerador.wCampo(tcDat, "", "dtAlteracao", 10, 10, 1, alt.dtALteracao);
  FGerador.wCampo(tcDat, "", "dtEf", 10, 10, 0, alt.dtEf);
  FGerador.wCampo(tcStr, "", "dscAlt", 1, 150, 0, alt.dscAlt);
  GerarVinculo(alt.Vinculo, kAlteracaoContratual);
  GerarInfoRegimeTrabS2206(alt.infoRegimeTrab);
  GerarInfoContratoS2206(alt.infoContrato, alt.infoRegimeTrab);
  FGerador.wGrupo("/altContratual");
}

void TEvtAltContratual::GerarInfoRegimeTrabS2206(const TInfoRegimeTrab& regime) {
  const TInfoCeletista& clt = regime.InfoCeletista;
  FGerador.wGrupo("infoRegimeTrab");
  if (!clt.cnpjSindCategProf.empty()) {
    FGerador.wGrupo("infoCeletista");
    FGerador.wCampo(tcStr, "", "tpRegJor", 1, 1, 1, TpRegJorToText(clt.TpRegJor));
    FGerador.wCampo(tcStr, "", "natAtividade", 1, 1, 1, NatAtividadeToText(clt.NatAtividade));
    // A dtBase of 0 counts as unset and leaves the field out; a month such as 3 is padded to two
    // digits before it is written.
    if (clt.dtBase > 0)
      FGerador.wCampo(tcStr, "", "dtBase", 1, 2, 0, FormatIntZeros(clt.dtBase, 2));
    FGerador.wCampo(tcStr, "", "cnpjSindCategProf", 14, 14, 1, clt.cnpjSindCategProf);
    // An empty justProrr leaves the whole trabTemp group out.
    if (!clt.TrabTemporario.justProrr.empty()) {
      FGerador.wGrupo("trabTemp");
      FGerador.wCampo(tcStr, "", "justProrr", 1, 999, 1, clt.TrabTemporario.justProrr);
      FGerador.wGrupo("/trabTemp");
    }
    GerarAprend(clt.aprend);
    FGerador.wGrupo("/infoCeletista");
  } else if (PlanRPToText(regime.InfoEstatutario.tpPlanRP) != "0") {
    FGerador.wGrupo("infoEstatutario");
    FGerador.wCampo(tcInt, "", "tpPlanRP", 1, 1, 1, PlanRPToText(regime.InfoEstatutario.tpPlanRP));
    FGerador.wGrupo("/infoEstatutario");
  }
  FGerador.wGrupo("/infoRegimeTrab");
}

// contrato is taken by non-const reference because servPubl() is a non-const accessor.
void TEvtAltContratual::GerarInfoContratoS2206(TInfoContratoS2206& contrato,
                                               const TInfoRegimeTrab& regime) {
  FGerador.wGrupo("infoContrato");
  FGerador.wCampo(tcStr, "", "codCargo", 1, 30, 0, contrato.CodCargo);
  FGerador.wCampo(tcStr, "", "codFuncao", 1, 30, 0, contrato.CodFuncao);
  FGerador.wCampo(tcInt, "", "codCateg", 1, 3, 1, contrato.CodCateg);
  FGerador.wCampo(tcStr, "", "codCarreira", 1, 30, 0, contrato.codCarreira);
  FGerador.wCampo(tcDat, "", "dtIngrCarr", 10, 10, 0, contrato.dtIngrCarr);
  GerarRemuneracao(contrato.Remuneracao);
  GerarDuracao(contrato.Duracao, kAlteracaoContratual);
  GerarLocalTrabalho(contrato.LocalTrabalho);
  // The regime is passed in because horContratual depends on it. The group is written only when
  // TpRegJor is rjSubmetidosHorarioTrabalho, so any other journey regime drops it even when
  // HorContratual is filled.
  if (regime.InfoCeletista.TpRegJor == tpTpRegJor::rjSubmetidosHorarioTrabalho)
    GerarHorContratual(contrato.HorContratual);
  GerarFiliacaoSindical(contrato.FiliacaoSindical);
  GerarAlvaraJudicial(contrato.AlvaraJudicial);
  GerarObservacoes(contrato.observacoes);
  // servPubl is written only after servPubl() has been called at least once on this contract,
  // since servPublInst only tests the pointer and never creates it.
  if (contrato.servPublInst()) {
    FGerador.wGrupo("servPubl");
    FGerador.wCampo(tcInt, "", "mtvAlter", 1, 1, 1, MtvAltToText(contrato.servPubl().mtvAlter));
    FGerador.wGrupo("/servPubl");
  }
  FGerador.wGrupo("/infoContrato");
}
