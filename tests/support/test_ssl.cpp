/*
 * Helpers for tests of the security facade. DFeErrorText returns an EVrexDFeException's message,
 * and ConfigureTestSSL points a TDFeSSL at the shared test certificates.
 */
#include "tests/support/test_ssl.h"

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/util/errors.h"
#include "tests/support/test_certificates.h"

namespace kvtest {

std::string DFeErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const EVrexDFeException& e) {
    // Exceptions of other types are not caught and reach the caller.
    return e.what();
  }
  return "(no error)";
}

void ConfigureTestSSL(TDFeSSL& ssl) {
  const auto& certs = TestCertificates::Get();
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetSSLHttpLib(httpWinHttp);
  ssl.SetSSLXmlSignLib(xsLibXml2);
  ssl.SetSSLDgst(dgstSHA256);
  ssl.SetArquivoPFX(certs.ClientPfx().string());
  ssl.SetSenha(certs.Password());
  ssl.SetArquivoCA(certs.CaPem().string());
}

}  // namespace kvtest
