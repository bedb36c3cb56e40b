// The generate-and-send run as a user runs it: S-1000 and S-1005 built from a
// sample company, signed, validated, sent to the local eSocial simulator over
// HTTPS with the client certificate, queried until a final answer, stored in
// ES_HIST and written back into the payroll tables, archived under the
// protocol, and the closing report in the wait window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/builders/tabela_construtores.h"
#include "app/core/chave_registro.h"
#include "app/core/construtores.h"
#include "app/core/contexto_construcao.h"
#include "app/stages/pagina_geracao.h"
#include "esocial/events/eventos.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"
#include "tests/support/texto.h"

namespace {

namespace fs = std::filesystem;
using kvtest::TemLinha;

std::vector<std::string> Finais(const TLinhas& linhas, int n) {
  std::vector<std::string> v(linhas.begin() + std::max(0, linhas.Count() - n), linhas.end());
  return v;
}

std::vector<int64_t> CdesReg(kvtest::TRodadaTeste& r, const std::string& tabela) {
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable t(c, tabela);
  t.Open();
  std::vector<int64_t> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName("CDES_REG").AsInteger());
  return out;
}

class Rodada : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    r = std::make_unique<kvtest::TRodadaTeste>();
  }
  TfrmeSocial& frm() { return r->frm(); }
  const TLinhas& Aguarde() { return frm().frmAguarde.Memo1.Lines; }
  // Presses "Gerar" for an S-1000 whose history key (REGISTRO) does not fit ES_HIST's
  // column: the lot stops before it goes out, and the user is told that key.
  void GeraS1000ComChaveQueNaoCabe() {
    // The program's own S-1000 builder, as its table runs it, then the key.
    auto construtores = std::make_shared<TConstrutores>();
    InstalaConstrutores(*construtores);
    r->inicio().Construtores().Define(
        TConstrutor::S1000, [construtores](TContextoConstrucao& c, const TChaveRegistro& k) {
          construtores->Gera(c, k);
          c.envio.Ultima().REGISTRO = "12345678901";
        });
    frm().cbS1000.Checked = true;
    TPaginaGeracao(frm()).btnGerarClick();
    ASSERT_EQ(r->prompt().Mensagens.size(), 1u);
    EXPECT_NE(r->prompt().Mensagens[0].find("12345678901"), std::string::npos)
        << r->prompt().Mensagens[0];
    EXPECT_TRUE(r->Requisicoes("envio").empty());
  }
  // The file the next S-1000 run saves its event to. A run that only validates shows the
  // name: the clock stands still, so the next run's event Id differs only in its sequence
  // number (its last 5 digits), one more.
  fs::path ArquivoDoProximoS1000() {
    frm().check_Somente_Validar.Checked = true;
    frm().cbS1000.Checked = true;
    TPaginaGeracao(frm()).btnGerarClick();
    frm().check_Somente_Validar.Checked = false;
    r->prompt().Mensagens.clear();
    std::string nome;
    for (const auto& e : fs::directory_iterator(r->Trabalho()))
      if (e.path().filename().string().ends_with("-S-1000-0.xml")) nome = e.path().filename();
    const std::size_t fimDoId = nome.find("-S-1000-0.xml");
    if (fimDoId == std::string::npos || fimDoId < 5) return {};
    const std::string seguinte = std::to_string(std::stoi(nome.substr(fimDoId - 5, 5)) + 1);
    nome.replace(fimDoId - seguinte.size(), seguinte.size(), seguinte);
    return r->Trabalho() / nome;
  }

  std::unique_ptr<kvtest::TRodadaTeste> r;
};

