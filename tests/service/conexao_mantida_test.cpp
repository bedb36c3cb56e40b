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
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/simulator_harness.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace {

namespace fs = std::filesystem;

// The socket inodes this process holds, connected to `porta` on loopback.
std::set<std::string> ConexoesCom(int porta) {
  std::set<std::string> nossos;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string alvo = fs::read_symlink(e.path(), ec).string();
    if (!ec && alvo.rfind("socket:[", 0) == 0) nossos.insert(alvo.substr(8, alvo.size() - 9));
  }
  char remoto[16];
  std::snprintf(remoto, sizeof remoto, ":%04X", porta);
  std::set<std::string> conexoes;
  std::ifstream tcp("/proc/self/net/tcp");
  std::string linha;
  std::getline(tcp, linha);  // headings
  while (std::getline(tcp, linha)) {
    std::istringstream campos(linha);
    std::string sl, local, remote, st, filas, tempo, tentativas, uid, timeout, inode;
    campos >> sl >> local >> remote >> st >> filas >> tempo >> tentativas >> uid >> timeout >>
        inode;
    if (st == "01" && remote.size() > 5 && remote.substr(remote.size() - 5) == remoto &&
        nossos.count(inode))
      conexoes.insert(inode);
  }
  return conexoes;
}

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
