/*
 * Writes the S-2300 XML: GerarXML wraps, through GerarEventoXML, the event identification, the
 * employer, the full worker registration and the infoTSVInicio group, in that order.
 * GerarInfoTSVInicio writes the start fields and then decides for each optional subgroup whether
 * it has data. The signal is a filled code, a remuneration that counts as given, or a non-empty
 * date. GerarInfoComplementares repeats the same tests child by child, so the wrapper opens only
 * when at least one child is written.
 */
#include "esocial/events/s2300_tsv_inicio.h"

#include "esocial/events/evento_campos.h"

using namespace evento_campos;

namespace {

// The worker registration writer's kind for S-2300.
constexpr int kTipoTSV = 3;

// A remuneration counts as given when the fixed salary is positive, or when its unit is "not
// applicable", which may carry no amount. For example, VrSalFx 0 with sfNaoaplicavel still writes
// remuneracao, while VrSalFx 0 with any other unit writes nothing.
bool RemuneracaoInformada(const TRemuneracao& r) {
  return r.VrSalFx > 0 || r.UndSalFixo == tpUndSalFixo::sfNaoaplicavel;
}

}  // namespace

bool TEvtTSVInicio::GerarXML() {
  return GerarEventoXML(TTipoEvento::teS2300, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    // The registration writer gets this event's category and kTipoTSV, so it can shape the
    // trabalhador group for S-2300.
    GerarTrabalhador(Trabalhador, "trabalhador", infoTSVInicio.codCateg, kTipoTSV);
    GerarInfoTSVInicio();
  });
}

void TEvtTSVInicio::GerarInfoTSVInicio() {
  const TinfoTSVInicio& i = infoTSVInicio;
  const esS2300::TinfoComplementares& c = i.infoComplementares;
  FGerador.wGrupo("infoTSVInicio");
  FGerador.wCampo(tcStr, "", "cadIni", 1, 1, 1, SimNaoToText(i.cadIni));
  FGerador.wCampo(tcStr, "", "codCateg", 0, 3, 1, i.codCateg);
  FGerador.wCampo(tcDat, "", "dtInicio", 10, 10, 1, i.dtInicio);
  GerarNatAtividade(i.natAtividade, i.codCateg);
  // These six tests are exactly the ones GerarInfoComplementares applies to its children. Adding
  // or changing a subgroup means changing both places, or an empty infoComplementares could be
  // opened, or data could be left out.
  if (!c.cargoFuncao.codCargo.empty() || RemuneracaoInformada(c.Remuneracao) ||
      DataInformada(c.Fgts.DtOpcFGTS) || DataInformada(c.infoDirSind.dtAdmOrig) ||
      DataInformada(c.infoTrabCedido.dtAdmCed) || DataInformada(c.infoEstagiario.dtPrevTerm))
    GerarInfoComplementares(c);
  GerarAfastamento(i.afastamento);
  // The termino group has only the date, so an empty date means no group at all.
  if (DataInformada(i.termino.dtTerm)) {
    FGerador.wGrupo("termino");
    FGerador.wCampo(tcDat, "", "dtTerm", 10, 10, 1, i.termino.dtTerm);
    FGerador.wGrupo("/termino");
  }
  FGerador.wGrupo("/infoTSVInicio");
}

void TEvtTSVInicio::GerarInfoComplementares(const esS2300::TinfoComplementares& c) {
  FGerador.wGrupo("infoComplementares");
  if (!c.cargoFuncao.codCargo.empty()) GerarCargoFuncao(c.cargoFuncao);
  if (RemuneracaoInformada(c.Remuneracao)) GerarRemuneracaoTSV(c.Remuneracao);
  // The group is keyed on the option date, so an option set without a date writes no fgts group.
  if (DataInformada(c.Fgts.DtOpcFGTS)) {
    FGerador.wGrupo("fgts");
    FGerador.wCampo(tcStr, "", "opcFGTS", 1, 1, 1, OpcFGTSToText(c.Fgts.OpcFGTS));
    FGerador.wCampo(tcDat, "", "dtOpcFGTS", 10, 10, 0, c.Fgts.DtOpcFGTS);
    FGerador.wGrupo("/fgts");
  }
  const TinfoDirSind& dir = c.infoDirSind;
  // Keyed on the admission date of origin: categOrig, cnpjOrigem or matricOrig filled without that
  // date are not written.
  if (DataInformada(dir.dtAdmOrig)) {
    FGerador.wGrupo("infoDirigenteSindical");
    FGerador.wCampo(tcStr, "", "categOrig", 1, 3, 1, dir.categOrig);
    FGerador.wCampo(tcStr, "", "cnpjOrigem", 14, 14, 0, dir.cnpjOrigem);
    FGerador.wCampo(tcDat, "", "dtAdmOrig", 10, 10, 0, dir.dtAdmOrig);
    FGerador.wCampo(tcStr, "", "matricOrig", 1, 30, 0, dir.matricOrig);
    FGerador.wGrupo("/infoDirigenteSindical");
  }
  const TinfoTrabCedido& ced = c.infoTrabCedido;
  // All seven fields of the assigned worker hang on the assignment's admission date; without it
  // none is written, even if the employer's CNPJ is filled.
  if (DataInformada(ced.dtAdmCed)) {
    FGerador.wGrupo("infoTrabCedido");
    FGerador.wCampo(tcStr, "", "categOrig", 1, 3, 1, ced.categOrig);
    FGerador.wCampo(tcStr, "", "cnpjCednt", 14, 14, 1, ced.cnpjCednt);
    FGerador.wCampo(tcStr, "", "matricCed", 1, 30, 1, ced.matricCed);
    FGerador.wCampo(tcDat, "", "dtAdmCed", 10, 10, 1, ced.dtAdmCed);
    FGerador.wCampo(tcInt, "", "tpRegTrab", 1, 1, 1, TpRegTrabToText(ced.tpRegTrab));
    FGerador.wCampo(tcInt, "", "tpRegPrev", 1, 1, 1, TpRegPrevToText(ced.tpRegPrev));
    FGerador.wCampo(tcStr, "", "infOnus", 1, 1, 1, InfOnusToText(ced.infOnus));
    FGerador.wGrupo("/infoTrabCedido");
  }
  if (DataInformada(c.infoEstagiario.dtPrevTerm)) GerarInfoEstagiario(c.infoEstagiario);
  FGerador.wGrupo("/infoComplementares");
}