TEST_F(Rodada, S1000EnviadoConsultadoRecibadoEArquivado) {
  r->Roteiro("query = 101, 101, final\n");
  frm().cbS1000.Checked = true;
  frm().cbS1030.Checked = true;  // only the first ticked table kind runs
  const TResultadoRodada resultado = TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  ASSERT_TRUE(frm().memo_Validacoes.Lines.Empty()) << frm().memo_Validacoes.Lines.Text();
  EXPECT_FALSE(frm().cbS1030.Checked);

  // Three queries: at once, then 2 s apart; the report waits 1 s and closes.
  EXPECT_EQ(r->Requisicoes("envio").size(), 1u);
  EXPECT_EQ(r->Requisicoes("consulta").size(), 3u);
  EXPECT_EQ(r->Esperas, (std::vector<int>{1000, 2000, 2000, 1000}));
  const std::string protocolo = frm().edProtocolo.Text;
  ASSERT_EQ(protocolo.size(), 30u) << protocolo;
  EXPECT_EQ(Aguarde()[0], "Validando campos");
  EXPECT_TRUE(TemLinha(Aguarde(), "Consultando Protocolo: " + protocolo));
  EXPECT_TRUE(TemLinha(Aguarde(), " Consultando Tentativa:   3"));
  EXPECT_EQ(Aguarde().Last(), "Geração Finalizada.");
  EXPECT_FALSE(frm().frmAguarde.Visible);
  EXPECT_TRUE(frm().frmAguarde.bSairConsulta);
  EXPECT_TRUE(frm().btnGerar.Enabled);

  // The send answer and the query status.
  EXPECT_EQ(frm().mmoRet.Lines[0], " Código Retorno: 201");
  EXPECT_TRUE(TemLinha(frm().mmoRet.Lines, " - protocoloEnvio: " + protocolo));
  EXPECT_TRUE(TemLinha(frm().mmoStatus.Lines, " COD_REG =1"));
  EXPECT_EQ(resultado.codigoRetorno, 201);

  // One history row with its receipt, written back into ES_1000.
  const auto hist = kvtest::HistoricoDaEmpresa(*r);
  ASSERT_EQ(hist.size(), 1u);
  EXPECT_EQ(hist[0].evento, "S-1000");
  EXPECT_EQ(hist[0].codRet, "201");
  EXPECT_EQ(hist[0].protocolo, protocolo);
  EXPECT_FALSE(hist[0].recibo.empty());
  EXPECT_EQ(frm().edRecibo.Text, hist[0].recibo);
  EXPECT_EQ(CdesReg(*r, "ES_1000"), (std::vector<int64_t>{1}));

  // The documents moved to the protocol's archive; nothing left behind.
  const fs::path arquivo = r->Trabalho() / "Logsxml" / protocolo.substr(15);
  int eventos = 0, lotes = 0, respostas = 0;
  for (const auto& e : fs::directory_iterator(arquivo)) {
    const std::string nome = e.path().filename().string();
    eventos += nome.find("-S-1000") != std::string::npos;
    lotes += nome.find("-env-lot.xml") != std::string::npos;
    respostas += nome.find("-sit.xml") != std::string::npos;
    EXPECT_EQ(nome.find("-ped-sit"), std::string::npos) << nome;
  }
  EXPECT_EQ(eventos, 1);
  EXPECT_EQ(lotes, 1);
  EXPECT_EQ(respostas, 1);
  for (const auto& e : fs::directory_iterator(r->Trabalho()))
    EXPECT_TRUE(e.is_directory()) << e.path();
}

TEST_F(Rodada, ConsultasDe101ComEsperasAte50) {
  // 25 answers of 101: the 21st to the 25th query are 4 s apart.
  std::string roteiro = "query = ";
  for (int i = 0; i < 25; ++i) roteiro += "101, ";
  r->Roteiro(roteiro + "final\n");
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), 26u);
  std::vector<int> esperado = {1000};
  for (int i = 1; i <= 25; ++i) {
    if (i > 20) esperado.push_back(2000);
    esperado.push_back(2000);
  }
  esperado.push_back(2000);  // before the 26th
  esperado.push_back(1000);  // the report
  EXPECT_EQ(r->Esperas, esperado);
  EXPECT_EQ(Aguarde().Last(), "Geração Finalizada.");

  // No final answer within 50 queries: the history keeps waiting for one.
  r->Roteiro("query = 101\n");
  r->Avanca(60);
  frm().cbS1000.Checked = false;
  frm().cbS1005.Checked = true;
  r->Esperas.clear();
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), 26u + 50u);
  EXPECT_EQ(r->prompt().Mensagens,
            (std::vector<std::string>{" Não houve rotorno da Consulta do Protocolo "}));
  EXPECT_EQ(Aguarde().Last(), "Consulta Protocolo abortada");
  const auto hist = kvtest::HistoricoDaEmpresa(*r);
  ASSERT_EQ(hist.size(), 3u);
  EXPECT_EQ(hist[1].codRet, "");
  EXPECT_EQ(hist[2].codRet, "");
}

