// S-1200: whole remuneration events of realistic workers, written through
// GerarXML and validated against the official XSD of each layout, and the
// layout switches and list limits of the event.

#include "esocial/events/s1200_remun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/esocial/periodicos_teste.h"

using namespace periodicos_teste;
using ::testing::HasSubstr;

namespace {

void Rubrica(TRubricaCollection& itens, const char* cod, double qtd, double fator, double unit,
             double valor) {
  auto& r = itens.Add();
  r.codRubr = cod;
  r.ideTabRubr = "PADARIA";
  r.qtdRubr = qtd;
  r.fatorRubr = fator;
  r.vrUnit = unit;
  r.vrRubr = valor;
}

// A baker with a monthly statement paid at the headquarters and the branch,
// a holiday statement, and differences of a collective agreement for March
// and April.
void PreencherEmpregado(TEvtRemun& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador = Empregador();
  e.ideTrabalhador.cpfTrab = "52998224725";
  e.ideTrabalhador.nisTrab = "12056412547";

  auto& mv = e.ideTrabalhador.infoMV();
  mv.indMV = tpIndMV::imvDescontadaempregador;
  auto& outra = mv.remunOutrEmpr.Add();
  outra.tpInsc = tpTpInsc::tiCNPJ;
  outra.nrInsc = "11222333000181";
  outra.codCateg = 101;
  outra.vlrRemunOE = 1850.00;

  auto& proc = e.ideTrabalhador.procJudTrab().Add();
  proc.tpTrib = tpTpTributo::tptIRRF;
  proc.nrProcJud = "00012345620195020001";
  proc.codSusp = 1;

  auto& mensal = e.dmDev.Add();
  mensal.ideDmDev = "FOLHA-2019-05";
  mensal.codCateg = 101;
  auto& matriz = mensal.infoPerApur().ideEstabLot.Add();
  matriz.tpInsc = tpTpInsc::tiCNPJ;
  matriz.nrInsc = kCnpjEmpregador;
  matriz.codLotacao = "PRODUCAO";
  matriz.qtdDiasAv = 2;
  auto& rm = matriz.remunPerApur.Add();
  rm.matricula = "000123";
  rm.indSimples = tpIndSimples::idsNenhum;
  Rubrica(rm.itensRemun, "001", 220, 0, 11.36, 2500.00);
  Rubrica(rm.itensRemun, "020", 12.5, 50, 17.05, 213.13);
  Rubrica(rm.itensRemun, "310", 0, 0, 0, 275.35);
  Rubrica(rm.itensRemun, "401", 0, 0, 0, 150.00);
  auto& op = rm.infoSaudeColet().detOper.Add();
  op.cnpjOper = "33445566000186";
  op.regANS = "123456";
  op.vrPgTit = 180.00;
  auto& plano = op.detPlano.Add();
  plano.tpDep = tpTpDep::tdFilhoOuEnteado;
  plano.cpfDep = "31846257026";
  plano.nmDep = "Lucas Ferreira Souza";
  plano.dtNascto = Data(2012, 8, 14);
  plano.vlrPgDep = 60.00;
  rm.infoAgNocivo().grauExp = tpGrauExp::ge1;

  auto& filial = mensal.infoPerApur().ideEstabLot.Add();
  filial.tpInsc = tpTpInsc::tiCNPJ;
  filial.nrInsc = kCnpjFilial;
  filial.codLotacao = "LOJA-CENTRO";
  auto& rf = filial.remunPerApur.Add();
  rf.matricula = "000123";
  Rubrica(rf.itensRemun, "001", 40, 0, 11.36, 454.40);

  auto& adc = mensal.infoPerAnt().ideADC.Add();
  adc.dtAcConv = Data(2019, 4, 10);
  adc.tpAcConv = tpTpAcConv::tacConvencaoColTrab;
  adc.compAcConv = "2019-03";
  adc.dtEfAcConv = Data(2019, 3, 1);
  adc.dsc = "Convenção coletiva dos padeiros 2019/2020";
  adc.remunSuc = tpSimNao::tpNao;
  for (const char* per : {"2019-03", "2019-04"}) {
    auto& periodo = adc.idePeriodo.Add();
    periodo.perRef = per;
    auto& lot = periodo.ideEstabLot.Add();
    lot.tpInsc = tpTpInsc::tiCNPJ;
    lot.nrInsc = kCnpjEmpregador;
    lot.codLotacao = "PRODUCAO";
    auto& ra = lot.remunPerAnt.Add();
    ra.matricula = "000123";
    Rubrica(ra.itensRemun, "050", 0, 0, 0, 87.50);
    ra.infoAgNocivo().grauExp = tpGrauExp::ge1;
  }

  auto& ferias = e.dmDev.Add();
  ferias.ideDmDev = "FERIAS-2019-05";
  ferias.codCateg = 101;
  auto& lf = ferias.infoPerApur().ideEstabLot.Add();
  lf.tpInsc = tpTpInsc::tiCNPJ;
  lf.nrInsc = kCnpjEmpregador;
  lf.codLotacao = "PRODUCAO";
  auto& rfe = lf.remunPerApur.Add();
  rfe.matricula = "000123";
  Rubrica(rfe.itensRemun, "150", 30, 0, 83.33, 2500.00);
  Rubrica(rfe.itensRemun, "151", 0, 0, 0, 833.33);
}

// A self-employed delivery man without a registration event: his personal
// data go with the remuneration.
void PreencherSemVinculo(TEvtRemun& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador = Empregador();
  e.ideTrabalhador.cpfTrab = "70421983604";
  auto& comp = e.ideTrabalhador.infoComplem();
  comp.nmTrab = "José Antônio Pereira";
  comp.dtNascto = Data(1985, 2, 20);
  comp.codCBO = "782310";
  comp.natAtividade = tpNatAtividade::navNaoInformar;
  comp.qtdDiasTrab = 12;
  auto& suc = comp.sucessaoVinc();
  suc.tpInscAnt = tpTpInsc::tiCNPJ;
  suc.cnpjEmpregAnt = "07321844000183";
  suc.matricAnt = "A-778";
  suc.dtAdm = Data(2017, 1, 9);
  suc.observacao = "Transferido por incorporação";

  auto& dm = e.dmDev.Add();
  dm.ideDmDev = "RPA-2019-05";
  dm.codCateg = 701;
  auto& lot = dm.infoPerApur().ideEstabLot.Add();
  lot.tpInsc = tpTpInsc::tiCNPJ;
  lot.nrInsc = kCnpjEmpregador;
  lot.codLotacao = "ENTREGAS";
  auto& r = lot.remunPerApur.Add();
  r.indSimples = tpIndSimples::idsIntegralmente;
  Rubrica(r.itensRemun, "524", 1, 1, 1320.00, 1320.00);
  auto& cont = dm.infoComplCont();
  cont.codCBO = "782310";
  cont.natAtividade = tpNatAtividade::navUrbano;
  cont.qtdDiasTrab = 12;
}

// An intermittent worker called twice in the month.
void PreencherIntermitente(TEvtRemun& e) {
  PreencherIdeEvento(e.ideEvento);
  e.ideEmpregador = Empregador();
  e.ideTrabalhador.cpfTrab = "04587231002";
  e.ideTrabalhador.nisTrab = "17033259504";
  e.ideTrabalhador.infoInterm().qtdDiasInterm = 9;
  auto& dm = e.dmDev.Add();
  dm.ideDmDev = "INTERM-2019-05";
  dm.codCateg = 111;
  auto& lot = dm.infoPerApur().ideEstabLot.Add();
  lot.tpInsc = tpTpInsc::tiCNPJ;
  lot.nrInsc = kCnpjFilial;
  lot.codLotacao = "LOJA-CENTRO";
  auto& r = lot.remunPerApur.Add();
  r.matricula = "000456";
  Rubrica(r.itensRemun, "001", 72, 0, 9.50, 684.00);
  for (const char* conv : {"CONV-0501", "CONV-0517"}) {
    r.infoTrabInterm.Add().codConv = conv;
    dm.infoTrabInterm.Add().codConv = conv;
  }
}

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

TEST_P(S1200Documento, ValidatesAgainstTheLayoutXsd) {
  const auto& [caso, versao] = GetParam();
  TEvtRemun evento(nullptr);
  Preparar(evento, versao);
  caso.preencher(evento);
  EXPECT_EQ(GerarEValidar(evento, TTipoEvento::teS1200), "") << evento.XML();
  EXPECT_EQ(Alertas(evento), std::vector<std::string>{});
  EXPECT_EQ(evento.Id, "ID1456789120000002019060510300000001");
}

INSTANTIATE_TEST_SUITE_P(Periodicos, S1200Documento,
                         ::testing::Combine(::testing::ValuesIn(kCasos),
                                            ::testing::ValuesIn(kLeiautes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) + "_" +
                                  VersaoeSocialToText(std::get<1>(info.param));
                         });

TEST(S1200, CallsOfIntermittentWorkMoveIntoTheRemunerationWith2402) {
  struct Caso {
    V versao;
    int noDemonstrativo;  // calls written after infoPerApur/infoPerAnt
    int naRemuneracao;    // calls written inside remunPerApur
    bool infoInterm;
  } casos[] = {
      {V::ve02_04_01, 2, 0, false}, {V::ve02_04_02, 0, 2, true}, {V::ve02_05_00, 0, 2, true}};
  for (const auto& c : casos) {
    TEvtRemun e(nullptr);
    Preparar(e, c.versao);
    PreencherIntermitente(e);
    e.GerarXML();
    const std::string xml = e.XML();
    const std::string remun = Conteudo(xml, "remunPerApur");
    const std::string depois = xml.substr(xml.find("</infoPerApur>"));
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
    const std::string comp = Conteudo(e.XML(), "infoComplem");
    SCOPED_TRACE(VersaoeSocialToText(versao));
    // The CBO and days of work stay in infoComplem only in 2.4.01.
    EXPECT_EQ(comp.find("<codCBO>") != std::string::npos, versao == V::ve02_04_01);
    EXPECT_EQ(comp.find("<qtdDiasTrab>12") != std::string::npos, versao == V::ve02_04_01);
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
  EXPECT_EQ(Ocorrencias(xml, "<infoSaudeColet>"), 1);
  EXPECT_EQ(Conteudo(xml, "infoPerAnt").find("infoSaudeColet"), std::string::npos);
  EXPECT_EQ(Conteudo(xml, "infoComplCont"), "<codCBO>848305</codCBO>");
  // indSimples idsNenhum is not written; the second statement never read
  // infoComplCont.
  EXPECT_EQ(xml.find("<indSimples>"), std::string::npos);
  EXPECT_EQ(Ocorrencias(xml, "<infoComplCont>"), 1);
}

TEST(S1200, ListsOverTheirMaximumAreWrittenWholeWithOneAlert) {
  {
    TEvtRemun e(nullptr);
    Preparar(e, V::ve02_05_00);
    PreencherSemVinculo(e);
    auto& lot = e.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0);
    for (int i = 0; i < 8; ++i) Rubrica(lot.remunPerApur.Add().itensRemun, "524", 1, 1, 10, 10);
    e.GerarXML();
    EXPECT_EQ(Ocorrencias(e.XML(), "<remunPerApur>"), 9);
    ASSERT_EQ(Alertas(e).size(), 1u);
    EXPECT_THAT(Alertas(e)[0], HasSubstr("(Lista de remunPerApur)"));
    EXPECT_THAT(Alertas(e)[0], HasSubstr(std::string(kAlertaMaximo) + "8"));
  }
  for (int quantidade : {99, 100}) {
    TEvtRemun e(nullptr);
    Preparar(e, V::ve02_05_00);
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
      EXPECT_THAT(Alertas(e)[0], HasSubstr("/dmDev(Lista de Demostrativo de Valores) - " +
                                           std::string(kAlertaMaximo) + "99."));
    }
  }
}

TEST(S1200, ListItemOwnsItsEvent) {
  TS1200Collection lista;
  auto& item = lista.Add();
  EXPECT_EQ(item.TipoEvento(), TTipoEvento::teS1200);
  item.evtRemun().ideTrabalhador.cpfTrab = "52998224725";
  EXPECT_EQ(lista.Items(0).evtRemun().ideTrabalhador.cpfTrab, "52998224725");
}
