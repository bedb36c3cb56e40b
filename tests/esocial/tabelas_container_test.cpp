// The initial and table containers: generation and saving in their fixed
// order, with the file names of the event folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "esocial/events/iniciais.h"
#include "esocial/events/tabelas.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

using namespace tabelas_teste;

namespace {

// What a saved list must look like: one record per event, in order, each
// file named after the Id digits, the event code and the index in its list.
struct Esperado {
  // The event type expected at this position of the saved list.
  TTipoEvento tipo;
  std::string sufixo;  // "-S-1000-0"
};

// Checks the count first with ASSERT, so the loop never reads past esperados. For each item it
// checks the type and a 34-character idEvento. PathNome must be the folder plus idEvento plus
// suffix, with no extension. The saved .xml must carry Id="ID" and idEvento, and the in-memory XML
// must hold the type's root name.
void ExpectSalvos(const kvtest::ScratchDir& pasta, const TGeradosCollection& gerados,
                  const std::vector<Esperado>& esperados) {
  ASSERT_EQ(gerados.Count(), static_cast<int>(esperados.size()));
  for (int i = 0; i < gerados.Count(); ++i) {
    const TGeradosCollectionItem& g = gerados[i];
    EXPECT_EQ(g.TipoEvento, esperados[i].tipo) << i;
    EXPECT_EQ(g.idEvento.size(), 34u) << i;
    EXPECT_EQ(g.PathNome, (pasta.path() / (g.idEvento + esperados[i].sufixo)).string()) << i;
    const std::string salvo = kvtest::FileText(g.PathNome + ".xml");
    EXPECT_NE(salvo.find("Id=\"ID" + g.idEvento + "\""), std::string::npos) << g.PathNome;
    EXPECT_NE(g.XML.find(TipoEventoToRootName(esperados[i].tipo)), std::string::npos) << i;
  }
}

// S-1005 is added before the two S-1000 events but saved after them; within S1000 the index
// follows the order of Add.
TEST(TIniciais, GeneratesAndSavesEmployerEventsBeforeEstablishments) {
  kvtest::ScratchDir pasta;
  TIniciais iniciais(nullptr);
  PreencherS1005(iniciais.S1005.Add().evtTabEstab(), Operacao::Inclusao);
  PreencherS1000(iniciais.S1000.Add().evtInfoEmpregador(), Operacao::Inclusao);
  PreencherS1000OrgaoPublico(iniciais.S1000.Add().evtInfoEmpregador(), Operacao::Alteracao);
  EXPECT_EQ(iniciais.Count(), 3);

  iniciais.GerarXMLs();
  TGeradosCollection gerados;
  iniciais.SaveToFiles(pasta.path().string() + "/", gerados);
  ExpectSalvos(pasta, gerados,
               {{TTipoEvento::teS1000, "-S-1000-0"},
                {TTipoEvento::teS1000, "-S-1000-1"},
                {TTipoEvento::teS1005, "-S-1005-0"}});
  // The second S-1000 was filled as a change, so its XML holds the alteracao group.
  EXPECT_NE(gerados[1].XML.find("<alteracao>"), std::string::npos);

  // Clear empties every list, leaving Count at zero.
  iniciais.Clear();
  EXPECT_EQ(iniciais.Count(), 0);
}

// The lists are filled from S1080 down to S1010, yet GerarXMLs and SaveToFiles run from S1010 to
// S1080.
TEST(TTabelas, GeneratesAndSavesTheNineListsInTheirFixedOrder) {
  kvtest::ScratchDir pasta;
  TTabelas tabelas(nullptr);
  // Added in reverse order; S-1070 before S-1060.
  PreencherS1080(tabelas.S1080.Add().EvtTabOperPortuario(), Operacao::Inclusao);
  PreencherS1070(tabelas.S1070.Add().EvtTabProcesso(), Operacao::Inclusao);
  PreencherS1060(tabelas.S1060.Add().EvtTabAmbiente(), Operacao::Inclusao);
  PreencherS1060(tabelas.S1060.Add().EvtTabAmbiente(), Operacao::Exclusao);
  PreencherS1050(tabelas.S1050.Add().EvtTabHorContratual(), Operacao::Inclusao);
  PreencherS1040(tabelas.S1040.Add().EvtTabFuncao(), Operacao::Inclusao);
  PreencherS1035(tabelas.S1035.Add().evtTabCarreira(), Operacao::Inclusao);
  PreencherS1030(tabelas.S1030.Add().EvtTabCargo(), Operacao::Inclusao);
  PreencherS1020(tabelas.S1020.Add().EvtTabLotacao(), Operacao::Inclusao);
  PreencherS1010(tabelas.S1010.Add().EvtTabRubrica(), Operacao::Inclusao);
  // Ten events in nine lists: S1060 holds an inclusion and an exclusion, saved as indexes 0 and 1.
  EXPECT_EQ(tabelas.Count(), 10);

  tabelas.GerarXMLs();
  TGeradosCollection gerados;
  tabelas.SaveToFiles(pasta.path().string() + "/", gerados);
  ExpectSalvos(pasta, gerados,
               {{TTipoEvento::teS1010, "-S-1010-0"},
                {TTipoEvento::teS1020, "-S-1020-0"},
                {TTipoEvento::teS1030, "-S-1030-0"},
                {TTipoEvento::teS1035, "-S-1035-0"},
                {TTipoEvento::teS1040, "-S-1040-0"},
                {TTipoEvento::teS1050, "-S-1050-0"},
                {TTipoEvento::teS1060, "-S-1060-0"},
                {TTipoEvento::teS1060, "-S-1060-1"},
                {TTipoEvento::teS1070, "-S-1070-0"},
                {TTipoEvento::teS1080, "-S-1080-0"}});
  // Counting the folder's entries shows one file per event and nothing more.
  int arquivos = 0;
  for ([[maybe_unused]] const auto& a : std::filesystem::directory_iterator(pasta.path()))
    ++arquivos;
  EXPECT_EQ(arquivos, 10);

  tabelas.Clear();
  EXPECT_EQ(tabelas.Count(), 0);
}

// S1020 gets an invalid tpLotacao, X, and GerarXMLs throws runtime_error from it. S1010, earlier
// in the fixed order, already has XML, while S1030, later, was never generated.
TEST(TTabelas, AFailingEventStopsTheRestAndPropagates) {
  TTabelas tabelas(nullptr);
  PreencherS1020(tabelas.S1020.Add().EvtTabLotacao(), Operacao::Inclusao);
  tabelas.S1020[0].EvtTabLotacao().infoLotacao.dadosLotacao().tpLotacao = "X";
  PreencherS1030(tabelas.S1030.Add().EvtTabCargo(), Operacao::Inclusao);
  PreencherS1010(tabelas.S1010.Add().EvtTabRubrica(), Operacao::Inclusao);
  EXPECT_THROW(tabelas.GerarXMLs(), std::runtime_error);
  EXPECT_FALSE(tabelas.S1010[0].EvtTabRubrica().XML().empty());
  EXPECT_TRUE(tabelas.S1030[0].EvtTabCargo().XML().empty());
}

}  // namespace
