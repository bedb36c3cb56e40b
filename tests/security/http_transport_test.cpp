// The HTTPS transport against a loopback server that requires a client certificate from
// the test authority.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/http_curl.h"
#include "tests/support/https_test_server.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace {

using kvtest::HttpReply;
using kvtest::HttpsTestServer;
using kvtest::TestCertificates;
using Clock = std::chrono::steady_clock;

// The SOAP action most tests send. It travels quoted in the SOAPAction header.
const char kAcao[] =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/"
    "ServicoEnviarLoteEventos/EnviarLoteEventos";

// What a failed send leaves: the exception text, plus the HTTP and internal codes read from the
// facade afterwards. The -1 defaults are always overwritten by EnviarComFalha.
struct Falha {
  std::string message;
  int http = -1, internal = -1;
};

class HttpTransport : public ::testing::Test {
 protected:
  // Each test starts from the test certificate and authority with 3-second limits instead of the
  // 5000/60000 ms defaults, so a hung exchange ends quickly.
  void SetUp() override {
    kvtest::ConfigureTestSSL(ssl);
    ssl.SetTimeOut(3000);
    ssl.SetTimeOutRecebimentoMinimo(3000);
  }

  // Sends and expects a failure; returns its message and the codes read afterwards.
  Falha EnviarComFalha(const std::string& url, const std::string& acao = kAcao) {
    std::string content = "<envelope/>";
    Falha falha;
    try {
      // A send that returns counts as a test failure. Only EVrexDFeException is caught, so any
      // other exception escapes and fails the test.
      ssl.Enviar(content, url, acao, "text/xml");
      ADD_FAILURE() << "sent to " << url;
    } catch (const EVrexDFeException& e) {
      falha.message = e.what();
    }
    // The codes are read after the catch, so they show what the facade kept from the failed
    // attempt.
    falha.http = ssl.HTTPResultCode();
    falha.internal = ssl.InternalErrorCode();
    return falha;
  }

  // Builds the three CRLF-ended lines that every transport error starts with. For example, (12002,
  // 0, url) gives "Erro Interno: 12002\r\nErro HTTP: 0\r\nURL: url\r\n".
  static std::string Cabecalho(int internal, int http, const std::string& url) {
    return "Erro Interno: " + std::to_string(internal) + "\r\nErro HTTP: " + std::to_string(http) +
           "\r\nURL: " + url + "\r\n";
  }

  TDFeSSL ssl;
};

TEST_F(HttpTransport, AcceptedStatusesReturnTheBody) {
  HttpsTestServer server({});
  // Statuses 200, 201 and 202 are all success. The body comes back byte for byte, including the
  // non-ASCII ç, and the internal code stays 0.
  for (int status : {200, 201, 202}) {
    std::string body = "<resposta>" + std::to_string(status) + " ç</resposta>";
    server.Reply({status, body});
    std::string content = "<envelope/>";
    EXPECT_EQ(ssl.Enviar(content, server.Url("/servico"), kAcao, "text/xml"), body);
    EXPECT_EQ(ssl.HTTPResultCode(), status);
    EXPECT_EQ(ssl.InternalErrorCode(), 0);
  }
}

