/*
 * Loads the certificate, exports PFX and signs on OpenSSL. CarregarCertificado fills FCertificado
 * from one source, chosen in order: DadosPFX, then ArquivoPFX, then a store lookup by NumeroSerie.
 * CalcHash loads the certificate lazily on the first signing and signs with its key.
 * GetCertPFXData caches the exported PFX in FpPFXData, which DescarregarCertificado wipes before
 * the base unload runs. Failures raise EVrexDFeException, and a missing key raises
 * EVrexDFeExceptionNoPrivateKey.
 */
#include "foundation/ssl/certificate_provider.h"

#include <filesystem>

#include "foundation/ssl/certificate_store.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/secure_wipe.h"

namespace {

// The key-provider message for a certificate without a usable private key (the platform's
// "no key property" code).
const char kSemChave[] = "Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B";

}  // namespace

// RMD160 is refused before the OpenSSL lookup. Any other digest OpenSSL cannot map raises the
// unsupported-algorithm message.
const EVP_MD* TDFeWinCrypt::DigestOuErro(TSSLDgst Digest) const {
  if (Digest == dgstRMD160)
    throw EVrexDFeException("Digest " + SSLDgstName(Digest) + " não suportado em " + ClassName());
  const EVP_MD* md = openssl::Digest(Digest);
  if (!md)
    throw EVrexDFeException("O Provedor de Criptografia não suporta o algoritmo: " +
                            SSLDgstName(Digest));
  return md;
}

void TDFeWinCrypt::SemChavePrivada() const {
  throw EVrexDFeExceptionNoPrivateKey(kSemChave);
}

// Without Assina the result is a plain digest of AStream. With it, the certificate is loaded only
// if not yet read, and a loaded certificate without a key raises through SemChavePrivada.
std::string TDFeWinCrypt::CalcHash(const std::string& AStream, TSSLDgst Digest, bool Assina) {
  const EVP_MD* md = DigestOuErro(Digest);
  if (!Assina) return openssl::CalcularDigest(md, AStream);
  if (!FCertificado.key) {
    if (!FpCertificadoLido) CarregarCertificado();
    if (FCertificado.Vazio())
      throw EVrexDFeException("Certificado não pode ser carregado po MS CryptoAPI");
    if (!FCertificado.key) SemChavePrivada();
  }
  return FAssinador.Assinar(FCertificado.key.get(), md, AStream);
}

void TDFeWinCrypt::ImportarPFX(const std::string& dados) {
  std::string erro;
  auto resultado = openssl::LerPFX(dados, TSecret(FpDFeSSL.Senha()).Value(), FCertificado, erro);
  // Each LerPFX failure kind gets its own message; only FalhaLeitura appends OpenSSL's error text.
  switch (resultado) {
    case openssl::ResultadoPFX::Invalido:
      throw EVrexDFeException("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
    case openssl::ResultadoPFX::SenhaErrada:
      throw EVrexDFeException("PFXDataToCertContextWinApi: Senha informada está errada");
    case openssl::ResultadoPFX::FalhaLeitura:
      throw EVrexDFeException("PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: " +
                              erro);
    case openssl::ResultadoPFX::Ok:
      break;
  }
  // A readable PFX must still hold both a certificate and its key. Otherwise the partial result is
  // cleared, so nothing half-loaded stays behind.
  if (!FCertificado.cert || !FCertificado.key) {
    FCertificado.Limpar();
    throw EVrexDFeException(
        "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
  }
}

// The folder comes from the configured location and store name. The password is handed to the
// store for protected PEM keys and PFX files.
std::vector<openssl::Certificado> TDFeWinCrypt::LerStore() const {
  TCertificateStore store(
      TCertificateStore::PastaDoStore(FpDFeSSL.StoreLocation(), FpDFeSSL.StoreName()),
      TSecret(FpDFeSSL.Senha()).Value());
  try {
    return store.Certificados();
  } catch (const EVrexDFeException& e) {
    throw EVrexDFeException("TDFeWinCrypt. Erro ao abrir StoreName: " + FpDFeSSL.StoreName() +
                            " Location: " + std::to_string(FpDFeSSL.StoreLocation()) + "\r\n" +
                            e.what());
  }
}

void TDFeWinCrypt::CarregarDoStore() {
  auto certificados = LerStore();
  // The first certificate whose serial matches wins. MesmoNumeroSerie ignores case, blanks and a
  // leading "00" pair.
  for (auto& certificado : certificados) {
    if (TCertificateStore::MesmoNumeroSerie(openssl::NumeroSerie(certificado.cert.get()),
                                            FpDFeSSL.NumeroSerie())) {
      FCertificado = std::move(certificado);
      return;
    }
  }
  throw EVrexDFeException("Certificado \"" + FpDFeSSL.NumeroSerie() + "\" não encontrado!");
}

void TDFeWinCrypt::CarregarCertificado() {
  // Any earlier certificate is dropped first, so a failed load leaves none loaded.
  DescarregarCertificado();
  if (!FpDFeSSL.DadosPFX().empty()) {
    ImportarPFX(FpDFeSSL.DadosPFX());
  } else if (FpDFeSSL.ArquivoPFX().empty()) {
    if (FpDFeSSL.NumeroSerie().empty())
      throw EVrexDFeException("DadosPFX, ArquivoPFX ou NumeroSerie não especificados !");
    CarregarDoStore();
  } else {
    const std::string& arquivo = FpDFeSSL.ArquivoPFX();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arquivo, ec))
      throw EVrexDFeException("Arquivo: " + arquivo + " não encontrado");
    TSecret bytes;
    ReadFileBytes(arquivo, bytes.Buffer());
    // The file's bytes are kept as DadosPFX and imported from there, so GetCertPFXData later takes
    // its DadosPFX branch.
    FpDFeSSL.GuardarDadosPFXLidos(bytes.Value());
    ImportarPFX(FpDFeSSL.DadosPFX());
  }
  if (FCertificado.Vazio()) throw EVrexDFeException("Certificado Digital não encontrado!");
  ConcluirCarga();
}

void TDFeWinCrypt::DescarregarCertificado() {
  FpPFXData.Wipe();
  TDFeOpenSSL::DescarregarCertificado();
}

std::string TDFeWinCrypt::GetCertPFXData() {
  // A PFX cached by an earlier call is returned without reloading.
  if (!FpPFXData.Empty()) return FpPFXData.Value();
  if (!FpCertificadoLido) CarregarCertificado();
  // PFX bytes that were given or read from a file are returned as they are. A store certificate is
  // exported to a new PFX under the configured password, which needs its private key.
  if (!FpDFeSSL.DadosPFX().empty()) {
    FpPFXData.Assign(FpDFeSSL.DadosPFX());
  } else {
    if (!FCertificado.key)
      throw EVrexDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
    FpPFXData.Assign(openssl::ExportarPFX(FCertificado, TSecret(FpDFeSSL.Senha()).Value()));
  }
  return FpPFXData.Value();
}

void TDFeWinCrypt::LerCertificadosStore() {
  // The list is rebuilt on each call and includes every store certificate, with or without a key.
  FpListaCertificados.Clear();
  for (const auto& certificado : LerStore())
    openssl::PreencherDadosCertificado(certificado.cert.get(), FpListaCertificados.New());
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  // A certificate whose subject name comes out empty counts as not loaded, even when the base
  // accepted it.
  return TDFeOpenSSL::CarregarCertificadoPublico(DadosX509Base64) &&
         !FpDadosCertificado.SubjectName().empty();
}
