// S-1250, S-1260, S-1270 and S-1280: the rural production, casual workers and
// complementary information of a period, written through GerarXML and
// validated against the official XSD of each layout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s1250_aq_prod.h"
#include "esocial/events/s1260_com_prod.h"
#include "esocial/events/s1270_contrat_av_np.h"
#include "esocial/events/s1280_info_compl_per.h"
#include "tests/esocial/periodicos_teste.h"
#include "tests/support/periodicos_dados.h"

using namespace periodicos_teste;
using ::testing::HasSubstr;

namespace {

class ProducaoDocumento : public ::testing::TestWithParam<V> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

// Builds, prepares, fills, signs and validates one event. preencher is a plain function pointer,
// so TEvento is deduced from it.
template <class TEvento>
void ValidarEvento(V versao, TTipoEvento tipo, void (*preencher)(TEvento&)) {
  TEvento e(Componente(versao));
  Preparar(e, versao);
  preencher(e);
  EXPECT_EQ(GerarEValidar(e, tipo), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
}

}  // namespace

// The four validation tests run once per layout through ValidarEvento, each with its own event
// type and filler.
TEST_P(ProducaoDocumento, AcquisitionValidates) {
  ValidarEvento(GetParam(), TTipoEvento::teS1250, PreencherAquisicao);
}

TEST_P(ProducaoDocumento, SaleValidates) {
  ValidarEvento(GetParam(), TTipoEvento::teS1260, PreencherComercializacao);
}

TEST_P(ProducaoDocumento, CasualWorkersValidate) {
  ValidarEvento(GetParam(), TTipoEvento::teS1270, PreencherAvulsos);
}

TEST_P(ProducaoDocumento, ComplementaryInformationValidates) {
  ValidarEvento(GetParam(), TTipoEvento::teS1280, PreencherComplementares);
}

// Only the identification and the employer are filled, so no optional group is created, and the
// event must still validate.
TEST_P(ProducaoDocumento, ComplementaryInformationWithoutGroupsValidates) {
  ValidarEvento(
      GetParam(), TTipoEvento::teS1280, +[](TEvtInfoComplPer& e) {
        PreencherIdeEvento(e.IdeEvento);
        e.IdeEmpregador = Empregador();
      });
}

// Instances are named by layout text, as in "02_04_02".
INSTANTIATE_TEST_SUITE_P(Periodicos, ProducaoDocumento, ::testing::ValuesIn(kLeiautes),
                         [](const auto& caso) { return VersaoeSocialToText(caso.param); });

// Before 2.5.00 the acquisition is written as child elements without indOpcCP. From 2.5.00 the
// same data become attributes. The counts show the filler has two producers with option 1 and one
// with option 2.
TEST(S1250, ContributionOptionOnlyFrom2500AsTheLayoutsAttributes) {
  for (V versao : kLeiautes) {
    TEvtAqProd e(nullptr);
    Preparar(e, versao);
    PreencherAquisicao(e);
    e.GerarXML();
    SCOPED_TRACE(VersaoeSocialToText(versao));
    const std::string xml = e.XML();
    if (versao < V::ve02_05_00) {
      EXPECT_EQ(xml.find("indOpcCP"), std::string::npos);
      EXPECT_THAT(xml, HasSubstr("<tpAquis><indAquis>1</indAquis><vlrTotAquis>18750.40"));
    } else {
      EXPECT_EQ(Ocorrencias(xml, "indOpcCP=\"1\""), 2);
      EXPECT_EQ(Ocorrencias(xml, "indOpcCP=\"2\""), 1);
      EXPECT_THAT(xml,
                  HasSubstr("<tpAquis indAquis=\"1\" vlrTotAquis=\"18750.40\"><ideProdutor "
                            "tpInscProd=\"2\" nrInscProd=\"12345678909\" vlrBruto=\"11250.40\""));
      EXPECT_THAT(xml, HasSubstr("<nfs serie=\"1\" nrDocto=\"000451\" dtEmisNF=\"2019-05-17\""));
    }
  }
}

// Setting the second acquisition's producer to icpNenhum removes its indOpcCP, so 3 attributes
// drop to 2. It also raises one "Nenhum valor informado" alert.
TEST(S1250, ProducerWithoutContributionOptionIn2500DrawsAnAlert) {
  TEvtAqProd e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherAquisicao(e);
  e.InfoAquisProd.IdeEstabAdquir.TpAquis.Items(1).IdeProdutor.Items(0).IndOpcCP =
      TpIndOpcCP::icpNenhum;
  e.GerarXML();
  EXPECT_EQ(Ocorrencias(e.XML(), "indOpcCP="), 2);
  ASSERT_EQ(Alertas(e).size(), 1u);
  EXPECT_THAT(Alertas(e)[0], HasSubstr("/indOpcCP() - Nenhum valor informado."));
}

// With the acquisition list cleared, ideEstabAdquir keeps only the acquirer's inscription type and
// number, in every layout.
TEST(S1250, WithoutAcquisitionsWritesTheAcquirerOnly) {
  for (V versao : kLeiautes) {
    TEvtAqProd e(nullptr);
    Preparar(e, versao);
    PreencherAquisicao(e);
    e.InfoAquisProd.IdeEstabAdquir.TpAquis.Clear();
    e.GerarXML();
    EXPECT_EQ(Elemento(e.XML(), "ideEstabAdquir"),
              "<tpInscAdq>1</tpInscAdq><nrInscAdq>45678912000155</nrInscAdq>");
  }
}

// The filler has 2 acquisition kinds and 2 more are added, so 4 exceed the maximum of 3. Searching
// "<tpAquis" without ">" counts both the element form and the attribute form of 2.5.00.
TEST(S1250, AcquisitionKindsOverTheMaximumGiveOneAlertInEveryLayout) {
  for (V versao : kLeiautes) {
    TEvtAqProd e(nullptr);
    Preparar(e, versao);
    PreencherAquisicao(e);
    auto& lista = e.InfoAquisProd.IdeEstabAdquir.TpAquis;
    for (int i = 0; i < 2; ++i) lista.Add().vlrTotAquis = 10;
    e.GerarXML();
    SCOPED_TRACE(VersaoeSocialToText(versao));
    EXPECT_EQ(Ocorrencias(e.XML(), "<tpAquis"), 4);
    ASSERT_EQ(Alertas(e).size(), 1u);
    EXPECT_THAT(Alertas(e)[0],
                HasSubstr("/tpAquis(Lista de Aquisições) - " + std::string(kAlertaMaximo) + "3."));
  }
}

// The administrative process added here is written with tpProc 1 after the filler's process of
// tpProc 2. Its nrProcJud field comes out as nrProc.
TEST(S1260, LawsuitKindIsWrittenAsItsCode) {
  TEvtComProd e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherComercializacao(e);
  auto& processos = e.InfoComProd.IdeEstabel.TpComerc.Items(0).InfoProcJud;
  auto& adm = processos.Add();
  adm.tpProc = tpTpProc::tpAdministrativo;
  adm.nrProcJud = "10880.721345/2018-11";
  adm.codSusp = 2;
  e.GerarXML();
  EXPECT_THAT(e.XML(), HasSubstr("<infoProcJud><tpProc>2</tpProc><nrProc>00098765420174036102"));
  EXPECT_THAT(e.XML(), HasSubstr("<infoProcJud><tpProc>1</tpProc><nrProc>10880.721345/2018-11"));
  // Optional suspended amounts left at zero are omitted.
  EXPECT_EQ(e.XML().find("vrSenarSusp"), std::string::npos);
}

// The filler's buyers give two nfs in all. One buyer's element closes right after vrComerc with no
// invoices.
TEST(S1260, BuyerWhoseInvoicesWereNeverReadWritesNone) {
  TEvtComProd e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherComercializacao(e);
  e.GerarXML();
  EXPECT_EQ(Ocorrencias(e.XML(), "<nfs>"), 2);
  EXPECT_THAT(e.XML(), HasSubstr("<vrComerc>1850.00</vrComerc></ideAdquir>"));
}

// 999 is the maximum and raises no alert; 1000 raises one. The list field is remunAvNp, but the
// element written and counted is remunAvNP.
TEST(S1270, ItemsOverTheMaximumGiveOneAlert) {
  for (int n : {999, 1000}) {
    TEvtContratAvNP e(nullptr);
    Preparar(e, V::ve02_05_00);
    PreencherAvulsos(e);
    while (e.remunAvNp.Count() < n) {
      auto& r = e.remunAvNp.Add();
      r.nrInsc = kCnpjEmpregador;
      r.codLotacao = "ARMAZEM";
    }
    e.GerarXML();
    EXPECT_EQ(Ocorrencias(e.XML(), "<remunAvNP>"), n);
    ASSERT_EQ(Alertas(e).size(), n > 999 ? 1u : 0u);
    if (n > 999) {
      EXPECT_THAT(Alertas(e)[0], HasSubstr("/remunAvNP(Lista de Remuneração) - " +
                                           std::string(kAlertaMaximo) + "999."));
    }
  }
}

// The same event is generated twice. First no group exists and the document ends after
// ideEmpregador. Then calling InfoAtivConcom() creates the group, which is written with both
// factors to two decimals, fator13 as 0.00 although never set.
TEST(S1280, WritesOnlyTheGroupsThatWereCreated) {
  TEvtInfoComplPer e(nullptr);
  Preparar(e, V::ve02_05_00);
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  e.GerarXML();
  EXPECT_THAT(e.XML(), HasSubstr("</ideEmpregador></evtInfoComplPer>"));
  e.InfoAtivConcom().fatorMes = 62.5;
  e.GerarXML();
  EXPECT_THAT(e.XML(), HasSubstr("</ideEmpregador><infoAtivConcom><fatorMes>62.50</fatorMes>"
                                 "<fator13>0.00</fator13></infoAtivConcom></evtInfoComplPer>"));
}
