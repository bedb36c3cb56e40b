/*
 * Builds an S-2220 health monitoring event with one periodic examination holding two exams, and
 * checks it against the schema for two layouts. Preencher fills the full example, and each test
 * overrides single fields after it before validating. The checks look at how exam responsibility,
 * the doctor's registration, unset codes and dates, and an intern's missing identifiers come out
 * in the XML. A list case fills a given number of minimal exams.
 */
#include "esocial/events/s2220_monit.h"

#include "tests/esocial/evento_trabalhador_teste.h"
#include "tests/esocial/lista_limite_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// A periodic examination with an audiometry and a blood test.
void Preencher(TevtMonit& e, V versao) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeVinculo.cpfTrab = "39053344705";
  e.IdeVinculo.nisTrab = "17032856118";
  e.IdeVinculo.matricula = "000245";

  TAso& aso = e.Aso;
  aso.DtAso = Data(2021, 5, 20);
  aso.tpAso = tpTpAso::taPeriodico;
  aso.ResAso = tpResAso::raApto;
  // The first exam is sequential with monitoring started in 2019 and no end date. The unset-code
  // test relies on it lacking dtFimMonit.
  auto& audiometria = aso.Exame.Add();
  audiometria.DtExm = Data(2021, 5, 18);
  audiometria.ProcRealizado = 281;
  audiometria.obsProc = "Audiometria tonal limiar";
  audiometria.interprExm = tpInterprExm::ieEE;
  audiometria.ordExame = tpOrdExame::oeSequencial;
  audiometria.dtIniMonit = Data(2019, 2, 1);
  audiometria.indResult = tpIndResult::irNormal;
  audiometria.respMonit = {"12056412545", "123456", tpuf::ufSP};
  // The second exam is referential with both a start and an end of monitoring. Its respMonit state
  // RJ is what the schema test finds as ufConsClasse.
  auto& hemograma = aso.Exame.Add();
  hemograma.DtExm = Data(2021, 5, 18);
  hemograma.ProcRealizado = 1;
  hemograma.interprExm = tpInterprExm::ieSC;
  hemograma.ordExame = tpOrdExame::orReferencial;
  hemograma.dtIniMonit = Data(2021, 5, 18);
  hemograma.dtFimMonit = Data(2021, 12, 31);
  hemograma.indResult = tpIndResult::irEstavel;
  hemograma.respMonit = {"12056412545", "123456", tpuf::ufRJ};

  TIdeServSaude& servico = aso.IdeServSaude;
  servico.CodCNES = "2077485";
  servico.FrmCtt = "(11) 3333-4444";
  servico.Email = "sesmt@metalurgicasaopaulo.com.br";
  servico.Medico.NmMed = "Dr. Paulo Ribeiro";
  // The doctor's registration is expected as a crm group with nrCRM and ufCRM.
  servico.Medico.CRM = {"654321", tpuf::ufSP};
}

class S2220Documento : public testing::TestWithParam<V> {};

}  // namespace

TEST_P(S2220Documento, ValidatesAgainstTheOfficialSchema) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam());
  TevtMonit evento(componente.get());
  Preencher(evento, GetParam());
  EsperarValido(evento);
  EXPECT_TRUE(Contem(evento.XML(), "<ufConsClasse>RJ</ufConsClasse>"));
  EXPECT_TRUE(Contem(evento.XML(), "<crm><nrCRM>654321</nrCRM><ufCRM>SP</ufCRM></crm>"));
  // The signature is checked only on ve02_04_02.
  if (GetParam() == V::ve02_04_02) EsperarAssinaturaValida(evento);
}

INSTANTIATE_TEST_SUITE_P(Layouts, S2220Documento, testing::Values(V::ve02_04_02, V::ve02_04_01));

TEST(S2220, UnsetProcedureCodeAndEndDateAreLeftOut) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TevtMonit evento(componente.get());
  Preencher(evento, V::ve02_04_02);
  // Exame[0] is the audiometry, and a procedure code of 0 means unset.
  evento.Aso.Exame[0].ProcRealizado = 0;
  EsperarValido(evento);
  // Elemento returns the content of the first exame element, so both checks apply only to the
  // audiometry.
  const std::string primeiro = Elemento(evento.XML(), "exame");
  EXPECT_FALSE(Contem(primeiro, "procRealizado"));
  EXPECT_FALSE(Contem(primeiro, "dtFimMonit"));
}

// An intern has neither NIS nor registration number; the schema takes both
// as optional.
TEST(S2220, InternWithoutNisNorRegistration) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TevtMonit evento(componente.get());
  Preencher(evento, V::ve02_04_02);
  evento.IdeVinculo.nisTrab.clear();
  evento.IdeVinculo.matricula.clear();
  EsperarValido(evento);
  // The content of ideVinculo equals the CPF alone, so an empty NIS and an empty registration
  // number are each omitted.
  EXPECT_EQ(Elemento(evento.XML(), "ideVinculo"), "<cpfTrab>39053344705</cpfTrab>");
}

INSTANTIATE_TEST_SUITE_P(S2220, ListaRepetida,
                         ::testing::Values(ListaCase{
                             "exame", 99, "Lista de Exames",
                             [](int n) {
                               // The exams are cleared and refilled with n minimal entries
                               // carrying only their dates and respMonit, so the count is exact.
                               TevtMonit evento(nullptr);
                               Preencher(evento, V::ve02_04_02);
                               evento.Aso.Exame.Clear();
                               for (int i = 0; i < n; ++i) {
                                 auto& exame = evento.Aso.Exame.Add();
                                 exame.DtExm = Data(2021, 5, 18);
                                 exame.dtIniMonit = Data(2021, 5, 18);
                                 exame.respMonit = {"12056412545", "123456", tpuf::ufSP};
                               }
                               return EscritaDoEvento(evento);
                             },
                             "evtMonit-v02_04_02.xsd", nullptr, "<aso>"}),
                         NomeDaLista);
