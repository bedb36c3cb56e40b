#pragma once
// OpenSSL pieces shared by the crypt providers, the transport and the test helpers:
// provider loading, owning pointers, digests, RSA signatures, PKCS#12 and the
// certificate record.

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <string>

#include "foundation/ssl/cert_context.h"
#include "foundation/ssl/dados_certificado.h"
#include "foundation/ssl/ssl_types.h"

namespace openssl {

// Loads OpenSSL's default and legacy providers once per process, so that PFX files
// exported by Windows (RC2/3DES) open. A missing legacy provider only loses those files.
// Both are unloaded at exit.
void GarantirProvedores();

// The text of OpenSSL's error queue (emptied), or "" when it holds nothing.
std::string UltimoErro();

struct X509Free {
  void operator()(X509* p) const { X509_free(p); }
};
struct PKeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct ChainFree {
  void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
struct PKCS12Free {
  void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct BioFree {
  void operator()(BIO* p) const { BIO_free_all(p); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PKeyPtr = std::unique_ptr<EVP_PKEY, PKeyFree>;
using ChainPtr = std::unique_ptr<STACK_OF(X509), ChainFree>;
using PKCS12Ptr = std::unique_ptr<PKCS12, PKCS12Free>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// What a memory BIO holds ("" when empty).
std::string BioText(BIO* bio);

// A certificate with its private key (may be missing) and its authorities.
struct Certificado {
  X509Ptr cert;
  PKeyPtr key;
  ChainPtr chain;

  bool Vazio() const { return !cert; }
  TCertContext Contexto() const { return {cert.get(), key.get(), chain.get()}; }
  void Limpar() {
    cert.reset();
    key.reset();
    chain.reset();
  }
};

// OpenSSL's digest for the value, or none when this OpenSSL does not offer it. dgstSHA is
// SHA-1, as the platform names it.
const EVP_MD* Digest(TSSLDgst digest);
// OpenSSL name of the digest used in messages ("md5", "sha256", ...).
std::string NomeDigest(TSSLDgst digest);

std::string CalcularDigest(const EVP_MD* md, const std::string& data);
// HMAC (RFC 2104) of the data with the digest, through OpenSSL's EVP_MAC; raw bytes.
std::string CalcularHMAC(const EVP_MD* md, const std::string& key, const std::string& data);
// RSA PKCS#1 v1.5 signature of the data's digest, most significant byte first.
std::string Assinar(EVP_PKEY* key, const EVP_MD* md, const std::string& data);
bool Verificar(EVP_PKEY* publicKey, const EVP_MD* md, const std::string& data,
               const std::string& signature);

// Signs as Assinar does, one signature after another with the same key: an RSA key's
// signing context is set up once and reused (a lot signs hundreds of events), other keys
// go through Assinar. Safe to share between threads; Limpar() lets go of the key.
class Assinador {
 public:
  std::string Assinar(EVP_PKEY* key, const EVP_MD* md, const std::string& data);
  void Limpar();

 private:
  struct PKeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
  };
  std::mutex lock_;
  EVP_PKEY* key_ = nullptr;
  const EVP_MD* md_ = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> ctx_;
};

enum class ResultadoPFX { Ok, Invalido, SenhaErrada, FalhaLeitura };
// Reads PKCS#12 content. The MAC is checked first, so a wrong password is told apart from
// damaged content. On FalhaLeitura, `erro` holds OpenSSL's reason.
ResultadoPFX LerPFX(const std::string& bytes, const std::string& senha, Certificado& out,
                    std::string& erro);
// PKCS#12 of the certificate, its key and chain under the password (AES-256, SHA-256 MAC).
std::string ExportarPFX(const Certificado& certificado, const std::string& senha);

// The DER bytes of a certificate, and a certificate from DER bytes (none when invalid).
std::string DER(X509* cert);
X509Ptr LerDER(const std::string& der);

// Checks that `cert` chains, through `intermediarios` (may be none), to an authority of
// the PEM file `arquivoCA`, valid now. False with the reason in `erro` otherwise, also
// when the file cannot be read.
bool VerificarCadeia(X509* cert, STACK_OF(X509) * intermediarios, const std::string& arquivoCA,
                     std::string& erro);

// Fills the record from the certificate (the record is cleared first; Tipo is left as
// tpcDesconhecido for the caller to decide).
void PreencherDadosCertificado(X509* cert, TDadosCertificado& dados);

// Distinguished name on one line, common name first, ", " between components, UTF-8.
std::string NomeX500(const X509_NAME* name);
// The serial number's bytes as upper-case hexadecimal.
std::string NumeroSerie(X509* cert);

}  // namespace openssl
