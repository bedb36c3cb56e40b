// S-1202 and S-1207: remuneration of public servants and benefits of a public
// pension regime, written through GerarXML and validated against the
// official XSD of each layout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s1202_rmn_rpps.h"
#include "esocial/events/s1207_ben_pr_rp.h"
#include "tests/esocial/periodicos_teste.h"
#include "tests/support/periodicos_dados.h"

using namespace periodicos_teste;
using ::testing::HasSubstr;

namespace {

class S1202S1207Documento : public ::testing::TestWithParam<V> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

}  // namespace

// One instance per layout; PreencherServidor supplies the realistic servant.
TEST_P(S1202S1207Documento, ServantRemunerationValidates) {
  TEvtRemunRPPS e(Componente(GetParam()));
  Preparar(e, GetParam());
  PreencherServidor(e);
  // A statement holding only its ideDmDev must still validate and raise no alert.
  e.dmDev.Add().ideDmDev = "PMF-2019-05-COMPL";  // an untouched statement
  EXPECT_EQ(GerarEValidar(e, TTipoEvento::teS1202), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
}

TEST_P(S1202S1207Documento, PensionBenefitsValidate) {
  TEvtBenPrRP e(Componente(GetParam()));
  Preparar(e, GetParam());
  PreencherBeneficiario(e);
  EXPECT_EQ(GerarEValidar(e, TTipoEvento::teS1207), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
  // The benefit kind is padded to its two digits.
  EXPECT_THAT(e.XML(), HasSubstr("<dmDev><tpBenef>01</tpBenef><nrBenefic>APOS-2011-0042"));
}

// Instances are named by layout text alone, as in "02_05_00".
INSTANTIATE_TEST_SUITE_P(Periodicos, S1202S1207Documento, ::testing::ValuesIn(kLeiautes),
                         [](const auto& caso) { return VersaoeSocialToText(caso.param); });

// The servant gains a health plan in an earlier period plus an empty statement. Only one
// infoSaudeColet is expected, so the earlier-period plan is dropped. The empty statement is
// written as its ideDmDev alone.
TEST(S1202, StatementGroupsInOrderAndHealthPlansOfTheCurrentPeriodOnly) {
  TEvtRemunRPPS e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherServidor(e);
  auto& anterior = e.dmDev.Items(0).infoPerAnt().ideADC.Items(0).idePeriodo.Items(0);
  anterior.ideEstab.Items(0).remunPerAnt.Items(0).infoSaudeColet().detOper.Add().cnpjOper =
      "33445566000186";
  e.dmDev.Add().ideDmDev = "VAZIO";
  e.GerarXML();
  const std::string xml = e.XML();
  EXPECT_LT(xml.find("<infoPerApur>"), xml.find("<infoPerAnt>"));
  EXPECT_EQ(Ocorrencias(xml, "<infoSaudeColet>"), 1);
  EXPECT_THAT(xml, HasSubstr("<dmDev><ideDmDev>VAZIO</ideDmDev></dmDev>"));
}

// Each layout's document is cut from "<ideEvento>" on, so whatever comes before it may differ. The
// bodies must match pairwise.
TEST(S1202, WritesTheSameBodyInEveryLayout) {
  std::vector<std::string> corpos;
  for (V versao : kLeiautes) {
    TEvtRemunRPPS e(nullptr);
    Preparar(e, versao);
    PreencherServidor(e);
    e.GerarXML();
    corpos.push_back(e.XML().substr(e.XML().find("<ideEvento>")));
  }
  EXPECT_EQ(corpos[0], corpos[1]);
  EXPECT_EQ(corpos[1], corpos[2]);
}

// The loop brings the current period to 25 establishments. The expected 27 occurrences mean
// PreencherServidor writes 2 ideEstab elsewhere. Only the list over 24 raises the single alert.
TEST(S1202, EstablishmentsOverTheMaximumGiveOneAlert) {
  TEvtRemunRPPS e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherServidor(e);
  auto& estabs = e.dmDev.Items(0).infoPerApur().ideEstab;
  while (estabs.Count() < 25) estabs.Add().nrInsc = "61020304000105";
  e.GerarXML();
  EXPECT_EQ(Ocorrencias(e.XML(), "<ideEstab>"), 25 + 2);
  ASSERT_EQ(Alertas(e).size(), 1u);
  EXPECT_THAT(Alertas(e)[0], HasSubstr("/ideEstab(Lista de remunPerApur) - " +
                                       std::string(kAlertaMaximo) + "24."));
}

// The loop tops the first statement up to 100 items. The 102 occurrences mean 2 more itens come
// from elsewhere in the filled event. The alert reports the maximum 99.
TEST(S1207, ItemsOverTheMaximumGiveOneAlert) {
  TEvtBenPrRP e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherBeneficiario(e);
  auto& itens = e.dmDev.Items(0).itens;
  while (itens.Count() < 100) {
    auto& item = itens.Add();
    item.codRubr = "5002";
    item.ideTabRubr = "RPPS";
    item.vrRubr = 10;
  }
  e.GerarXML();
  EXPECT_EQ(Ocorrencias(e.XML(), "<itens>"), 102);
  ASSERT_EQ(Alertas(e).size(), 1u);
  EXPECT_THAT(Alertas(e)[0], HasSubstr("/itens(Lista de Detalhamento de Valores) - " +
                                       std::string(kAlertaMaximo) + "99."));
}
