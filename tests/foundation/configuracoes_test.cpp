// The component configuration: defaults, corrected and ignored values, what reaches the
// security facade, and the folder rule of GetPath.

#include "foundation/config/configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/config/estados.h"
#include "foundation/dfe/vrex_dfe.h"
#include "foundation/util/file_utils.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_certificates.h"

namespace fs = std::filesystem;

namespace {

using kvtest::TestCertificates;

// The defaults give 10:20:30.000, so callers that care only about the date pass three numbers.
TDateTime Instante(int y, int m, int d, int h = 10, int n = 20, int s = 30, int z = 0) {
  return TDateTime::FromDateTime(y, m, d, h, n, s, z);
}

// Every default is checked in one place, so a changed default must be changed here too. UF SP goes
// with code 35, and homologation with code 2.
TEST(Configuracoes, Defaults) {
  TVrexDFe dfe;
  TConfiguracoes& cfg = dfe.Configuracoes();
  EXPECT_EQ(cfg.Name(), "Configuracoes");
  EXPECT_EQ(cfg.Owner(), &dfe);

  TGeralConf& geral = cfg.Geral();
  EXPECT_EQ(geral.Name(), "GeralConf");
  EXPECT_EQ(geral.SSLLib(), libNone);
  EXPECT_EQ(geral.SSLCryptLib(), cryNone);
  EXPECT_EQ(geral.SSLHttpLib(), httpNone);
  EXPECT_EQ(geral.SSLXmlSignLib(), xsNone);
  EXPECT_EQ(geral.FormaEmissao(), teNormal);
  EXPECT_TRUE(geral.Salvar());
  EXPECT_TRUE(geral.ExibirErroSchema());
  EXPECT_EQ(geral.FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_TRUE(geral.RetirarAcentos());
  EXPECT_TRUE(geral.RetirarEspacos());
  EXPECT_FALSE(geral.IdentarXML());
  EXPECT_TRUE(geral.ValidarDigest());

  TWebServicesConf& ws = cfg.WebServices();
  EXPECT_EQ(ws.Name(), "WebServicesConf");
  EXPECT_EQ(ws.UF(), "SP");
  EXPECT_EQ(ws.UFCodigo(), 35);
  EXPECT_EQ(ws.Ambiente(), TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(ws.AmbienteCodigo(), 2);
  EXPECT_FALSE(ws.Visualizar());
  EXPECT_FALSE(ws.Salvar());
  EXPECT_EQ(ws.ProxyHost(), "");
  EXPECT_EQ(ws.ProxyPass(), "");
  EXPECT_EQ(ws.TimeOut(), 5000);
  EXPECT_FALSE(ws.TimeOutPorThread());
  EXPECT_EQ(ws.SSLType(), LT_all);
  EXPECT_EQ(ws.Tentativas(), 5);
  EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
  EXPECT_EQ(ws.AguardarConsultaRet(), 0u);
  EXPECT_FALSE(ws.AjustaAguardaConsultaRet());
  EXPECT_EQ(ws.QuebradeLinha(), "|");
  EXPECT_EQ(ws.ResourceName(), "VrexServicos");
  EXPECT_TRUE(ws.Params().empty());
  EXPECT_EQ(ws.TimeZoneConf().ModoDeteccao(), tzSistema);
  EXPECT_EQ(ws.TimeZoneConf().TimeZoneStr(), "");

  TCertificadosConf& cert = cfg.Certificados();
  EXPECT_EQ(cert.Name(), "CertificadosConf");
  EXPECT_EQ(cert.ArquivoPFX(), "");
  EXPECT_EQ(cert.DadosPFX(), "");
  EXPECT_EQ(cert.NumeroSerie(), "");
  EXPECT_EQ(cert.Senha(), "");
  EXPECT_TRUE(cert.VerificarValidade());

  TArquivosConf& arq = cfg.Arquivos();
  EXPECT_EQ(arq.Name(), "ArquivosConf");
  EXPECT_EQ(arq.PathSalvar(), ApplicationPath() + "Docs/");
  EXPECT_EQ(arq.PathSchemas(), ApplicationPath() + "Schemas/");
  EXPECT_EQ(arq.IniServicos(), ApplicationPath() + "VrexServicos.ini");
  EXPECT_TRUE(arq.Salvar());
  // All six separation flags are off by default, so GetPath adds no level.
  EXPECT_FALSE(arq.AdicionarLiteral() || arq.SepararPorCNPJ() || arq.SepararPorModelo() ||
               arq.SepararPorAno() || arq.SepararPorMes() || arq.SepararPorDia());
  EXPECT_TRUE(arq.OrdenacaoPath().empty());

  EXPECT_EQ(cfg.RespTec().Name(), "RespTecConf");
  EXPECT_EQ(cfg.RespTec().IdCSRT(), 0);
  EXPECT_EQ(cfg.RespTec().CSRT(), "");
}

// Only a TVrexDFe owner is accepted; any other component throws EVrexDFeException with this exact
// text.
TEST(Configuracoes, OwnerMustBeADocumentExchangeComponent) {
  TVrexComponent outro;
  try {
    TConfiguracoes cfg(&outro);
    FAIL() << "accepted an owner that is not a TVrexDFe";
  } catch (const EVrexDFeException& e) {
    EXPECT_STREQ(e.what(), "Owner de TConfiguracoes deve ser do tipo TVrexDFe");
  }
  TConfiguracoes semDono(nullptr);  // allowed: setters only store
  semDono.WebServices().SetTimeOut(9000);
  EXPECT_EQ(semDono.WebServices().TimeOut(), 9000);
}

TEST(Configuracoes, RetryRulesCorrectOutOfRangeValues) {
  TConfiguracoes cfg(nullptr);
  TWebServicesConf& ws = cfg.WebServices();
  struct Caso {
    int32_t tentativas, esperadas;
  };
  // Values below 1 fall back to 5, the default; 1 and above are kept as given.
  for (Caso c : {Caso{-1, 5}, Caso{0, 5}, Caso{1, 1}, Caso{12, 12}}) {
    ws.SetTentativas(c.tentativas);
    EXPECT_EQ(ws.Tentativas(), c.esperadas) << c.tentativas;
  }
  struct CasoIntervalo {
    uint32_t intervalo, esperado;
  };
  // Intervals below 1000 are raised to 1000, so 0 and 999 both read back as 1000, while 1001
  // stays.
  for (CasoIntervalo c :
       {CasoIntervalo{0, 1000}, CasoIntervalo{999, 1000}, CasoIntervalo{1000, 1000},
        CasoIntervalo{1001, 1001}, CasoIntervalo{30000, 30000}}) {
    ws.SetIntervaloTentativas(c.intervalo);
    EXPECT_EQ(ws.IntervaloTentativas(), c.esperado) << c.intervalo;
  }
}

TEST(Configuracoes, StateTableAndUF) {
  ASSERT_EQ(ListaEstados().size(), 27u);
  EXPECT_EQ(ListaEstados().front().Sigla, "AC");
  EXPECT_EQ(ListaEstados().back().Sigla, "TO");
  EXPECT_EQ(CodigoDaUF("MG"), 31);
  EXPECT_EQ(CodigoDaUF("DF"), 53);

  TConfiguracoes cfg(nullptr);
  TWebServicesConf& ws = cfg.WebServices();
  // Unknown, lower-case, empty and three-letter codes are ignored, leaving SP and 35; matching is
  // case-sensitive.
  for (const char* ignorada : {"XX", "sp", "mg", "", "MGX"}) {
    ws.SetUF(ignorada);
    EXPECT_EQ(ws.UF(), "SP") << ignorada;
    EXPECT_EQ(ws.UFCodigo(), 35) << ignorada;
  }
  ws.SetUF("TO");
  EXPECT_EQ(ws.UF(), "TO");
  EXPECT_EQ(ws.UFCodigo(), 17);
  ws.SetAmbiente(TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(ws.AmbienteCodigo(), 1);
}

TEST(Configuracoes, FormatoAlertaNeedsAPlaceholder) {
  TConfiguracoes cfg(nullptr);
  TGeralConf& geral = cfg.Geral();
  // Empty text and text without a % marker fall back to kFormatoAlertaPadrao, while "%MSG% apenas"
  // is kept.
  geral.SetFormatoAlerta("");
  EXPECT_EQ(geral.FormatoAlerta(), TGeralConf::kFormatoAlertaPadrao);
  geral.SetFormatoAlerta("sem marcador");
  EXPECT_EQ(geral.FormatoAlerta(), TGeralConf::kFormatoAlertaPadrao);
  geral.SetFormatoAlerta("%MSG% apenas");
  EXPECT_EQ(geral.FormatoAlerta(), "%MSG% apenas");
}

TEST(Configuracoes, SSLLibSetsTheProvidersAndIsRecomputedFromThem) {
  TVrexDFe dfe;
  TGeralConf& geral = dfe.Configuracoes().Geral();
  // libOpenSSL picks all three providers at once, and the facade returned by dfe.SSL() receives
  // the same choices.
  geral.SetSSLLib(libOpenSSL);
  EXPECT_EQ(geral.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(geral.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(geral.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(dfe.SSL().SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(dfe.SSL().SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(dfe.SSL().SSLXmlSignLib(), xsLibXml2);

  // The application's sequence ends as libWinCrypt.
  geral.SetSSLLib(libCustom);
  EXPECT_EQ(geral.SSLCryptLib(), cryOpenSSL);  // libCustom leaves the choices
  // A single provider change recomputes SSLLib. WinHttp with OpenSSL crypt fits no named library
  // and stays libCustom, while WinCrypt crypt, WinHttp and LibXml2 give libWinCrypt.
  geral.SetSSLHttpLib(httpWinHttp);
  EXPECT_EQ(geral.SSLLib(), libCustom);
  geral.SetSSLCryptLib(cryWinCrypt);
  geral.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(geral.SSLLib(), libWinCrypt);
  // The facade's crypt class now reports TDFeWinCrypt.
  EXPECT_EQ(dfe.SSL().SSLCryptClass().ClassName(), "TDFeWinCrypt");

  // A choice the facade refuses is not stored.
  EXPECT_THROW(geral.SetSSLCryptLib(cryCapicom), EVrexDFeException);
  // SSLLib is left as it was, too.
  EXPECT_EQ(geral.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(geral.SSLLib(), libWinCrypt);
}

// Each setter forwards its value to the facade at once, and the getters on dfe.SSL() read the
// values back unchanged.
TEST(Configuracoes, SettersPassValuesToTheFacade) {
  TVrexDFe dfe;
  TConfiguracoes& cfg = dfe.Configuracoes();
  TWebServicesConf& ws = cfg.WebServices();
  ws.SetProxyHost("proxy.local");
  ws.SetProxyPort("3128");
  ws.SetProxyUser("user");
  ws.SetProxyPass("segredo");
  ws.SetTimeOut(15000);
  ws.SetTimeOutPorThread(true);
  ws.SetSSLType(LT_TLSv1_2);
  TDFeSSL& ssl = dfe.SSL();
  EXPECT_EQ(ssl.ProxyHost(), "proxy.local");
  EXPECT_EQ(ssl.ProxyPort(), "3128");
  EXPECT_EQ(ssl.ProxyUser(), "user");
  EXPECT_EQ(ssl.ProxyPass(), "segredo");
  EXPECT_EQ(ssl.TimeOut(), 15000);
  EXPECT_TRUE(ssl.TimeOutPorThread());
  EXPECT_EQ(ssl.SSLType(), LT_TLSv1_2);

  TCertificadosConf& cert = cfg.Certificados();
  cert.SetArquivoPFX("/certs/empresa.pfx");
  EXPECT_EQ(ssl.ArquivoPFX(), "/certs/empresa.pfx");
  // The explicit length 3 keeps every byte of the binary data in the std::string.
  cert.SetDadosPFX(std::string("\x30\x82\x01", 3));
  EXPECT_EQ(ssl.DadosPFX(), std::string("\x30\x82\x01", 3));
}

// Leading, trailing and inner spaces are removed and hex letters are raised to upper case. The
// facade gets the normalised form, and an already normal value stays as it is.
TEST(Configuracoes, NumeroSerieIsStoredWithoutBlanksInUpperCase) {
  TVrexDFe dfe;
  TCertificadosConf& cert = dfe.Configuracoes().Certificados();
  cert.SetNumeroSerie("  0a 1b 2c ff  ");
  EXPECT_EQ(cert.NumeroSerie(), "0A1B2CFF");
  EXPECT_EQ(dfe.SSL().NumeroSerie(), "0A1B2CFF");
  cert.SetNumeroSerie("0A1B2CFF");
  EXPECT_EQ(cert.NumeroSerie(), "0A1B2CFF");
}

TEST(Configuracoes, PasswordKeyChangesOnlyWithAnotherPassword) {
  TVrexDFe dfe;
  int chamadas = 0;
  // Every clock reading advances the milliseconds and adds to chamadas, so the count tells how
  // many keys were taken.
  dfe.SetRelogio([&] { return Instante(2024, 3, 5, 8, 9, 10, 100 + chamadas++); });
  TCertificadosConf& cert = dfe.Configuracoes().Certificados();
  int antes = chamadas;
  cert.SetSenha("senha-1");
  EXPECT_EQ(chamadas, antes + 1);  // a key was taken from the clock
  EXPECT_EQ(cert.Senha(), "senha-1");
  EXPECT_EQ(dfe.SSL().Senha(), "senha-1");
  cert.SetSenha("senha-1");
  EXPECT_EQ(chamadas, antes + 1);  // same password: same key
  cert.SetSenha("senha-2");
  EXPECT_EQ(chamadas, antes + 2);
  EXPECT_EQ(cert.Senha(), "senha-2");
  EXPECT_EQ(dfe.SSL().Senha(), "senha-2");
}

// Folder paths are trimmed, get forward slashes and a trailing slash; IniServicos names a file and
// is kept as given.
TEST(Configuracoes, FolderSettings) {
  TConfiguracoes cfg(nullptr);
  TArquivosConf& arq = cfg.Arquivos();
  arq.SetPathSchemas("  /opt/kv/Schemas  ");
  EXPECT_EQ(arq.PathSchemas(), "/opt/kv/Schemas/");
  arq.SetPathSalvar("C:\\KV\\Docs");
  EXPECT_EQ(arq.PathSalvar(), "C:/KV/Docs/");
  arq.SetIniServicos("/etc/kv/servicos.ini");
  EXPECT_EQ(arq.IniServicos(), "/etc/kv/servicos.ini");

  // Day implies month, and dropping month drops day.
  arq.SetSepararPorDia(true);
  EXPECT_TRUE(arq.SepararPorMes());
  arq.SetSepararPorMes(false);
  EXPECT_FALSE(arq.SepararPorDia());
}

// ---------------------------------------------------------------- GetPath

class GetPathTest : public ::testing::Test {
 protected:
  // Fixes the clock at 2019-11-02 and points PathSalvar at the scratch folder without a trailing
  // slash, so each GetPath result shows the slash it adds.
  GetPathTest() {
    dfe.SetRelogio([] { return Instante(2019, 11, 2); });
    arq().SetPathSalvar(base.path().string());
  }
  TArquivosConf& arq() { return dfe.Configuracoes().Arquivos(); }
  std::string Base() const { return base.path().string(); }

  // base is declared before dfe, so the scratch folder is built before the component and outlives
  // it.
  kvtest::ScratchDir base{"kv-getpath"};
  TVrexDFe dfe;
};

TEST_F(GetPathTest, NoFlagsGivesPathSalvarWithItsSlashAndCreatesIt) {
  // The folder is removed first so the test proves GetPath creates it; with no flags, CNPJ, date,
  // literal and model are all ignored.
  fs::remove_all(base.path());
  EXPECT_EQ(arq().GetPath("", "eSocial", "11222333000181", Instante(2018, 3, 5), "eSocial"),
            Base() + "/");
  EXPECT_TRUE(fs::is_directory(base.path()));
}

TEST_F(GetPathTest, LevelsFollowTheFlagsInTheirFixedOrder) {
  arq().SetAdicionarLiteral(true);
  arq().SetSepararPorDia(true);
  arq().SetSepararPorAno(true);
  arq().SetSepararPorModelo(true);
  arq().SetSepararPorCNPJ(true);
  // Flags set in a scrambled order still give CNPJ, model, year, month and day, then literal. The
  // CNPJ keeps only its digits, and SepararPorDia brings the month level with it.
  std::string pasta =
      arq().GetPath("", "eSocial", "11.222.333/0001-81", Instante(2018, 3, 5), "Modelo");
  EXPECT_EQ(pasta, Base() + "/11222333000181/Modelo/2018/03/05/eSocial");
  EXPECT_TRUE(fs::is_directory(pasta));
  ASSERT_EQ(arq().OrdenacaoPath().size(), 4u);
  EXPECT_EQ(arq().OrdenacaoPath()[0].DisplayName(), "CNPJ");
  EXPECT_EQ(arq().OrdenacaoPath()[3].DisplayName(), "Literal");

  // The order stays once filled, even when the flags change.
  arq().SetSepararPorCNPJ(false);
  EXPECT_EQ(arq().GetPath("", "eSocial", "11222333000181", Instante(2018, 3, 5), "Modelo"),
            Base() + "/11222333000181/Modelo/2018/03/05/eSocial");
}

TEST_F(GetPathTest, MonthWithoutYearIsOneLevel) {
  arq().SetSepararPorMes(true);
  // Month alone is one yyyymm level: 2018-03-05 gives 201803, with no trailing slash.
  EXPECT_EQ(arq().GetPath("", "", "", Instante(2018, 3, 5), ""), Base() + "/201803");
  // Date 0 is now, from the component's clock.
  EXPECT_EQ(arq().GetPath("", "", "", TDateTime{}, ""), Base() + "/201911");
}

TEST_F(GetPathTest, GivenFolderAndLiteralAlreadyAtTheEnd) {
  arq().SetAdicionarLiteral(true);
  std::string propria = Base() + "/proprios/eSocial";
  // The literal is appended only when the given folder does not already end with it, and the
  // folder is created.
  EXPECT_EQ(arq().GetPath(propria, "eSocial"), propria);
  EXPECT_EQ(arq().GetPath(Base() + "/outra", "eSocial"), Base() + "/outra/eSocial");
  EXPECT_TRUE(fs::is_directory(propria));
}

TEST_F(GetPathTest, CnpjLevelComesFromTheCertificateWhenNotGiven) {
  arq().SetSepararPorCNPJ(true);
  // No certificate set: no level.
  EXPECT_EQ(arq().GetPath("", "", "", Instante(2018, 3, 5), ""), Base() + "/");

  const auto& certs = TestCertificates::Get();
  TConfiguracoes& cfg = dfe.Configuracoes();
  // With OpenSSL and the test PFX and password, the level becomes the CNPJ read from that
  // certificate, TestCertificates::kCnpj.
  cfg.Geral().SetSSLLib(libOpenSSL);
  cfg.Certificados().SetArquivoPFX(certs.ClientPfx().string());
  cfg.Certificados().SetSenha(certs.Password());
  EXPECT_EQ(arq().GetPath("", "", "", Instante(2018, 3, 5), ""),
            Base() + "/" + TestCertificates::kCnpj);
}

}  // namespace
