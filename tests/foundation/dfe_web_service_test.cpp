// The SOAP web-service template: order of the steps, files written under the saving
// flags, failures in preparation, certificate expiry and response handling, and the
// transmission hooks. A fake transport (the component's OnTransmit) stands in for HTTPS,
// except in the last test, which goes through the facade to a loopback HTTPS server.

#include "foundation/dfe/dfe_web_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "foundation/config/configuracoes.h"
#include "foundation/dfe/vrex_dfe.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/xml_text.h"
#include "tests/support/https_test_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace fs = std::filesystem;

namespace {

using kvtest::TestCertificates;

// Canned reply from the fake transport; Result holds escaped XML, which TratarResposta copies into
// RetWS still escaped.
constexpr const char* kResposta =
    "<soap:Envelope><soap:Body><Result>&lt;retorno/&gt;</Result></soap:Body></soap:Envelope>";
constexpr const char* kServico = "http://exemplo/servico";
// Returned by MontarTextoErro; the raised message is this text, a CRLF, then the failing
// exception's message.
constexpr const char* kTextoErro =
    "WebService: http://exemplo/servico\r\n"
    "- Inativo ou Inoperante tente novamente.";

// A service that records its steps.
class TServicoTeste : public TDFeWebService {
 public:
  explicit TServicoTeste(TVrexDFe& owner) : TDFeWebService(owner) {}
  std::string ClassName() const override { return "TServicoTeste"; }

  // Names of the overridden steps in the order the template called them; each override records
  // itself before calling any base step.
  std::vector<std::string> passos;
  // The overrides read these public fields on every run, so a test changes one before Executar to
  // alter that step's output.
  std::string url = "https://127.0.0.1/servico";
  std::string acao = std::string(kServico) + "/Acao";
  std::string dados = "<consulta>ação</consulta>";
  std::string arqEnv = "env";
  std::string mimeType = "application/soap+xml; charset=utf-8";
  // Result of TratarResposta; a test can swap it to return false or to throw during answer
  // handling.
  std::function<bool()> tratar = [] { return true; };