// Any other status raises with the codes kept, and with what the service's
// answer says of its failure: a SOAP fault's text, else the answer's own
// words; nothing more for an answer without text.
TEST_F(HttpTransport, OtherStatusesRaiseAndKeepTheCodes) {
  struct TCaso {
    int status;
    std::string corpo;
    std::string motivo;  // the message after the three lines of codes
  };
  // 700 characters of plain text show that the quoted answer is cut to 500 characters, with "..."
  // added.
  const std::string longo(700, 'x');
  // The cases cover the following: a 204 with an empty body adds nothing after the code lines, and
  // a 302 counts as failure. A trailing newline is trimmed, and the SOAP 1.1 faultstring has &amp;
  // decoded. The SOAP 1.2 Text has its CRLF and indentation folded to one space, and the HTML tags
  // are dropped, leaving their words one space apart.
  const TCaso casos[] = {
      {204, "", ""},
      {302, "<fault>detalhe</fault>", "Resposta do serviço: detalhe"},
      {400, "Bad Request\n", "Resposta do serviço: Bad Request"},
      {500,
       "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
       "<s:Body><s:Fault><faultcode>s:Server</faultcode><faultstring xml:lang=\"pt-BR\">"
       "Erro interno &amp; inesperado.</faultstring></s:Fault></s:Body></s:Envelope>",
       "Resposta do serviço: Erro interno & inesperado."},
      {500,
       "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
       "<env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason>"
       "<env:Text xml:lang=\"pt\">Serviço\r\n   indisponível</env:Text></env:Reason></env:Fault>"
       "</env:Body></env:Envelope>",
       "Resposta do serviço: Serviço indisponível"},
      {503, "<html><body><h1>503</h1> Service Unavailable</body></html>",
       "Resposta do serviço: 503 Service Unavailable"},
      {500, longo, "Resposta do serviço: " + std::string(500, 'x') + "..."},
  };
  HttpsTestServer server({});
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.status);
    server.Reply({c.status, c.corpo});
    Falha falha = EnviarComFalha(server.Url("/servico"));
    // The HTTP code sits in the header while the internal code is 0: the transport worked and only
    // the status failed.
    EXPECT_EQ(falha.message, Cabecalho(0, c.status, server.Url("/servico")) + c.motivo);
    EXPECT_EQ(falha.http, c.status);
    EXPECT_EQ(falha.internal, 0);
  }
}

TEST_F(HttpTransport, RequestCarriesTheServiceHeadersAndClientCertificate) {
  HttpsTestServer server({});
  // Large enough that a client asking "Expect: 100-continue" would do so.
  std::string content = "<envelope>" + std::string(200000, 'x') + "ação</envelope>";
  // The path and query string must arrive unchanged as the request target.
  ssl.Enviar(content, server.Url("/servicos/envio.svc?x=1"), kAcao, "text/xml");
  ASSERT_EQ(server.Requests().size(), 1u);
  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/servicos/envio.svc?x=1");
  EXPECT_EQ(request.version, "HTTP/1.1");
  EXPECT_EQ(request.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(request.Header("Accept-Charset"), "utf-8");
  EXPECT_EQ(request.Header("SOAPAction"), std::string("\"") + kAcao + "\"");
  // No Expect header was sent, even for this 200 KB body, and the whole body arrived intact,
  // including the UTF-8 "ação".
  EXPECT_EQ(request.HeaderCount("Expect"), 0);
  EXPECT_EQ(request.Header("User-Agent"), "WinHTTP Vrex/1.0");
  EXPECT_EQ(request.body, content);
  // The client certificate reached the server, which sees the test CNPJ in its subject.
  EXPECT_NE(request.clientSubject.find(TestCertificates::kCnpj), std::string::npos);
  EXPECT_EQ(request.tlsVersion, "TLSv1.3");
}

// An empty MIME type falls back to the SOAP 1.2 content type. An empty action sends no SOAPAction
// header at all, rather than an empty one.
TEST_F(HttpTransport, EmptyMimeTypeAndActionUseTheDefaults) {
  HttpsTestServer server({});
  std::string content = "<envelope/>";
  ssl.Enviar(content, server.Url(), "", "");
  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(request.HeaderCount("SOAPAction"), 0);
}

TEST_F(HttpTransport, StalledAnswerTimesOut) {
  HttpsTestServer server({});
  server.Reply({.status = 200, .delayMs = 10000});
  ssl.SetTimeOut(500);
  ssl.SetTimeOutRecebimentoMinimo(600);
  auto start = Clock::now();
  Falha falha = EnviarComFalha(server.Url());
  // At least 600 ms must pass, so the receive wait is not cut at the 500 ms TimeOut but lasts
  // TimeOutRecebimentoMinimo. The 4 s bound shows it does not wait out the server's 10 s delay.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(600));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(falha.message, Cabecalho(12002, 0, server.Url()) +
                               "Falha Recebendo Dados. Erro:Erro: 12002 - TimeOut de Requisição");
  EXPECT_EQ(falha.internal, 12002);
}

TEST_F(HttpTransport, SlowAnswerWithinTheMinimumReceiveTimeIsNotLost) {
  HttpsTestServer server({});
  server.Reply({.status = 201, .body = "<protocolo>1</protocolo>", .delayMs = 1200});
  ssl.SetTimeOut(400);  // shorter than the answer takes
  // The 5000 ms minimum receive time outlasts the server's 1200 ms delay, so the answer still
  // arrives despite the 400 ms TimeOut.
  ssl.SetTimeOutRecebimentoMinimo(5000);
  std::string content = "<lote/>";
  EXPECT_EQ(ssl.Enviar(content, server.Url(), kAcao, "text/xml"), "<protocolo>1</protocolo>");
}

