#pragma once
// A security facade set up as the application uses it, with the test certificate.

#include <functional>
#include <string>

class TDFeSSL;

namespace kvtest {

// The message of the EVrexDFeException that `action` raises, or "(no error)".
std::string DFeErrorText(const std::function<void()>& action);

// cryWinCrypt, httpWinHttp, xsLibXml2, SHA-256 digests, the test e-CNPJ PFX and its
// password, and the test CA as the trusted authority for servers.
void ConfigureTestSSL(TDFeSSL& ssl);

}  // namespace kvtest