 protected:
  // Set after the base Clear so these values replace whatever it resets; an empty arqEnv means no
  // request files are saved.
  void Clear() override {
    TDFeWebService::Clear();
    FPArqEnv = arqEnv;
    FPArqResp = "resp";
    FPMimeType = mimeType;
  }
  // The recorded order shows the base step goes on to DefinirURL, DefinirServicoEAction and
  // DefinirDadosMsg, so this entry comes before theirs.
  void PrepararServico() override {
    passos.push_back("PrepararServico");
    TDFeWebService::PrepararServico();
  }
  void DefinirURL() override {
    passos.push_back("DefinirURL");
    // An empty url makes preparation fail with "URL não definida para:" and the class name.
    FPURL = url;
  }
  void DefinirServicoEAction() override {
    passos.push_back("DefinirServicoEAction");
    FPServico = kServico;
    // An empty action also fails preparation, while "*" is sent as no SOAPAction at all.
    FPSoapAction = acao;
  }
  void DefinirDadosMsg() override {
    passos.push_back("DefinirDadosMsg");
    FPDadosMsg = dados;
  }
  void MontarEnvelopeSoap() override {
    passos.push_back("MontarEnvelopeSoap");
    TDFeWebService::MontarEnvelopeSoap();
  }
  // The base envelope puts this after cUF inside the nfeCabecMsg header.
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>1.00</versaoDados>"; }
  void GravarEnvio() override {
    passos.push_back("GravarEnvio");
    TDFeWebService::GravarEnvio();
  }
  void TransmitirDados() override {
    passos.push_back("TransmitirDados");
    TDFeWebService::TransmitirDados();
  }
  // FPRetornoWS is the raw response body; the Result element's text becomes RetWS, which is also
  // what resp.xml holds.
  bool TratarResposta() override {
    passos.push_back("TratarResposta");
    FPRetWS = ExtractElementText(FPRetornoWS, "Result");
    return tratar();
  }
  // Logged after a successful answer, and shown through OnExibirMensagem when Visualizar is on.
  std::string MontarTextoLog() override {
    passos.push_back("MontarTextoLog");
    return "texto do log";
  }
  // Used only when a step after preparation throws; it is not called for preparation or
  // certificate errors.
  std::string MontarTextoErro(const std::exception&) override {
    passos.push_back("MontarTextoErro");
    return kTextoErro;
  }
  void GravarResposta() override {
    passos.push_back("GravarResposta");
    TDFeWebService::GravarResposta();
  }
  // The base is not called; recording it lets tests see the finishing step ran after handled and
  // certificate errors.
  void EncerrarServico() override { passos.push_back("EncerrarServico"); }
};

// One call to the fake transport, kept so tests can compare what would have gone over the wire.
struct Envio {
  std::string dados, url, acao, mime;
};

class WebService : public ::testing::Test {
 protected:
  WebService() {
    // The fixed clock makes every saved file name start with 20240305141516-.
    dfe.SetRelogio([] { return TDateTime::FromDateTime(2024, 3, 5, 14, 15, 16); });
    // Files go to the scratch folder, so Arquivos() sees exactly what the runs wrote.
    cfg().Arquivos().SetPathSalvar(dir.path().string());
    // The handled flag is left false, so errors still reach the caller as exceptions.
    dfe.OnGerarLog = [this](const std::string& msg, bool&) { log.push_back(msg); };
    // Each send is recorded and answered with resposta and HTTP 200; a nonzero codigoInterno makes
    // the send count as failed.
    dfe.OnTransmit = [this](const std::string& dados, const std::string& url,
                            const std::string& acao, const std::string& mime, std::string& retorno,
                            int& http, int& interno) {
      envios.push_back({dados, url, acao, mime});
      retorno = resposta;
      http = 200;
      interno = codigoInterno;
    };
  }
  TConfiguracoes& cfg() { return dfe.Configuracoes(); }
  // Names of the direct entries of the scratch folder; subfolders are not entered.
  std::set<std::string> Arquivos() const {
    std::set<std::string> nomes;
    for (const auto& e : fs::directory_iterator(dir.path()))
      nomes.insert(e.path().filename().string());
    return nomes;
  }
  std::string Ler(const std::string& nome) const {
    return TestCertificates::ReadFile(dir.path() / nome);
  }
  std::string Erro(const std::function<void()>& acao) { return kvtest::DFeErrorText(acao); }
  bool Logou(const std::string& texto) const {
    return std::find(log.begin(), log.end(), texto) != log.end();
  }
  // Selects OpenSSL with the given PFX and the test password; the certificate's expiry is checked
  // before anything is sent.
  void UsarCertificado(const fs::path& pfx) {
    cfg().Geral().SetSSLLib(libOpenSSL);
    cfg().Certificados().SetArquivoPFX(pfx.string());
    cfg().Certificados().SetSenha(TestCertificates::Get().Password());
  }

  // Members initialise in declaration order, so dfe exists before servico, which is built from it.
  kvtest::ScratchDir dir{"kv-ws"};
  TVrexDFe dfe;
  TServicoTeste servico{dfe};
  std::vector<std::string> log;
  std::vector<Envio> envios;
  std::string resposta = kResposta;
  int codigoInterno = 0;
};

TEST_F(WebService, StepsRunInTheirFixedOrder) {
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.passos,
            (std::vector<std::string>{"PrepararServico", "DefinirURL", "DefinirServicoEAction",
                                      "DefinirDadosMsg", "MontarEnvelopeSoap", "GravarEnvio",
                                      "TransmitirDados", "TratarResposta", "MontarTextoLog",
                                      "GravarResposta", "EncerrarServico"}));
  ASSERT_FALSE(log.empty());
  // The first log line is "Inicio" followed by ClassName(), so the override's name shows here.
  EXPECT_EQ(log.front(), "Inicio TServicoTeste");
  EXPECT_TRUE(Logou("texto do log"));

