// Loading certificates from PFX files and content, the certificate record, hashing and
// signing, for the application's provider (cryWinCrypt) and the OpenSSL one.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>

#include "foundation/ssl/dfe_ssl.h"
#include "tests/support/test_certificates.h"

namespace {

using kvtest::TestCertificates;

// Runs every TEST_P once per provider named in the instantiation below. SetUp selects that
// provider on the fixture's TDFeSSL before the test body runs.
class CertificateProvider : public ::testing::TestWithParam<TSSLCryptLib> {
 protected:
  void SetUp() override { ssl.SetSSLCryptLib(GetParam()); }
  // Only sets the file and password. The tests then read Cert accessors without calling
  // CarregarCertificado, and those reads load the certificate.
  void UsePfx(const std::filesystem::path& path) {
    ssl.SetArquivoPFX(path.string());
    ssl.SetSenha(TestCertificates::Get().Password());
  }
  // Error texts differ between providers, so expected messages branch on this.
  bool Windows() const { return GetParam() == cryWinCrypt; }
  TDFeSSL ssl;
};

TEST_P(CertificateProvider, ReadsTheECnpjCertificate) {
  const auto& certs = TestCertificates::Get();
  UsePfx(certs.ClientPfx());
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
  // Reading CertCNPJ above has already loaded the certificate.
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.CertRazaoSocial(), TestCertificates::kRazaoSocial);  // accents kept
  EXPECT_EQ(ssl.CertCertificadora(), TestCertificates::kCertificadora);
  EXPECT_EQ(ssl.CertNumeroSerie(), certs.ClientSerial());
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
  EXPECT_EQ(ssl.CertSubjectName().rfind("CN=EMPRESA DE TESTE SERVIÇOS LTDA:11222333000181, ", 0),
            0u);
  EXPECT_NE(ssl.CertIssuerName().find("CN=AC TESTE KVESOCIAL RFB v1"), std::string::npos);
  const auto& dados = ssl.DadosCertificado();
  // The thumbprint is 40 characters long, and the certificate's DER form is kept as Base64.
  EXPECT_EQ(dados.ThumbPrint.size(), 40u);
  EXPECT_FALSE(dados.DERBase64.empty());

  // About a year ahead, in local time.
  TDateTime agora = TDateTime::Now();
  EXPECT_GT(ssl.CertDataVenc().value - agora.value, 360);
  EXPECT_LT(ssl.CertDataVenc().value - agora.value, 370);
}

TEST_P(CertificateProvider, CnpjOrCpfFromTheAlternativeNames) {
  const auto& certs = TestCertificates::Get();
  UsePfx(certs.SanCnpjPfx());
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kSanCnpj);
  EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA SAN LTDA");
  // Setting another file and password switches what the accessors report, without an explicit
  // reload.
  UsePfx(certs.SanCpfPfx());
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCpf);
  EXPECT_EQ(ssl.CertRazaoSocial(), "FULANO DE TAL");
}

TEST_P(CertificateProvider, LegacyEncryptedPfxOpens) {
  UsePfx(TestCertificates::Get().ClientLegacyPfx());
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
  EXPECT_EQ(ssl.CertNumeroSerie(), TestCertificates::Get().ClientSerial());
}

TEST_P(CertificateProvider, WrongPasswordIsToldAndNothingIsLoaded) {
  ssl.SetArquivoPFX(TestCertificates::Get().ClientPfx().string());
  ssl.SetSenha("errada");
  try {
    ssl.CarregarCertificado();
    FAIL() << "loaded with a wrong password";
  } catch (const EVrexDFeException& e) {
    // The wording depends on the provider; OpenSSL's message only says the password is probably
    // wrong.
    EXPECT_EQ(std::string(e.what()),
              Windows() ? "PFXDataToCertContextWinApi: Senha informada está errada"
                        : "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está "
                          "errada");
  }
  // A failed load leaves no partial record: neither the loaded flag nor the serial number is set.
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_TRUE(ssl.DadosCertificado().NumeroSerie.empty());
}

