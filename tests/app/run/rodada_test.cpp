// The run object against the local eSocial simulator: an input that names
// its kind builds, sends and queries with no control ticked and gives back
// its lot, protocol and receipts; a validate-only input sends nothing; and
// the receipt a rectification was prepared with is the one its event
// carries, even when a lot left pending is queried (and answered) first.

#include "app/run/rodada.h"
#include "app/run/geracao_envio.h"

#include <gtest/gtest.h>

#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

TEST(ObjetoRodada, EntradaComSeuTipoDevolveLoteProtocoloERecibos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r;
  TfrmeSocial& frm = r.frm();
  r.Roteiro("query = final\n");
  frm.MostraAguarde(false);

  TEntradaRodada entrada = frm.EntradaDaJanela();
  ASSERT_TRUE(entrada.tipos.empty());  // nothing ticked
  entrada.tipos = {TConstrutor::S1000};
  entrada.consulta = &kConsultaRodada;
  TResultadoRodada resultado;
  {
    TRodada rodada(frm, entrada);
    resultado = rodada.Executa();
  }
  EXPECT_EQ(resultado.eventos, 1);
  EXPECT_TRUE(resultado.validacoes.Empty()) << resultado.validacoes.Text();
  EXPECT_TRUE(resultado.enviado);
  EXPECT_GT(resultado.lote, 0);
  EXPECT_FALSE(resultado.protocolo.empty());
  EXPECT_EQ(resultado.codigoRetorno, 201);
  ASSERT_EQ(r.Requisicoes("envio").size(), 1u);
  const std::vector<std::string> ids = kvtest::IdsDoEnvio(r.Requisicoes("envio")[0]);
  ASSERT_EQ(resultado.consulta.Recibos.size(), 1u);
  EXPECT_EQ(resultado.consulta.Recibos[0].id, ids.at(0));
  EXPECT_EQ(resultado.consulta.Recibos[0].codigo, 201);
  EXPECT_FALSE(resultado.consulta.Recibos[0].recibo.empty());
  EXPECT_FALSE(frm.cbS1000.Checked);  // no box was ticked to make it work

  // Validate only: built and generated, nothing sent.
  r.Avanca(5);
  entrada.construcao.somenteValidar = true;
  entrada.construcao.excluiEmpregador = true;  // the employer's row, whatever its state
  TRodada validacao(frm, entrada);
  const TResultadoRodada& validado = validacao.Executa();
  EXPECT_EQ(validado.eventos, 1);
  EXPECT_EQ(validado.lote, 0);
  EXPECT_TRUE(validado.protocolo.empty());
  EXPECT_EQ(r.Requisicoes("envio").size(), 1u);
}

TEST(ObjetoRodada, ReciboDaRetificacaoSobreviveAoLotePendenteConsultadoAntes) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r;
  TfrmeSocial& frm = r.frm();
  // A lot sent and left waiting for its answer.
  r.Roteiro("query = 101\n");
  r.AoEsperar = [&frm](int ms) {
    if (ms == 2000) frm.FechaAguarde();
  };
  frm.cbS1000.Checked = true;
  TGeracaoEnvio(frm).btnGerarClick();
  frm.cbS1000.Checked = false;
  r.AoEsperar = nullptr;
  ASSERT_FALSE(r.dm().RegistroLote().Pendentes().empty());
  r.Avanca(60);

  // A rectification prepared with its receipt; the pending lot is answered
  // (with a receipt of its own) before the run builds.
  const std::string recibo = "1.1.0000000000000000042";
  std::string visto = "(builder not called)";
  frm.Construtores.Define(TConstrutor::S1295, [&](TContextoConstrucao& c, const std::string&) {
    visto = c.entrada.recibo;
  });
  frm.chb_Retificacao.Checked = true;
  frm.edRecibo.Text = recibo;
  frm.cbS1295.Checked = true;
  r.Roteiro("query = final\n");
  TGeracaoEnvio(frm).btnGerarClick();
  EXPECT_TRUE(r.dm().RegistroLote().Pendentes().empty());
  EXPECT_EQ(visto, recibo);
}

}  // namespace