  ASSERT_EQ(envios.size(), 1u);
  EXPECT_EQ(envios[0].url, "https://127.0.0.1/servico");
  EXPECT_EQ(envios[0].acao, "http://exemplo/servico/Acao");
  EXPECT_EQ(envios[0].mime, "application/soap+xml; charset=utf-8");
  // The base SOAP 1.2 envelope, UTF-8 declared because it is XML and unsigned.
  EXPECT_EQ(envios[0].dados,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
            "<soap12:Header><nfeCabecMsg xmlns=\"http://exemplo/servico\">"
            "<cUF>35</cUF><versaoDados>1.00</versaoDados></nfeCabecMsg></soap12:Header>"
            "<soap12:Body><nfeDadosMsg xmlns=\"http://exemplo/servico\">"
            "<consulta>ação</consulta></nfeDadosMsg></soap12:Body></soap12:Envelope>");
  EXPECT_EQ(servico.RetornoWS(), kResposta);
  // RetornoWS is the whole body, while RetWS is only the Result text, still escaped.
  EXPECT_EQ(servico.RetWS(), "&lt;retorno/&gt;");
  EXPECT_EQ(servico.HTTPResultCode(), 200);
}

TEST_F(WebService, FilesSavedUnderTheSavingFlags) {
  // The clock's 2024-03-05 14:15:16 printed as yyyymmddhhnnss, plus a dash.
  const std::string p = "20240305141516-";
  struct Caso {
    bool geral, webServices;
    std::set<std::string> arquivos;
  };
  // The general flag writes the plain env/resp files and the web-services flag writes the -soap
  // envelopes; each acts alone, and neither flag means no files.
  for (const Caso& c :
       {Caso{true, false, {p + "env.xml", p + "resp.xml"}},
        Caso{true, true, {p + "env.xml", p + "env-soap.xml", p + "resp.xml", p + "resp-soap.xml"}},
        Caso{false, true, {p + "env-soap.xml", p + "resp-soap.xml"}}, Caso{false, false, {}}}) {
    // The folder is emptied before each case so only that run's files are compared.
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
    cfg().Geral().SetSalvar(c.geral);
    cfg().WebServices().SetSalvar(c.webServices);
    EXPECT_TRUE(servico.Executar());
    EXPECT_EQ(Arquivos(), c.arquivos) << c.geral << c.webServices;
  }
  cfg().Geral().SetSalvar(true);
  cfg().WebServices().SetSalvar(true);
  EXPECT_TRUE(servico.Executar());
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // Plain files get an XML declaration before the message, while env-soap.xml holds exactly the
  // envelope that was sent.
  EXPECT_EQ(Ler(p + "env.xml"), declaracao + "<consulta>ação</consulta>");
  EXPECT_EQ(Ler(p + "env-soap.xml"), servico.EnvelopeSoap());
  EXPECT_EQ(Ler(p + "resp.xml"), declaracao + "&lt;retorno/&gt;");
  EXPECT_EQ(Ler(p + "resp-soap.xml"), declaracao + kResposta);

  // No file name parts, no files.
  for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
  // A new service is needed because the fixture's instance keeps arqEnv; the response files still
  // appear.
  TServicoTeste semArquivos(dfe);
  semArquivos.arqEnv = "";
  EXPECT_TRUE(semArquivos.Executar());
  EXPECT_EQ(Arquivos(), (std::set<std::string>{p + "resp.xml", p + "resp-soap.xml"}));
}

