/*
 * Tests the event that starts a worker without an employment bond. PreencherTrabalhador sets the
 * personal data shared by every case, and Preencher adds the start information plus one
 * complementary group chosen by Variante, together with the category code set for it. The
 * parameterized test validates each variant against the schema on the listed layouts. The single
 * tests then change one field of a filled event and inspect the XML for nature of activity, NIS,
 * remuneration and municipality codes.
 */
#include "esocial/events/s2300_tsv_inicio.h"

#include "tests/esocial/evento_trabalhador_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// Each variant sets its own codCateg and fills one complementary group. Only Diretor also fills a
// leave, and only Estagiario clears the NIS and sets a termination date.
enum class Variante { Diretor, Estagiario, DirigenteSindical, Cedido, Autonomo };

void PreencherTrabalhador(TTrabalhador& t) {
  t.CpfTrab = "52998224725";
  t.NisTrab = "12056412545";
  t.NmTrab = "Joana Aparecida Ferreira";
  t.Sexo = "F";
  t.RacaCor = 3;
  t.EstCiv = 1;
  t.GrauInstr = "09";
  t.Nascimento = {Data(1988, 11, 23), 3106200, "MG", "105", "105", "Rita de Cassia Ferreira", ""};
  t.Documentos.RG = {"MG12345678", "SSP/MG", Data(2006, 5, 10)};
  t.Endereco.Brasil = {
      "R", "Rua dos Inconfidentes", "455", "apto 302", "Savassi", "30140120", 3106200, tpuf::ufMG};
  t.Contato = {"31988776655", "", "joana.ferreira@exemplo.com.br", ""};
  TInfoDeficiencia& d = t.InfoDeficiencia;
  // The chained assignment sets all six disability flags to tpNao.
  d.DefFisica = d.DefVisual = d.DefAuditiva = d.DefMental = d.DefIntelectual = d.ReabReadap =
      tpSimNao::tpNao;
}

void Preencher(TEvtTSVInicio& e, V versao, Variante variante) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  PreencherTrabalhador(e.Trabalhador);
  TinfoTSVInicio& i = e.infoTSVInicio;
  i.cadIni = tpSimNao::tpNao;
  i.dtInicio = Data(2021, 2, 1);
  i.natAtividade = tpNatAtividade::navUrbano;
  esS2300::TinfoComplementares& c = i.infoComplementares;
  switch (variante) {
    case Variante::Diretor:
      i.codCateg = 721;
      c.cargoFuncao = {"DIR01", "FDIR01"};
      c.Remuneracao = {18500, tpUndSalFixo::sfPorMes, ""};
      c.Fgts = {tpOpcFGTS::ofOptante, Data(2021, 2, 1)};
      i.afastamento.DtIniAfast = Data(2021, 5, 3);
      i.afastamento.codMotAfast = tpMotivosAfastamento::mtvAcidenteDoencaTrabalho;
      break;
    case Variante::Estagiario: {
      i.codCateg = 901;
      // The intern case clears the NIS; NisMandatoryOutsideTheCategoriesWithoutOne checks that
      // this category then writes no nisTrab and raises no alert.
      e.Trabalhador.NisTrab.clear();
      TinfoEstagiario& est = c.infoEstagiario;
      est.natEstagio = tpNatEstagio::neNaoObrigatorio;
      est.nivEstagio = tpNivelEstagio::nvSuperior;
      est.areaAtuacao = "Engenharia de producao";
      est.nrApol = "AP2021000345";
      est.vlrBolsa = 1450.50;
      est.dtPrevTerm = Data(2022, 1, 31);
      est.instEnsino = {"17217985000104",
                        "Universidade Federal de Minas Gerais",
                        "Avenida Antonio Carlos",
                        "6627",
                        "Pampulha",
                        "31270901",
                        3106200,
                        "MG"};
      est.ageIntegracao = {"61600839000155", "Centro de Integracao Empresa-Escola",
                           "Rua Tamoios",    "862",
                           "Centro",         "30120050",
                           3106200,          tpuf::ufMG};
      est.supervisorEstagio = {"11144477735", "Carlos Eduardo Lima"};
      // The termination date is the same as dtPrevTerm.
      i.termino.dtTerm = Data(2022, 1, 31);
      break;
    }
    case Variante::DirigenteSindical:
      i.codCateg = 401;
      c.infoDirSind = {101, "60370199000171", Data(2010, 3, 1), "004512"};
      break;
    case Variante::Cedido:
      i.codCateg = 410;
      c.infoTrabCedido = {101,
                          "33456789000149",
                          "A-7781",
                          Data(2015, 8, 17),
                          tpTpRegTrab::trCLT,
                          tpTpRegPrev::rpRGPS,
                          tpInfOnus::ocCedente};
      break;
    case Variante::Autonomo:
      i.codCateg = 701;
      // Only the unit and the variable description are set here. The fixed salary stays at its
      // default, which UnitNotApplicableBringsTheRemunerationWithoutSalary expects written as
      // 0.00.
      c.Remuneracao.UndSalFixo = tpUndSalFixo::sfNaoaplicavel;
      c.Remuneracao.DscSalVar = "Honorarios por servico prestado";
      break;
  }
}