TEST_F(Rodada, FecharAJanelaTerminaAConsulta) {
  r->Roteiro("query = 101\n");
  int esperas = 0;
  r->AoEsperar = [&](int ms) {
    if (ms == 2000 && ++esperas == 2) frm().FechaAguarde();
  };
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), 2u);
  EXPECT_EQ(Aguarde().Last(), "Consulta Protocolo abortada");
  EXPECT_TRUE(frm().frmAguarde.btnFechar.Enabled);
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r)[0].codRet, "");
}

TEST_F(Rodada, RespostaIlegivelEhConsultadaDeNovo) {
  r->Roteiro("query = garbage, empty, empty-result, 101 5, 101 6, final\n");
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("consulta").size(), 6u);
  EXPECT_EQ(std::count_if(Aguarde().begin(), Aguarde().end(),
                          [](const std::string& l) {
                            return l.find("Resposta vazia ou ilegível") != std::string::npos;
                          }),
            3);
  // A time to completion of 6 s is told, of 5 s not.
  EXPECT_EQ(r->prompt().Mensagens, (std::vector<std::string>{"Tempo de Retorno(WebService):6"}));
  EXPECT_EQ(Aguarde().Last(), "Geração Finalizada.");
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r)[0].codRet, "201");

  // A failed exchange ends the loop with the error; the report still runs.
  r->Roteiro("query = http 500\n");
  r->Avanca(60);
  r->prompt().Mensagens.clear();
  frm().cbS1000.Checked = false;
  frm().cbS1005.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_EQ(r->prompt().Mensagens.size(), 1u);
  EXPECT_EQ(Aguarde().Last(), "Consulta Protocolo abortada");
}

TEST_F(Rodada, EventoRejeitadoNoLoteAceitoEhInformado) {
  // The two establishments: the second event is rejected.
  r->Roteiro("query = final\nevent 2 = 402 1002 \"Erro simulado\"\n");
  frm().cbS1005.Checked = true;
  const TResultadoRodada resultado = TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(resultado.codigoRetorno, 402);
  const auto hist = kvtest::HistoricoDaEmpresa(*r);
  ASSERT_EQ(hist.size(), 2u);
  EXPECT_EQ(hist[0].codRet, "201");
  EXPECT_FALSE(hist[0].recibo.empty());
  EXPECT_EQ(hist[1].codRet, "402");
  EXPECT_EQ(hist[1].recibo, "");
  EXPECT_EQ(CdesReg(*r, "ES_1005"), (std::vector<int64_t>{1, 0}));
  EXPECT_TRUE(TemLinha(frm().mConsultaRetorno.Lines, "   Código:      1002"));
  EXPECT_EQ(Finais(Aguarde(), 3),
            (std::vector<std::string>{"Geração Finalizada.", "Eventos rejeitados: 1 de 2.",
                                      "Os retornos estão na página Consulta Status."}));
  EXPECT_TRUE(frm().frmAguarde.Visible);  // left open to be read
}

TEST_F(Rodada, LoteRecusadoNaConsultaGravaARecusaEVoltaADever) {
  r->Roteiro("query = reject 301\n");
  frm().cbS1000.Checked = true;
  const TResultadoRodada resultado = TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(resultado.codigoRetorno, 301);
  // The rows of the refused lot are answered with the refusal: not waiting
  // any more, without a receipt, so the record is due again.
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r)[0].codRet, "301");
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r)[0].recibo, "");
  EXPECT_EQ(CdesReg(*r, "ES_1000"), (std::vector<int64_t>{0}));
  EXPECT_TRUE(TemLinha(frm().mmoStatus.Lines, "Código Retorno: 301"));
  EXPECT_EQ(Finais(Aguarde(), 2)[0].rfind("Lote recusado no processamento: 301", 0), 0u);
  EXPECT_EQ(Aguarde().Last(), "Os retornos estão na página Consulta Status.");

  r->Roteiro("query = final\n");
  r->Avanca(60);
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r).size(), 2u);
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r)[1].codRet, "201");
  EXPECT_EQ(CdesReg(*r, "ES_1000"), (std::vector<int64_t>{2}));
}

