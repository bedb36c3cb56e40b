/*
 * Loads a certificate and its private key from a PFX file or PFX content into FCertificado, then
 * signs and checks hashes with them. CalcHash, ValidarHash and GetCertContextWinApi load the
 * certificate on first use. Every load starts with DescarregarCertificado, which empties the
 * signer, the certificate and the context before the base class's own state. A failed PFX read
 * leaves nothing half loaded.
 */
#include "foundation/ssl/crypto_openssl.h"

#include <filesystem>

#include "foundation/ssl/base64.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/secure_wipe.h"

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) {
  openssl::GarantirProvedores();
}

TDFeOpenSSL::~TDFeOpenSSL() {
  FCertificado.Limpar();
}

// FContexto is a member, so the returned pointer stays valid until the next load or unload
// rewrites it.
const TCertContext* TDFeOpenSSL::GetCertContextWinApi() {
  if (!FpCertificadoLido) CarregarCertificado();
  if (FCertificado.Vazio()) return nullptr;
  FContexto = FCertificado.Contexto();
  return &FContexto;
}

const EVP_MD* TDFeOpenSSL::DigestOuErro(TSSLDgst Digest) const {
  const EVP_MD* md = openssl::Digest(Digest);
  if (!md) throw EVrexDFeException("Erro ao carregar Digest: " + openssl::NomeDigest(Digest));
  return md;
}

void TDFeOpenSSL::SemChavePrivada() const {
  throw EVrexDFeExceptionNoPrivateKey("Certificado sem Chave Privada: não é possível assinar.");
}

std::string TDFeOpenSSL::CalcHash(const std::string& AStream, TSSLDgst Digest, bool Assina) {
  const EVP_MD* md = DigestOuErro(Digest);
  if (!Assina) return openssl::CalcularDigest(md, AStream);
  // Signing needs the private key, so a certificate without one (for example one set by
  // CarregarCertificadoPublico) makes this load the PFX again and replace it.
  if (!FCertificado.key) CarregarCertificado();
  if (!FCertificado.key) SemChavePrivada();
  return FAssinador.Assinar(FCertificado.key.get(), md, AStream);
}

bool TDFeOpenSSL::ValidarHash(const std::string& AStream, TSSLDgst Digest, const std::string& Hash,
                              bool Assinado) {
  const EVP_MD* md = DigestOuErro(Digest);
  if (!Assinado) return openssl::CalcularDigest(md, AStream) == Hash;
  // Verification needs only the public key, so a certificate from CarregarCertificadoPublico is
  // enough and no PFX is read.
  if (!FCertificado.cert) CarregarCertificado();
  EVP_PKEY* publicKey = X509_get0_pubkey(FCertificado.cert.get());
  return publicKey && openssl::Verificar(publicKey, md, AStream, Hash);
}

void TDFeOpenSSL::CarregarCertificado() {
  DescarregarCertificado();
  const std::string& arquivo = FpDFeSSL.ArquivoPFX();
  // The serial number alone never loads anything here: with neither a file nor data, the only
  // choice left is which message to raise.
  if (arquivo.empty() && FpDFeSSL.DadosPFX().empty()) {
    if (FpDFeSSL.NumeroSerie().empty())
      throw EVrexDFeException(
          "Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\"");
    throw EVrexDFeException(
        "TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\nUtilize "
        "\"ArquivoPFX\" ou \"DadosPFX\"");
  }
  std::error_code ec;
  bool existe = !arquivo.empty() && std::filesystem::is_regular_file(arquivo, ec);
  if (!existe && FpDFeSSL.DadosPFX().empty())
    throw EVrexDFeException("Arquivo: " + arquivo + " não encontrado, e DadosPFX não informado");
  // A file that exists wins over DadosPFX. Its bytes are stored back into the facade, so LerPFX
  // below always reads DadosPFX, whichever source was used.
  if (existe) {
    TSecret bytes;
    ReadFileBytes(arquivo, bytes.Buffer());
    if (bytes.Empty()) throw EVrexDFeException("Erro ao Carregar Certificado");
    FpDFeSSL.GuardarDadosPFXLidos(bytes.Value());
  }

  std::string erro;
  auto resultado =
      openssl::LerPFX(FpDFeSSL.DadosPFX(), TSecret(FpDFeSSL.Senha()).Value(), FCertificado, erro);
  // A PFX that opens but holds no certificate counts as a failure too.
  if (resultado != openssl::ResultadoPFX::Ok || !FCertificado.cert) {
    FCertificado.Limpar();
    throw EVrexDFeException(
        "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
  }
  ConcluirCarga();
}

void TDFeOpenSSL::ConcluirCarga() {
  openssl::PreencherDadosCertificado(FCertificado.cert.get(), FpDadosCertificado);
  FpDadosCertificado.Tipo = FCertificado.key ? tpcA1 : tpcDesconhecido;
  FpCertificadoLido = true;
}

void TDFeOpenSSL::DescarregarCertificado() {
  FAssinador.Limpar();
  FCertificado.Limpar();
  FContexto = {};
  TDFeSSLCryptClass::DescarregarCertificado();
}

// Holds only the certificate, with no key and without marking it loaded. A bad Base64 or DER
// returns false with everything already unloaded.
bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  std::string der;
  if (!Base64Decode(DadosX509Base64, der)) return false;
  FCertificado.cert = openssl::LerDER(der);
  if (!FCertificado.cert) return false;
  openssl::PreencherDadosCertificado(FCertificado.cert.get(), FpDadosCertificado);
  return true;
}
