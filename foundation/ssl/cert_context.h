#pragma once
// The loaded certificate as the TLS transport presents it. Owned by the crypt provider
// that loaded it; valid until that provider unloads.

#include <openssl/types.h>
#include <openssl/x509.h>

struct TCertContext {
  X509* Certificado = nullptr;
  EVP_PKEY* ChavePrivada = nullptr;   // none for a certificate without its key
  STACK_OF(X509) * Cadeia = nullptr;  // intermediate authorities, may be none
};
