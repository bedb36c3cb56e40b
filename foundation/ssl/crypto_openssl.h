#pragma once
// TDFeOpenSSL: certificate and hashing provider over OpenSSL for a PFX file or PFX content
// (SSLCryptLib = cryOpenSSL). TDFeWinCrypt (certificate_provider.h) builds on it.

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/openssl_util.h"

class TDFeOpenSSL : public TDFeSSLCryptClass {
 public:
  explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
  ~TDFeOpenSSL() override;

  std::string ClassName() const override { return "TDFeOpenSSL"; }
  const TCertContext* GetCertContextWinApi() override;
  std::string CalcHash(const std::string& AStream, TSSLDgst Digest, bool Assina) override;
  bool ValidarHash(const std::string& AStream, TSSLDgst Digest, const std::string& Hash,
                   bool Assinado) override;
  void CarregarCertificado() override;
  void DescarregarCertificado() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

 protected:
  // OpenSSL's digest for the value, raising this provider's message when there is none.
  virtual const EVP_MD* DigestOuErro(TSSLDgst Digest) const;
  // Raised when signing finds no private key.
  [[noreturn]] virtual void SemChavePrivada() const;
  // Fills the record from the held certificate and marks it loaded.
  void ConcluirCarga();

  openssl::Certificado FCertificado;
  TCertContext FContexto;
  openssl::Assinador FAssinador;
};
