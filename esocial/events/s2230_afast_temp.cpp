/*
 * Writes the S-2230 leave event: the identification groups come first, then infoAfastamento with
 * up to three optional parts, each gated by its own key value. The start is written when
 * DtIniAfast passes DataPreenchida. The rectification is written when origRetif is positive. The
 * end is written when dtTermAfast is filled and positive. Inside the start, the accident fields
 * depend on the motive, the assignment and union groups depend on their CNPJ, and the certificate
 * list appears only once infoAtestado() has created it.
 */
#include "esocial/events/s2230_afast_temp.h"

#include "esocial/events/data_preenchida.h"

using eventos_trabalhador::DataPreenchida;

namespace {

// infoMesmoMtv and tpAcidTransito describe accidents and illnesses only.
bool MotivoAcidenteOuDoenca(tpMotivosAfastamento motivo) {
  return motivo == tpMotivosAfastamento::mtvAcidenteDoencaTrabalho ||
         motivo == tpMotivosAfastamento::mtvAcidenteDoencaNaoTrabalho;
}

}  // namespace

bool TEvtAfastTemp::GerarXML() {
  // The lambda writes the body groups in schema order: event ident, employer, bond, then the leave
  // data.
  return GerarEventoXML(TTipoEvento::teS2230, IdeEmpregador, [&] {
    GerarIdeEvento2(IdeEvento);
    GerarIdeEmpregador(IdeEmpregador);
    GerarIdeVinculo(IdeVinculo);
    GerarInfoAfastamento();
  });
}

void TEvtAfastTemp::GerarInfoAfastamento() {
  TinfoAfastamento& info = infoAfastamento;
  FGerador.wGrupo("infoAfastamento");
  if (DataPreenchida(info.iniAfastamento.DtIniAfast)) GerarIniAfastamento(info.iniAfastamento);
  // origRetif defaults to 0, so zero or a negative value leaves infoRetif out, and tpProc and
  // nrProc with it.
  if (info.infoRetif.origRetif > 0) {
    FGerador.wGrupo("infoRetif");
    FGerador.wCampo(tcInt, "", "origRetif", 1, 1, 1, info.infoRetif.origRetif);
    FGerador.wCampo(tcStr, "", "tpProc", 1, 1, 0, TpProcToText(info.infoRetif.tpProc));
    FGerador.wCampo(tcStr, "", "nrProc", 1, 20, 0, info.infoRetif.nrProc);
    FGerador.wGrupo("/infoRetif");
  }
  const TDateTime termino = info.fimAfastamento.dtTermAfast;
  // Both tests must pass. A date that DataPreenchida accepts but whose raw value is zero or
  // negative still leaves fimAfastamento out.
  if (DataPreenchida(termino) && termino.value > 0) {
    FGerador.wGrupo("fimAfastamento");
    FGerador.wCampo(tcDat, "", "dtTermAfast", 10, 10, 1, termino);
    FGerador.wGrupo("/fimAfastamento");
  }
  FGerador.wGrupo("/infoAfastamento");
}

void TEvtAfastTemp::GerarIniAfastamento(TiniAfastamento& ini) {
  FGerador.wGrupo("iniAfastamento");
  FGerador.wCampo(tcDat, "", "dtIniAfast", 10, 10, 1, ini.DtIniAfast);
  FGerador.wCampo(tcStr, "", "codMotAfast", 1, 2, 1, MotivosAfastamentoToText(ini.codMotAfast));
  // Only the two accident-or-illness motives carry infoMesmoMtv. Within them, tpAcidTransito is
  // also dropped when it is tpatNao, so a work accident with tpatNao writes infoMesmoMtv alone.
  if (MotivoAcidenteOuDoenca(ini.codMotAfast)) {
    FGerador.wCampo(tcStr, "", "infoMesmoMtv", 1, 1, 0, SimNaoToText(ini.infoMesmoMtv));
    if (ini.tpAcidTransito != tpTpAcidTransito::tpatNao)
      FGerador.wCampo(tcStr, "", "tpAcidTransito", 1, 1, 0,
                      TpAcidTransitoToText(ini.tpAcidTransito));
  }
  FGerador.wCampo(tcStr, "", "observacao", 1, 255, 0, ini.Observacao);
  // infoAtestadoInst only tests the pointer, so asking here never creates an empty list. The
  // emitter of each certificate follows the same rule.
  if (ini.infoAtestadoInst()) GerarInfoAtestado(ini.infoAtestado());
  // An empty CNPJ leaves the whole assignment group out, including infOnus.
  if (!ini.infoCessao.cnpjCess.empty()) {
    FGerador.wGrupo("infoCessao");
    FGerador.wCampo(tcStr, "", "cnpjCess", 14, 14, 1, ini.infoCessao.cnpjCess);
    FGerador.wCampo(tcStr, "", "infOnus", 1, 1, 1, InfOnusToText(ini.infoCessao.infOnus));
    FGerador.wGrupo("/infoCessao");
  }
  // Likewise for the union mandate: no union CNPJ, no group and no infOnusRemun.
  if (!ini.infoMandSind.cnpjSind.empty()) {
    FGerador.wGrupo("infoMandSind");
    FGerador.wCampo(tcStr, "", "cnpjSind", 14, 14, 1, ini.infoMandSind.cnpjSind);
    FGerador.wCampo(tcStr, "", "infOnusRemun", 1, 1, 1,
                    OnusRemunToText(ini.infoMandSind.infOnusRemun));
    FGerador.wGrupo("/infoMandSind");
  }
  FGerador.wGrupo("/iniAfastamento");
}

void TEvtAfastTemp::GerarInfoAtestado(TinfoAtestado& atestados) {
  // At most 9 certificates. The element qtdDiasAfast takes its value from the item field spelled
  // qtDiasAfast.
  GerarGrupoRepetido(atestados, "infoAtestado", 9, "Lista de Informações de Atestados",
                     [&](TinfoAtestadoItem& atestado) {
                       FGerador.wCampo(tcStr, "", "codCID", 1, 4, 0, atestado.codCID);
                       FGerador.wCampo(tcInt, "", "qtdDiasAfast", 1, 3, 1, atestado.qtDiasAfast);
                       if (atestado.emitenteInst()) GerarEmitente(atestado.Emitente());
                     });
}
