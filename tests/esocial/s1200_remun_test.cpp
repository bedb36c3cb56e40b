// S-1200: whole remuneration events of realistic workers, written through
// GerarXML and validated against the official XSD of each layout, and the
// layout switches and list limits of the event.

#include "esocial/events/s1200_remun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/esocial/periodicos_teste.h"
#include "tests/support/periodicos_dados.h"

using namespace periodicos_teste;
using ::testing::HasSubstr;

namespace {

struct Caso {
  const char* nome;
  std::function<void(TEvtRemun&)> preencher;
};

const Caso kCasos[] = {
    {"Empregado", PreencherEmpregado},
    {"SemVinculo", PreencherSemVinculo},
    {"Intermitente", PreencherIntermitente},
};

class S1200Documento : public ::testing::TestWithParam<std::tuple<Caso, V>> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

}  // namespace

// Each instance writes, signs and validates one worker through the layout's component, then
// GerarEValidar checks the signed text against the XSD a second time. An empty alert list means no
// list went over its limit and no mandatory value was missing.
TEST_P(S1200Documento, ValidatesAgainstTheLayoutXsd) {
  const auto& [caso, versao] = GetParam();
  // Componente keeps one component per layout for the whole run, so the three cases of a layout
  // share it.
  TEvtRemun evento(Componente(versao));
  Preparar(evento, versao);
  caso.preencher(evento);
  // Streaming the XML into the failure message shows the whole document when validation fails.
  EXPECT_EQ(GerarEValidar(evento, TTipoEvento::teS1200), "") << evento.XML();
  EXPECT_EQ(Alertas(evento), std::vector<std::string>{});
  // All nine instances expect this one Id, so it depends on neither the worker nor the layout.
  // Preparar fixes the clock and sequence 1, which keeps it stable between runs.
  EXPECT_EQ(evento.Id, "ID1456789120000002019060510300000001");
}

// Each case is combined with each layout, giving nine instances named like "Empregado_02_04_01":
// the case name, an underscore, then VersaoeSocialToText of the layout.
INSTANTIATE_TEST_SUITE_P(Periodicos, S1200Documento,
                         ::testing::Combine(::testing::ValuesIn(kCasos),
                                            ::testing::ValuesIn(kLeiautes)),
                         [](const auto& caso) {
                           return std::string(std::get<0>(caso.param).nome) + "_" +
                                  VersaoeSocialToText(std::get<1>(caso.param));
                         });

// The rows encode the layout switch. In 2.4.01 both codConv calls go after the period groups. From
// 2.4.02 both go inside remunPerApur, together with infoInterm.
TEST(S1200, CallsOfIntermittentWorkMoveIntoTheRemunerationWith2402) {
  struct Caso {
    V versao;
    int noDemonstrativo;  // calls written after infoPerApur/infoPerAnt
    int naRemuneracao;    // calls written inside remunPerApur
    bool infoInterm;
  } casos[] = {
      {V::ve02_04_01, 2, 0, false}, {V::ve02_04_02, 0, 2, true}, {V::ve02_05_00, 0, 2, true}};
  for (const auto& c : casos) {
    // Without a component the event only writes and does not sign, so the test reads the plain
    // text.
    TEvtRemun e(nullptr);
    Preparar(e, c.versao);
    PreencherIntermitente(e);
    e.GerarXML();
    const std::string xml = e.XML();
    const std::string remun = Elemento(xml, "remunPerApur");
    // substr throws std::out_of_range if "</infoPerApur>" is absent, so this test needs
    // PreencherIntermitente to fill infoPerApur.
    const std::string depois = xml.substr(xml.find("</infoPerApur>"));
    // The loop shares one test, so the trace labels each failure with its layout.
    SCOPED_TRACE(VersaoeSocialToText(c.versao));
    EXPECT_EQ(Ocorrencias(remun, "<codConv>"), c.naRemuneracao);
    EXPECT_EQ(Ocorrencias(depois, "<codConv>"), c.noDemonstrativo);
    EXPECT_EQ(
        xml.find("<infoInterm><qtdDiasInterm>9</qtdDiasInterm></infoInterm>") != std::string::npos,
        c.infoInterm);
  }
}

TEST(S1200, ComplementaryDataFollowTheLayout) {
  for (V versao : kLeiautes) {
    TEvtRemun e(nullptr);
    Preparar(e, versao);
    PreencherSemVinculo(e);
    e.GerarXML();
    const std::string comp = Elemento(e.XML(), "infoComplem");
    SCOPED_TRACE(VersaoeSocialToText(versao));
    // The CBO and days of work stay in infoComplem only in 2.4.01.
    EXPECT_EQ(comp.find("<codCBO>") != std::string::npos, versao == V::ve02_04_01);
    EXPECT_EQ(comp.find("<qtdDiasTrab>12") != std::string::npos, versao == V::ve02_04_01);
    // infoComplCont is looked for in the whole document, not in comp.
    EXPECT_EQ(e.XML().find("<infoComplCont>") != std::string::npos, versao >= V::ve02_04_02);
    EXPECT_EQ(comp.find("<tpInscAnt>1</tpInscAnt>") != std::string::npos, versao == V::ve02_05_00);
    // navNaoInformar is left out.
    EXPECT_EQ(comp.find("natAtividade"), std::string::npos);
  }
}

