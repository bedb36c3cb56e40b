// The run object against the local eSocial simulator: an input that names
// its kind builds, sends and queries with no control ticked and gives back
// its lot, protocol and receipts; a validate-only input sends nothing; and
// the receipt a rectification was prepared with is the one its event
// carries, even when a lot left pending is queried (and answered) first.
// The run writes its texts only to the output its environment gives it.

#include "app/run/rodada.h"
#include "app/stages/pagina_geracao.h"

#include <gtest/gtest.h>

#include "tests/support/app/ambiente_sem_janela.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

bool Contem(const TLinhas& linhas, const std::string& texto) {
  return linhas.AlgumaDeTras(
      [&](std::string_view l) { return l.find(texto) != std::string_view::npos; });
}

TEST(ObjetoRodada, TextosDaRodadaVaoParaASaidaDoAmbienteNuncaParaOsControles) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r;
  TfrmeSocial& frm = r.frm();
  r.Roteiro("query = final\n");
  TEntradaRodada entrada = frm.EntradaDaJanela();
  entrada.tipos = {TConstrutor::S1000};

  kvtest::TAmbienteSemJanela ambiente(r.empresa);
  const TResultadoRodada resultado = TGeracaoEnvio(ambiente).ExecutaRodada(entrada);

  ASSERT_EQ(resultado.codigoRetorno, 201) << ambiente.Texto(TTextoRodada::Aguarde).Text();
  ASSERT_FALSE(resultado.protocolo.empty());
  ASSERT_EQ(resultado.consulta.Recibos.size(), 1u);
  const std::string recibo = resultado.consulta.Recibos[0].recibo;
  EXPECT_EQ(resultado.recibo, recibo);
  // The run's progress, the send's answer and the query's answer, as the
  // window would have shown them live.
  const TLinhas& aguarde = ambiente.Texto(TTextoRodada::Aguarde);
  EXPECT_TRUE(Contem(aguarde, "Validando campos"));
  EXPECT_TRUE(Contem(aguarde, "Consultando Protocolo: " + resultado.protocolo));
  EXPECT_EQ(aguarde.Last(), "Geração Finalizada.");
  EXPECT_TRUE(Contem(ambiente.Texto(TTextoRodada::RetornoEnvio),
                     " - protocoloEnvio: " + resultado.protocolo));
  EXPECT_TRUE(Contem(ambiente.Texto(TTextoRodada::Status), "Código Retorno: 201"));
  EXPECT_TRUE(Contem(ambiente.Texto(TTextoRodada::RetornoConsulta), " Nr Recibo     : " + recibo));
  EXPECT_FALSE(ambiente.Texto(TTextoRodada::XmlRetornado).Empty());
  ASSERT_FALSE(ambiente.protocolos.empty());
  EXPECT_EQ(ambiente.protocolos.back(), resultado.protocolo);
  ASSERT_FALSE(ambiente.recibos.empty());
  EXPECT_EQ(ambiente.recibos.back(), recibo);
  EXPECT_FALSE(ambiente.validacoesExibidas);
  // The builder's progress line too.
  EXPECT_TRUE(Contem(aguarde, "Gerando/Enviando Evento:S-1000"));
  // Nothing of it reached the window's controls (the raw exchange views
  // follow the component itself, not the run): not a progress line, not a
  // validation line.
  for (const TMemo* memo : {&frm.frmAguarde.Memo1, &frm.mmoRet, &frm.mmoStatus,
                            &frm.mConsultaRetorno, &frm.memo_Validacoes})
    EXPECT_TRUE(memo->Lines.Empty()) << memo->Lines.Text();
  EXPECT_TRUE(frm.edProtocolo.Text.empty());
  EXPECT_TRUE(frm.edRecibo.Text.empty());
}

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

// Sends the employer (S-1000) and closes the wait window while its protocol
// is queried: the lot is left waiting for its answer; a minute passes.
void DeixaLotePendente(kvtest::TRodadaTeste& r) {
  TfrmeSocial& frm = r.frm();
  r.Roteiro("query = 101\n");
  r.AoEsperar = [&frm](int ms) {
    if (ms == 2000) frm.FechaAguarde();
  };
  frm.cbS1000.Checked = true;
  TPaginaGeracao(frm).btnGerarClick();
  frm.cbS1000.Checked = false;
  r.AoEsperar = nullptr;
  ASSERT_EQ(r.registroLote().Pendentes().size(), 1u);
  r.Avanca(60);
}

TEST(ObjetoRodada, ReciboDaRetificacaoSobreviveAoLotePendenteConsultadoAntes) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r;
  TfrmeSocial& frm = r.frm();
  // A lot sent and left waiting for its answer.
  ASSERT_NO_FATAL_FAILURE(DeixaLotePendente(r));

  // A rectification prepared with its receipt; the pending lot is answered
  // (with a receipt of its own) before the run builds.
  const std::string recibo = "1.1.0000000000000000042";
  std::string visto = "(builder not called)";
  r.inicio().Construtores().Define(
      TConstrutor::S1295,
      [&](TContextoConstrucao& c, const TChaveRegistro&) { visto = c.entrada.recibo; });
  frm.chb_Retificacao.Checked = true;
  frm.edRecibo.Text = recibo;
  frm.cbS1295.Checked = true;
  r.Roteiro("query = final\n");
  TPaginaGeracao(frm).btnGerarClick();
  EXPECT_TRUE(r.registroLote().Pendentes().empty());
  EXPECT_EQ(visto, recibo);
}

// A run's answer is its own lot's: a pending lot answered at the start of
// the press does not stand for the run's lot, whose query the user stopped.
TEST(ObjetoRodada, ConsultaInterrompidaNaoHerdaARespostaDoLotePendente) {
  KV_REQUIRE_SCHEMAS();
  kvtest::TRodadaTeste r;
  TfrmeSocial& frm = r.frm();
  // A lot sent and left waiting for its answer.
  ASSERT_NO_FATAL_FAILURE(DeixaLotePendente(r));

  // The next press: the pending lot is answered first; the user closes the
  // wait window while the run's own lot is being sent.
  r.Roteiro("query = final\n");
  bool fechado = false;
  r.AoEsperar = [&](int ms) {
    if (ms == 1000 && !fechado) {
      fechado = true;
      frm.FechaAguarde();
    }
  };
  frm.cbS1005.Checked = true;
  const size_t consultas = r.Requisicoes("consulta").size();
  const TResultadoRodada resultado = TPaginaGeracao(frm).btnGerarClick();
  r.AoEsperar = nullptr;
  ASSERT_TRUE(fechado);
  EXPECT_EQ(r.Requisicoes("consulta").size(), consultas + 1);  // the pending lot's only
  EXPECT_TRUE(resultado.enviado);
  EXPECT_FALSE(resultado.protocolo.empty());
  EXPECT_EQ(resultado.codigoRetorno, 0);
  EXPECT_TRUE(resultado.recibo.empty());
  EXPECT_TRUE(resultado.consulta.Recibos.empty());
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(), "Consulta Protocolo abortada");
  EXPECT_EQ(r.registroLote().Pendentes().size(), 1u);  // the run's lot, still to query
}

}  // namespace
