// The services INI: the built-in endpoints, the endpoints file beside the program (https
// only) and the address lookup of the component.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "foundation/config/configuracoes.h"
#include "foundation/dfe/vrex_dfe.h"
#include "foundation/resources/embedded_resources.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"

namespace {

// The restricted-production (H) endpoints share one host, while the two production (P) endpoints
// each have their own host; the paths match between the two environments.
constexpr const char* kEnvioH =
    "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/enviarloteeventos/"
    "WsEnviarLoteEventos.svc";
constexpr const char* kConsultaH =
    "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/"
    "consultarloteeventos/WsConsultarLoteEventos.svc";
constexpr const char* kEnvioP =
    "https://webservices.envio.esocial.gov.br/servicos/empregador/enviarloteeventos/"
    "WsEnviarLoteEventos.svc";
constexpr const char* kConsultaP =
    "https://webservices.consulta.esocial.gov.br/servicos/empregador/consultarloteeventos/"
    "WsConsultarLoteEventos.svc";

// Every test gets its own component whose services INI path points into a fresh scratch folder and
// whose log messages are collected in order.
class ServicesIni : public ::testing::Test {
 protected:
  ServicesIni() {
    TConfiguracoes& cfg = dfe.Configuracoes();
    // The resource name selects the embedded INI used when the file at the INI path is absent or
    // empty.
    cfg.WebServices().SetResourceName("VrexeSocialServicos");
    cfg.Arquivos().SetIniServicos(arquivo());
    // The first message logged on load names where the addresses came from, so tests inspect
    // log.front().
    dfe.OnGerarLog = [this](const std::string& msg, bool&) { log.push_back(msg); };
  }
  std::string arquivo() const { return (dir / "VrexeSocialServicos.ini").string(); }
  // Binary mode writes the byte order mark and the \r\n endings exactly as given.
  void Gravar(const std::string& texto) { std::ofstream(arquivo(), std::ios::binary) << texto; }
  // Discards the version the lookup may change and returns only the address; version 0 asks for
  // the unversioned key.
  std::string Url(const std::string& secao, const std::string& servico) {
    double versao = 0;
    std::string url;
    dfe.LerServicoChaveDeParams(secao, servico, versao, url);
    return url;
  }

  // Members are destroyed in reverse order, so the component goes before the scratch folder it
  // reads from.
  kvtest::ScratchDir dir{"kv-servicos"};
  TVrexDFe dfe;
  std::vector<std::string> log;
};

// No file is written, so all four addresses come from the embedded resource.
TEST_F(ServicesIni, BuiltInEndpointsAreTheGovernments) {
  EXPECT_EQ(Url("eSocial_H", "EnviarLoteEventos"), kEnvioH);
  EXPECT_EQ(Url("eSocial_H", "ConsultarLoteEventos"), kConsultaH);
  EXPECT_EQ(Url("eSocial_P", "EnviarLoteEventos"), kEnvioP);
  EXPECT_EQ(Url("eSocial_P", "ConsultarLoteEventos"), kConsultaP);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Endereços dos serviços lidos de: recurso interno VrexeSocialServicos");

  // The resource starts with a comment line and has exactly the four entries.
  TMemIniFile ini(LoadEmbeddedResource("VrexeSocialServicos"));
  // The lower-case name also finds a resource, and its first byte is the INI comment marker.
  EXPECT_EQ(std::string(LoadEmbeddedResource("vrexesocialservicos")).substr(0, 1), ";");
  EXPECT_EQ(ini.ReadSections().size(), 2u);
  EXPECT_EQ(ini.ReadSection("eSocial_H").size(), 2u);
  EXPECT_EQ(ini.ReadSection("eSocial_P").size(), 2u);
}

// The restricted-production addresses are those the government's WSDLs name, and
// production differs only in its hosts.
TEST_F(ServicesIni, BuiltInPathsMatchTheWsdls) {
  KV_REQUIRE_SCHEMAS();
  // Takes the first soap:address location from a WSDL; with no match the expectation fails and the
  // returned group is empty.
  auto Endereco = [](const char* wsdl) {
    std::string texto = kvtest::TestCertificates::ReadFile(kvtest::SchemasDir() / wsdl);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(texto, m, std::regex("soap:address location=\"([^\"]+)\"")));
    return m[1].str();
  };
  std::string envio = Endereco("WsEnviarLoteEventos-v1_1_0.wsdl");
  std::string consulta = Endereco("WsConsultarLoteEventos-v1_1_0.wsdl");
  EXPECT_EQ(Url("eSocial_H", "EnviarLoteEventos"), envio);
  EXPECT_EQ(Url("eSocial_H", "ConsultarLoteEventos"), consulta);
  // Its length strips the host from the WSDL address, leaving the path that the production hosts
  // must share.
  const std::string hostH = "https://webservices.producaorestrita.esocial.gov.br";
  EXPECT_EQ(Url("eSocial_P", "EnviarLoteEventos"),
            "https://webservices.envio.esocial.gov.br" + envio.substr(hostH.size()));
  EXPECT_EQ(Url("eSocial_P", "ConsultarLoteEventos"),
            "https://webservices.consulta.esocial.gov.br" + consulta.substr(hostH.size()));
}

