/*
 * Tests the S-2240 exposure-to-risk event writer. Preencher fills one TEvtExpRisco in one of three
 * variants, and each variant fills only the start, change or end group before the test checks the
 * XML. Schema tests need a component from kvtest::TestComponent so that EsperarValido can
 * validate. The other tests pass nullptr and only call GerarXML and read elements.
 * AdicionarAmbiente builds the environment used by the start and change variants, and the
 * list-limit case reuses Preencher before it replaces respReg.
 */
#include "esocial/events/s2240_exp_risco.h"

#include "tests/esocial/evento_trabalhador_teste.h"
#include "tests/esocial/lista_limite_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// Chooses which one of iniExpRisco, altExpRisco and fimExpRisco Preencher fills; the schema test
// expects exactly that group in the XML and neither of the others.
enum class Variante { Inicio, Alteracao, Fim };

// A press operator exposed to noise, with hearing protection.
void AdicionarAmbiente(TInfoAmbCollection& ambientes, bool comProtecao) {
  // Adds a single environment with one noise risk factor. Both utilization flags are set even when
  // comProtecao is false, so epcEpi always has content and only its epc and epi lists depend on
  // the flag.
  auto& amb = ambientes.Add();
  amb.codAmb = "PRENSAS01";
  amb.InfoAtiv.dscAtivDes = "Operacao de prensa excentrica na estamparia";
  auto& ruido = amb.FatRisco.Add();
  ruido.codFatRis = "02.01.001";
  ruido.intConc = "92 dB(A)";
  ruido.tecMedicao = "Dosimetria NHO 01";
  ruido.epcEpi.utilizEPC = tpUtilizEPC::uEPCUtilizado;
  ruido.epcEpi.utilizEPI = tpUtilizEPI::uEPIUtilizado;
  // Returning here leaves epc() and epi() untouched, which ProtectionListsOnlyWhenFilled relies on
  // to see epcEpi written with just the two utilization codes.
  if (!comProtecao) return;
  auto& epc = ruido.epcEpi.epc().Add();
  epc.dscEpc = "Enclausuramento acustico da prensa";
  epc.eficEpc = tpSimNao::tpSim;
  auto& epi = ruido.epcEpi.epi().Add();
  epi.caEPI = "14235";
  epi.eficEpi = tpSimNao::tpSim;
  epi.medProtecao = tpSimNao::tpSim;
  epi.condFuncto = tpSimNao::tpSim;
  epi.przValid = tpSimNao::tpSim;
  epi.periodicTroca = tpSimNao::tpSim;
  epi.higienizacao = tpSimNao::tpSim;
}

void Preencher(TEvtExpRisco& e, V versao, Variante variante) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeVinculo.cpfTrab = "11144477735";
  e.IdeVinculo.nisTrab = "20945678910";
  e.IdeVinculo.matricula = "000310";
  TinfoExpRisco& info = e.infoExpRisco;
  // Each case fills one group only: the start variant gets protection lists, the change variant
  // does not, and the end variant carries just an environment code with no risk factors.
  switch (variante) {
    case Variante::Inicio:
      info.iniExpRisco.dtCondicao = Data(2021, 3, 1);
      AdicionarAmbiente(info.iniExpRisco.InfoAmb, true);
      break;
    case Variante::Alteracao:
      info.altExpRisco.dtCondicao = Data(2021, 9, 1);
      AdicionarAmbiente(info.altExpRisco.InfoAmb, false);
      break;
    case Variante::Fim:
      info.fimExpRisco.dtFimCondicao = Data(2021, 11, 30);
      info.fimExpRisco.infoAmb.Add().codAmb = "PRENSAS01";
      break;
  }
  // One responsible is added after the switch for every variant, so the list-limit case below must
  // clear respReg before adding its own n entries.
  auto& resp = info.respReg.Add();
  resp.dtIni = Data(2020, 1, 1);
  resp.nisResp = "12056412545";
  resp.nrOc = "5062123456";
  resp.ufOC = tpuf::ufSP;
}

struct Caso {
  Variante variante;
  V versao;
};

