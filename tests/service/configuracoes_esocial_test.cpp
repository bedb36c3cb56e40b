// The eSocial configuration: its groups, defaults and the eSocial folder rule.

#include "esocial/service/configuracoes_esocial.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/dfe/vrex_dfe.h"
#include "foundation/util/file_utils.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The eSocial component is built on TVrexDFe this way.
class TComponenteeSocial : public TVrexDFe {
 public:
  // Calls Configuracoes() at construction, so the settings object exists before any test reaches
  // it through ConfigeSocial().
  TComponenteeSocial() { Configuracoes(); }
  TConfiguracoeseSocial& ConfigeSocial() {
    // The downcast is only valid because CriarConfiguracoes below makes a TConfiguracoeseSocial;
    // if it made another type, this static_cast would be undefined behaviour.
    return static_cast<TConfiguracoeseSocial&>(Configuracoes());
  }
  std::string GetNomeModeloDFe() const override { return "eSocial"; }

 protected:
  // The override that gives this component eSocial settings rather than the base ones. The
  // component itself is passed to them.
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override {
    return std::make_unique<TConfiguracoeseSocial>(this);
  }
};

TEST(ConfiguracoeseSocial, Defaults) {
  TComponenteeSocial componente;
  TConfiguracoeseSocial& cfg = componente.ConfigeSocial();
  EXPECT_EQ(cfg.SessaoIni(), "eSocial");
  EXPECT_EQ(cfg.Geral().VersaoDF(), TVersaoeSocial::ve02_04_01);
  EXPECT_EQ(cfg.Geral().TipoEmpregador(), TEmpregador::tePessoaJuridica);
  EXPECT_EQ(cfg.Geral().IdEmpregador(), "");
  EXPECT_EQ(cfg.Geral().IdTransmissor(), "");
  EXPECT_TRUE(cfg.Geral().Salvar());  // the base defaults apply
  EXPECT_EQ(cfg.WebServices().Ambiente(), TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(cfg.WebServices().UF(), "SP");
  EXPECT_EQ(cfg.WebServices().ResourceName(), "VrexeSocialServicos");
  EXPECT_EQ(cfg.Arquivos().IniServicos(), ApplicationPath() + "VrexeSocialServicos.ini");
  // With no eSocial folder set and EmissaoPatheSocial off, GetPatheSocial falls back to the
  // PathSalvar folder, as the fixture tests below show.
  EXPECT_EQ(cfg.Arquivos().PatheSocial(), "");
  EXPECT_FALSE(cfg.Arquivos().EmissaoPatheSocial());
}

TEST(ConfiguracoeseSocial, ComponentReadsTheeSocialEndpoints) {
  kvtest::ScratchDir dir{"kv-esocial"};
  TComponenteeSocial componente;
  // none.ini is never created in the fresh scratch folder, so the endpoint cannot come from that
  // file. Key eSocial_H still yields the restricted-production URL.
  componente.ConfigeSocial().Arquivos().SetIniServicos((dir / "none.ini").string());
  // Starts at 0 and is expected to stay 0 after the lookup.
  double versao = 0;
  std::string url;
  componente.LerServicoChaveDeParams("eSocial_H", "EnviarLoteEventos", versao, url);
  EXPECT_EQ(url,
            "https://webservices.producaorestrita.esocial.gov.br/servicos/empregador/"
            "enviarloteeventos/WsEnviarLoteEventos.svc");
  EXPECT_EQ(versao, 0);
}

class GetPatheSocialTest : public ::testing::Test {
 protected:
  // The clock is fixed at 31 Jan 2020, so an empty TDateTime resolves to that day. For example,
  // the month level of TDateTime{} gives 202001.
  GetPatheSocialTest() {
    componente.SetRelogio([] { return TDateTime::FromDate(2020, 1, 31); });
    // PathSalvar under the scratch folder is the base that GetPatheSocial uses while no eSocial
    // folder is set.
    arq().SetPathSalvar((empresa / "DocseSocial").string());
  }
  TArquivosConfeSocial& arq() { return componente.ConfigeSocial().Arquivos(); }
  std::string Empresa() const { return empresa.path().string(); }

  // Declared before componente, so the scratch folder is built first and destroyed after the
  // component.
  kvtest::ScratchDir empresa{"kv-empresa"};
  TComponenteeSocial componente;
};

TEST_F(GetPatheSocialTest, ApplicationSettingsGiveTheCompanysDocsFolder) {
  // With no date levels on, a real date and an empty one give the same folder. It ends with a
  // separator and is created on disk.
  for (TDateTime dia : {TDateTime::FromDate(2018, 3, 5), TDateTime{}}) {
    EXPECT_EQ(arq().GetPatheSocial(dia, "11222333000181"), Empresa() + "/DocseSocial/");
  }
  EXPECT_TRUE(fs::is_directory(empresa / "DocseSocial"));
}

TEST_F(GetPatheSocialTest, EmployerAndDayLevels) {
  // With every level on, the path is base/CNPJ/model/yyyymm/dd/literal. For example, 5 Mar 2018
  // for 11222333000181 gives eventos/11222333000181/eSocial/201803/05/eSocial.
  arq().SetPatheSocial(Empresa() + "/eventos");
  arq().SetSepararPorCNPJ(true);
  arq().SetSepararPorModelo(true);
  arq().SetSepararPorDia(true);
  arq().SetAdicionarLiteral(true);
  // The literal follows the date levels, so it is added although the model level has the
  // same name.
  std::string pasta = arq().GetPatheSocial(TDateTime::FromDate(2018, 3, 5), "11222333000181");
  EXPECT_EQ(pasta, Empresa() + "/eventos/11222333000181/eSocial/201803/05/eSocial");
  EXPECT_TRUE(fs::is_directory(pasta));
}

TEST_F(GetPatheSocialTest, MonthWithoutYearAndNoCertificate) {
  arq().SetSepararPorCNPJ(true);
  // Month is split as yyyymm, with no separate year level, and no trailing separator is added
  // here.
  arq().SetSepararPorMes(true);
  // No CNPJ given and no certificate set: no CNPJ level.
  EXPECT_EQ(arq().GetPatheSocial(TDateTime::FromDate(2018, 3, 5), ""),
            Empresa() + "/DocseSocial/201803");
  EXPECT_EQ(arq().GetPatheSocial(TDateTime{}, ""), Empresa() + "/DocseSocial/202001");
}

TEST_F(GetPatheSocialTest, LiteralIsNotRepeatedWhenTheFolderEndsWithIt) {
  // Only the literal is on, so no CNPJ or date levels appear. The folder already ends in eSocial,
  // so it is returned unchanged.
  arq().SetPatheSocial(Empresa() + "/eSocial");
  arq().SetAdicionarLiteral(true);
  EXPECT_EQ(arq().GetPatheSocial(TDateTime::FromDate(2018, 3, 5), "11222333000181"),
            Empresa() + "/eSocial");
}

}  // namespace