TEST_F(Rodada, EnvioRecusadoMostraCodigoEMotivoSemGravarNemConsultar) {
  r->Roteiro("send = reject 403 1011 \"Versão do lote\"\n");
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(frm().mmoRet.Lines[0], " Código Retorno: 403");
  EXPECT_EQ(frm().edProtocolo.Text, "");
  EXPECT_TRUE(TemLinha(Aguarde(), "Sem retorno de Protocolo"));
  EXPECT_TRUE(TemLinha(Aguarde(), "Sem retorno webservice eSocial"));
  EXPECT_TRUE(TemLinha(Aguarde(), "  1011 - Versão do lote"));
  EXPECT_EQ(Aguarde().Last(),
            "Lote recusado no envio: 403 - Versão do Schema do Lote Não Permitida.");
  EXPECT_TRUE(kvtest::HistoricoDaEmpresa(*r).empty());
  EXPECT_TRUE(r->Requisicoes("consulta").empty());
  // Nothing of it was taken: the record is due, and the next press builds it
  // anew (the refused lot is not sent again).
  r->Roteiro("");
  r->Avanca(60);
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("envio").size(), 2u);
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r).size(), 1u);
  EXPECT_EQ(frm().RegistroLote().Pendentes().size(), 0u);
}

TEST_F(Rodada, RespostaDeEnvioVaziaOuIlegivelDeixaOLoteParaReenviar) {
  // Such an answer may follow a lot the service took: the run ends with the
  // error, nothing is recorded in the history and no protocol is queried,
  // and every next press sends that very lot again before anything else.
  const char* respostas[] = {"garbage", "empty", "empty-result"};
  for (const char* resposta : respostas) {
    SCOPED_TRACE(resposta);
    r->Roteiro(std::string("send = ") + resposta + "\n");
    r->Avanca(60);
    r->prompt().Mensagens.clear();
    frm().cbS1000.Checked = true;
    TPaginaGeracao(frm()).btnGerarClick();
    EXPECT_EQ(r->prompt().Mensagens.size(), 1u);
    EXPECT_EQ(frm().edProtocolo.Text, "");
    EXPECT_EQ(Aguarde().Last(),
              "Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.");
    EXPECT_TRUE(frm().frmAguarde.btnFechar.Enabled);
    EXPECT_TRUE(frm().btnGerar.Enabled);
  }
  const auto envios = r->Requisicoes("envio");
  ASSERT_EQ(envios.size(), std::size(respostas));
  for (const auto& envio : envios)
    EXPECT_EQ(kvtest::IdsDoEnvio(envio), kvtest::IdsDoEnvio(envios[0])) << envio;
  EXPECT_TRUE(r->Requisicoes("consulta").empty());
  EXPECT_TRUE(kvtest::HistoricoDaEmpresa(*r).empty());
  EXPECT_EQ(CdesReg(*r, "ES_1000"), (std::vector<int64_t>{0}));

  // Answered at last: the same lot, once, and nothing built again.
  r->Roteiro("");
  r->Avanca(60);
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_EQ(r->Requisicoes("envio").size(), std::size(respostas) + 1);
  EXPECT_EQ(kvtest::IdsDoEnvio(r->Requisicoes("envio").back()), kvtest::IdsDoEnvio(envios[0]));
  const auto hist = kvtest::HistoricoDaEmpresa(*r);
  ASSERT_EQ(hist.size(), 1u);
  EXPECT_EQ(hist[0].codRet, "201");
  EXPECT_EQ(CdesReg(*r, "ES_1000"), (std::vector<int64_t>{1}));
  EXPECT_TRUE(TemLinha(Aguarde(), "Evento 1000 sem registros informados"));
}

TEST_F(Rodada, SoValidarGeraESalvaSemEnviar) {
  frm().check_Somente_Validar.Checked = true;
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  EXPECT_EQ(Aguarde().Last(), "Simulação sem enviar selecionado.");
  EXPECT_TRUE(r->Requisicoes("envio").empty());
  EXPECT_EQ(frm().UltimoEnvio().RecordCount(), 1);
  bool salvo = false;
  for (const auto& e : fs::directory_iterator(r->Trabalho()))
    salvo = salvo || e.path().filename().string().find("-S-1000") != std::string::npos;
  EXPECT_TRUE(salvo);

  // The next run clears the documents kept.
  frm().check_Somente_Validar.Checked = false;
  frm().cbS1000.Checked = false;
  TPaginaGeracao(frm()).btnGerarClick();  // nothing ticked: nothing due
  EXPECT_TRUE(TemLinha(Aguarde(), ">>> Sem Eventos para Enviar <<<"));
  EXPECT_EQ(Aguarde().Last(), "Não enviado, favor verificar o motivo");
  for (const auto& e : fs::directory_iterator(r->Trabalho()))
    EXPECT_TRUE(e.is_directory()) << e.path();
}

