/*
 * Tests the S-2299 dismissal event writer. Preencher fills every group of TEvtDeslig, and the
 * tests check which groups the writer keeps for a given motive and layout. The parameterized table
 * states per motive which motive-dependent groups must appear, while the test derives
 * layout-dependent groups from version comparisons. Other tests cover the notice end date, the
 * lazily created rescission amounts, intermittent days, and the loan list limits per layout
 * through the shared list-limit suite.
 */
#include "esocial/events/s2299_deslig.h"

#include "tests/esocial/evento_trabalhador_teste.h"
#include "tests/esocial/lista_limite_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// A dismissal with every group filled; which of them are written depends on
// the motive and the layout.
void Preencher(TEvtDeslig& e, V versao, const std::string& motivo) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeVinculo.cpfTrab = "21745612394";
  e.IdeVinculo.nisTrab = "17032856118";
  e.IdeVinculo.matricula = "000128";

  TInfoDeslig& d = e.InfoDeslig;
  // The motive is stored as text. MotivesCompareAsTextExceptForSuccession shows that the
  // death-certificate check matches the exact text, while the succession check reads it as a
  // number.
  d.mtvDeslig = motivo;
  d.dtDeslig = Data(2021, 7, 30);
  // NoticeEndDateOnlyWhenTheNoticeIsPaid switches this flag to tpNao and expects dtProjFimAPI to
  // disappear.
  d.indPagtoAPI = tpSimNao::tpSim;
  d.dtProjFimAPI = Data(2021, 9, 3);
  d.pensAlim = tpPensaoAlim::paPercentualDePensaoAlimenticia;
  d.percAliment = 30;
  d.nrCertObito = "12345678901234567890123456789012";
  d.nrProcTrab = "00012345620215020001";
  d.indCumprParc = tpCumprParcialAviso::cpaAvisoprevioIndenizadoNaoExigivel;
  d.Observacao = "Rescisao sem justa causa por iniciativa do empregador";
  // Both the single Observacao and the observacoes list are filled; the table test expects the
  // observacoes group only from layout 2.4.02 on.
  d.observacoes.Add().observacao = "Rescisao sem justa causa por iniciativa do empregador";
  d.SucessaoVinc.CnpjEmpSucessora = "04512378000125";
  d.transfTit.cpfSubstituto = "39053344705";
  d.transfTit.dtNascto = Data(1975, 4, 12);
  d.mudancaCPF.novoCPF = "11144477735";
  d.Quarentena.dtFimQuar = Data(2021, 12, 31);
  // This loan carries idConsig S, which the table test expects only before 2.4.02, while insConsig
  // must appear in every layout.
  auto& consig = d.consigFGTS.Add();
  consig.idConsig = tpSimNao::tpSim;
  consig.insConsig = "00341";
  consig.nrContr = "778899001";

  // VerbasResc() creates the rescission amounts on its first call; RescissionAmountsOnlyOnceRead
  // checks through verbasRescInst() that they stay absent when it is never called.
  TVerbasRescS2299& verbas = d.VerbasResc();
  auto& dmDev = verbas.dmDev.Add();
  dmDev.ideDmDev = "RESC-2021-07";
  AdicionarEstabLot(dmDev.infoPerApur().ideEstabLot, "1000", 4850.37);
  auto& acordo = dmDev.infoPerAnt().ideADC.Add();
  acordo.dtAcConv = Data(2021, 3, 15);
  acordo.tpAcConv = tpTpAcConv::tacAcordoColTrab;
  acordo.compAcConv = "2021-03";
  acordo.dtEfAcConv = Data(2021, 1, 1);
  acordo.dsc = "Reajuste da convencao coletiva 2021";
  auto& periodo = acordo.idePeriodo.Add();
  periodo.perRef = "2021-01";
  AdicionarEstabLot(periodo.ideEstabLot, "1010", 121.40);
  dmDev.infoTrabInterm.Add().codConv = "CONV0001";
  auto& proc = verbas.procJudTrab().Add();
  proc.tpTrib = tpTpTributo::tptPrevidenciaria;
  proc.nrProcJud = "00012345620215020002";
  proc.codSusp = 1234;
  verbas.infoMV().indMV = tpIndMV::imvDescontadaoutras;
  auto& outra = verbas.infoMV().remunOutrEmpr.Add();
  outra.tpInsc = tpTpInsc::tiCNPJ;
  outra.nrInsc = "60370199000171";
  outra.codCateg = 101;
  outra.vlrRemunOE = 2300;
  // ProcCS sits inside the amounts, so procCS can appear only when verbasResc does, and the table
  // test expects it only from 2.4.02 on.
  verbas.ProcCS.nrProcJud = "00012345620215020003";
}