// A byte order mark, \r\n endings and a leading comment line are all accepted in the file.
TEST_F(ServicesIni, FileBesideTheProgramReplacesTheBuiltInEndpoints) {
  Gravar(
      "\xEF\xBB\xBF; local simulator\r\n"
      "[eSocial_H]\r\n"
      "EnviarLoteEventos=https://127.0.0.1:8443/envio\r\n");
  EXPECT_EQ(Url("eSocial_H", "EnviarLoteEventos"), "https://127.0.0.1:8443/envio");
  EXPECT_EQ(Url("eSocial_H", "ConsultarLoteEventos"), "");  // the file replaces, not merges
  EXPECT_EQ(Url("eSocial_P", "EnviarLoteEventos"), "");
  ASSERT_FALSE(log.empty());
  // The log now names the file path instead of the embedded resource.
  EXPECT_EQ(log.front(), "Endereços dos serviços lidos de: arquivo " + arquivo());
}

TEST_F(ServicesIni, EmptyFileIsIgnored) {
  // No text at all, a byte order mark alone, and spaces with blank lines each count as an empty
  // file.
  for (const char* vazio : {"", "\xEF\xBB\xBF", " \r\n\r\n"}) {
    // A fresh component per case is needed because the addresses are loaded once and kept, as the
    // last fixture test shows.
    TVrexDFe outro;
    outro.Configuracoes().WebServices().SetResourceName("VrexeSocialServicos");
    outro.Configuracoes().Arquivos().SetIniServicos(arquivo());
    Gravar(vazio);
    double versao = 0;
    std::string url;
    outro.LerServicoChaveDeParams("eSocial_P", "EnviarLoteEventos", versao, url);
    EXPECT_EQ(url, kEnvioP);
  }
}

// One non-https address anywhere refuses the whole file, even though the key asked for here holds
// a valid address.
TEST_F(ServicesIni, FileWithAnAddressThatIsNotHttpsIsRefused) {
  for (const char* endereco :
       {"http://127.0.0.1:8080/envio", "HTTP://x/envio", "127.0.0.1/envio", "ftp://x/"}) {
    TVrexDFe outro;
    outro.Configuracoes().WebServices().SetResourceName("VrexeSocialServicos");
    outro.Configuracoes().Arquivos().SetIniServicos(arquivo());
    Gravar(std::string("[eSocial_H]\nConsultarLoteEventos=https://ok/\nEnviarLoteEventos=") +
           endereco + "\n");
    double versao = 0;
    // Starts non-empty to show the address is cleared even when the lookup throws.
    std::string url = "previous";
    try {
      outro.LerServicoChaveDeParams("eSocial_H", "ConsultarLoteEventos", versao, url);
      ADD_FAILURE() << "accepted " << endereco;
    } catch (const EVrexDFeException& e) {
      // The message names the file, then the section, key and rejected value.
      EXPECT_EQ(std::string(e.what()), "Arquivo de serviços recusado: " + arquivo() +
                                           "\r\n[eSocial_H] EnviarLoteEventos não é um "
                                           "endereço https://: " +
                                           endereco);
    }
    EXPECT_EQ(url, "");
  }
  // Upper-case scheme is fine.
  TVrexDFe aceito;
  aceito.Configuracoes().WebServices().SetResourceName("VrexeSocialServicos");
  aceito.Configuracoes().Arquivos().SetIniServicos(arquivo());
  Gravar("[eSocial_H]\nEnviarLoteEventos=HTTPS://ok/envio\n");
  double versao = 0;
  std::string url;
  aceito.LerServicoChaveDeParams("eSocial_H", "EnviarLoteEventos", versao, url);
  EXPECT_EQ(url, "HTTPS://ok/envio");
}

