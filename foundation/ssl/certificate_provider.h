#pragma once
// TDFeWinCrypt: the certificate and signing provider the application selects
// (SSLCryptLib = cryWinCrypt). It loads the employer's certificate from PFX content, a PFX
// file, or the certificate folder "store" (certificate_store.h) by serial number, over
// OpenSSL 3; keys never leave memory.

#include "foundation/ssl/crypto_openssl.h"
#include "foundation/util/secure_wipe.h"

class TDFeWinCrypt : public TDFeOpenSSL {
 public:
  explicit TDFeWinCrypt(TDFeSSL& ADFeSSL) : TDFeOpenSSL(ADFeSSL) {}

  std::string ClassName() const override { return "TDFeWinCrypt"; }
  std::string GetCertPFXData() override;
  std::string CalcHash(const std::string& AStream, TSSLDgst Digest, bool Assina) override;
  void CarregarCertificado() override;
  void DescarregarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const std::string& DadosX509Base64) override;

 protected:
  const EVP_MD* DigestOuErro(TSSLDgst Digest) const override;
  [[noreturn]] void SemChavePrivada() const override;

 private:
  void ImportarPFX(const std::string& dados);
  void CarregarDoStore();
  // The store's certificates; a store that cannot be used raises the opening message.
  std::vector<openssl::Certificado> LerStore() const;

  TSecret FpPFXData;  // exported PFX, cached until unload
};
