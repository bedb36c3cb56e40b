/*
 * Tests the S-2241 unhealthy-conditions and special-retirement event. Preencher fills every start,
 * change and end group of both InsalPeric and AposentEsp, and the tests check the written XML
 * against the schema and fixed fragments. Each group gets a date through its Dt...Condicao()
 * accessor and one environment. AdicionarAmbiente always gives that environment two risk factors,
 * which lets the tests see where risk factors are dropped and where the element name changes.
 */
#include "esocial/events/s2241_ins_apo.h"

#include "tests/esocial/evento_trabalhador_teste.h"
#include "tests/esocial/lista_limite_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// Every environment gets the same two risk factors, so only codAmb tells environments apart; the
// list-limit case relies on this by giving each index its own codAmb.
void AdicionarAmbiente(TInfoAmbCollection& ambientes, const std::string& codAmb) {
  auto& amb = ambientes.Add();
  amb.codAmb = codAmb;
  amb.FatRisco.Add().codFatRis = "02.01.001";
  amb.FatRisco.Add().codFatRis = "01.18.001";
}

// A foundry worker: unhealthy conditions and special retirement, started,
// changed to another environment and ended.
void Preencher(TEvtInsApo& e, V versao) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeVinculo.cpfTrab = "93541134780";
  e.IdeVinculo.nisTrab = "12345678900";
  e.IdeVinculo.matricula = "000777";
  TInsalPeric& ins = e.InsalPeric;
  // The date is set through an accessor that returns a reference.
  // NoDatesStillWritesBothGroupsEmpty shows that a group filled without its date is left out of
  // the XML.
  ins.iniInsalPeric.DtiniCondicao() = Data(2019, 1, 2);
  AdicionarAmbiente(ins.iniInsalPeric.InfoAmb, "FUNDICAO");
  ins.altInsalPeric.DtaltCondicao() = Data(2020, 7, 1);
  AdicionarAmbiente(ins.altInsalPeric.InfoAmb, "FORNO02");
  ins.fimInsalPeric.DtfimCondicao() = Data(2021, 8, 31);
  AdicionarAmbiente(ins.fimInsalPeric.InfoAmb, "FORNO02");
  TAposentEsp& apo = e.AposentEsp;
  apo.iniAposentEsp.DtiniCondicao() = Data(2019, 1, 2);
  AdicionarAmbiente(apo.iniAposentEsp.InfoAmb, "FUNDICAO");
  apo.altAposentEsp.DtaltCondicao() = Data(2020, 7, 1);
  AdicionarAmbiente(apo.altAposentEsp.InfoAmb, "FORNO02");
  apo.fimAposentEsp.DtfimCondicao() = Data(2021, 8, 31);
  AdicionarAmbiente(apo.fimAposentEsp.InfoAmb, "FORNO02");
}

class S2241Documento : public testing::TestWithParam<V> {};

}  // namespace

// The schema spells the change groups' environment "infoamb" and the others
// "infoAmb"; the document follows it.
TEST_P(S2241Documento, ValidatesAgainstTheOfficialSchemaWithItsSpellings) {
  // Beyond schema validity, the test checks that the change group keeps its first risk factor
  // under infoamb and that the special-retirement start group writes infoAmb right after its date.
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam());
  TEvtInsApo evento(componente.get());
  Preencher(evento, GetParam());
  EsperarValido(evento);
  const std::string& xml = evento.XML();
  EXPECT_TRUE(Contem(xml,
                     "<altInsalPeric><dtAltCondicao>2020-07-01</dtAltCondicao><infoamb><codAmb>"
                     "FORNO02</codAmb><fatRisco><codFatRis>02.01.001</codFatRis></fatRisco>"));
  EXPECT_TRUE(Contem(xml, "<iniAposentEsp><dtIniCondicao>2019-01-02</dtIniCondicao><infoAmb>"));
  // The end groups never carry risk factors.
  EXPECT_EQ(Elemento(xml, "fimInsalPeric"),
            "<dtFimCondicao>2021-08-31</dtFimCondicao><infoAmb><codAmb>FORNO02</codAmb></infoAmb>");
  // Only layout 2.4.02 is checked for a valid signature.
  if (GetParam() == V::ve02_04_02) EsperarAssinaturaValida(evento);
}

INSTANTIATE_TEST_SUITE_P(Layouts, S2241Documento, testing::Values(V::ve02_04_02, V::ve02_04_01));

TEST(S2241, NoDatesStillWritesBothGroupsEmpty) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtInsApo evento(componente.get());
  Identificar(evento, V::ve02_04_02);
  evento.IdeVinculo.cpfTrab = "93541134780";
  evento.IdeVinculo.nisTrab = "12345678900";
  evento.IdeVinculo.matricula = "000777";
  // Only an environment is given to the start group, with no date. The expected output shows both
  // parent groups written with nothing inside, so the start group was dropped for lack of its
  // date.
  AdicionarAmbiente(evento.InsalPeric.iniInsalPeric.InfoAmb, "FUNDICAO");
  EsperarValido(evento);
  EXPECT_TRUE(Contem(evento.XML(), "<insalPeric></insalPeric><aposentEsp></aposentEsp>"));
}

TEST(S2241, WorkerWithoutNis) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtInsApo evento(componente.get());
  Preencher(evento, V::ve02_04_02);
  // Clearing the NIS leaves ideVinculo with only the CPF and the registration, and no empty
  // nisTrab element is written.
  evento.IdeVinculo.nisTrab.clear();
  EsperarValido(evento);
  EXPECT_EQ(Elemento(evento.XML(), "ideVinculo"),
            "<cpfTrab>93541134780</cpfTrab><matricula>000777</matricula>");
}

// The change groups spell their environment element "infoamb", as the schema does.
INSTANTIATE_TEST_SUITE_P(S2241, ListaRepetida,
                         ::testing::Values(ListaCase{
                             "infoamb", 99, "Lista de Informações Ambientais",
                             [](int n) {
                               // Builds the full event, then refills only the special-retirement
                               // change list with n environments named AMB0, AMB1 and so on. It
                               // passes altAposentEsp to EscritaDoEvento; 99 is the limit given
                               // for this list.
                               TEvtInsApo evento(nullptr);
                               Preencher(evento, V::ve02_04_02);
                               auto& lista = evento.AposentEsp.altAposentEsp.InfoAmb;
                               lista.Clear();
                               for (int i = 0; i < n; ++i)
                                 AdicionarAmbiente(lista, "AMB" + std::to_string(i));
                               return EscritaDoEvento(evento, "altAposentEsp");
                             },
                             "evtInsApo-v02_04_02.xsd", nullptr, "<aposentEsp><altAposentEsp>"}),
                         NomeDaLista);