TEST_F(Rodada, CamposIniciaisETransmissorDoCertificado) {
  frm().edt_IDTRANSMISSOR.Text = frm().edt_IDEMPREGADO.Text;
  frm().edt_EMPRESA_CNAE.Text = "";
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  const TLinhas& v = frm().memo_Validacoes.Lines;
  EXPECT_TRUE(TemLinha(v, "CNAE não informado"));
  EXPECT_TRUE(TemLinha(v, "IDTransmissor ID Transmissor deve ser o do Certificado Digital:" +
                              std::string(kvtest::TestCertificates::kCnpj)));
  EXPECT_TRUE(
      TemLinha(v, "IDTransmissor ID Transmissor Configurado:" + frm().edt_IDEMPREGADO.Text));
  EXPECT_TRUE(TemLinha(v, "-----------"));  // taken to the validations
  EXPECT_EQ(frm().UltimoEnvio().RecordCount(), 0);
  EXPECT_TRUE(r->Requisicoes("envio").empty());
  EXPECT_EQ(Finais(Aguarde(), 2),
            (std::vector<std::string>{"Favor verificar as Validações.",
                                      "Não enviado, favor verificar o motivo"}));

  // An empty employer id gives two lines; a certificate serial spares the
  // certificate lines.
  frm().ColetorValidacoes().Limpa();
  frm().memo_Validacoes.Lines.Clear();
  frm().edt_IDEMPREGADO.Text = "";
  frm().edtCertificadoDiretorio.Text = "";
  frm().eCertificadoNoSerie.Text = "";
  frm().eCertificadoSenha.Text = "";
  TGeracaoEnvio(frm()).Valida_Campos_Iniciais(frm().CamposEmpresa());
  EXPECT_EQ(std::count_if(v.begin(), v.end(),
                          [](const std::string& l) {
                            return l.find("Inscrição(CNPJ) não informado") != std::string::npos;
                          }),
            2);
  EXPECT_TRUE(TemLinha(v, "Certificado não informado"));
  EXPECT_TRUE(TemLinha(v, "Certificado Senha não informado"));
}

TEST_F(Rodada, CertificadoQueNaoCarregaMostraOErroSemGerar) {
  frm().eCertificadoSenha.Text = "senha errada";
  r->inicio().Configuracoes().ConfiguraComponenteVrex();
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->prompt().Mensagens.size(), 1u);
  EXPECT_EQ(frm().UltimoEnvio().RecordCount(), 0);
  EXPECT_EQ(Aguarde().Last(), "Não enviado, favor verificar o motivo");
  EXPECT_TRUE(frm().frmAguarde.btnFechar.Enabled);
  EXPECT_TRUE(frm().btnGerar.Enabled);
}

TEST_F(Rodada, HistoricoQueFalhaDepoisDoLoteAceitoMostraOProtocolo) {
  // Another program holds the history's append lock past the wait.
  xbase::TConnection outra(r->empresa.Empresa().string());
  outra.LockTimeoutMs = 0;
  r->dm().adsceSocial_EMPRESA().LockTimeoutMs = 50;
  xbase::TTable h(outra, "ES_HIST");
  h.Open();
  ASSERT_TRUE(h.TryLockHeader());
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  h.UnlockHeader();
  const std::string protocolo = frm().edProtocolo.Text;
  ASSERT_FALSE(protocolo.empty());
  ASSERT_EQ(r->prompt().Mensagens.size(), 1u);
  EXPECT_NE(r->prompt().Mensagens[0].find(protocolo), std::string::npos);
  EXPECT_FALSE(TemLinha(Aguarde(), "Geração Finalizada."));
  EXPECT_EQ(Aguarde().Last(), "Consulta Protocolo abortada");
  EXPECT_TRUE(r->Requisicoes("consulta").empty());
  // The lot's documents are kept under its protocol.
  EXPECT_GE(kvtest::EntriesIn(r->Trabalho() / "Logsxml" / protocolo.substr(15)), 3);
}

