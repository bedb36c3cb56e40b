// S-1295, S-1298, S-1299 and S-1300: period control and union contribution
// events, written through GerarXML and validated against the official XSD of
// each layout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s1295_tot_conting.h"
#include "esocial/events/s1298_reabre_ev_per.h"
#include "esocial/events/s1299_fecha_ev_per.h"
#include "esocial/events/s1300_contr_sind_patr.h"
#include "tests/esocial/periodicos_teste.h"
#include "tests/support/periodicos_dados.h"

using namespace periodicos_teste;
using ::testing::HasSubstr;

namespace {

class ControleDocumento : public ::testing::TestWithParam<V> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

// Same steps as a validating helper, but it returns the written XML so each test can check its
// text afterwards.
template <class TEvento>
std::string ValidarEvento(V versao, TTipoEvento tipo, void (*preencher)(TEvento&)) {
  TEvento e(Componente(versao));
  Preparar(e, versao);
  preencher(e);
  EXPECT_EQ(GerarEValidar(e, tipo), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
  return e.XML();
}

}  // namespace

// The contingency totals request is checked to carry no indRetif.
TEST_P(ControleDocumento, ContingencyTotalsRequestValidates) {
  const std::string xml = ValidarEvento(GetParam(), TTipoEvento::teS1295, PreencherTotConting);
  EXPECT_EQ(xml.find("indRetif"), std::string::npos);
}

TEST_P(ControleDocumento, ReopeningValidates) {
  const std::string xml = ValidarEvento(GetParam(), TTipoEvento::teS1298, PreencherReabertura);
  // Identification only: no responsible person, no body.
  EXPECT_THAT(xml, HasSubstr("</ideEmpregador></evtReabreEvPer>"));
}

// A closing with movement writes neither indRetif nor compSemMovto.
TEST_P(ControleDocumento, ClosingValidates) {
  const std::string xml = ValidarEvento(GetParam(), TTipoEvento::teS1299, PreencherFechamento);
  EXPECT_EQ(xml.find("indRetif"), std::string::npos);
  EXPECT_EQ(xml.find("compSemMovto"), std::string::npos);
}

// The closing without movement writes evtInfoComplPer as N, followed by its compSemMovto period.
TEST_P(ControleDocumento, ClosingWithoutMovementValidates) {
  const std::string xml =
      ValidarEvento(GetParam(), TTipoEvento::teS1299, PreencherFechamentoSemMovimento);
  EXPECT_THAT(xml, HasSubstr("<evtInfoComplPer>N</evtInfoComplPer><compSemMovto>2019-01<"));
}

TEST_P(ControleDocumento, UnionContributionsValidate) {
  const std::string xml = ValidarEvento(GetParam(), TTipoEvento::teS1300, PreencherContribSind);
  EXPECT_THAT(xml, HasSubstr("<ideEvento><indRetif>1</indRetif><indApuracao>1</indApuracao>"));
}

// Instances are named by layout text.
INSTANTIATE_TEST_SUITE_P(Periodicos, ControleDocumento, ::testing::ValuesIn(kLeiautes),
                         [](const auto& caso) { return VersaoeSocialToText(caso.param); });

// Clearing compSemMovto removes the element, so infoFech ends after evtInfoComplPer without
// raising an alert.
TEST(S1299, PeriodWithoutMovementMayLeaveTheFirstPeriodOut) {
  TEvtFechaEvPer e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherFechamentoSemMovimento(e);
  e.InfoFech.compSemMovto.clear();
  e.GerarXML();
  EXPECT_THAT(e.XML(), HasSubstr("<evtInfoComplPer>N</evtInfoComplPer></infoFech>"));
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
}

// 999 is the maximum and raises no alert; 1000 writes all items with one alert.
TEST(S1300, ContributionsOverTheMaximumGiveOneAlert) {
  for (int n : {999, 1000}) {
    TEvtContrSindPatr e(nullptr);
    Preparar(e, V::ve02_05_00);
    PreencherContribSind(e);
    while (e.ContribSind.Count() < n) {
      auto& item = e.ContribSind.Add();
      item.cnpjSindic = "11222333000181";
      item.vlrContribSind = 1;
    }
    e.GerarXML();
    EXPECT_EQ(Ocorrencias(e.XML(), "<contribSind>"), n);
    ASSERT_EQ(Alertas(e).size(), n > 999 ? 1u : 0u);
    if (n > 999) {
      EXPECT_THAT(Alertas(e)[0], HasSubstr("/contribSind(Lista de Contribuição Sindical) - " +
                                           std::string(kAlertaMaximo) + "999."));
    }
  }
}

// A rectification with a receipt number writes indRetif 2 followed by that nrRecibo.
TEST(S1300, RectificationCarriesItsReceipt) {
  TEvtContrSindPatr e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherContribSind(e);
  e.IdeEvento.indRetif = tpIndRetificacao::ireRetificacao;
  e.IdeEvento.NrRecibo = "1.3.0000000000012345678";
  e.GerarXML();
  EXPECT_THAT(e.XML(), HasSubstr("<indRetif>2</indRetif><nrRecibo>1.3.0000000000012345678<"));
}