TEST_P(CertificateProvider, MissingOrInvalidSources) {
  struct Case {
    std::string arquivo, dados, serie, winCrypt, openSsl;
  } cases[] = {
      {"", "", "", "DadosPFX, ArquivoPFX ou NumeroSerie não especificados !",
       "Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""},
      {"/nao/existe.pfx", "", "", "Arquivo: /nao/existe.pfx não encontrado",
       "Arquivo: /nao/existe.pfx não encontrado, e DadosPFX não informado"},
      {"", "isto não é um PFX", "",
       "PFXDataToCertContextWinApi: DadosPFX informado não são válidos",
       "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"},
  };
  // The three rows are no source at all, a file that does not exist with no data, and data that is
  // not a PFX. The OpenSSL provider reports the last row like a wrong password.
  for (const auto& c : cases) {
    // A fresh object per row keeps one row's file or data from leaking into the next.
    TDFeSSL fresh;
    fresh.SetSSLCryptLib(GetParam());
    fresh.SetArquivoPFX(c.arquivo);
    fresh.SetDadosPFX(c.dados);
    try {
      fresh.CarregarCertificado();
      ADD_FAILURE() << "loaded: " << c.arquivo << c.dados;
    } catch (const EVrexDFeException& e) {
      EXPECT_EQ(std::string(e.what()), Windows() ? c.winCrypt : c.openSsl);
    }
  }
  // Only the OpenSSL provider is checked here, and it refuses loading by serial number outright.
  if (!Windows()) {
    ssl.SetNumeroSerie("01 02");
    try {
      ssl.CarregarCertificado();
      ADD_FAILURE();
    } catch (const EVrexDFeException& e) {
      EXPECT_EQ(std::string(e.what()),
                "TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\n"
                "Utilize \"ArquivoPFX\" ou \"DadosPFX\"");
    }
  }
}

TEST_P(CertificateProvider, ChangingTheFileReadsTheNewOne) {
  const auto& certs = TestCertificates::Get();
  UsePfx(certs.ClientPfx());
  ssl.CarregarCertificado();
  EXPECT_FALSE(ssl.DadosPFX().empty());  // the file's content is kept as DadosPFX
  ssl.SetArquivoPFX(certs.SanCnpjPfx().string());
  // Setting a new file discards the kept content and the loaded flag, and the next accessor reads
  // the new file.
  EXPECT_TRUE(ssl.DadosPFX().empty());
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.CertNumeroSerie(), certs.SanCnpjSerial());
}

TEST_P(CertificateProvider, PfxContentWorksWithoutAFile) {
  // Content alone, with no file set, is enough to load.
  ssl.SetDadosPFX(TestCertificates::ReadFile(TestCertificates::Get().ClientPfx()));
  ssl.SetSenha(TestCertificates::Get().Password());
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
}

