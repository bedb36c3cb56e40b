// The eSocial component: identity, digest, status and the service addresses.

#include "esocial/service/vrex_esocial.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "foundation/util/file_utils.h"
#include "tests/support/scratch_dir.h"

// EVrexeSocialException must derive from EVrexDFeException, so a handler for the DFe exception
// also catches the component's own; a break fails the build before any test runs.
static_assert(std::is_base_of_v<EVrexDFeException, EVrexeSocialException>);

namespace {

// Both the component and its SSL object are compared with this text character for character.
const std::string kNameSpace =
    " http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0";

// A component that reads the built-in services INI whatever lies beside the program.
class ComponenteTest : public testing::Test {
 protected:
  // The services INI is set to a path in a folder of the fixture's own that nothing ever writes,
  // so no file the test does not create is read as the services INI.
  ComponenteTest() {
    componente.Configuracoes().Arquivos().SetIniServicos((pasta / "nenhum.ini").string());
  }
  // Declared before componente so the folder exists when the constructor body runs, and, since
  // members are destroyed in reverse order, it outlives the component.
  kvtest::ScratchDir pasta{"kv-vrex-esocial"};
  TVrexeSocial componente;
};

}  // namespace

TEST_F(ComponenteTest, Identity) {
  EXPECT_EQ(componente.About(), "VrexeSocial Ver: 2.4.1");
  EXPECT_EQ(componente.GetNomeModeloDFe(), "eSocial");
  EXPECT_EQ(componente.GetNameSpaceURI(), kNameSpace);
  EXPECT_EQ(componente.SSL().NameSpaceURI(), kNameSpace);
  TConfiguracoeseSocial& cfg = componente.Configuracoes();
  EXPECT_EQ(cfg.SessaoIni(), "eSocial");
  EXPECT_EQ(cfg.WebServices().ResourceName(), "VrexeSocialServicos");
  // The eSocial settings and the base DFe settings must hand out the same Geral object; a copy
  // would give two addresses and fail this check.
  EXPECT_EQ(&cfg.Geral(), &componente.TVrexDFe::Configuracoes().Geral());
  // A component fresh from construction reports stIdle.
  EXPECT_EQ(componente.Status(), TStatusVrexeSocial::stIdle);
}

// The digest is read once before and once after the SSL, crypt and XML-sign libraries are
// switched, so changing providers must leave SHA-256 in place.
TEST_F(ComponenteTest, SignsWithSha256WhateverTheProviders) {
  EXPECT_EQ(componente.SSL().SSLDgst(), dgstSHA256);
  componente.Configuracoes().Geral().SetSSLLib(libOpenSSL);
  componente.Configuracoes().Geral().SetSSLCryptLib(cryWinCrypt);
  componente.Configuracoes().Geral().SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(componente.SSL().SSLDgst(), dgstSHA256);
}

TEST_F(ComponenteTest, StatusChangesAreNotified) {
  std::vector<TStatusVrexeSocial> vistos;
  // The handler reads Status() when it is called, so each recorded value is the status already set
  // by the call that fired it.
  componente.OnStatusChange = [&](TVrexDFe& sender) {
    EXPECT_EQ(&sender, &componente);
    vistos.push_back(componente.Status());
  };
  componente.SetStatus(TStatusVrexeSocial::stEnvLoteEventos);
  componente.SetStatus(TStatusVrexeSocial::stEnvLoteEventos);  // no change, no notice
  componente.SetStatus(TStatusVrexeSocial::stIdle);
  componente.SetStatus(TStatusVrexeSocial::stConsultaLote);
  // Four calls give three notices: the repeated stEnvLoteEventos adds none, while the return to
  // stIdle counts as a change.
  EXPECT_EQ(vistos, (std::vector<TStatusVrexeSocial>{TStatusVrexeSocial::stEnvLoteEventos,
                                                     TStatusVrexeSocial::stIdle,
                                                     TStatusVrexeSocial::stConsultaLote}));
}

