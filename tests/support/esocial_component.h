#pragma once
// An eSocial component ready to sign and validate events in tests.
//
//   KV_REQUIRE_SCHEMAS();
//   auto componente = kvtest::TestComponent(TVersaoeSocial::ve02_04_02);
//   TEvtAdmissao evento(componente.get());
//   Preencher(evento);
//   ASSERT_TRUE(evento.GerarXML());  // written, signed, validated against the official XSD
//   EXPECT_TRUE(kvtest::XmlsecVerify(evento.XML()).ok);
//
// The component signs with the test e-CNPJ certificate of TestCertificates (cryWinCrypt,
// xsLibXml2, SHA-256, CA file = the test CA), reads the XSDs from kvtest::SchemasDir() and
// gives events the layout `versao` and the employer kind `tipo`: with a component the
// event's own VersaoDF and employer kind are overwritten by these at generation. Geral's
// IdEmpregador and IdTransmissor are the certificate's CNPJ. The clock is the system's;
// fix it with componente->SetRelogio([] { return ...; }) to get the same Ids and bytes
// every run (or set Relogio on the event). A failed validation raises from GerarXML
// ("ID: " + Id + CR LF + " " + the schema error with the validator's detail).
// Header-only: the tests of the esocial, service and later labels link the esocial
// library, the shared support library does not.

#include <memory>

#include "esocial/service/vrex_esocial.h"
#include "tests/support/schemas.h"
#include "tests/support/test_certificates.h"

namespace kvtest {

// Sets up a component made elsewhere (the application core's) the same way.
inline void ConfigureTestComponent(TVrexeSocial& componente,
                                   TVersaoeSocial versao = TVersaoeSocial::ve02_05_00,
                                   TEmpregador tipo = TEmpregador::tePessoaJuridica) {
  const TestCertificates& certs = TestCertificates::Get();
  TConfiguracoeseSocial& cfg = componente.Configuracoes();
  cfg.Geral().SetSSLCryptLib(cryWinCrypt);
  cfg.Geral().SetSSLHttpLib(httpWinHttp);
  cfg.Geral().SetSSLXmlSignLib(xsLibXml2);
  cfg.Geral().SetVersaoDF(versao);
  cfg.Geral().SetTipoEmpregador(tipo);
  cfg.Geral().SetIdEmpregador(TestCertificates::kCnpj);
  cfg.Geral().SetIdTransmissor(TestCertificates::kCnpj);
  cfg.Certificados().SetArquivoPFX(certs.ClientPfx().string());
  cfg.Certificados().SetSenha(certs.Password());
  if (!SchemasDir().empty()) cfg.Arquivos().SetPathSchemas(SchemasDir().string());
  componente.SSL().SetArquivoCA(certs.CaPem().string());
}

inline std::unique_ptr<TVrexeSocial> TestComponent(
    TVersaoeSocial versao = TVersaoeSocial::ve02_05_00,
    TEmpregador tipo = TEmpregador::tePessoaJuridica) {
  auto componente = std::make_unique<TVrexeSocial>();
  ConfigureTestComponent(*componente, versao, tipo);
  return componente;
}

}  // namespace kvtest
