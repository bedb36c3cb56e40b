// S-1210: payments of every kind, written through GerarXML and validated
// against the official XSD of each layout, and the rules on which details
// each kind writes.

#include "esocial/events/s1210_pgtos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/esocial/periodicos_teste.h"

using namespace periodicos_teste;
using namespace esS1210;
using ::testing::HasSubstr;

namespace {

void Rubrica(TRubricaCollectionItem& r, const char* cod, double qtd, double valor) {
  r.codRubr = cod;
  r.ideTabRubr = "PADARIA";
  r.qtdRubr = qtd;
  r.fatorRubr = qtd > 0 ? 1 : 0;
  r.vrUnit = qtd > 0 ? valor / qtd : 0;
  r.vrRubr = valor;
}

void Pensao(TRubricasComPensaoItem& r) {
  auto& p = r.penAlim().Add();
  p.cpfBenef = "31846257026";
  p.dtNasctoBenef = Data(2012, 8, 14);
  p.nmBenefic = "Lucas Ferreira Souza";
  p.vlrPensao = 412.50;
}

TEvtPgtos& Cabecalho(TEvtPgtos& e) {
  PreencherIdeEvento(e.IdeEvento);
  e.IdeEmpregador = Empregador();
  e.IdeBenef.CpfBenef = "52998224725";
  e.IdeBenef.deps().vrDedDep = 379.18;
  return e;
}

TInfoPgtoItem& Pagamento(TEvtPgtos& e, tpTpPgto tipo, TDateTime data) {
  auto& pg = e.IdeBenef.InfoPgto.Add();
  pg.DtPgto = data;
  pg.TpPgto = tipo;
  pg.IndResBr = tpSimNao::tpSim;
  return pg;
}

// Salary of May paid whole, with alimony, and an advance paid in part.
void PagarFolha(TEvtPgtos& e, tpTpPgto tipo, const char* dmDev) {
  auto& pg = Pagamento(e, tipo, Data(2019, 5, 31));
  auto& total = pg.detPgtoFl.Add();
  total.perRef = "2019-05";
  total.ideDmDev = dmDev;
  total.indPagtoTt = tpSimNao::tpSim;
  total.vrLiq = 2350.87;
  auto& salario = total.retPagtoTot().Add();
  Rubrica(salario, "001", 220, 2500.00);
  Pensao(salario);
  Rubrica(total.retPagtoTot().Add(), "401", 0, 275.35);
  auto& parcial = pg.detPgtoFl.Add();
  parcial.perRef = "2019-05";
  parcial.ideDmDev = "ADTO-2019-05";
  parcial.indPagtoTt = tpSimNao::tpNao;
  parcial.vrLiq = 1000.00;
  parcial.nrRecArq = "1.1.0000000001234567890";
  Rubrica(parcial.infoPgtoParc().Add(), "002", 0, 1000.00);
}

void PagarBeneficio(TEvtPgtos& e) {
  auto& pg = Pagamento(e, tpTpPgto::tpPgtoBenefPrev1207, Data(2019, 5, 30));
  auto& ben = pg.detPgtoBenPr();
  ben.perRef = "2019-05";
  ben.ideDmDev = "APOS-2019-05";
  ben.indPgtoTt = tpSimNao::tpNao;
  ben.vrLiq = 2060.38;
  Rubrica(ben.infoPgtoParc().Add(), "5001", 0, 2060.38);
}

void PagarFerias(TEvtPgtos& e) {
  auto& pg = Pagamento(e, tpTpPgto::tpPgtoFerias, Data(2019, 5, 2));
  auto& fer = pg.detPgtoFer().Add();
  fer.codCateg = 101;
  fer.matricula = "000123";
  fer.dtIniGoz = Data(2019, 5, 6);
  fer.qtDias = 30;
  fer.vrLiq = 2880.14;
  auto& ferias = fer.detRubrFer.Add();
  Rubrica(ferias, "150", 30, 2500.00);
  Pensao(ferias);
  Rubrica(fer.detRubrFer.Add(), "151", 0, 833.33);
}

void PagarAnterior(TEvtPgtos& e) {
  auto& pg = Pagamento(e, tpTpPgto::tpPgtoCompAnt, Data(2019, 5, 15));
  auto& ant = pg.detPgtoAnt().Add();
  ant.codCateg = 101;
  auto& base = ant.infoPgtoAnt.Add();
  base.tpBcIRRF = tpCodIncIRRF::ciiBasedeCalculoIRRFRemMensal;
  base.vrBcIRRF = 1543.20;
  auto& imposto = ant.infoPgtoAnt.Add();
  imposto.tpBcIRRF = tpCodIncIRRF::ciiValorIRRFRemMensal;
  imposto.vrBcIRRF = 22.44;
}

// A salary paid into an account abroad.
void PagarNoExterior(TEvtPgtos& e) {
  PagarFolha(e, tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
  auto& pg = e.IdeBenef.InfoPgto.Items(e.IdeBenef.InfoPgto.Count() - 1);
  pg.IndResBr = tpSimNao::tpNao;
  pg.IdePgtoExt.idePais = {"063", tpIndNIF::infBeneficiaNIF, "20-12345678-9"};
  pg.IdePgtoExt.endExt = {"Avenida Corrientes", "1234",         "Piso 5",
                          "San Nicolás",        "Buenos Aires", "C1043AAZ"};
}

struct Caso {
  const char* nome;
  std::function<void(TEvtPgtos&)> pagar;
};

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
  TEvtPgtos e(nullptr);
  Preparar(e, versao);
  caso.pagar(Cabecalho(e));
  EXPECT_EQ(GerarEValidar(e, TTipoEvento::teS1210), "") << e.XML();
  EXPECT_EQ(Alertas(e), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Periodicos, S1210Documento,
                         ::testing::Combine(::testing::ValuesIn(kCasos),
                                            ::testing::ValuesIn(kLeiautes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) + "_" +
                                  VersaoeSocialToText(std::get<1>(info.param));
                         });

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
    PagarFolha(Cabecalho(e), c.tipo, "FOLHA-2019-05");
    e.GerarXML();
    SCOPED_TRACE(TpPgtoToText(c.tipo));
    EXPECT_EQ(Ocorrencias(e.XML(), "<detPgtoFl>"), c.escreve ? 2 : 0);
  }
}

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
    EXPECT_EQ(Conteudo(e.XML(), "detRubrFer").find("matricula"), std::string::npos);
  }
}

