// The certificate folder that stands in for the system's certificate store.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "foundation/ssl/certificate_store.h"
#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/openssl_util.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace {

namespace fs = std::filesystem;
using kvtest::DFeErrorText;
using kvtest::TestCertificates;

void Write(const fs::path& path, const std::string& data, mode_t mode) {
  // Permissions are set after writing because the store checks them: key-bearing files and the
  // folder must not be open to other users.
  std::ofstream(path, std::ios::binary) << data;
  chmod(path.c_str(), mode);
}

// A PKCS#12 file without password, as a user would export one into the folder.
std::string PfxSemSenha(const fs::path& pfx) {
  openssl::Certificado certificado;
  std::string erro;
  EXPECT_EQ(openssl::LerPFX(TestCertificates::ReadFile(pfx), TestCertificates::Get().Password(),
                            certificado, erro),
            openssl::ResultadoPFX::Ok);
  // The PFX is re-exported under an empty password, so the store opens it without the test's
  // password.
  return openssl::ExportarPFX(certificado, "");
}

class CertificateStore : public ::testing::Test {
 protected:
  // Points XDG_DATA_HOME at a scratch home, so the current-user store becomes its
  // kvesocial/certificados/My folder, restricted to the owner. The folder holds an authority PEM,
  // a client PEM with its key in a separate file, the SAN PFX, and a text file that is not a
  // certificate.
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) oldXdg_ = old;
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    store_ = home_.path() / "kvesocial" / "certificados" / "My";
    fs::create_directories(store_);
    chmod(store_.c_str(), 0700);
    const auto& certs = TestCertificates::Get();
    Write(store_ / "a-autoridade.pem", TestCertificates::ReadFile(certs.CaPem()), 0644);
    Write(store_ / "empresa.pem", TestCertificates::ReadFile(certs.ClientCertPem()), 0644);
    Write(store_ / "empresa.key", TestCertificates::ReadFile(certs.ClientKeyPem()), 0600);
    Write(store_ / "san.pfx", PfxSemSenha(certs.SanCnpjPfx()), 0600);
    Write(store_ / "LEIAME.txt", "não é certificado", 0644);
    // The WinCrypt provider is the one that reads this folder store.
    ssl.SetSSLCryptLib(cryWinCrypt);
  }
  void TearDown() override {
    // Restores the variable, unsetting it when it was unset before.
    if (oldXdg_.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  }

  kvtest::ScratchDir home_{"kvtest-store"};
  fs::path store_;
  std::string oldXdg_;
  TDFeSSL ssl;
};

TEST_F(CertificateStore, DefaultFolderFollowsXdgDataHome) {
  EXPECT_EQ(TCertificateStore::PastaDoStore(slCurrentUser, "My"), store_);
  // The machine-wide store is a fixed path that ignores XDG_DATA_HOME.
  EXPECT_EQ(TCertificateStore::PastaDoStore(slLocalMachine, "My"),
            fs::path("/etc/kvesocial/certificados/My"));
}

TEST_F(CertificateStore, ListsEveryCertificateInFileOrder) {
  ssl.LerCertificadosStore();
  auto& lista = ssl.ListaCertificados();
  // Five files give three entries: the key file joins its certificate and the text file is
  // skipped. Entries follow the file names a-autoridade, empresa, san, so the authority comes
  // first.
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0].Certificadora, TestCertificates::kCertificadora);  // self-issued
  EXPECT_EQ(lista[0].RazaoSocial, "AC TESTE KVESOCIAL RFB v1");
  EXPECT_EQ(lista[1].CNPJ, TestCertificates::kCnpj);
  EXPECT_EQ(lista[1].NumeroSerie, TestCertificates::Get().ClientSerial());
  EXPECT_EQ(lista[2].CNPJ, TestCertificates::kSanCnpj);
  // Listing does not classify entries, so the type stays unknown even for the entry that has a
  // key.
  for (int i = 0; i < lista.Count(); ++i) EXPECT_EQ(lista[i].Tipo, tpcDesconhecido);
}

TEST_F(CertificateStore, LoadsBySerialNumberWrittenAnyWay) {
  const std::string& serial = TestCertificates::Get().ClientSerial();
  std::string spaced = "00";
  // Builds "00" followed by the serial's byte pairs, space-separated and lower-cased. For a serial
  // "A1B2" that gives "00 a1 b2", which is stored back as "00A1B2".
  for (size_t i = 0; i < serial.size(); i += 2) spaced += " " + serial.substr(i, 2);
  for (char& c : spaced) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ssl.SetNumeroSerie(spaced);
  EXPECT_EQ(ssl.NumeroSerie(), "00" + serial);
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
  // A 256-byte signature shows the key from the separate key file was paired with the certificate.
  EXPECT_EQ(ssl.CalcHash(std::string("x"), dgstSHA256, outBinary, true).size(), 256u);

  // The SAN certificate comes from the password-less PFX.
  ssl.SetNumeroSerie(TestCertificates::Get().SanCnpjSerial());
  EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kSanCnpj);
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
}

