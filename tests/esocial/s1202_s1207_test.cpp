// S-1202 and S-1207: remuneration of public servants and benefits of a public
// pension regime, written through GerarXML and validated against the
// official XSD of each layout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s1202_rmn_rpps.h"
#include "esocial/events/s1207_ben_pr_rp.h"
#include "tests/esocial/periodicos_teste.h"

using namespace periodicos_teste;
using ::testing::HasSubstr;

namespace {

void Rubrica(TRubricaCollection& itens, const char* cod, double valor) {
  auto& r = itens.Add();
  r.codRubr = cod;
  r.ideTabRubr = "RPPS";
  r.vrRubr = valor;
}

// A municipal teacher paid at two schools, with differences of a pay law for
// January and February.
void PreencherServidor(TEvtRemunRPPS& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.ideEmpregador.NrInsc = "61020304000105";
  e.ideTrabalhador.cpfTrab = "86193540270";
  e.ideTrabalhador.nisTrab = "12797418451";
  e.ideTrabalhador.qtdDepFP = 2;
  auto& proc = e.ideTrabalhador.procJudTrab().Add();
  proc.tpTrib = tpTpTributo::tptPrevidenciaria;
  proc.nrProcJud = "50012345620194047000";
  proc.codSusp = 2;

  auto& dm = e.dmDev.Add();
  dm.ideDmDev = "PMF-2019-05";
  for (const char* escola : {"61020304000105", "61020304000288"}) {
    auto& estab = dm.infoPerApur().ideEstab.Add();
    estab.tpInsc = tpTpInsc::tiCNPJ;
    estab.nrInsc = escola;
    auto& r = estab.remunPerApur.Add();
    r.matricula = "SERV-00871";
    r.codCateg = 301;
    Rubrica(r.itensRemun, "1001", 3214.55);
    Rubrica(r.itensRemun, "2001", 353.60);
  }
  auto& op =
      dm.infoPerApur().ideEstab.Items(0).remunPerApur.Items(0).infoSaudeColet().detOper.Add();
  op.cnpjOper = "33445566000186";
  op.regANS = "654321";
  op.vrPgTit = 212.40;

  auto& lei = dm.infoPerAnt().ideADC.Add();
  lei.DtLei = Data(2019, 4, 2);
  lei.nrLei = "LC 187/2019";
  lei.DtEf = Data(2019, 1, 1);
  for (const char* per : {"2019-01", "2019-02"}) {
    auto& periodo = lei.idePeriodo.Add();
    periodo.perRef = per;
    auto& estab = periodo.ideEstab.Add();
    estab.tpInsc = tpTpInsc::tiCNPJ;
    estab.nrInsc = "61020304000105";
    auto& r = estab.remunPerAnt.Add();
    r.matricula = "SERV-00871";
    r.codCateg = 301;
    Rubrica(r.itensRemun, "1050", 96.44);
  }
}

// A widow's pension and a retirement paid to the same beneficiary.
void PreencherBeneficiario(TEvtBenPrRP& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador.TpInsc = tpTpInsc::tiCNPJ;
  e.ideEmpregador.NrInsc = "61020304000105";
  e.ideBenef.cpfBenef = "12345678909";
  struct {
    int tp;
    const char* nr;
    const char* dm;
    double valor;
  } beneficios[] = {{1, "APOS-2011-0042", "APOS-2019-05", 4120.77},
                    {6, "PENS-2016-0310", "PENS-2019-05", 1980.10}};
  for (const auto& b : beneficios) {
    auto& dm = e.dmDev.Add();
    dm.tpBenef = b.tp;
    dm.nrBenefic = b.nr;
    dm.ideDmDev = b.dm;
    auto& item = dm.itens.Add();
    item.codRubr = "5001";
    item.ideTabRubr = "RPPS";
    item.vrRubr = b.valor;
    auto& desconto = dm.itens.Add();
    desconto.codRubr = "5900";
    desconto.ideTabRubr = "RPPS";
    desconto.vrRubr = 412.08;
  }
}

class S1202S1207Documento : public ::testing::TestWithParam<V> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

}  // namespace

TEST_P(S1202S1207Documento, ServantRemunerationValidates) {
  TEvtRemunRPPS e(nullptr);
  Preparar(e, GetParam());
  PreencherServidor(e);
  e.dmDev.Add().ideDmDev = "PMF-2019-05-COMPL";  // an untouched statement
  EXPECT_EQ(GerarEValidar(e, TTipoEvento::teS1202), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
}

TEST_P(S1202S1207Documento, PensionBenefitsValidate) {
  TEvtBenPrRP e(nullptr);
  Preparar(e, GetParam());
  PreencherBeneficiario(e);
  EXPECT_EQ(GerarEValidar(e, TTipoEvento::teS1207), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
  // The benefit kind is padded to its two digits.
  EXPECT_THAT(e.XML(), HasSubstr("<dmDev><tpBenef>01</tpBenef><nrBenefic>APOS-2011-0042"));
}

INSTANTIATE_TEST_SUITE_P(Periodicos, S1202S1207Documento, ::testing::ValuesIn(kLeiautes),
                         [](const auto& info) { return VersaoeSocialToText(info.param); });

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
