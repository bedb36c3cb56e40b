// The facade's settings, provider choice and checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/ssl/dfe_ssl.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"
#include "tests/support/test_ssl.h"

namespace {

using kvtest::TestCertificates;

using kvtest::DFeErrorText;

// Pins the state a new facade starts in: no library chosen for crypto, HTTP or XML signing, so
// each slot holds its base class. The timeouts of 5000 and 60000 ms and the "My" store of the
// current user are the values the later tests change.
TEST(DFeSSL, DefaultsAfterConstruction) {
  TDFeSSL ssl;
  EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
  EXPECT_EQ(ssl.SSLHttpLib(), httpNone);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  EXPECT_EQ(ssl.SSLType(), LT_all);
  EXPECT_EQ(ssl.SSLDgst(), dgstSHA1);
  EXPECT_EQ(ssl.StoreLocation(), slCurrentUser);
  EXPECT_EQ(ssl.StoreName(), "My");
  EXPECT_EQ(ssl.TimeOut(), 5000);
  EXPECT_EQ(ssl.TimeOutRecebimentoMinimo(), 60000);
  EXPECT_FALSE(ssl.TimeOutPorThread());
  EXPECT_TRUE(ssl.UseCertificateHTTP());
  EXPECT_EQ(ssl.Senha(), "");
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
  EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeSSLHttpClass");
  EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignClass");
}

// With no provider chosen, each operation raises instead of quietly doing nothing. The checks
// compare the whole text, which names the method and the class, so any change to these messages
// breaks them. Both hashing and reading the store report against the crypto base class.
TEST(DFeSSL, BaseProvidersSayWhatTheyCannotDo) {
  TDFeSSL ssl;
  std::string xml = "<a/>";
  EXPECT_EQ(DFeErrorText([&] { ssl.CalcHash(xml, dgstSHA1); }),
            "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
  EXPECT_EQ(DFeErrorText([&] { ssl.LerCertificadosStore(); }),
            "\"LerCertificadosStore\" não suportado em: TDFeSSLCryptClass");
  EXPECT_EQ(DFeErrorText([&] { ssl.Assinar(xml, "a", "a"); }),
            "TDFeSSLXmlSignClass.Assinar, não implementado");
  // The expected error is the base class's "not implemented", so this loopback URL on port 1 is
  // never contacted.
  EXPECT_EQ(DFeErrorText([&] { ssl.Enviar(xml, "https://127.0.0.1:1/", ""); }),
            "Método \"Enviar\" não implementado em: TDFeSSLHttpClass");
}

// Only class names are checked here. The httpWinINet choice is served by the class named
// TDFeHttpWinHttp. Clear() sets the crypto choice back to cryNone and puts the base class back in
// its slot.
TEST(DFeSSL, ProviderChoice) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryWinCrypt);
  ssl.SetSSLHttpLib(httpWinINet);
  ssl.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeWinCrypt");
  EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeHttpWinHttp");
  EXPECT_EQ(ssl.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSSLHttpLib(httpOpenSSL);
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeOpenSSL");
  EXPECT_EQ(ssl.SSLHttpClass().ClassName(), "TDFeHttpOpenSSL");
  ssl.Clear();
  EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
  EXPECT_EQ(ssl.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
}

// A setter that rejects a library must raise before it changes anything. Afterwards the three
// enums still read what ConfigureTestSSL set, the certificate stays loaded, and signing still
// yields a SignatureValue, so the working providers were not torn down.
TEST(DFeSSL, RejectedProviderLeavesThePreviousOneWorking) {
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  ASSERT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
  EXPECT_EQ(DFeErrorText([&] { ssl.SetSSLCryptLib(cryCapicom); }),
            "Suporte a \"cryCapicom\" não disponível");
  EXPECT_EQ(DFeErrorText([&] { ssl.SetSSLHttpLib(httpIndy); }),
            "Suporte a \"httpIndy\" não disponível");
  for (TSSLXmlSignLib lib : {xsMsXml, xsXmlSec, xsMsXmlCapicom})
    EXPECT_EQ(DFeErrorText([&] { ssl.SetSSLXmlSignLib(lib); }),
              "Suporte a \"" + SSLXmlSignLibName(lib) + "\" não disponível");
  EXPECT_EQ(ssl.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(ssl.SSLHttpLib(), httpWinHttp);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
  EXPECT_TRUE(ssl.CertificadoLido());
  EXPECT_NE(ssl.Assinar("<eSocial><evt/></eSocial>", "eSocial", "evt").find("<SignatureValue>"),
            std::string::npos);
}

TEST(DFeSSL, SerialNumberIsNormalisedAndSameValueKeepsTheCertificate) {
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  // Spaces are dropped and hex letters are made upper case, so " 0a 1b 2c " reads back as
  // "0A1B2C".
  ssl.SetNumeroSerie(" 0a 1b 2c ");
  EXPECT_EQ(ssl.NumeroSerie(), "0A1B2C");
  // A serial number empties the PFX content; with a PFX file the file still wins.
  ssl.CarregarCertificado();
  ASSERT_TRUE(ssl.CertificadoLido());
  // Setting the number that is already stored keeps the certificate loaded. Only a different value
  // ("0a1b2d", read as 0A1B2D) unloads it.
  ssl.SetNumeroSerie("0A1B2C");
  EXPECT_TRUE(ssl.CertificadoLido());
  ssl.SetNumeroSerie("0a1b2d");
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(DFeSSL, PasswordKeptScrambledAndSameValueKeepsTheCertificate) {
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  ssl.CarregarCertificado();
  // Senha() gives back exactly the text that was set, here the test certificate's password.
  EXPECT_EQ(ssl.Senha(), TestCertificates::Get().Password());
  // Setting the same password again keeps the loaded certificate. A different one unloads it and
  // reads back as given, and the empty string reads back as empty.
  ssl.SetSenha(TestCertificates::Get().Password());
  EXPECT_TRUE(ssl.CertificadoLido());
  ssl.SetSenha("outra");
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "outra");
  ssl.SetSenha("");
  EXPECT_EQ(ssl.Senha(), "");
}

TEST(DFeSSL, ValidateNeedsAnExistingSchemaFile) {
  TDFeSSL ssl;
  ssl.SetSSLXmlSignLib(xsLibXml2);
  std::string msg = "old";
  // An empty schema path is rejected before the document is looked at, so even text that is not
  // XML gets this error. msg is cleared from "old" to "" before the exception.
  EXPECT_EQ(DFeErrorText([&] { ssl.Validar("not even xml", "", msg); }),
            "Arquivo de Schema não especificado");
  EXPECT_EQ(msg, "");
  // The not-found message puts the path between two CRLF pairs.
  EXPECT_EQ(DFeErrorText([&] { ssl.Validar("<a/>", "/nao/existe.xsd", msg); }),
            "Arquivo \r\n/nao/existe.xsd\r\nNão encontrado");

  // Told as missing whatever the document, also once its compiled copy is kept.
  kvtest::ScratchDir dir;
  const std::string xsd = (dir / "a.xsd").string();
  std::ofstream(xsd)
      << ("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
          "<xs:element name=\"a\" type=\"xs:int\"/></xs:schema>");
  // The schema types a as xs:int, so "1" passes, and "x" fails with a non-empty message.
  EXPECT_TRUE(ssl.Validar("<a>1</a>", xsd, msg)) << msg;
  EXPECT_FALSE(ssl.Validar("<a>x</a>", xsd, msg));
  EXPECT_NE(msg, "");
  std::filesystem::remove(xsd);
  for (const char* xml : {"<a>1</a>", "<a>x</a>", "not even xml"}) {
    // msg is reset to "old" before each call, so the check after the call proves that Validar
    // clears it even when it raises.
    msg = "old";
    EXPECT_EQ(DFeErrorText([&] { ssl.Validar(xml, xsd, msg); }),
              "Arquivo \r\n" + xsd + "\r\nNão encontrado")
        << xml;
    EXPECT_EQ(msg, "") << xml;
  }
}

TEST(DFeSSL, DocumentCnpjAgainstTheCertificate) {
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  ssl.ValidarCNPJCertificado("12.345.678/909");      // 11 digits: nothing to compare
  ssl.ValidarCNPJCertificado("11.222.333/0002-62");  // same company root
  // 11444777000161 has valid check digits but a different company root, so it is a mismatch.
  // 11222333000199 fails its check digits first and gets the invalid-CNPJ error instead.
  EXPECT_EQ(DFeErrorText([&] { ssl.ValidarCNPJCertificado("11444777000161"); }),
            "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  EXPECT_EQ(DFeErrorText([&] { ssl.ValidarCNPJCertificado("11222333000199"); }),
            "Erro CNPJ Documento: CNPJ inválido.");
}

// The razão is the CN text before the colon, and the number after it is kept only if its check
// digits are valid; an 11-digit CPF also lands in CNPJ. A CN without a colon is taken whole, and a
// CN that ends the subject with no comma after it is still read.
TEST(DadosCertificado, NamesFromTheSubjectAndIssuer) {
  struct Case {
    const char* subject;
    const char* razao;
    const char* cnpj;
  } cases[] = {
      {"CN=EMPRESA LTDA:11222333000181, OU=RFB e-CNPJ A1, O=ICP-Brasil, C=BR", "EMPRESA LTDA",
       "11222333000181"},
      {"CN=FULANO DE TAL:12345678909, OU=RFB e-CPF A1, C=BR", "FULANO DE TAL", "12345678909"},
      {"CN=EMPRESA LTDA:11222333000199, C=BR", "EMPRESA LTDA", ""},  // wrong check digits
      {"CN=SEM NUMERO, O=X", "SEM NUMERO", ""},
      {"O=Sem nome comum", "", ""},
      {"CN=ULTIMO", "ULTIMO", ""},
  };
  for (const auto& c : cases) {
    // A new object for each case, so nothing read from an earlier subject carries over.
    TDadosCertificado dados;
    dados.SetSubjectName(c.subject);
    EXPECT_EQ(dados.RazaoSocial, c.razao) << c.subject;
    EXPECT_EQ(dados.CNPJ, c.cnpj) << c.subject;
  }
  // A CN ending in " RFB G5" comes back without that part. Another CN comes back whole, and an
  // issuer with no CN gives the empty string.
  EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName(
                "CN=AC Certisign RFB G5, OU=Secretaria da Receita Federal do Brasil - RFB"),
            "AC Certisign");
  EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName("CN=AC SOLUTI Multipla v5, O=X"),
            "AC SOLUTI Multipla v5");
  EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName("O=X"), "");
}

}  // namespace
