/*
 * Writes the S-1020 tax-section event. GerarXML passes the shared table-event writer an ideLotacao
 * writer with the code and validity, a writer for dadosLotacao, and the new validity when present.
 * GerarDadosLotacao first reads tpLotacao as a number, which decides whether tpInsc is written. It
 * then writes the FPAS group through GerarFPasLotacao, and the partial-contract group when the
 * contractor number is set.
 */
#include "esocial/events/s1020_tab_lotacao.h"

#include "foundation/util/errors.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// tpLotacao as a number; it decides whether tpInsc is written, so a text
// that is not one stops this event with a message that names the section.
int64_t TipoLotacao(const TDadosLotacao& dados, const std::string& codLotacao) {
  int64_t tipo = 0;
  // Blanks around the text are trimmed before parsing, while the message quotes the untrimmed
  // text.
  if (!TryTextToInt(TrimView(dados.tpLotacao), tipo))
    throw EVrexDFeException("S-1020: tpLotacao \"" + dados.tpLotacao + "\" da lotação \"" +
                            codLotacao + "\" não é um número inteiro");
  return tipo;
}

}  // namespace

bool TevtTabLotacao::GerarXML() {
  TInfoLotacao& info = infoLotacao;
  return GerarEventoTabela(
      TTipoEvento::teS1020, "infoLotacao",
      [&] {
        const TIdeLotacao& ide = info.ideLotacao;
        GerarIdeTabela(
            "ideLotacao",
            [&] { FGerador.wCampo(tcStr, "", "codLotacao", 1, 30, 1, ide.codLotacao); },
            ide.iniValid, ide.fimValid);
      },
      [&] { GerarDadosLotacao(info.dadosLotacao()); },
      info.novaValidadeInst() ? &info.novaValidade() : nullptr);
}

void TevtTabLotacao::GerarDadosLotacao(TDadosLotacao& dados) {
  // Parsed before the dadosLotacao group is opened, so a bad tpLotacao throws before any part of
  // the group is written.
  const int64_t tipo = TipoLotacao(dados, infoLotacao.ideLotacao.codLotacao);
  FGerador.wGrupo("dadosLotacao");
  FGerador.wCampo(tcStr, "", "tpLotacao", 2, 2, 1, dados.tpLotacao);
  // tpInsc is written only for types 2 to 9: "01" gives 1 and omits it, "03" gives 3 and writes
  // it, "10" gives 10 and omits it. tpLotacao itself is written as its original text.
  if (tipo >= 2 && tipo <= 9)
    FGerador.wCampo(tcStr, "", "tpInsc", 1, 1, 0, TpInscToText(dados.tpInsc));
  FGerador.wCampo(tcStr, "", "nrInsc", 1, 15, 0, dados.nrInsc);
  GerarFPasLotacao(dados.fPasLotacao);
  const esS1020::TInfoEmprParcial& parcial = dados.infoEmprParcial;
  if (!parcial.NrInscContrat.empty()) {
    FGerador.wGrupo("infoEmprParcial");
    FGerador.wCampo(tcStr, "", "tpInscContrat", 1, 1, 1,
                    TpInscContratanteToText(parcial.tpInscContrat));
    FGerador.wCampo(tcStr, "", "nrInscContrat", 1, 14, 1, parcial.NrInscContrat);
    FGerador.wCampo(tcStr, "", "tpInscProp", 1, 1, 1, TpInscPropToText(parcial.tpInscProp));
    FGerador.wCampo(tcStr, "", "nrInscProp", 1, 14, 1, parcial.nrInscProp);
    FGerador.wGrupo("/infoEmprParcial");
  }
  FGerador.wGrupo("/dadosLotacao");
}

void TevtTabLotacao::GerarFPasLotacao(TFPasLotacao& fpas) {
  FGerador.wGrupo("fpasLotacao");
  FGerador.wCampo(tcStr, "", "fpas", 1, 3, 1, fpas.Fpas);
  FGerador.wCampo(tcStr, "", "codTercs", 1, 4, 1, fpas.codTercs);
  FGerador.wCampo(tcStr, "", "codTercsSusp", 1, 4, 0, fpas.codTercsSusp);
  // The group is read without an Inst check; what is written depends only on how many lawsuits it
  // holds.
  TProcJudTerceiroCollection& processos = fpas.infoProcJudTerceiros().procJudTerceiro;
  if (processos.Count() > 0) {
    FGerador.wGrupo("infoProcJudTerceiros");
    // The over-limit alert names the enclosing group, so this loop is
    // written out rather than left to GerarGrupoRepetido.
    for (const TProcJudTerceiroCollectionItem& p : processos) {
      FGerador.wGrupo("procJudTerceiro");
      FGerador.wCampo(tcStr, "", "codTerc", 1, 4, 1, p.codTerc);
      FGerador.wCampo(tcStr, "", "nrProcJud", 1, 20, 1, p.nrProcJud());
      // Text into a 64-bit integer: all 14 digits survive.
      const std::string_view codSusp = TrimView(p.codSusp);
      if (!codSusp.empty()) FGerador.wCampo(tcInt, "", "codSusp", 1, 14, 1, codSusp);
      FGerador.wGrupo("/procJudTerceiro");
    }
    // The count is checked against 99 only after every lawsuit has been written.
    AlertarOcorrencias(processos.Count(), "infoProcJudTerceiros", 99,
                       "Lista de Processos Judic. Terceiros");
    FGerador.wGrupo("/infoProcJudTerceiros");
  }
  FGerador.wGrupo("/fpasLotacao");
}