TEST_F(HttpTransport, ServerIsVerified) {
  const auto& certs = TestCertificates::Get();
  struct Case {
    std::filesystem::path cert;
    int code;
    const char* text;
  } cases[] = {
      {certs.OtherServerCertPem(), 12045,
       "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança"},
      {certs.ExpiredServerCertPem(), 12037,
       "Erro: 12037 - A data do certificado do servidor é inválida (expirado ou ainda não "
       "válido)"},
      {certs.WrongNameServerCertPem(), 12038,
       "Erro: 12038 - O nome no certificado do servidor não confere com o nome do servidor"},
  };
  // Each bad server certificate stops the send during the handshake with its own internal code and
  // text. The server records no request, and the HTTP code stays 0.
  for (const auto& c : cases) {
    HttpsTestServer server({.cert = c.cert});
    Falha falha = EnviarComFalha(server.Url());
    EXPECT_EQ(falha.message,
              Cabecalho(c.code, 0, server.Url()) + "Falha no Envio da Requisição.\r\n" + c.text);
    EXPECT_TRUE(server.Requests().empty());
  }
  // Without the test authority configured, the system's authorities do not know it.
  HttpsTestServer server({});
  ssl.SetArquivoCA("");
  // The same 12045 as for the certificate from the other authority above.
  EXPECT_EQ(EnviarComFalha(server.Url()).internal, 12045);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpTransport, ServerThatRequiresAClientCertificateGetsNoRequestWithoutOne) {
  HttpsTestServer server({});
  // With UseCertificateHTTP off no client certificate is offered. Only a non-zero internal code is
  // required, because the exact failure depends on when the refusal reaches the client.
  ssl.SetUseCertificateHTTP(false);
  Falha falha = EnviarComFalha(server.Url());
  EXPECT_NE(falha.internal, 0);
  // Under TLS 1.3 the client may give up before the server has counted the refusal.
  server.Stop();
  EXPECT_TRUE(server.Requests().empty());
  // Exactly one refused handshake, and no request got through.
  EXPECT_EQ(server.FailedHandshakes(), 1);
}

TEST_F(HttpTransport, TlsVersions) {
  {
    HttpsTestServer tls13({.minTlsVersion = TLS1_3_VERSION});
    ssl.SetSSLType(LT_TLSv1_2);  // TLS 1.2 alone
    // A client held to TLS 1.2 cannot reach a server that demands 1.3; the send fails with code
    // 12157.
    EXPECT_EQ(EnviarComFalha(tls13.Url()).internal, 12157);
    // LT_all and LT_SSHv2 both reach the 1.3-only server. Only the last request's version is
    // checked.
    for (TSSLType type : {LT_all, LT_SSHv2}) {
      ssl.SetSSLType(type);
      std::string content = "<a/>";
      ssl.Enviar(content, tls13.Url(), "", "");
    }
    EXPECT_EQ(tls13.Requests().back().tlsVersion, "TLSv1.3");
  }
  {
    HttpsTestServer tls12({.maxTlsVersion = TLS1_2_VERSION});
    // When the server stops at 1.2, LT_all and LT_TLSv1_2 both settle on TLS 1.2.
    for (TSSLType type : {LT_all, LT_TLSv1_2}) {
      ssl.SetSSLType(type);
      std::string content = "<a/>";
      ssl.Enviar(content, tls12.Url(), "", "");
      EXPECT_EQ(tls12.Requests().back().tlsVersion, "TLSv1.2");
    }
  }
  {
    // Older versions only when chosen explicitly.
    HttpsTestServer tls11({.minTlsVersion = TLS1_1_VERSION, .maxTlsVersion = TLS1_1_VERSION});
    ssl.SetSSLType(LT_all);
    // LT_all does not fall back to TLS 1.1: the send fails with 12157 and no request arrives. Only
    // LT_TLSv1_1 gets through.
    EXPECT_EQ(EnviarComFalha(tls11.Url()).internal, 12157);
    EXPECT_TRUE(tls11.Requests().empty());
    ssl.SetSSLType(LT_TLSv1_1);
    std::string content = "<a/>";
    ssl.Enviar(content, tls11.Url(), "", "");
    EXPECT_EQ(tls11.Requests().back().tlsVersion, "TLSv1.1");
  }
  // LT_SSLv2 and LT_SSLv3 are refused with both codes 0. The message names the linked OpenSSL
  // version and the type, and the port-1 URL only fills the header line.
  for (TSSLType type : {LT_SSLv2, LT_SSLv3}) {
    ssl.SetSSLType(type);
    Falha falha = EnviarComFalha("https://127.0.0.1:1/");
    EXPECT_EQ(falha.message, Cabecalho(0, 0, "https://127.0.0.1:1/") +
                                 OpenSSL_version(OPENSSL_VERSION) + ", não suporta " +
                                 SSLTypeName(type));
  }
}