// The groups a motive brings, whatever the layout.
struct Motivo {
  // Each flag below says whether its group must be written for the motive; groups that depend only
  // on the layout are not listed.
  std::string mtv;
  V versao;
  bool sucessao;
  bool transfTit;
  bool verbas;
  bool certObito;
  bool procTrab;
};

class S2299Motivos : public testing::TestWithParam<Motivo> {};

}  // namespace

TEST_P(S2299Motivos, WriteTheGroupsOfTheMotiveAndLayout) {
  KV_REQUIRE_SCHEMAS();
  const Motivo& m = GetParam();
  auto componente = kvtest::TestComponent(m.versao);
  TEvtDeslig evento(componente.get());
  Preencher(evento, m.versao, m.mtv);
  EsperarValido(evento);
  const std::string& xml = evento.XML();
  // Both flags rely on the ordering of TVersaoeSocial values: for 2.4.01 both are false, for
  // 2.4.02 only v0402 is true, and for 2.5.00 both are true.
  const bool v0402 = m.versao >= V::ve02_04_02, v0500 = m.versao >= V::ve02_05_00;
  EXPECT_EQ(Contem(xml, "<sucessaoVinc>"), m.sucessao);
  // The successor inscription type is written only in 2.5.00 and only with the succession group;
  // motive 11 on 2.4.02, for example, expects sucessaoVinc without it.
  EXPECT_EQ(Contem(xml, "<tpInscSuc>1</tpInscSuc>"), m.sucessao && v0500);
  EXPECT_EQ(Contem(xml, "<transfTit>"), m.transfTit);
  EXPECT_EQ(Contem(xml, "<verbasResc>"), m.verbas);
  EXPECT_EQ(Contem(xml, "<procCS>"), m.verbas && v0402);
  EXPECT_EQ(Contem(xml, "<nrCertObito>"), m.certObito);
  EXPECT_EQ(Contem(xml, "<nrProcTrab>"), m.procTrab);
  EXPECT_EQ(Contem(xml, "<mudancaCPF>"), v0500);
  EXPECT_EQ(Contem(xml, "<observacoes>"), v0402);
  EXPECT_EQ(Contem(xml, "<idConsig>S</idConsig>"), !v0402);
  // Quarantine and loans do not depend on the motive.
  EXPECT_TRUE(Contem(xml, "<quarentena><dtFimQuar>2021-12-31</dtFimQuar></quarentena>"));
  EXPECT_TRUE(Contem(xml, "<insConsig>00341</insConsig>"));
  // The signature is checked only for motive 02 on 2.5.00.
  if (m.mtv == "02" && m.versao == V::ve02_05_00) EsperarAssinaturaValida(evento);
}

// Each row gives the motive, the layout and the five expected flags in the order of the column
// comment.
INSTANTIATE_TEST_SUITE_P(Tabela, S2299Motivos,
                         testing::Values(
                             // mtv   layout        sucessao transfTit verbas certObito procTrab
                             Motivo{"02", V::ve02_04_01, false, false, true, false, false},
                             Motivo{"02", V::ve02_04_02, false, false, true, false, false},
                             Motivo{"02", V::ve02_05_00, false, false, true, false, false},
                             Motivo{"09", V::ve02_04_02, false, false, true, true, false},
                             Motivo{"10", V::ve02_05_00, false, false, true, true, false},
                             Motivo{"11", V::ve02_04_02, true, false, false, false, false},
                             Motivo{"11", V::ve02_05_00, true, false, false, false, false},
                             Motivo{"17", V::ve02_04_01, false, false, true, false, true},
                             Motivo{"17", V::ve02_05_00, false, false, true, false, true},
                             Motivo{"25", V::ve02_04_01, true, false, false, false, false},
                             Motivo{"30", V::ve02_04_02, true, false, false, false, false},
                             Motivo{"34", V::ve02_04_01, false, true, false, false, false},
                             Motivo{"34", V::ve02_05_00, false, true, false, false, false},
                             Motivo{"36", V::ve02_04_02, false, false, false, false, false}),
                         [](const testing::TestParamInfo<Motivo>& caso) {
                           // Test names join the motive and the layout text, so motive 02 becomes
                           // Motivo02Layout followed by VersaoeSocialToText of the version.
                           return "Motivo" + caso.param.mtv + "Layout" +
                                  VersaoeSocialToText(caso.param.versao);
                         });