TEST_F(Rodada, ChaveQueNaoCabeNoHistoricoNaoEhEnviada) {
  GeraS1000ComChaveQueNaoCabe();
  EXPECT_EQ(Aguarde().Last(), "Não enviado, favor verificar o motivo");
}

TEST_F(Rodada, PastaNoLugarDoArquivoDoEventoNaoDeixaOLoteSair) {
  const fs::path arquivo = ArquivoDoProximoS1000();
  ASSERT_FALSE(arquivo.empty());

  // A folder of that name: the run stops with the reason and nothing goes out.
  fs::create_directories(arquivo / "dentro");
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  ASSERT_EQ(r->prompt().Mensagens.size(), 1u);
  EXPECT_NE(r->prompt().Mensagens[0].find("é uma pasta"), std::string::npos)
      << r->prompt().Mensagens[0];
  EXPECT_TRUE(r->Requisicoes("envio").empty());
  EXPECT_TRUE(fs::is_directory(arquivo / "dentro"));
  EXPECT_TRUE(frm().RegistroLote().Pendentes().empty());
  EXPECT_TRUE(kvtest::HistoricoDaEmpresa(*r).empty());

  // Without the folder the record, still due, goes out.
  fs::remove_all(arquivo);
  frm().cbS1000.Checked = true;
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("envio").size(), 1u);
  EXPECT_EQ(kvtest::HistoricoDaEmpresa(*r).size(), 1u);
}

TEST_F(Rodada, FalhaDosArquivosNaoEscondePorqueOLoteNaoSaiu) {
  // A key the history cannot hold stops the lot before it goes out; a folder in place of
  // the event's file fails the files' writing too, and the user is told the first reason.
  const fs::path arquivo = ArquivoDoProximoS1000();
  ASSERT_FALSE(arquivo.empty());
  fs::create_directories(arquivo / "dentro");
  GeraS1000ComChaveQueNaoCabe();
  EXPECT_TRUE(fs::is_directory(arquivo / "dentro"));
}

TEST(ChecaSelecionados, PrimeiraCaixaMarcadaEGrupo) {
  kvtest::TEmpresaTeste e("--employees 1");
  TfrmeSocial& f = e.frm();
  f.cbS1005.Checked = f.cbS1030.Checked = f.c_Lote_2200.Checked = true;
  f.rdgGrupo.ItemIndex = 2;
  f.ChecaSelecionados();
  EXPECT_TRUE(f.cbS1005.Checked);
  EXPECT_FALSE(f.cbS1030.Checked);
  EXPECT_FALSE(f.c_Lote_2200.Checked);
  EXPECT_EQ(f.rdgGrupo.ItemIndex, 0);

  f.cbS1005.Checked = false;
  f.cCadastroInicial.Checked = true;
  f.ChecaSelecionados();
  EXPECT_EQ(f.rdgGrupo.ItemIndex, 1);

  // Nothing while the batch stages run.
  f.Modo().bGerandoLote = true;
  f.cbS1000.Checked = true;
  f.ChecaSelecionados();
  EXPECT_TRUE(f.cbS1000.Checked && f.cCadastroInicial.Checked);
}

// The one-table-kind rule on a run's input, which the button and the pending
// rows apply before the window shows it on the boxes.
TEST(ChecaSelecionados, RegraDaEntrada) {
  using T = TConstrutor;
  struct Caso {
    std::vector<T> tipos;
    bool cadastroInicial;
    std::vector<T> ficam;
    bool cadastroFica;
    int grupo;
  };
  const Caso casos[] = {
      {{T::S1005, T::S1030, T::S2200}, true, {T::S1005, T::S2200}, false, 0},
      {{T::S1070, T::S1200}, false, {T::S1070, T::S1200}, false, 0},
      {{T::S1200, T::S2300}, true, {T::S1200, T::S2300}, true, 1},
      {{T::S1210}, false, {T::S1210}, false, 2},  // nothing chosen: the group stays
  };
  for (const Caso& c : casos) {
    TEntradaRodada e;
    e.tipos = c.tipos;
    e.cadastroInicial = c.cadastroInicial;
    e.grupo = 2;
    e.MantemPrimeiraTabela();
    EXPECT_EQ(e.tipos, c.ficam);
    EXPECT_EQ(e.cadastroInicial, c.cadastroFica);
    EXPECT_EQ(e.grupo, c.grupo);
  }
}

}  // namespace