// An answer past the size cap fails the request and says why, instead of growing without end.
TEST_F(HttpTransport, AnswerOverTheSizeCapFailsNamingTheCap) {
  // A 64 MiB body takes a while to produce on a busy machine: the time limits are not tested here.
  ssl.SetTimeOut(60000);
  ssl.SetTimeOutRecebimentoMinimo(60000);
  HttpsTestServer server({});
  // One byte past kMaxResposta fails the send with a message that names the 64 MiB cap.
  server.Reply({200, std::string(TVrexCurlReqResp::kMaxResposta + 1, 'x')});
  Falha falha = EnviarComFalha(server.Url("/servico"));
  EXPECT_NE(falha.message.find("Resposta maior que o limite de 64 MiB"), std::string::npos)
      << falha.message.substr(0, 300);
  // The same facade then sends normally, so the oversize answer leaves nothing behind that breaks
  // later sends.
  server.Reply({200, "<ok/>"});
  std::string content = "<envelope/>";
  EXPECT_EQ(ssl.Enviar(content, server.Url("/servico"), kAcao, "text/xml"), "<ok/>");
}

TEST_F(HttpTransport, ConnectionRefused) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding to port 0 lets the system pick a free loopback port, which getsockname reads back.
  // Closing the socket without listening leaves a port that refuses connections, which gives
  // 12029.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t size = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
  close(fd);  // nobody listens there now
  std::string url = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  Falha falha = EnviarComFalha(url);
  EXPECT_EQ(falha.message, Cabecalho(12029, 0, url) +
                               "Falha ao conectar no Host. Erro:Erro: 12029 - Conexão com o "
                               "Servidor falhou");
}