TEST(S2299, MotivesCompareAsTextExceptForSuccession) {
  TEvtDeslig evento(nullptr);
  // "9" is not the text "09" of the table's death-certificate row, so the certificate number is
  // not written.
  Preencher(evento, V::ve02_04_02, "9");
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_FALSE(Contem(evento.XML(), "<nrCertObito>"));

  // The succession test reads the motive as a number.
  TEvtDeslig sucessao(nullptr);
  // " 11" with a leading space still selects succession. Clearing the successor CNPJ then drops
  // the group, so the group needs that field as well as the motive.
  Preencher(sucessao, V::ve02_04_02, " 11");
  ASSERT_TRUE(sucessao.GerarXML());
  EXPECT_TRUE(Contem(sucessao.XML(), "<sucessaoVinc>"));
  sucessao.InfoDeslig.SucessaoVinc.CnpjEmpSucessora.clear();
  ASSERT_TRUE(sucessao.GerarXML());
  EXPECT_FALSE(Contem(sucessao.XML(), "<sucessaoVinc>"));
}

TEST(S2299, NoticeEndDateOnlyWhenTheNoticeIsPaid) {
  TEvtDeslig evento(nullptr);
  Preencher(evento, V::ve02_04_02, "02");
  evento.InfoDeslig.indPagtoAPI = tpSimNao::tpNao;
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_FALSE(Contem(evento.XML(), "dtProjFimAPI"));
}

TEST(S2299, RescissionAmountsOnlyOnceRead) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtDeslig evento(componente.get());
  Identificar(evento, V::ve02_04_02);
  // Preencher is not used here, so VerbasResc() is never called before validation.
  evento.IdeVinculo = {"21745612394", "17032856118", "000128", 0};
  evento.InfoDeslig.mtvDeslig = "02";
  evento.InfoDeslig.dtDeslig = Data(2021, 7, 30);
  evento.InfoDeslig.indPagtoAPI = tpSimNao::tpNao;
  EsperarValido(evento);
  EXPECT_FALSE(Contem(evento.XML(), "verbasResc"));
  // Generating and validating the XML must not have created the amounts either.
  EXPECT_FALSE(evento.InfoDeslig.verbasRescInst());
}

TEST(S2299, IntermittentDaysFromLayout0402AndNeverZero) {
  for (V versao : {V::ve02_04_01, V::ve02_04_02, V::ve02_05_00}) {
    TEvtDeslig evento(nullptr);
    Preencher(evento, versao, "02");
    ASSERT_TRUE(evento.GerarXML());
    EXPECT_FALSE(Contem(evento.XML(), "qtdDiasInterm")) << VersaoeSocialToText(versao);
    // Preencher leaves QtdDiasInterm at its default, which no layout writes; set to 12, it appears
    // only from 2.4.02 on.
    evento.InfoDeslig.QtdDiasInterm = 12;
    ASSERT_TRUE(evento.GerarXML());
    EXPECT_EQ(Contem(evento.XML(), "<qtdDiasInterm>12</qtdDiasInterm>"), versao >= V::ve02_04_02)
        << VersaoeSocialToText(versao);
  }
}

// Layout 2.4.01 requires exactly one consigFGTS group.
TEST(S2299, Layout0401LoanGroup) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_01);
  TEvtDeslig evento(componente.get());
  Preencher(evento, V::ve02_04_01, "02");
  // After the list is cleared, 2.4.01 still writes one consigFGTS group holding idConsig N, which
  // keeps the single group the layout requires.
  evento.InfoDeslig.consigFGTS.Clear();
  EsperarValido(evento);
  EXPECT_EQ(Elemento(evento.XML(), "consigFGTS"), "<idConsig>N</idConsig>");
}

namespace {

// The loans backed by FGTS: one in layout 2.4.01, 9 in 2.4.02, 99 in 2.5.00.
ListaCase Emprestimos(V versao, int maximo, const char* xsd) {
  // The lambda captures the layout by value, so each list case keeps its own. It clears the loan
  // that Preencher added and adds n identical ones before returning what EscritaDoEvento gives.
  return {"consigFGTS",
          maximo,
          "Informações sobre operação de crédito consignado com garantia de FGTS",
          [versao](int n) {
            TEvtDeslig evento(nullptr);
            Preencher(evento, versao, "02");
            evento.InfoDeslig.consigFGTS.Clear();
            for (int i = 0; i < n; ++i)
              evento.InfoDeslig.consigFGTS.Add() = {tpSimNao::tpSim, "00104", "5566"};
            return EscritaDoEvento(evento);
          },
          xsd,
          nullptr,
          "<infoDeslig>"};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(S2299, ListaRepetida,
                         ::testing::Values(Emprestimos(V::ve02_04_01, 1, "evtDeslig-v02_04_01.xsd"),
                                           Emprestimos(V::ve02_04_02, 9, "evtDeslig-v02_04_02.xsd"),
                                           Emprestimos(V::ve02_05_00, 99,
                                                       "evtDeslig-v02_05_00.xsd")),
                         NomeDaLista);