TEST_P(CertificateProvider, HashesAndSignatures) {
  UsePfx(TestCertificates::Get().ClientPfx());
  const std::string data = "conteúdo a assinar";
  // SHA-256 of the data, independently.
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(data.data(), data.size(), md, &size, EVP_sha256(), nullptr);
  std::string raw(reinterpret_cast<char*>(md), size);
  // The digest must equal a SHA-256 computed directly with OpenSSL; in hexadecimal its 32 bytes
  // take 64 characters.
  EXPECT_EQ(ssl.CalcHash(data, dgstSHA256, outBinary), raw);
  EXPECT_EQ(ssl.CalcHash(data, dgstSHA256, outHexa).size(), 64u);
  // Base64 of a 20-byte SHA-1 digest is 28 characters, with one "=" of padding.
  EXPECT_EQ(ssl.CalcHash(std::string("abc"), dgstSHA1, outBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_TRUE(ssl.ValidarHash(data, dgstSHA256, raw));
  // The digest must be the whole hash, not merely inside it.
  EXPECT_FALSE(ssl.ValidarHash(data, dgstSHA256, "x" + raw));

  // The fourth argument true signs with the private key instead of only hashing. The 256-byte
  // result passes ValidarHash with the matching flag and fails for changed data.
  std::string signature = ssl.CalcHash(data, dgstSHA256, outBinary, true);
  EXPECT_EQ(signature.size(), 256u);
  EXPECT_TRUE(ssl.ValidarHash(data, dgstSHA256, signature, true));
  EXPECT_FALSE(ssl.ValidarHash(data + ".", dgstSHA256, signature, true));

  // Empty data and an empty digest both raise instead of returning a result.
  EXPECT_THROW(ssl.CalcHash(std::string(), dgstSHA256), EVrexDFeException);
  EXPECT_THROW(ssl.ValidarHash(data, dgstSHA256, ""), EVrexDFeException);
}

// Signature after signature, the key and the digest in use sign: checked by OpenSSL with
// the public key read from each PFX on its own.
TEST_P(CertificateProvider, RepeatedSignaturesFollowTheLoadedKeyAndDigest) {
  const auto& certs = TestCertificates::Get();
  // Reads the public key straight from the PFX with OpenSSL, independent of the provider.
  // X509_get_pubkey takes its own reference, so the private key and certificate can be freed
  // before returning.
  auto chavePublica = [&](const std::filesystem::path& pfx) {
    std::string bytes = TestCertificates::ReadFile(pfx);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size()));
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    EXPECT_EQ(PKCS12_parse(p12, certs.Password().c_str(), &key, &cert, nullptr), 1);
    EVP_PKEY* publica = cert ? X509_get_pubkey(cert) : nullptr;
    EVP_PKEY_free(key);
    X509_free(cert);
    PKCS12_free(p12);
    return std::shared_ptr<EVP_PKEY>(publica, EVP_PKEY_free);
  };
  // True only when OpenSSL verifies the signature over the data with the given key and digest.
  auto confere = [](EVP_PKEY* key, const EVP_MD* md, const std::string& data,
                    const std::string& assinatura) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, key) == 1 &&
              EVP_DigestVerify(
                  ctx, reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                  reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
  };
  struct Case {
    std::filesystem::path pfx;
    TSSLDgst digest;
    const EVP_MD* md;
  } cases[] = {{certs.ClientPfx(), dgstSHA256, EVP_sha256()},
               {certs.ClientPfx(), dgstSHA1, EVP_sha1()},
               {certs.ForeignPfx(), dgstSHA256, EVP_sha256()},
               {certs.ClientPfx(), dgstSHA512, EVP_sha512()}};
  // Seeded with the foreign key, so the first case also proves its signature fails under a key
  // other than the loaded one. The cases alternate key and digest, so a key or digest left over
  // from the previous load would be caught.
  std::filesystem::path pfxAnterior = certs.ForeignPfx();
  auto anterior = chavePublica(pfxAnterior);
  for (const Case& c : cases) {
    UsePfx(c.pfx);
    auto publica = chavePublica(c.pfx);
    ASSERT_TRUE(publica);
    // Two messages per case check that signing again with the same loaded key still works.
    for (const std::string data : {"primeiro", "segundo"}) {
      std::string assinatura = ssl.CalcHash(data, c.digest, outBinary, true);
      EXPECT_TRUE(confere(publica.get(), c.md, data, assinatura)) << c.pfx << " " << data;
      // The previous key must reject the signature only when the PFX changed; client SHA-1 follows
      // client SHA-256, so that case is skipped.
      if (c.pfx != pfxAnterior) {
        EXPECT_FALSE(confere(anterior.get(), c.md, data, assinatura)) << c.pfx;
      }
    }
    anterior = publica;
    pfxAnterior = c.pfx;
  }
}

TEST_P(CertificateProvider, UnavailableDigestsAreNamed) {
  UsePfx(TestCertificates::Get().ClientPfx());
  try {
    // Under OpenSSL a successful call is accepted; if it throws, the message must name the digest.
    ssl.CalcHash(std::string("x"), dgstRMD160, outHexa, true);
    if (Windows()) ADD_FAILURE();
  } catch (const EVrexDFeException& e) {
    EXPECT_EQ(std::string(e.what()), Windows() ? "Digest dgstRMD160 não suportado em TDFeWinCrypt"
                                               : "Erro ao carregar Digest: rmd160");
  }
}

