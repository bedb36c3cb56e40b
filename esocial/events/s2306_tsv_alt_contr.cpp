/*
 * Writes the S-2306 XML: the event identification, the employer, the worker identification, then
 * infoTSVAlteracao. That group holds the change date, the nature of activity and an optional
 * infoComplementares with up to three subgroups.
 */
#include "esocial/events/s2306_tsv_alt_contr.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

bool TEvtTSVAltContr::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2306, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeTrabSemVinculo(IdeTrabSemVinc);
    GerarInfoTSVAlteracao();
  });
}

void TEvtTSVAltContr::GerarInfoTSVAlteracao() {
  const TinfoTSVAlteracao& a = infoTSVAlteracao;
  const esS2306::TinfoComplementares& c = a.infoComplementares;
  FGerador.wGrupo("infoTSVAlteracao");
  FGerador.wCampo(tcDat, "", "dtAlteracao", 10, 10, 1, a.dtAlteracao);
  // This group carries no category, so the nature of activity is judged by the category in the
  // worker identification.
  GerarNatAtividade(a.natAtividade, IdeTrabSemVinc.codCateg);
  // Unlike S-2300, a unit "not applicable" without a salary brings no
  // remuneration here.
  const bool cargo = !c.cargoFuncao.codCargo.empty();
  const bool remuneracao = c.Remuneracao.VrSalFx > 0;
  const bool estagio = DataInformada(c.infoEstagiario.dtPrevTerm);
  // The three flags are computed once and used both for the wrapper and for each child, so the two
  // can't disagree; with none set, no empty infoComplementares is written.
  if (cargo || remuneracao || estagio) {
    FGerador.wGrupo("infoComplementares");
    if (cargo) GerarCargoFuncao(c.cargoFuncao);
    if (remuneracao) GerarRemuneracaoTSV(c.Remuneracao);
    if (estagio) GerarInfoEstagiario(c.infoEstagiario);
    FGerador.wGrupo("/infoComplementares");
  }
  FGerador.wGrupo("/infoTSVAlteracao");
}
