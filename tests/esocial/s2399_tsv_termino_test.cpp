/*
 * Builds the S-2399 end of a worker without employment bond and checks the XML across categories
 * and layouts. Preencher fills a complete termination: alimony, one statement with one
 * establishment, one lawsuit, another employer's pay under the multiple-bond group, and a
 * quarantine end date. The parameterised test validates each case against the schemas. The plain
 * tests narrow the input to show when alimony, amounts and the suspension code are written. The
 * last suite hands a list builder to the shared ListaRepetida tests for the 50-statement limit of
 * dmDev.
 */
#include "esocial/events/s2399_tsv_termino.h"

#include "tests/esocial/evento_trabalhador_teste.h"
#include "tests/esocial/lista_limite_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// The end of a director's term with the amounts paid on termination.
void Preencher(TEvtTSVTermino& e, V versao, int codCateg) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeTrabSemVInc.cpfTrab = "39053344705";
  e.IdeTrabSemVInc.nisTrab = "20945678910";
  e.IdeTrabSemVInc.codCateg = codCateg;
  TInfoTSVTermino& t = e.InfoTSVTermino;
  t.dtTerm = Data(2021, 10, 31);
  t.mtvDesligTSV = "01";
  t.pensAlim = tpPensaoAlim::paPercentualeValordePensaoAlimenticia;
  t.percAliment = 20;
  t.vrAlim = 850.75;
  // Add returns the new item, which is then filled in place; the same holds for procJudTrab and
  // remunOutrEmpr below.
  auto& dmDev = t.verbasResc.dmDev.Add();
  dmDev.ideDmDev = "TERM-2021-10";
  AdicionarEstabLot(dmDev.ideEstabLot, "3000", 18500);
  auto& proc = t.verbasResc.procJudTrab().Add();
  proc.tpTrib = tpTpTributo::tptIRRF;
  proc.nrProcJud = "00098765420214030001";
  proc.codSusp = 77;
  t.verbasResc.infoMV().indMV = tpIndMV::imvDescontadaempregador;
  auto& outra = t.verbasResc.infoMV().remunOutrEmpr.Add();
  outra.tpInsc = tpTpInsc::tiCNPJ;
  outra.nrInsc = "04512378000125";
  outra.codCateg = 721;
  outra.vlrRemunOE = 9800;
  t.quarentena.dtFimQuar = Data(2022, 4, 30);
}

struct Caso {
  int codCateg;
  V versao;
};

class S2399Documento : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(S2399Documento, ValidatesAgainstTheOfficialSchema) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam().versao);
  TEvtTSVTermino evento(componente.get());
  Preencher(evento, GetParam().versao, GetParam().codCateg);
  EsperarValido(evento);
  EXPECT_TRUE(Contem(evento.XML(), "<verbasResc><dmDev><ideDmDev>TERM-2021-10</ideDmDev>"));
  EXPECT_TRUE(Contem(evento.XML(), "<quarentena>"));
  // The signature is checked for one case only: category 721 in layout ve02_05_00.
  if (GetParam().codCateg == 721 && GetParam().versao == V::ve02_05_00)
    EsperarAssinaturaValida(evento);
}

INSTANTIATE_TEST_SUITE_P(Variantes, S2399Documento,
                         testing::Values(Caso{721, V::ve02_04_02}, Caso{721, V::ve02_04_01},
                                         Caso{721, V::ve02_05_00}, Caso{201, V::ve02_05_00},
                                         Caso{901, V::ve02_05_00}));