TEST(S1200, OptionalGroupsAndCodesThatAreLeftOut) {
  TEvtRemun e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherEmpregado(e);
  // dm refers to the first statement filled by PreencherEmpregado, so the edits below change what
  // GerarXML writes.
  auto& dm = e.dmDev.Items(0);
  // A health plan attached to an earlier period is never written.
  dm.infoPerAnt()
      .ideADC.Items(0)
      .idePeriodo.Items(0)
      .ideEstabLot.Items(0)
      .remunPerAnt.Items(0)
      .infoSaudeColet()
      .detOper.Add()
      .cnpjOper = "33445566000186";
  dm.infoComplCont().natAtividade = tpNatAtividade::navNaoInformar;
  dm.infoComplCont().codCBO = "848305";
  e.GerarXML();
  const std::string xml = e.XML();
  // Only one infoSaudeColet remains, and the next line checks that it is not inside infoPerAnt.
  EXPECT_EQ(Ocorrencias(xml, "<infoSaudeColet>"), 1);
  EXPECT_EQ(Elemento(xml, "infoPerAnt").find("infoSaudeColet"), std::string::npos);
  // With natAtividade at navNaoInformar, codCBO is the only child written.
  EXPECT_EQ(Elemento(xml, "infoComplCont"), "<codCBO>848305</codCBO>");
  // indSimples idsNenhum is not written; the second statement never read
  // infoComplCont.
  EXPECT_EQ(xml.find("<indSimples>"), std::string::npos);
  EXPECT_EQ(Ocorrencias(xml, "<infoComplCont>"), 1);
}

// The first block fills to the limit plus one: PreencherSemVinculo supplies one remunPerApur and
// the loop adds 8, giving 9 written against a maximum of 8. The whole list is written and exactly
// one alert is raised.
TEST(S1200, ListsOverTheirMaximumAreWrittenWholeWithOneAlert) {
  {
    TEvtRemun e(nullptr);
    Preparar(e, V::ve02_05_00);
    PreencherSemVinculo(e);
    auto& lot = e.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0);
    for (int i = 0; i < 8; ++i)
      RubricaRemun(lot.remunPerApur.Add().itensRemun, "524", 1, 1, 10, 10);
    e.GerarXML();
    EXPECT_EQ(Ocorrencias(e.XML(), "<remunPerApur>"), 9);
    ASSERT_EQ(Alertas(e).size(), 1u);
    EXPECT_THAT(Alertas(e)[0], HasSubstr("(Lista de remunPerApur)"));
    EXPECT_THAT(Alertas(e)[0], HasSubstr(std::string(kAlertaMaximo) + "8"));
  }
  // 99 is exactly the dmDev maximum and raises no alert; 100 goes one over and raises one.
  for (int quantidade : {99, 100}) {
    TEvtRemun e(nullptr);
    Preparar(e, V::ve02_05_00);
    // Only the identification, the employer, the CPF and bare statements are filled. Nothing else
    // can add an alert, so the alert count reflects dmDev alone.
    PreencherIdeEvento(e.ideEvento);
    e.ideEmpregador = Empregador();
    e.ideTrabalhador.cpfTrab = "52998224725";
    for (int i = 0; i < quantidade; ++i) {
      auto& dm = e.dmDev.Add();
      dm.ideDmDev = "D" + std::to_string(i);
      dm.codCateg = 101;
    }
    e.GerarXML();
    EXPECT_EQ(Ocorrencias(e.XML(), "<dmDev>"), quantidade);
    ASSERT_EQ(Alertas(e).size(), quantidade == 100 ? 1u : 0u);
    if (quantidade == 100) {
      // The alert names the group by path, "/dmDev(", followed by the list description and the
      // maximum.
      EXPECT_THAT(Alertas(e)[0], HasSubstr("/dmDev(Lista de Demostrativo de Valores) - " +
                                           std::string(kAlertaMaximo) + "99."));
    }
  }
}

// Add returns a reference to the stored item. The change made through evtRemun() is read back
// through Items(0), so the item holds its event rather than a copy.
TEST(S1200, ListItemOwnsItsEvent) {
  TS1200Collection lista;
  auto& item = lista.Add();
  EXPECT_EQ(item.TipoEvento(), TTipoEvento::teS1200);
  item.evtRemun().ideTrabalhador.cpfTrab = "52998224725";
  EXPECT_EQ(lista.Items(0).evtRemun().ideTrabalhador.cpfTrab, "52998224725");
}