TEST_F(CertificateStore, StoreCertificateExportsAsPfxUnderThePassword) {
  ssl.SetNumeroSerie(TestCertificates::Get().ClientSerial());
  ssl.SetSenha("exportada");
  // Exporting a store certificate encrypts it under the password set just before; any other
  // password is reported as SenhaErrada.
  std::string pfx = ssl.SSLCryptClass().GetCertPFXData();
  openssl::Certificado lido;
  std::string erro;
  ASSERT_EQ(openssl::LerPFX(pfx, "exportada", lido, erro), openssl::ResultadoPFX::Ok);
  EXPECT_EQ(openssl::NumeroSerie(lido.cert.get()), TestCertificates::Get().ClientSerial());
  EXPECT_TRUE(lido.key);
  EXPECT_EQ(openssl::LerPFX(pfx, "outra", lido, erro), openssl::ResultadoPFX::SenhaErrada);
}

TEST_F(CertificateStore, CertificateWithoutKeyLoadsButCannotSign) {
  ssl.LerCertificadosStore();
  // Entry 0 is the authority certificate, which has no key in the folder.
  ssl.SetNumeroSerie(ssl.ListaCertificados()[0].NumeroSerie);
  EXPECT_EQ(ssl.CertTipo(), tpcDesconhecido);
  try {
    ssl.CalcHash(std::string("x"), dgstSHA256, outBinary, true);
    FAIL();
  } catch (const EVrexDFeExceptionNoPrivateKey& e) {
    EXPECT_EQ(std::string(e.what()),
              "Falha em obter Provedor de Criptografia do Certificado. Erro: 8009200B");
  }
}

TEST_F(CertificateStore, OnePemWithAuthorityCertificateAndKey) {
  // As "openssl pkcs12 -nodes" may write it: the authority first.
  const auto& certs = TestCertificates::Get();
  fs::path pasta = home_.path() / "kvesocial" / "certificados" / "Pem";
  fs::create_directories(pasta);
  chmod(pasta.c_str(), 0700);
  Write(pasta / "empresa.pem",
        TestCertificates::ReadFile(certs.CaPem()) +
            TestCertificates::ReadFile(certs.ClientCertPem()) +
            TestCertificates::ReadFile(certs.ClientKeyPem()),
        0600);
  ssl.SetStoreName("Pem");
  ssl.LerCertificadosStore();
  // Only the client certificate is listed from the combined file, even though the authority comes
  // first in it.
  ASSERT_EQ(ssl.ListaCertificados().Count(), 1);
  EXPECT_EQ(ssl.ListaCertificados()[0].CNPJ, TestCertificates::kCnpj);
  ssl.SetNumeroSerie(certs.ClientSerial());
  EXPECT_EQ(ssl.CertTipo(), tpcA1);
}

TEST_F(CertificateStore, UnknownSerialNumber) {
  ssl.SetNumeroSerie("AB CD");
  // The message shows the serial in normalized form, without blanks.
  EXPECT_EQ(DFeErrorText([&] { ssl.CarregarCertificado(); }),
            "Certificado \"ABCD\" não encontrado!");
}

TEST_F(CertificateStore, FolderOrKeysOpenToOthersAreRefused) {
  const std::string prefix = "TDFeWinCrypt. Erro ao abrir StoreName: My Location: 2\r\n";
  chmod(store_.c_str(), 0755);
  // A folder readable by others is refused, with the folder's path and the chmod 700 that corrects
  // it.
  EXPECT_EQ(DFeErrorText([&] { ssl.LerCertificadosStore(); }),
            prefix + "A pasta de certificados \"" + store_.string() +
                "\" pode ser lida ou alterada por outros usuários. Corrija com: chmod 700 \"" +
                store_.string() + "\"");
  chmod(store_.c_str(), 0700);

  for (const char* file : {"empresa.key", "san.pfx"}) {
    // Each key file at 0640 is refused in turn, with the message naming the file and chmod 600.
    // Each file is reset before the next.
    chmod((store_ / file).c_str(), 0640);
    std::string erro = DFeErrorText([&] { ssl.LerCertificadosStore(); });
    EXPECT_NE(erro.find("guarda uma chave privada e pode ser lido ou alterado por outros"),
              std::string::npos)
        << erro;
    EXPECT_NE(erro.find("chmod 600 \"" + (store_ / file).string() + "\""), std::string::npos);
    chmod((store_ / file).c_str(), 0600);
  }
  // Certificates alone may be readable by anyone.
  ssl.LerCertificadosStore();
  // With the keys back at 0600, the 0644 certificate files are accepted.
  EXPECT_EQ(ssl.ListaCertificados().Count(), 3);
}

TEST_F(CertificateStore, MissingStoreSaysWhere) {
  ssl.SetStoreName("Outra");
  std::string erro = DFeErrorText([&] { ssl.LerCertificadosStore(); });
  // A missing folder is reported with its full path under the scratch home.
  EXPECT_EQ(erro,
            "TDFeWinCrypt. Erro ao abrir StoreName: Outra Location: 2\r\n"
            "Pasta de certificados não encontrada: \"" +
                (home_.path() / "kvesocial" / "certificados" / "Outra").string() + "\"");
}

TEST(CertificateStoreSerial, ComparisonIgnoresBlanksCaseAndSignByte) {
  struct Case {
    const char *a, *b;
    bool same;
  } cases[] = {{"A1B2", "a1 b2", true}, {"00A1B2", "A1B2", true}, {"A1B2", "00 a1 b2", true},
               {"A1B2", "A1B3", false}, {"", "", false},          {"0A", "0A", true},
               {"00", "00", true},      {"A1B2", "A1B2C3", false}};
  // Blanks, letter case and one leading "00" byte are ignored. Two empty serials never match,
  // while "00" against "00" does, and a prefix alone is not a match.
  for (const auto& c : cases)
    EXPECT_EQ(TCertificateStore::MesmoNumeroSerie(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