TEST_P(CertificateProvider, CertificateWithoutKeyCannotSign) {
  UsePfx(TestCertificates::Get().CertOnlyPfx());
  // The WinCrypt provider refuses to load a certificate without its private key. OpenSSL loads it,
  // classifies it as unknown rather than A1, and fails only when asked to sign.
  if (Windows()) {
    try {
      ssl.CarregarCertificado();
      FAIL();
    } catch (const EVrexDFeException& e) {
      EXPECT_EQ(std::string(e.what()),
                "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave "
                "Privada.");
    }
  } else {
    EXPECT_EQ(ssl.CertTipo(), tpcDesconhecido);
    EXPECT_THROW(ssl.CalcHash(std::string("x"), dgstSHA256, outHexa, true),
                 EVrexDFeExceptionNoPrivateKey);
  }
}

TEST_P(CertificateProvider, PublicCertificateReplacesTheLoadedOne) {
  const auto& certs = TestCertificates::Get();
  UsePfx(certs.SanCnpjPfx());
  // Loads first only when the DER text is still empty, then reads it, so der holds the SAN
  // certificate.
  std::string der = ssl.DadosCertificado().DERBase64.empty()
                        ? (ssl.CarregarCertificado(), ssl.DadosCertificado().DERBase64)
                        : ssl.DadosCertificado().DERBase64;
  UsePfx(certs.ClientPfx());
  ssl.CarregarCertificado();
  // The public certificate replaces the loaded client record, as the CNPJ shows. Empty or unusable
  // input returns false instead of throwing.
  EXPECT_TRUE(ssl.CarregarCertificadoPublico(der));
  EXPECT_EQ(ssl.DadosCertificado().CNPJ, TestCertificates::kSanCnpj);
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
  EXPECT_FALSE(ssl.CarregarCertificadoPublico("bm90IGEgY2VydA=="));
}

TEST_P(CertificateProvider, ExpiredCertificateShowsItsDate) {
  UsePfx(TestCertificates::Get().ExpiredPfx());
  // An expired certificate still loads and reports its past expiry date.
  EXPECT_LT(ssl.CertDataVenc(), TDateTime::Now());
  EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA VENCIDA LTDA");
}

// SSLCryptLibName turns each parameter into the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Providers, CertificateProvider, ::testing::Values(cryWinCrypt, cryOpenSSL),
                         [](const auto& caso) { return SSLCryptLibName(caso.param); });

TEST(CertificateProviderExport, PfxDataOfALoadedCertificateRoundTrips) {
  const auto& certs = TestCertificates::Get();
  TDFeSSL ssl;
  // Uses the WinCrypt provider, and the PFX data is compared byte for byte with the file.
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetArquivoPFX(certs.ClientPfx().string());
  ssl.SetSenha(certs.Password());
  // From a file the PFX is the file itself.
  EXPECT_EQ(ssl.SSLCryptClass().GetCertPFXData(), TestCertificates::ReadFile(certs.ClientPfx()));
}

TEST(Hmac, MatchesRfc2104ForEveryDigest) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  const std::string message = "mensagem";
  // The 200-byte key is longer than every block size used here (64 bytes for SHA-1 and SHA-256,
  // 128 for SHA-512), so HMAC must hash it first; "chave" fits without that step.
  for (const std::string& key : {std::string("chave"), std::string(200, 'k')}) {
    for (auto [digest, md] : {std::pair{dgstSHA1, EVP_sha1()}, std::pair{dgstSHA256, EVP_sha256()},
                              std::pair{dgstSHA512, EVP_sha512()}}) {
      unsigned char out[EVP_MAX_MD_SIZE];
      unsigned int size = 0;
      HMAC(md, key.data(), static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &size);
      EXPECT_EQ(ssl.CalcHMAC(message, key, digest), std::string(reinterpret_cast<char*>(out), size))
          << SSLDgstName(digest) << " key " << key.size();
    }
  }
}

}  // namespace
