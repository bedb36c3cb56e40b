#pragma once
// A security facade set up as the application uses it, with the test certificate.

class TDFeSSL;

namespace kvtest {

// cryWinCrypt, httpWinHttp, xsLibXml2, SHA-256 digests, the test e-CNPJ PFX and its
// password, and the test CA as the trusted authority for servers.
void ConfigureTestSSL(TDFeSSL& ssl);

}  // namespace kvtest