class S2240Documento : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(S2240Documento, ValidatesAgainstTheOfficialSchema) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam().versao);
  TEvtExpRisco evento(componente.get());
  Preencher(evento, GetParam().versao, GetParam().variante);
  EsperarValido(evento);
  const std::string& xml = evento.XML();
  // Each start tag must appear exactly when its variant was chosen; for Fim the first two
  // comparisons expect false and the third expects true.
  EXPECT_EQ(Contem(xml, "<iniExpRisco>"), GetParam().variante == Variante::Inicio);
  EXPECT_EQ(Contem(xml, "<altExpRisco>"), GetParam().variante == Variante::Alteracao);
  EXPECT_EQ(Contem(xml, "<fimExpRisco>"), GetParam().variante == Variante::Fim);
  EXPECT_TRUE(Contem(xml, "</infoExpRisco>"));
  // The signature is checked for one case only, the start variant on layout 2.4.02.
  if (GetParam().variante == Variante::Inicio && GetParam().versao == V::ve02_04_02)
    EsperarAssinaturaValida(evento);
}

// All three variants run on 2.4.02, and only the start variant also runs on 2.4.01.
INSTANTIATE_TEST_SUITE_P(Variantes, S2240Documento,
                         testing::Values(Caso{Variante::Inicio, V::ve02_04_02},
                                         Caso{Variante::Alteracao, V::ve02_04_02},
                                         Caso{Variante::Fim, V::ve02_04_02},
                                         Caso{Variante::Inicio, V::ve02_04_01}));

TEST(S2240, EndWritesTheEnvironmentCodesOnly) {
  TEvtExpRisco evento(nullptr);
  Preencher(evento, V::ve02_04_02, Variante::Fim);
  // Adds a second environment, this one with a full risk factor and protection lists. The expected
  // text shows that the end group writes both environments with codAmb alone and drops everything
  // else.
  AdicionarAmbiente(evento.infoExpRisco.fimExpRisco.infoAmb, true);
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_EQ(Elemento(evento.XML(), "fimExpRisco"),
            "<dtFimCondicao>2021-11-30</dtFimCondicao><infoAmb><codAmb>PRENSAS01</codAmb></infoAmb>"
            "<infoAmb><codAmb>PRENSAS01</codAmb></infoAmb>");
}

TEST(S2240, ProtectionListsOnlyWhenFilled) {
  TEvtExpRisco evento(nullptr);
  Preencher(evento, V::ve02_04_02, Variante::Alteracao);
  ASSERT_TRUE(evento.GerarXML());
  // Without protection, epcEpi holds only the two utilization codes, each written as 2 for the
  // Utilizado values.
  EXPECT_EQ(Elemento(evento.XML(), "epcEpi"), "<utilizEPC>2</utilizEPC><utilizEPI>2</utilizEPI>");

  TEvtExpRisco comProtecao(nullptr);
  Preencher(comProtecao, V::ve02_04_02, Variante::Inicio);
  ASSERT_TRUE(comProtecao.GerarXML());
  const std::string grupo = Elemento(comProtecao.XML(), "epcEpi");
  EXPECT_TRUE(Contem(grupo, "<epc><dscEpc>Enclausuramento acustico da prensa</dscEpc>"));
  EXPECT_TRUE(Contem(grupo, "<epi><caEPI>14235</caEPI>"));
}

TEST(S2240, WorkerWithoutNis) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_01);
  TEvtExpRisco evento(componente.get());
  Preencher(evento, V::ve02_04_01, Variante::Inicio);
  evento.IdeVinculo.nisTrab.clear();
  EsperarValido(evento);
  EXPECT_EQ(Elemento(evento.XML(), "ideVinculo"),
            "<cpfTrab>11144477735</cpfTrab><matricula>000310</matricula>");
}

// The lambda rebuilds a start event, replaces respReg with n entries that leave ufOC unset, and
// returns what EscritaDoEvento gives for it; 9 is the limit passed for respReg on layout 2.4.02.
INSTANTIATE_TEST_SUITE_P(S2240, ListaRepetida,
                         ::testing::Values(ListaCase{
                             "respReg", 9, "Lista de Responsáveis pelo registro",
                             [](int n) {
                               TEvtExpRisco evento(nullptr);
                               Preencher(evento, V::ve02_04_02, Variante::Inicio);
                               auto& lista = evento.infoExpRisco.respReg;
                               lista.Clear();
                               for (int i = 0; i < n; ++i) {
                                 auto& resp = lista.Add();
                                 resp.dtIni = Data(2020, 1, 1);
                                 resp.nisResp = "12056412545";
                                 resp.nrOc = "5062123456";
                               }
                               return EscritaDoEvento(evento);
                             },
                             "evtExpRisco-v02_04_02.xsd", nullptr, "<infoExpRisco>"}),
                         NomeDaLista);
