// The HTTPS transport keeps its connection to a service between requests (no new TLS
// handshake each time) and opens a new one once the service has dropped it, against the
// local eSocial simulator, which keeps connections alive as the real services do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "foundation/ssl/dfe_ssl.h"
#include "tests/service/simulator_events.h"
#include "tests/support/conexoes_tcp.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator_harness.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace {

using kvtest::ConexoesCom;

// Posts a lot the service refuses: true when an HTTP answer came.
bool Posta(TDFeSSL& ssl, const std::string& url) {
  std::string corpo = simtest::SendEnvelope("<eSocial/>");
  try {
    ssl.Enviar(corpo, url, kvtest::kSendSoapAction, "text/xml");
  } catch (const EVrexDFeException&) {
  }
  return ssl.HTTPResultCode() != 0;
}

TEST(ConexaoMantida, ReusedBetweenRequestsAndReopenedAfterTheServiceDropsIt) {
  KV_REQUIRE_SCHEMAS();
  kvtest::ScratchDir pasta;
  // The 3rd request to the send service is answered by closing the connection.
  std::ofstream(pasta / "roteiro.txt") << "[lot 3]\nsend = close\n";
  const auto& certs = kvtest::TestCertificates::Get();
  kvtest::SimulatorProcess simulador(
      kvtest::SimulatorProcess::ServerFiles{certs.ServerCertPem(), certs.ServerKeyPem(),
                                            certs.CaPem()},
      {pasta / "roteiro.txt", {}});
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  ssl.SetTimeOut(10000);

  ASSERT_TRUE(Posta(ssl, simulador.SendUrl()));
  const std::set<std::string> primeira = ConexoesCom(simulador.port());
  ASSERT_EQ(primeira.size(), 1u);
  ASSERT_TRUE(Posta(ssl, simulador.SendUrl()));
  EXPECT_EQ(ConexoesCom(simulador.port()), primeira) << "a second connection was made";

  EXPECT_FALSE(Posta(ssl, simulador.SendUrl()));  // closed without an answer
  EXPECT_TRUE(ConexoesCom(simulador.port()).empty()) << "the dropped connection was kept";
  ASSERT_TRUE(Posta(ssl, simulador.SendUrl()));
  const std::set<std::string> nova = ConexoesCom(simulador.port());
  EXPECT_EQ(nova.size(), 1u);
  EXPECT_NE(nova, primeira);
}

}  // namespace

namespace {

TEST(ConexaoMantida, AConnectionMadeWithOneClientCertificateNeverServesAnother) {
  KV_REQUIRE_SCHEMAS();
  const auto& certs = kvtest::TestCertificates::Get();
  kvtest::SimulatorProcess simulador(
      kvtest::SimulatorProcess::ServerFiles{certs.ServerCertPem(), certs.ServerKeyPem(),
                                            certs.CaPem()},
      {});
  TDFeSSL empresa, outra;
  kvtest::ConfigureTestSSL(empresa);
  kvtest::ConfigureTestSSL(outra);
  outra.SetArquivoPFX(certs.SanCnpjPfx().string());

  ASSERT_TRUE(Posta(empresa, simulador.SendUrl()));
  const std::set<std::string> daEmpresa = ConexoesCom(simulador.port());
  ASSERT_EQ(daEmpresa.size(), 1u);
  // Each certificate in turn: the other's kept connection is never taken.
  for (int vez = 0; vez < 2; ++vez) {
    ASSERT_TRUE(Posta(outra, simulador.SendUrl()));
    EXPECT_EQ(ConexoesCom(simulador.port()).size(), 2u) << "vez " << vez;
    ASSERT_TRUE(Posta(empresa, simulador.SendUrl()));
    EXPECT_EQ(ConexoesCom(simulador.port()).size(), 2u) << "vez " << vez;
  }
}

}  // namespace
