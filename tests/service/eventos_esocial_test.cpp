// The component's event root: saving into the eSocial folder of the employer and the day.

#include "esocial/events/eventos.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/esocial_component.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/scratch_dir.h"

TEST(EventoseSocial, SavesIntoTheFolderOfTheEmployerAndTheDay) {
  KV_REQUIRE_SCHEMAS();
  kvtest::ScratchDir pasta{"kv-eventos-esocial"};
  auto componente = kvtest::TestComponent();
  TConfiguracoeseSocial& cfg = componente->Configuracoes();
  // With CNPJ and day levels and the clock at 7 Mar 2024, the folder is
  // pasta/11222333000181/202403/07/. The CNPJ comes from the test component, since none is passed
  // here.
  cfg.Arquivos().SetPatheSocial(pasta.path().string());
  cfg.Arquivos().SetSepararPorCNPJ(true);
  cfg.Arquivos().SetSepararPorDia(true);
  componente->SetRelogio([] { return TDateTime::FromDateTime(2024, 3, 7, 9, 15, 0); });

  TEventos& eventos = componente->Eventos();
  // With no events yet, SaveToFiles still returns the folder and records nothing in Gerados.
  EXPECT_EQ(eventos.SaveToFiles(), (pasta.path() / "11222333000181/202403/07/").string());
  EXPECT_EQ(eventos.Gerados.Count(), 0);

  using tabelas_teste::Operacao;
  // S1010 is filled before S1000, yet Gerados[0] is the S1000. Each PathNome is the folder, the
  // Id's digits and "-S-1000-0", and the file gets ".xml".
  tabelas_teste::PreencherS1010(eventos.Tabelas.S1010.Add().EvtTabRubrica(), Operacao::Inclusao);
  tabelas_teste::PreencherS1000(eventos.Iniciais.S1000.Add().evtInfoEmpregador(),
                                Operacao::Inclusao);
  ASSERT_NO_THROW(eventos.GerarXMLs());
  const std::string destino = eventos.SaveToFiles();
  ASSERT_EQ(eventos.Gerados.Count(), 2);
  EXPECT_EQ(eventos.Gerados[0].TipoEvento, TTipoEvento::teS1000);
  EXPECT_EQ(eventos.Gerados[0].PathNome,
            destino + OnlyDigits(eventos.Iniciais.S1000[0].Evento().Id) + "-S-1000-0");
  for (const TGeradosCollectionItem& g : eventos.Gerados)
    EXPECT_TRUE(std::filesystem::exists(g.PathNome + ".xml")) << g.PathNome;
}

TEST(EventoseSocial, EmployerKindIsCopiedOnlyWhenGenerating) {
  auto componente = kvtest::TestComponent(TVersaoeSocial::ve02_04_02, TEmpregador::tePessoaFisica);
  TEventos& eventos = componente->Eventos();
  // The component is set up as pessoa física, but the event root keeps the pessoa jurídica default
  // until GerarXMLs copies the kind from the settings.
  EXPECT_EQ(eventos.TipoEmpregador, TEmpregador::tePessoaJuridica);
  ASSERT_NO_THROW(eventos.GerarXMLs());
  EXPECT_EQ(eventos.TipoEmpregador, TEmpregador::tePessoaFisica);
}
