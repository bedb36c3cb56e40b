// The month's remuneration (S-1200) and payments (S-1210) through the whole
// run: every worker's event built from the staging tables, signed,
// validated, sent to the local eSocial simulator, queried and receipted;
// each history row keeps its own demonstrative, and the events of workers
// without bond mark their payment in FOAUTONO.

#include <gtest/gtest.h>

#include <set>

#include "app/stages/pagina_geracao.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace {

struct TLinhaHist {
  std::string evento, registro, idedmdev, codRet, recibo;
  int64_t tipoReg, codReg;
};

std::vector<TLinhaHist> Historico(kvtest::TRodadaTeste& r) {
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  std::vector<TLinhaHist> out;
  for (h.First(); !h.Eof(); h.Next()) {
    out.push_back({TrimText(h.FieldByName("EVENTO").AsString()),
                   TrimText(h.FieldByName("REGISTRO").AsString()),
                   TrimText(h.FieldByName("IDEDMDEV").AsString()),
                   TrimText(h.FieldByName("COD_RET").AsString()),
                   TrimText(h.FieldByName("NR_RECIBO").AsString()),
                   h.FieldByName("TIPO_REG").AsInteger(), h.FieldByName("COD_REG").AsInteger()});
  }
  return out;
}

// The month's workers of a staging table, as the batch stages open them.
int AbreGrupos(xbase::TQuery& grupos) {
  grupos.Close();
  grupos.ParamByName("xPeriodo") = "2019-03";
  grupos.ParamByName("xIndApur") = 1;
  grupos.Open();
  return grupos.RecordCount();
}

TEST(RodadaRemuneracao, S1200ES1210DeTodosOsTrabalhadoresDoMes) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r("--employees 3");
  TfrmeSocial& frm = r.frm();
  r.Roteiro("query = final\n");
  frm.edt_MES_FOLHA.Text = "2019-03";

  const int remunerados = AbreGrupos(r.dm().ADSq_ES1200CPFMes());
  ASSERT_EQ(remunerados, 5);  // 3 employees and 2 workers without bond
  frm.cbS1200.Checked = true;
  const TResultadoRodada remuneracoes = TPaginaGeracao(frm).btnGerarClick();
  ASSERT_TRUE(r.prompt().Mensagens.empty()) << r.prompt().Mensagens.front();
  ASSERT_TRUE(frm.memo_Validacoes.Lines.Empty()) << frm.memo_Validacoes.Lines.Text();
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 2);
  EXPECT_EQ(remuneracoes.codigoRetorno, 201);

  r.Avanca(5);
  const int pagos = AbreGrupos(r.dm().ADSq_ES1210CPFMes());
  ASSERT_EQ(pagos, 5);
  frm.cbS1200.Checked = false;
  frm.cbS1210.Checked = true;
  const TResultadoRodada rodadaPagamentos = TPaginaGeracao(frm).btnGerarClick();
  ASSERT_TRUE(frm.memo_Validacoes.Lines.Empty()) << frm.memo_Validacoes.Lines.Text();
  EXPECT_EQ(rodadaPagamentos.codigoRetorno, 201);
  EXPECT_EQ(r.Requisicoes("envio").size(), 2u);

  // One receipted history row per worker and kind, with its demonstrative.
  const auto hist = Historico(r);
  ASSERT_EQ(hist.size(), static_cast<size_t>(remunerados + pagos));
  std::set<std::string> vistos;
  for (const TLinhaHist& h : hist) {
    EXPECT_EQ(h.codRet, "201") << h.evento << " " << h.registro;
    EXPECT_FALSE(h.recibo.empty()) << h.evento << " " << h.registro;
    const bool remuneracao = h.evento == "S-1200";
    EXPECT_TRUE(remuneracao || h.evento == "S-1210") << h.evento;
    const bool semVinculo = h.tipoReg == (remuneracao ? 65 : 66);
    EXPECT_TRUE(semVinculo || h.tipoReg == (remuneracao ? 52 : 53)) << h.tipoReg;
    EXPECT_EQ(h.idedmdev, (semVinculo ? "AUT" : "FOL") + h.registro) << h.evento;
    EXPECT_TRUE(vistos.insert(h.evento + h.registro + std::to_string(h.tipoReg)).second);
  }

  // The workers without bond's payments of the month carry their history row.
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable pagamentos(c, "FOAUTONO");
  pagamentos.Open();
  int doMes = 0;
  for (pagamentos.First(); !pagamentos.Eof(); pagamentos.Next()) {
    if (FormatDateMask(pagamentos.FieldByName("DATA_PAG").AsDateTime(), "yyyy-mm") != "2019-03")
      continue;
    ++doMes;
    EXPECT_GT(pagamentos.FieldByName("CDES_REG").AsInteger(), 0)
        << pagamentos.FieldByName("CODAUT_AUT").AsString();
  }
  EXPECT_GE(doMes, 2);
}

}  // namespace