TEST_F(WebService, SignedRequestIsSentAndSavedAsItIs) {
  servico.dados = "<lote><evento/><Signature>assinatura</Signature></lote>";
  servico.mimeType = "text/xml";
  cfg().WebServices().SetSalvar(true);
  EXPECT_TRUE(servico.Executar());
  ASSERT_EQ(envios.size(), 1u);
  // The Signature element makes the envelope go out with no XML declaration, but the saved env.xml
  // still gets one.
  EXPECT_TRUE(envios[0].dados.starts_with("<soap12:Envelope "));
  EXPECT_EQ(Ler("20240305141516-env.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + servico.dados);

  // Not XML: no declaration either.
  servico.dados = "<consulta/>";
  servico.mimeType = "application/octet-stream";
  EXPECT_TRUE(servico.Executar());
  EXPECT_TRUE(envios[1].dados.starts_with("<soap12:Envelope "));
}

TEST_F(WebService, MissingUrlStopsInPreparation) {
  servico.url = "";
  EXPECT_EQ(Erro([&] { servico.Executar(); }), "URL não definida para: TServicoTeste");
  // Preparation failures do not run the finishing step.
  EXPECT_EQ(servico.passos, (std::vector<std::string>{"PrepararServico", "DefinirURL"}));
  EXPECT_TRUE(envios.empty());
  EXPECT_TRUE(Logou("ERRO: URL não definida para: TServicoTeste"));

  servico.url = "https://x/";
  servico.acao = "";
  EXPECT_EQ(Erro([&] { servico.Executar(); }), "SoapAction não definido para: TServicoTeste");
}

TEST_F(WebService, HandledPreparationErrorSendsNothing) {
  // Marking the log handled turns the preparation error into a false result, and the finishing
  // step then runs.
  dfe.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  servico.url = "";
  EXPECT_FALSE(servico.Executar());
  EXPECT_TRUE(envios.empty());
  EXPECT_EQ(servico.passos.back(), "EncerrarServico");
}

TEST_F(WebService, SoapActionStarMeansNone) {
  servico.acao = "*";
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(envios.at(0).acao, "");
}

TEST_F(WebService, ExpiredCertificateIsReportedAsSuchBeforeSending) {
  dfe.SetRelogio(nullptr);  // the system clock: the certificate expired 30 days ago
  UsarCertificado(TestCertificates::Get().ExpiredPfx());
  // The expiry date in the same dd/mm/yyyy form the error uses; a length of 10 shows a real date
  // was read.
  std::string vencimento = FormatDateMask(dfe.SSL().CertDataVenc(), "DD/MM/YYYY");
  ASSERT_EQ(vencimento.size(), 10u);
  EXPECT_EQ(Erro([&] { servico.Executar(); }),
            "Data de Validade do Certificado já expirou: " + vencimento);
  EXPECT_TRUE(envios.empty());
  EXPECT_EQ(servico.passos.back(), "EncerrarServico");
  // MontarTextoErro never ran, so the message carries no web-service prefix.
  EXPECT_EQ(std::count(servico.passos.begin(), servico.passos.end(), "MontarTextoErro"), 0);

  // Without the check the call goes on.
  cfg().Certificados().SetVerificarValidade(false);
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(envios.size(), 1u);
}

TEST_F(WebService, ExpiryFollowsTheComponentsClock) {
  UsarCertificado(TestCertificates::Get().ClientPfx());
  // The fixed clock falls inside the client certificate's validity, so this run succeeds and loads
  // the certificate whose date is read next.
  EXPECT_TRUE(servico.Executar());
  TDateTime vencimento = dfe.SSL().CertDataVenc();
  // One day past expiry on the component's clock is enough to fail; the send count stays at one.
  dfe.SetRelogio([vencimento] { return TDateTime(vencimento.value + 1); });
  EXPECT_EQ(Erro([&] { servico.Executar(); }), "Data de Validade do Certificado já expirou: " +
                                                   FormatDateMask(vencimento, "DD/MM/YYYY"));
  EXPECT_EQ(envios.size(), 1u);
}

TEST_F(WebService, ExceptionInTheAnswerHandling) {
  servico.tratar = []() -> bool { throw std::runtime_error("resposta ilegível"); };
  // The wrapped message is kTextoErro, a CRLF, then what TratarResposta threw.
  EXPECT_EQ(Erro([&] { servico.Executar(); }), std::string(kTextoErro) + "\r\nresposta ilegível");
  EXPECT_EQ(servico.passos,
            (std::vector<std::string>{"PrepararServico", "DefinirURL", "DefinirServicoEAction",
                                      "DefinirDadosMsg", "MontarEnvelopeSoap", "GravarEnvio",
                                      "TransmitirDados", "TratarResposta", "MontarTextoErro",
                                      "EncerrarServico"}));
  EXPECT_FALSE(Logou("texto do log"));
  EXPECT_EQ(Arquivos(), (std::set<std::string>{"20240305141516-env.xml"}));  // no response file
}

TEST_F(WebService, TransportFailuresAndTheErrorHook) {
  // The error text ends in "Erro ao Transmitir" and the code stays readable through
  // InternalErrorCode().
  codigoInterno = 12029;
  EXPECT_EQ(Erro([&] { servico.Executar(); }), std::string(kTextoErro) + "\r\nErro ao Transmitir");
  EXPECT_EQ(servico.InternalErrorCode(), 12029);

  // The hook asks for one retry, which succeeds.
  int chamadas = 0;
  // Setting retentar repeats the send, and clearing codigoInterno makes that retry succeed, so one
  // call makes two sends.
  dfe.OnTransmitError = [&](int http, int interno, const std::string& url, const std::string&,
                            const std::string&, bool& retentar, bool&) {
    EXPECT_EQ(http, 200);
    EXPECT_EQ(interno, 12029);
    EXPECT_EQ(url, "https://127.0.0.1/servico");
    ++chamadas;
    retentar = true;
    codigoInterno = 0;
  };
  envios.clear();
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(envios.size(), 2u);

  // Marked handled: the call goes on without a response.
  codigoInterno = 5;
  dfe.OnTransmitError = [](int, int, const std::string&, const std::string&, const std::string&,
                           bool&, bool& tratado) { tratado = true; };
  EXPECT_TRUE(servico.Executar());
}

TEST_F(WebService, VisualizarShowsTheLogText) {
  std::vector<std::string> exibidas;
  dfe.OnExibirMensagem = [&](const std::string& msg) { exibidas.push_back(msg); };
  servico.Executar();
  // With Visualizar off, the log text is not shown.
  EXPECT_TRUE(exibidas.empty());
  cfg().WebServices().SetVisualizar(true);
  servico.Executar();
  EXPECT_EQ(exibidas, (std::vector<std::string>{"texto do log"}));
}

TEST_F(WebService, BaseStepsNameTheServiceThatLacksThem) {
  // With no overrides, the base fails at DefinirURL and names its own class.
  TDFeWebService base(dfe);
  EXPECT_EQ(Erro([&] { base.Executar(); }), "DefinirURL não implementado para: TDFeWebService");

  class TSemAcao : public TDFeWebService {
   public:
    using TDFeWebService::TDFeWebService;
    std::string ClassName() const override { return "TSemAcao"; }

   protected:
    // Only the URL is given, so the next step is the one that fails, naming TSemAcao.
    void DefinirURL() override { FPURL = "https://x/"; }
  } semAcao(dfe);
  EXPECT_EQ(Erro([&] { semAcao.Executar(); }),
            "DefinirServicoEAction não implementado para: TSemAcao");
}

// The whole path through the security facade and libcurl, with the client certificate,
// to a loopback HTTPS server.
TEST_F(WebService, SendsThroughTheFacadeOverHttps) {
  const auto& certs = TestCertificates::Get();
  kvtest::HttpsTestServer servidor({});
  servidor.Reply({200, kResposta});
  // Without the hook, the base TransmitirDados sends through the security facade for real.
  dfe.OnTransmit = nullptr;
  cfg().Geral().SetSSLLib(libWinCrypt);
  cfg().Certificados().SetArquivoPFX(certs.ClientPfx().string());
  cfg().Certificados().SetSenha(certs.Password());
  // The test CA lets the client verify the loopback server's certificate.
  dfe.SSL().SetArquivoCA(certs.CaPem().string());
  servico.url = servidor.Url("/servico");
  servico.mimeType = "text/xml";

  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(servico.RetWS(), "&lt;retorno/&gt;");
  EXPECT_EQ(servico.HTTPResultCode(), 200);
  auto pedidos = servidor.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].target, "/servico");
  // The server received the exact envelope the service built.
  EXPECT_EQ(pedidos[0].body, servico.EnvelopeSoap());
  // The client certificate's subject, as seen by the server, shows that the PFX was presented
  // during the handshake.
  EXPECT_NE(pedidos[0].clientSubject.find("EMPRESA DE TESTE"), std::string::npos);
}

}  // namespace
