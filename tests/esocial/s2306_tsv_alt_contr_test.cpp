/*
 * Builds the S-2306 change of a worker without employment bond in two shapes, a director (category
 * 722) and an intern (category 901), and checks the XML against the schemas of several layouts.
 * Preencher fills the common identification and dates, then branches on the variant. The
 * parameterised test generates, validates and checks that natAtividade is left out. A separate
 * test empties the complementary data to show what remains in infoTSVAlteracao.
 */
#include "esocial/events/s2306_tsv_alt_contr.h"

#include "tests/esocial/evento_trabalhador_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

enum class Variante { Diretor, Estagiario };

// natAtividade is always set here, so its absence from the XML comes from the category, not from
// an empty field. The Diretor branch returns early, so only Estagiario fills infoEstagiario.
void Preencher(TEvtTSVAltContr& e, V versao, Variante variante) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeTrabSemVinc.cpfTrab = "52998224725";
  e.IdeTrabSemVinc.nisTrab = "12056412545";
  TinfoTSVAlteracao& a = e.infoTSVAlteracao;
  a.dtAlteracao = Data(2021, 8, 1);
  a.natAtividade = tpNatAtividade::navUrbano;
  if (variante == Variante::Diretor) {
    e.IdeTrabSemVinc.codCateg = 722;
    a.infoComplementares.cargoFuncao = {"DIR02", ""};
    a.infoComplementares.Remuneracao = {21000, tpUndSalFixo::sfPorMes, ""};
    return;
  }
  e.IdeTrabSemVinc.codCateg = 901;
  TinfoEstagiario& est = a.infoComplementares.infoEstagiario;
  est.natEstagio = tpNatEstagio::neObrigatiorio;
  est.nivEstagio = tpNivelEstagio::nvEnsinoProfis;
  est.vlrBolsa = 980;
  est.dtPrevTerm = Data(2022, 6, 30);
  est.instEnsino.nmRazao = "Escola Tecnica Estadual Getulio Vargas";
  est.instEnsino.cnpjInstEnsino = "62823257000109";
  est.instEnsino.codMunic = 3550308;
  est.instEnsino.Uf = "SP";
}

struct Caso {
  Variante variante;
  V versao;
};

class S2306Documento : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(S2306Documento, ValidatesAgainstTheOfficialSchema) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam().versao);
  TEvtTSVAltContr evento(componente.get());
  Preencher(evento, GetParam().versao, GetParam().variante);
  EsperarValido(evento);
  // Both categories have no nature of activity.
  EXPECT_FALSE(Contem(evento.XML(), "natAtividade"));
  // The signature is checked for one combination only, the intern in layout ve02_05_00.
  if (GetParam().variante == Variante::Estagiario && GetParam().versao == V::ve02_05_00)
    EsperarAssinaturaValida(evento);
}

INSTANTIATE_TEST_SUITE_P(Variantes, S2306Documento,
                         testing::Values(Caso{Variante::Diretor, V::ve02_04_02},
                                         Caso{Variante::Estagiario, V::ve02_04_02},
                                         Caso{Variante::Diretor, V::ve02_04_01},
                                         Caso{Variante::Estagiario, V::ve02_05_00}));

TEST(S2306, UnitNotApplicableAloneBringsNoRemuneration) {
  TEvtTSVAltContr evento(nullptr);
  Preencher(evento, V::ve02_04_02, Variante::Diretor);
  // Category 701, an emptied position and a zero pay whose unit is not applicable write nothing of
  // infoComplementares. natAtividade now appears, with code 1 for the urban value.
  evento.IdeTrabSemVinc.codCateg = 701;
  evento.infoTSVAlteracao.infoComplementares.cargoFuncao = {};
  evento.infoTSVAlteracao.infoComplementares.Remuneracao = {0, tpUndSalFixo::sfNaoaplicavel, ""};
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_EQ(Elemento(evento.XML(), "infoTSVAlteracao"),
            "<dtAlteracao>2021-08-01</dtAlteracao><natAtividade>1</natAtividade>");
}