TEST_F(HttpTransport, AbortStopsARunningSend) {
  HttpsTestServer server({});
  server.Reply({.status = 200, .delayMs = 10000});
  auto start = Clock::now();
  // Abort once the server holds the request (a slow handshake, under the sanitizers say,
  // must not let the abort come first and the next send meet the delayed answer).
  std::thread aborter([&] {
    // Polls every 20 ms until the server holds the request, capped at 20 s so the thread cannot
    // hang. The extra 100 ms lets the send be waiting on the answer before Abortar is called.
    while (server.Requests().empty() && Clock::now() - start < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Abortar is called on the HTTP provider from another thread while Enviar is still running.
    ssl.SSLHttpClass().Abortar();
  });
  Falha falha = EnviarComFalha(server.Url());
  aborter.join();
  // The abort ends the send well before the server's 10 s delay, with internal code 12017.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
  EXPECT_EQ(falha.message, Cabecalho(12017, 0, server.Url()) + "Conexão foi abortada");
  // The next send works again.
  std::string content = "<a/>";
  // The abort does not stick: the next send on the same facade returns the body.
  EXPECT_EQ(ssl.Enviar(content, server.Url(), "", ""), "<ok/>");
}

TEST_F(HttpTransport, SendOnAThreadWithDeadline) {
  HttpsTestServer server({});
  // With TimeOutPorThread on, success still returns the body and sets HTTPResultCode as usual.
  ssl.SetTimeOutPorThread(true);
  std::string content = "<a/>";
  server.Reply({201, "<feito/>"});
  EXPECT_EQ(ssl.Enviar(content, server.Url(), "", ""), "<feito/>");
  EXPECT_EQ(ssl.HTTPResultCode(), 201);

  server.Reply({500, "<erro/>"});
  Falha falha = EnviarComFalha(server.Url());
  // A failure on the send thread is raised with "Erro na thread de envio: " before the usual text.
  // For a 500 with the body "<erro/>", nothing follows the code lines.
  EXPECT_EQ(falha.message, "Erro na thread de envio: " + Cabecalho(0, 500, server.Url()));
  EXPECT_EQ(falha.http, 500);

  server.Reply({.status = 200, .delayMs = 10000});
  ssl.SetTimeOut(500);
  ssl.SetTimeOutRecebimentoMinimo(600);
  auto start = Clock::now();
  falha = EnviarComFalha(server.Url());
  // The thread's own receive time-out ends the send before the caller's deadline.
  EXPECT_EQ(falha.message, "Erro na thread de envio: " + Cabecalho(12002, 0, server.Url()) +
                               "Falha Recebendo Dados. Erro:Erro: 12002 - TimeOut de Requisição");
  EXPECT_EQ(falha.internal, 12002);
  // The send finishes well within 4 s, although the server delays its answer by 10 s.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

TEST_F(HttpTransport, LegacyPfxAsClientCertificate) {
  HttpsTestServer server({});
  // The PFX from TestCertificates::ClientLegacyPfx still gives a client certificate whose subject
  // carries the test CNPJ.
  ssl.SetArquivoPFX(TestCertificates::Get().ClientLegacyPfx().string());
  std::string content = "<a/>";
  ssl.Enviar(content, server.Url(), "", "");
  EXPECT_NE(server.Requests().at(0).clientSubject.find(TestCertificates::kCnpj), std::string::npos);
}

TEST_F(HttpTransport, OpenSSLProviders) {
  HttpsTestServer server({});
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSSLHttpLib(httpOpenSSL);
  ssl.SetArquivoPFX(TestCertificates::Get().ClientPfx().string());
  ssl.SetSenha(TestCertificates::Get().Password());
  std::string content = "<a/>";
  EXPECT_EQ(ssl.Enviar(content, server.Url(), kAcao, "text/xml"), "<ok/>");
  const auto request = server.Requests().at(0);
  // This user agent shows that the request went through the OpenSSL HTTP provider and not the
  // default one.
  EXPECT_EQ(request.Header("User-Agent"), "libcurl/OpenSSL Vrex/1.0");
  EXPECT_NE(request.clientSubject.find(TestCertificates::kCnpj), std::string::npos);

  // Under this provider the SSLv3 refusal carries no code lines, only the version text.
  ssl.SetSSLType(LT_SSLv3);
  Falha falha = EnviarComFalha(server.Url());
  EXPECT_EQ(falha.message,
            std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta LT_SSLv3");
}

TEST_F(HttpTransport, CertificateWithoutKeyIsNotPresented) {
  HttpsTestServer server({});
  ssl.SetSSLCryptLib(cryOpenSSL);
  // This PFX holds a certificate with no private key. The send stops with 12185 while setting the
  // client certificate, and no handshake with the server fails.
  ssl.SetArquivoPFX(TestCertificates::Get().CertOnlyPfx().string());
  ssl.SetSenha(TestCertificates::Get().Password());
  Falha falha = EnviarComFalha(server.Url());
  EXPECT_EQ(falha.internal, 12185);
  EXPECT_NE(falha.message.find("Falha ajustando WINHTTP_OPTION_CLIENT_CERT_CONTEXT. Erro:Erro: "
                               "12185 - O contexto para o certificado de cliente SSL não tem"),
            std::string::npos)
      << falha.message;
  EXPECT_EQ(server.FailedHandshakes(), 0);
}

TEST_F(HttpTransport, PlainHttpAndProxy) {
  HttpsTestServer plain({.tls = false});
  std::string content = "<a/>";
  EXPECT_EQ(ssl.Enviar(content, plain.Url("/svc"), "", ""), "<ok/>");
  // Over plain HTTP there is no TLS, so no client subject is recorded.
  EXPECT_EQ(plain.Requests().at(0).clientSubject, "");

  // The same server as an HTTP proxy: it receives the absolute target.
  ssl.SetProxyHost("127.0.0.1");
  ssl.SetProxyPort(std::to_string(plain.Port()));
  // The .invalid domain cannot resolve, so the send succeeding shows that it went through the
  // proxy.
  ssl.Enviar(content, "http://servico.invalid/lote", "", "");
  EXPECT_EQ(plain.Requests().at(1).target, "http://servico.invalid/lote");
}

}  // namespace