struct Caso {
  Variante variante;
  V versao;
};

class S2300Documento : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(S2300Documento, ValidatesAgainstTheOfficialSchema) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam().versao);
  TEvtTSVInicio evento(componente.get());
  Preencher(evento, GetParam().versao, GetParam().variante);
  EsperarValido(evento);
  // The signature is checked only for the intern on 2.5.00.
  if (GetParam().variante == Variante::Estagiario && GetParam().versao == V::ve02_05_00)
    EsperarAssinaturaValida(evento);
}

// All five variants run on 2.4.02, plus Diretor on 2.4.01 and Estagiario and Cedido on 2.5.00.
INSTANTIATE_TEST_SUITE_P(Variantes, S2300Documento,
                         testing::Values(Caso{Variante::Diretor, V::ve02_04_02},
                                         Caso{Variante::Estagiario, V::ve02_04_02},
                                         Caso{Variante::DirigenteSindical, V::ve02_04_02},
                                         Caso{Variante::Cedido, V::ve02_04_02},
                                         Caso{Variante::Autonomo, V::ve02_04_02},
                                         Caso{Variante::Diretor, V::ve02_04_01},
                                         Caso{Variante::Estagiario, V::ve02_05_00},
                                         Caso{Variante::Cedido, V::ve02_05_00}));

TEST(S2300, NatureOfActivityByCategory) {
  // Each row sets a category and a nature on the autonomous variant, and an empty esperado means
  // no natAtividade content is expected. Category 101 with urban gives 1, 701 with rural gives 2,
  // and 701 with navNaoInformar and the other three rows give nothing.
  struct {
    int codCateg;
    tpNatAtividade nat;
    std::string esperado;
  } casos[] = {{721, tpNatAtividade::navUrbano, ""}, {901, tpNatAtividade::navRural, ""},
               {305, tpNatAtividade::navUrbano, ""}, {101, tpNatAtividade::navUrbano, "1"},
               {701, tpNatAtividade::navRural, "2"}, {701, tpNatAtividade::navNaoInformar, ""}};
  for (const auto& c : casos) {
    TEvtTSVInicio evento(nullptr);
    Preencher(evento, V::ve02_04_02, Variante::Autonomo);
    evento.infoTSVInicio.codCateg = c.codCateg;
    evento.infoTSVInicio.natAtividade = c.nat;
    ASSERT_TRUE(evento.GerarXML());
    EXPECT_EQ(Elemento(evento.XML(), "natAtividade"), c.esperado) << c.codCateg;
  }
}

TEST(S2300, NisMandatoryOutsideTheCategoriesWithoutOne) {
  TEvtTSVInicio estagiario(nullptr);
  Preencher(estagiario, V::ve02_04_02, Variante::Estagiario);
  ASSERT_TRUE(estagiario.GerarXML());
  EXPECT_FALSE(Contem(estagiario.XML(), "nisTrab"));
  EXPECT_TRUE(estagiario.Gerador().ListaDeAlertas.empty());

  TEvtTSVInicio autonomo(nullptr);
  Preencher(autonomo, V::ve02_04_02, Variante::Autonomo);
  autonomo.Trabalhador.NisTrab.clear();
  ASSERT_TRUE(autonomo.GerarXML());
  // For the autonomous category, an empty NIS is still written as an empty element and raises
  // exactly one alert naming nisTrab.
  EXPECT_TRUE(Contem(autonomo.XML(), "<nisTrab/>"));
  ASSERT_EQ(autonomo.Gerador().ListaDeAlertas.size(), 1u);
  EXPECT_NE(autonomo.Gerador().ListaDeAlertas[0].find("/nisTrab() - Nenhum valor informado"),
            std::string::npos);
}

TEST(S2300, UnitNotApplicableBringsTheRemunerationWithoutSalary) {
  TEvtTSVInicio evento(nullptr);
  Preencher(evento, V::ve02_04_02, Variante::Autonomo);
  ASSERT_TRUE(evento.GerarXML());
  // The whole of infoComplementares holds only the remuneration, so no other complementary group
  // is written for this variant.
  EXPECT_EQ(Elemento(evento.XML(), "infoComplementares"),
            "<remuneracao><vrSalFx>0.00</vrSalFx><undSalFixo>7</undSalFixo>"
            "<dscSalVar>Honorarios por servico prestado</dscSalVar></remuneracao>");
}

TEST(S2300, UnsetMunicipalityOfTheAgencyIsLeftOut) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtTSVInicio evento(componente.get());
  Preencher(evento, V::ve02_04_02, Variante::Estagiario);
  // Both municipality codes set to 0 must leave codMunic out of both addresses while the event
  // still passes the schema.
  evento.infoTSVInicio.infoComplementares.infoEstagiario.ageIntegracao.codMunic = 0;
  evento.infoTSVInicio.infoComplementares.infoEstagiario.instEnsino.codMunic = 0;
  EsperarValido(evento);
  EXPECT_FALSE(Contem(evento.XML(), "<codMunic>0"));
  EXPECT_FALSE(Contem(Elemento(evento.XML(), "infoEstagiario"), "codMunic"));
}