TEST_F(ServicesIni, MissingSectionOrKeyGivesNoAddress) {
  Gravar("[eSocial_H]\nEnviarLoteEventos=https://h/envio\n");
  // Non-zero version and non-empty address show which outputs the lookup touches when the section
  // is absent.
  double versao = 2.5;
  std::string url = "previous";
  dfe.LerServicoChaveDeParams("eSocial_P", "EnviarLoteEventos", versao, url);
  EXPECT_EQ(url, "");
  EXPECT_EQ(versao, 2.5);  // no section: the version is left alone
  // The section exists but the key does not, which also gives no address.
  EXPECT_EQ(Url("eSocial_H", "ConsultarLoteEventos"), "");
}

// Key names compare without case; a suffix that is not a number is ignored, and the unversioned
// key counts as version 0. The lookup takes the highest version at or below the one asked and
// writes it back: asking 2.5 finds the 2.00 key and sets the version to 2, asking 9 finds 3.00.
TEST_F(ServicesIni, VersionedKeysPickTheClosestAtOrBelowTheAskedVersion) {
  Gravar(
      "[S]\n"
      "Servico=https://plain\n"
      "SERVICO_1.00=https://v1\n"
      "servico_2.00=https://v2\n"
      "Servico_3.00=https://v3\n"
      "Servico_x=https://not-a-version\n");
  struct Caso {
    double pedida, encontrada;
    const char* url;
  };
  for (Caso c :
       {Caso{0, 0, "https://plain"}, Caso{0.5, 0, "https://plain"}, Caso{1, 1, "https://v1"},
        Caso{2.5, 2, "https://v2"}, Caso{3, 3, "https://v3"}, Caso{9, 3, "https://v3"}}) {
    double versao = c.pedida;
    std::string url;
    dfe.LerServicoChaveDeParams("S", "Servico", versao, url);
    EXPECT_EQ(versao, c.encontrada) << c.pedida;
    EXPECT_EQ(url, c.url) << c.pedida;
  }
}

// The first lookup loads the file into the WebServices Params; rewriting the file afterwards has
// no effect on later lookups.
TEST_F(ServicesIni, LoadedOnceUntilAskedAgain) {
  Gravar("[S]\nK=https://first\n");
  EXPECT_EQ(Url("S", "K"), "https://first");
  Gravar("[S]\nK=https://second\n");
  EXPECT_EQ(Url("S", "K"), "https://first");
  // Clearing Params and calling CarregarIniServicos makes the next lookup see the new file.
  dfe.Configuracoes().WebServices().Params().clear();
  dfe.CarregarIniServicos(false);
  EXPECT_EQ(Url("S", "K"), "https://second");
}

// No resource name is set and nothing exists at the INI path, so the fallback resource cannot be
// found and the lookup raises.
TEST(ServicesIniResource, ProgramWithoutTheNamedResourceRaises) {
  kvtest::ScratchDir dir{"kv-servicos"};
  TVrexDFe dfe;
  dfe.Configuracoes().Arquivos().SetIniServicos((dir / "none.ini").string());
  double versao = 0;
  std::string url;
  EXPECT_THROW(dfe.LerServicoChaveDeParams("S", "K", versao, url), EResNotFound);
}

}  // namespace
