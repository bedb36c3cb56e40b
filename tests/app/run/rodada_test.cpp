// The run object against the local eSocial simulator: an input that names
// its kind builds, sends and queries with no control ticked and gives back
// its lot, protocol and receipts; a validate-only input sends nothing; and
// the receipt a rectification was prepared with is the one its event
// carries, even when a lot left pending is queried (and answered) first.
// The run writes its texts only to the output its environment gives it.

#include "app/run/rodada.h"
#include "app/run/geracao_envio.h"

#include <gtest/gtest.h>

#include "app/window/ambiente_rodada.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"

namespace {

// The window's parts with an output of its own, which collects what a run
// writes and shows.
class TAmbienteColetor : public TAmbienteRodada, public TSaidaRodada {
 public:
  explicit TAmbienteColetor(TfrmeSocial& frm) : f_(frm) {}

  TLinhas textos[7];
  std::vector<std::string> protocolos, recibos;
  bool validacoesExibidas = false;

  TLinhas& Texto(TTextoRodada t) { return textos[static_cast<int>(t)]; }

  TDMeSocial& DM() override { return f_.DM(); }
  TPrompt& Prompt() override { return f_.Prompt(); }
  const TGanchos& GanchosDoPrograma() override { return f_.GanchosDoPrograma(); }
  TVrexeSocial& VrexeSocial1() override { return f_.VrexeSocial1(); }
  TColetorValidacoes& ColetorValidacoes() override { return f_.ColetorValidacoes(); }
  TEstadoPrograma& EstadoPrograma() override { return f_.EstadoPrograma(); }
  TSaidaRodada& Saida() override { return *this; }
  TContextoConstrucao& ContextoConstrucao() override { return f_.ContextoConstrucao(); }
  void Constroi(TConstrutor construtor, const std::string& argumento) override {
    f_.Constroi(construtor, argumento);
  }
  void ComecaRodada(const TEntradaRodada& entrada) override { f_.ComecaRodada(entrada); }
  void TerminaRodada() override { f_.TerminaRodada(); }
  void DefineInicioNaoPeriodicos(TDateTime inicio) override {
    f_.DefineInicioNaoPeriodicos(inicio);
  }
  std::string PastaTrabalho() const override { return f_.PastaTrabalho(); }
  void ApagaXMLs() override { f_.ApagaXMLs(); }
  void ArquivaXMLsProtocolo(const std::string& protocolo) override {
    f_.ArquivaXMLsProtocolo(protocolo);
  }
  std::string FormataValor(int seletor, double valor) override {
    return f_.FormataValor(seletor, valor);
  }

  TLinhas& Linhas(TTextoRodada texto) override { return Texto(texto); }
  void MostraProtocolo(const std::string& protocolo) override { protocolos.push_back(protocolo); }
  void MostraRecibo(const std::string& recibo) override { recibos.push_back(recibo); }
  void LimpaEnvioAnterior() override { Texto(TTextoRodada::RetornoEnvio).Clear(); }
  void Limpamemos() override {}
  void HabilitaGerar(bool) override {}
  void MostraAguarde(bool) override {}
  void TrazAguardeFrente() override {}
  void EscondeAguarde() override {}
  void FechaAguarde() override {}
  void HabilitaFecharAguarde() override {}
  bool AguardeFechado() const override { return false; }
  void ExibeValidacoes() override { validacoesExibidas = true; }
  void MostraPaginaConsulta() override {}
  void ExibeXMLs() override {}
  void MostraErro(const std::exception& e) override { ADD_FAILURE() << e.what(); }
  void MostraSituacaoAtipica(const std::exception& e) override { ADD_FAILURE() << e.what(); }

 private:
  TfrmeSocial& f_;
};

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

  TAmbienteColetor ambiente(frm);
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
  // Nothing of it reached the window's controls (the raw exchange views
  // follow the component itself, not the run).
  for (const TMemo* memo :
       {&frm.frmAguarde.Memo1, &frm.mmoRet, &frm.mmoStatus, &frm.mConsultaRetorno})
    EXPECT_FALSE(Contem(memo->Lines, resultado.protocolo)) << memo->Lines.Text();
  EXPECT_FALSE(Contem(frm.frmAguarde.Memo1.Lines, "Geração Finalizada."));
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
  TGeracaoEnvio(frm).btnGerarClick();
  frm.cbS1000.Checked = false;
  r.AoEsperar = nullptr;
  ASSERT_EQ(r.dm().RegistroLote().Pendentes().size(), 1u);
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
      [&](TContextoConstrucao& c, const std::string&) { visto = c.entrada.recibo; });
  frm.chb_Retificacao.Checked = true;
  frm.edRecibo.Text = recibo;
  frm.cbS1295.Checked = true;
  r.Roteiro("query = final\n");
  TGeracaoEnvio(frm).btnGerarClick();
  EXPECT_TRUE(r.dm().RegistroLote().Pendentes().empty());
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
  const TResultadoRodada resultado = TGeracaoEnvio(frm).btnGerarClick();
  r.AoEsperar = nullptr;
  ASSERT_TRUE(fechado);
  EXPECT_EQ(r.Requisicoes("consulta").size(), consultas + 1);  // the pending lot's only
  EXPECT_TRUE(resultado.enviado);
  EXPECT_FALSE(resultado.protocolo.empty());
  EXPECT_EQ(resultado.codigoRetorno, 0);
  EXPECT_TRUE(resultado.recibo.empty());
  EXPECT_TRUE(resultado.consulta.Recibos.empty());
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(), "Consulta Protocolo abortada");
  EXPECT_EQ(r.dm().RegistroLote().Pendentes().size(), 1u);  // the run's lot, still to query
}

}  // namespace