TEST(S1210, BenefitPaidInPartWritesOnlyItsInstalments) {
  TEvtPgtos e(nullptr);
  Preparar(e, V::ve02_05_00);
  PagarBeneficio(Cabecalho(e));
  e.GerarXML();
  EXPECT_THAT(Conteudo(e.XML(), "detPgtoBenPr"), HasSubstr("<infoPgtoParc><codRubr>5001"));
  EXPECT_EQ(e.XML().find("retPgtoTot"), std::string::npos);
}

TEST(S1210, ListsOverTheirMaximumAreWrittenWholeWithOneAlert) {
  const struct {
    const char* grupo;
    int maximo;
    const char* descricao;
    std::function<void(TEvtPgtos&, int)> preencher;
  } casos[] = {
      {"infoPgto", 60, "Lista de Informações de Pagamento",
       [](TEvtPgtos& e, int n) {
         for (int i = 0; i < n; ++i) PagarAnterior(e);
       }},
      {"detPgtoFer", 5, "Lista de Detalhamento de Pagamento",
       [](TEvtPgtos& e, int n) {
         PagarFerias(e);
         auto& lista = e.IdeBenef.InfoPgto.Items(0).detPgtoFer();
         while (lista.Count() < n) {
           auto& fer = lista.Add();
           fer.codCateg = 101;
           fer.dtIniGoz = Data(2019, 5, 6);
           fer.qtDias = 10;
           Rubrica(fer.detRubrFer.Add(), "150", 10, 833.33);
         }
       }},
      {"detPgtoFl", 200, "Lista de Detalhamento de Pagamento",
       [](TEvtPgtos& e, int n) {
         PagarFolha(e, tpTpPgto::tpPgtoRemun1200, "FOLHA-2019-05");
         auto& lista = e.IdeBenef.InfoPgto.Items(0).detPgtoFl;
         while (lista.Count() < n) lista.Add().ideDmDev = "D" + std::to_string(lista.Count());
       }},
  };
  for (const auto& c : casos) {
    for (int n : {c.maximo, c.maximo + 1}) {
      TEvtPgtos e(nullptr);
      Preparar(e, V::ve02_05_00);
      c.preencher(Cabecalho(e), n);
      e.GerarXML();
      SCOPED_TRACE(std::string(c.grupo) + " " + std::to_string(n));
      EXPECT_EQ(Ocorrencias(e.XML(), "<" + std::string(c.grupo) + ">"), n);
      ASSERT_EQ(Alertas(e).size(), n > c.maximo ? 1u : 0u);
      if (n > c.maximo) {
        EXPECT_THAT(Alertas(e)[0], HasSubstr("/" + std::string(c.grupo) + "(" + c.descricao +
                                             ") - " + kAlertaMaximo + std::to_string(c.maximo)));
      }
    }
  }
}
