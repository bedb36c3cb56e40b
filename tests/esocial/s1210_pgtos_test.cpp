// S-1210: payments of every kind, written through GerarXML and validated
// against the official XSD of each layout, and the rules on which details
// each kind writes.

#include "esocial/events/s1210_pgtos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/esocial/periodicos_teste.h"
#include "tests/support/periodicos_dados.h"

using namespace periodicos_teste;
using namespace esS1210;
using ::testing::HasSubstr;

namespace {

struct Caso {
  const char* nome;
  std::function<void(TEvtPgtos&)> pagar;
};

// Nine payment cases times three layouts give 27 instances, named like "Ferias_02_05_00".
const Caso kCasos[] = {
    {"Remun1200", [](TEvtPgtos& e) { PagarFolha(e, tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05"); }},
    {"Resc2299", [](TEvtPgtos& e) { PagarFolha(e, tpTpPgto::tpPgtoResc2299, "RESC-2019-05"); }},
    {"Resc2399", [](TEvtPgtos& e) { PagarFolha(e, tpTpPgto::tpPgtoResc2399, "TSV-2019-05"); }},
    {"Remun1202", [](TEvtPgtos& e) { PagarFolha(e, tpTpPgto::tpPgtoRemun1202, "RPPS-2019-05"); }},
    {"BenefPrev1207", PagarBeneficio},
    {"Ferias", PagarFerias},
    {"CompAnt", PagarAnterior},
    {"ResidenteExterior", PagarNoExterior},
    {"TodosNoMesmoEvento",
     [](TEvtPgtos& e) {
       // The last case puts every payment kind into one event, so their groups must coexist in a
       // single valid document.
       PagarFolha(e, tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
       PagarBeneficio(e);
       PagarFerias(e);
       PagarAnterior(e);
       PagarNoExterior(e);
     }},
};

class S1210Documento : public ::testing::TestWithParam<std::tuple<Caso, V>> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

}  // namespace

TEST_P(S1210Documento, ValidatesAgainstTheLayoutXsd) {
  const auto& [caso, versao] = GetParam();
  TEvtPgtos e(Componente(versao));
  Preparar(e, versao);
  // Cabecalho fills the header and returns the same event, so the payment is added to a document
  // that already has its identification.
  caso.pagar(Cabecalho(e));
  EXPECT_EQ(GerarEValidar(e, TTipoEvento::teS1210), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Periodicos, S1210Documento,
                         ::testing::Combine(::testing::ValuesIn(kCasos),
                                            ::testing::ValuesIn(kLeiautes)),
                         [](const auto& caso) {
                           return std::string(std::get<0>(caso.param).nome) + "_" +
                                  VersaoeSocialToText(std::get<1>(caso.param));
                         });

// PagarFolha runs with every kind, including those that are not statement payments. The expected
// count is 2 detPgtoFl for the four statement kinds and 0 for the other three.
TEST(S1210, StatementDetailsOnlyForStatementPaymentKinds) {
  const struct {
    tpTpPgto tipo;
    bool escreve;
  } casos[] = {{tpTpPgto::tpPgtoRemun1200, true},      {tpTpPgto::tpPgtoResc2299, true},
               {tpTpPgto::tpPgtoResc2399, true},       {tpTpPgto::tpPgtoRemun1202, true},
               {tpTpPgto::tpPgtoBenefPrev1207, false}, {tpTpPgto::tpPgtoFerias, false},
               {tpTpPgto::tpPgtoCompAnt, false}};
  for (const auto& c : casos) {
    TEvtPgtos e(nullptr);
    Preparar(e, V::ve02_05_00);
    // The trace labels failures with the payment kind, since all seven rows share one test.
    PagarFolha(Cabecalho(e), c.tipo, "FOLHA-2019-05");
    e.GerarXML();
    SCOPED_TRACE(TpPgtoToText(c.tipo));
    EXPECT_EQ(Ocorrencias(e.XML(), "<detPgtoFl>"), c.escreve ? 2 : 0);
  }
}

// The payment from PagarAnterior is marked as not resident in Brazil without filling any foreign
// data. idePgtoExt must still follow its detPgtoAnt, with an empty codPais. The holiday payment
// added afterwards writes none, leaving one occurrence.
TEST(S1210, PaymentAbroadAlwaysWritesItsCountryAndAddress) {
  TEvtPgtos e(nullptr);
  Preparar(e, V::ve02_05_00);
  Cabecalho(e);
  PagarAnterior(e);
  e.IdeBenef.InfoPgto.Items(0).IndResBr = tpSimNao::tpNao;  // never filled abroad
  PagarFerias(e);
  e.GerarXML();
  EXPECT_EQ(Ocorrencias(e.XML(), "<idePgtoExt>"), 1);
  EXPECT_THAT(e.XML(), HasSubstr("</detPgtoAnt><idePgtoExt><idePais><codPais/>"));
}

// The registration number given to a holiday item is written once from 2.4.02 and not at all in
// 2.4.01. It never appears inside detRubrFer.
TEST(S1210, RegistrationOfHolidayPayFrom2402AndNeverInItemLists) {
  for (V versao : kLeiautes) {
    TEvtPgtos e(nullptr);
    Preparar(e, versao);
    PagarFerias(Cabecalho(e));
    e.IdeBenef.InfoPgto.Items(0).detPgtoFer().Items(0).detRubrFer.Items(0).matricula = "000123";
    e.GerarXML();
    SCOPED_TRACE(VersaoeSocialToText(versao));
    EXPECT_EQ(Ocorrencias(e.XML(), "<matricula>000123</matricula>"),
              versao >= V::ve02_04_02 ? 1 : 0);
    EXPECT_EQ(Elemento(e.XML(), "detRubrFer").find("matricula"), std::string::npos);
  }
}

// The benefit filled by PagarBeneficio writes its instalments in infoPgtoParc. The retPgtoTot
// group is absent from the whole document.
TEST(S1210, BenefitPaidInPartWritesOnlyItsInstalments) {
  TEvtPgtos e(nullptr);
  Preparar(e, V::ve02_05_00);
  PagarBeneficio(Cabecalho(e));
  e.GerarXML();
  EXPECT_THAT(Elemento(e.XML(), "detPgtoBenPr"), HasSubstr("<infoPgtoParc><codRubr>5001"));
  EXPECT_EQ(e.XML().find("retPgtoTot"), std::string::npos);
}

// Each row names a group, its maximum, its list description and a filler that brings the group to
// n occurrences. Each group is tried at its maximum and one over.
TEST(S1210, ListsOverTheirMaximumAreWrittenWholeWithOneAlert) {
  const struct {
    const char* grupo;
    int maximo;
    const char* descricao;
    std::function<void(TEvtPgtos&, int)> preencher;
  } casos[] = {
      {"infoPgto", 60, "Lista de Informações de Pagamento",
       [](TEvtPgtos& e, int n) {
         // Each PagarAnterior adds one infoPgto, so n calls give the n occurrences counted below.
         for (int i = 0; i < n; ++i) PagarAnterior(e);
       }},
      {"detPgtoFer", 5, "Lista de Detalhamento de Pagamento",
       [](TEvtPgtos& e, int n) {
         // PagarFerias creates the first holiday detail, and the loop adds complete ones until
         // there are n.
         PagarFerias(e);
         auto& lista = e.IdeBenef.InfoPgto.Items(0).detPgtoFer();
         while (lista.Count() < n) {
           auto& fer = lista.Add();
           fer.codCateg = 101;
           fer.dtIniGoz = Data(2019, 5, 6);
           fer.qtDias = 10;
           RubricaPaga(fer.detRubrFer.Add(), "150", 10, 833.33);
         }
       }},
      {"detPgtoFl", 200, "Lista de Detalhamento de Pagamento",
       [](TEvtPgtos& e, int n) {
         // PagarFolha provides the first infoPgto with its statements, and the loop pads its
         // detPgtoFl to n.
         PagarFolha(e, tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
         auto& lista = e.IdeBenef.InfoPgto.Items(0).detPgtoFl;
         while (lista.Count() < n) lista.Add().ideDmDev = "D" + std::to_string(lista.Count());
       }},
  };
  for (const auto& c : casos) {
    // At n equal to the maximum no alert is expected. At maximum + 1 the list is still written
    // whole, with one alert.
    for (int n : {c.maximo, c.maximo + 1}) {
      TEvtPgtos e(nullptr);
      Preparar(e, V::ve02_05_00);
      c.preencher(Cabecalho(e), n);
      e.GerarXML();
      SCOPED_TRACE(std::string(c.grupo) + " " + std::to_string(n));
      EXPECT_EQ(Ocorrencias(e.XML(), "<" + std::string(c.grupo) + ">"), n);
      ASSERT_EQ(Alertas(e).size(), n > c.maximo ? 1u : 0u);
      if (n > c.maximo) {
        // The expected alert reads "/" + group + "(" + description + ") - " + kAlertaMaximo +
        // maximum, as in "/infoPgto(Lista de Informações de Pagamento) - ... 60".
        EXPECT_THAT(Alertas(e)[0], HasSubstr("/" + std::string(c.grupo) + "(" + c.descricao +
                                             ") - " + kAlertaMaximo + std::to_string(c.maximo)));
      }
    }
  }
}