TEST(S2399, AlimonyOnlyForItsCategoriesInLayout0500) {
  struct {
    int codCateg;
    V versao;
    bool pensao;
  } casos[] = {{201, V::ve02_04_02, false}, {201, V::ve02_05_00, true},
               {202, V::ve02_05_00, true},  {721, V::ve02_05_00, true},
               {722, V::ve02_05_00, false}, {721, V::ve02_04_01, false}};
  // Each case rebuilds the full event. Alimony is expected only in ve02_05_00, and there only for
  // 201, 202 and 721, not 722. percAliment 20 comes out as 20.00, with two decimals.
  for (const auto& c : casos) {
    TEvtTSVTermino evento(nullptr);
    Preencher(evento, c.versao, c.codCateg);
    ASSERT_TRUE(evento.GerarXML());
    EXPECT_EQ(Contem(evento.XML(),
                     "<pensAlim>3</pensAlim><percAliment>20.00</percAliment>"
                     "<vrAlim>850.75</vrAlim>"),
              c.pensao)
        << c.codCateg << " " << VersaoeSocialToText(c.versao);
  }
  // pensAlim is always written there, the amounts only when not zero.
  TEvtTSVTermino semPensao(nullptr);
  Preencher(semPensao, V::ve02_05_00, 201);
  // Code 0 is what paNaoExistePensaoAlimenticia writes, and it sits directly between mtvDesligTSV
  // and verbasResc.
  semPensao.InfoTSVTermino.pensAlim = tpPensaoAlim::paNaoExistePensaoAlimenticia;
  semPensao.InfoTSVTermino.percAliment = 0;
  semPensao.InfoTSVTermino.vrAlim = 0;
  ASSERT_TRUE(semPensao.GerarXML());
  EXPECT_TRUE(Contem(semPensao.XML(),
                     "<mtvDesligTSV>01</mtvDesligTSV><pensAlim>0</pensAlim>"
                     "<verbasResc>"));
}

// The event is filled by hand rather than with Preencher, so no statement, lawsuit, alimony,
// reason or quarantine is set. infoTSVTermino then holds only dtTerm.
TEST(S2399, NoStatementsNorProcessesWriteNoAmounts) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtTSVTermino evento(componente.get());
  Identificar(evento, V::ve02_04_02);
  // Resetting the whole group leaves nisTrab and every other worker field empty before only CPF
  // and category are set again.
  evento.IdeTrabSemVInc = {};
  evento.IdeTrabSemVInc.cpfTrab = "39053344705";
  evento.IdeTrabSemVInc.codCateg = 701;
  evento.InfoTSVTermino.dtTerm = Data(2021, 10, 31);
  // A multiple-bond group alone does not bring the amounts.
  evento.InfoTSVTermino.verbasResc.infoMV().indMV = tpIndMV::imvDescontadaempregador;
  EsperarValido(evento);
  EXPECT_EQ(Elemento(evento.XML(), "infoTSVTermino"), "<dtTerm>2021-10-31</dtTerm>");
}

// A lawsuit without a suspension code: optional from layout 2.4.02 on.
TEST(S2399, LawsuitWithoutSuspensionCodeLeavesItOut) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_05_00);
  TEvtTSVTermino evento(componente.get());
  Preencher(evento, V::ve02_05_00, 721);
  // A zero suspension code drops codSusp. tpTrib IRRF is written as 1, so procJudTrab ends at
  // nrProcJud.
  evento.InfoTSVTermino.verbasResc.procJudTrab()[0].codSusp = 0;
  EsperarValido(evento);
  EXPECT_EQ(Elemento(evento.XML(), "procJudTrab"),
            "<tpTrib>1</tpTrib><nrProcJud>00098765420214030001</nrProcJud>");
}

// The case names the list dmDev, with a limit of 50, its description, the ve02_04_02 schema file
// and an anchor text. Its builder returns the event's output for n statements.
INSTANTIATE_TEST_SUITE_P(S2399, ListaRepetida,
                         ::testing::Values(ListaCase{
                             "dmDev", 50, "Lista de Demonstrativos",
                             [](int n) {
                               TEvtTSVTermino evento(nullptr);
                               Preencher(evento, V::ve02_04_02, 721);
                               auto& lista = evento.InfoTSVTermino.verbasResc.dmDev;
                               // Clear removes the statement Preencher added, so the list holds
                               // exactly n items, D1 to Dn, each with one establishment.
                               lista.Clear();
                               for (int i = 1; i <= n; ++i) {
                                 auto& dmDev = lista.Add();
                                 dmDev.ideDmDev = "D" + std::to_string(i);
                                 AdicionarEstabLot(dmDev.ideEstabLot, "3000", 10);
                               }
                               return EscritaDoEvento(evento);
                             },
                             "evtTSVTermino-v02_04_02.xsd", nullptr, "<verbasResc>"}),
                         NomeDaLista);