// Each case sets the environment and the layout version before the read, so the number returned
// follows the configured version: ve02_04_02 gives 2.0402 and ve02_05_00 gives 2.05.
TEST_F(ComponenteTest, ServiceAddressPerEnvironment) {
  struct Caso {
    TpcnTipoAmbiente ambiente;
    TLayOut servico;
    TVersaoeSocial versao;
    std::string url;
    double numero;
  } casos[] = {
      {TpcnTipoAmbiente::taHomologacao, TLayOut::LayEnvioLoteEventos, TVersaoeSocial::ve02_04_02,
       "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/"
       "enviarloteeventos/WsEnviarLoteEventos.svc",
       2.0402},
      {TpcnTipoAmbiente::taHomologacao, TLayOut::LayConsultaLoteEventos, TVersaoeSocial::ve02_05_00,
       "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/"
       "consultarloteeventos/WsConsultarLoteEventos.svc",
       2.05},
      {TpcnTipoAmbiente::taProducao, TLayOut::LayEnvioLoteEventos, TVersaoeSocial::ve02_04_01,
       "https://webservices.envio.esocial.gov.br/servicos/empregador/enviarloteeventos/"
       "WsEnviarLoteEventos.svc",
       2.0401},
      {TpcnTipoAmbiente::taProducao, TLayOut::LayConsultaLoteEventos, TVersaoeSocial::ve02_04_02,
       "https://webservices.consulta.esocial.gov.br/servicos/empregador/consultarloteeventos/"
       "WsConsultarLoteEventos.svc",
       2.0402},
  };
  for (const Caso& c : casos) {
    componente.Configuracoes().WebServices().SetAmbiente(c.ambiente);
    componente.Configuracoes().Geral().SetVersaoDF(c.versao);
    // Seeded with -1 and "old" so that a call leaving either output untouched fails the checks
    // below.
    double versao = -1;
    std::string url = "old";
    componente.LerServicoDeParams(c.servico, versao, url);
    EXPECT_EQ(url, c.url);
    EXPECT_DOUBLE_EQ(versao, c.numero);
  }
}

TEST(VrexeSocial, ServicesFileWithoutTheKeyGivesAnEmptyAddress) {
  kvtest::ScratchDir pasta{"kv-vrex-esocial"};
  const std::string ini = (pasta / "VrexeSocialServicos.ini").string();
  // The file holds a homologation section only, with a versioned key for the send and a plain key
  // for the query, and CRLF line ends with a comment line.
  WriteToFile(ini,
              "; local services\r\n[eSocial_H]\r\n"
              "ConsultarLoteEventos=https://127.0.0.1:8443/consultar\r\n"
              "EnviarLoteEventos_2.04=https://127.0.0.1:8443/versionado\r\n");
  TVrexeSocial componente;
  componente.Configuracoes().Arquivos().SetIniServicos(ini);
  componente.Configuracoes().Geral().SetVersaoDF(TVersaoeSocial::ve02_04_02);
  double versao = 0;
  std::string url = "old";
  // Only the plain key counts, and the version is the layout's, not the file's.
  componente.LerServicoDeParams(TLayOut::LayEnvioLoteEventos, versao, url);
  EXPECT_EQ(url, "");
  EXPECT_DOUBLE_EQ(versao, 2.0402);
  componente.LerServicoDeParams(TLayOut::LayConsultaLoteEventos, versao, url);
  // The query's address comes from the section read before any environment is set, the same one
  // the send found no plain key in.
  EXPECT_EQ(url, "https://127.0.0.1:8443/consultar");
  // No production section at all.
  componente.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
  componente.LerServicoDeParams(TLayOut::LayConsultaLoteEventos, versao, url);
  // The production section is missing, and the earlier address is not kept: the output is emptied.
  EXPECT_EQ(url, "");
}
