/*
 * Builds S-2210 accident report events in three variants (initial, reopening and death notice) and
 * checks them against the schema, and checks which optional codes and groups are left out.
 * Preencher fills one complete initial accident and then patches tpCat, the origin report and the
 * death fields for the chosen variant. Every test calls it after construction and before
 * validation or generation. The parameterised suite pairs the variants with layouts ve02_04_02 and
 * ve02_04_01, and a list case fills a given number of injured body parts.
 */
#include "esocial/events/s2210_cat.h"

#include "tests/esocial/evento_trabalhador_teste.h"
#include "tests/esocial/lista_limite_teste.h"

using namespace evento_trabalhador_teste;

namespace {

using V = TVersaoeSocial;

// Chooses which patch Preencher applies on top of the initial accident.
enum class Variante { Inicial, Reabertura, Obito };

// A typical-path accident: a fall from a ladder in the company's warehouse.
void Preencher(TEvtCAT& e, V versao, Variante variante) {
  Identificar(e, versao);
  e.IdeEvento.indRetif = tpIndRetificacao::ireOriginal;
  e.IdeRegistrador.tpRegistrador = tpTpRegistrador::trEmpregador;
  e.IdeRegistrador.tpInsc = tpTpInsc::tiCNPJ;
  e.IdeRegistrador.nrInsc = kCnpjEmpregador;
  e.IdeTrabalhador.cpfTrab = "52998224725";
  e.IdeTrabalhador.nisTrab = "12056412545";

  TCat& c = e.Cat;
  // Times are four-digit hhmm strings, for example 1430 for the accident and 0530 for the hours
  // worked before it.
  c.dtAcid = Data(2021, 6, 10);
  c.TpAcid = "1.0.01";
  c.hrAcid = "1430";
  c.hrsTrabAntesAcid = "0530";
  c.tpCat = tpTpCat::tcInicial;
  c.indCatObito = tpSimNao::tpNao;
  c.indComunPolicia = tpSimNao::tpNao;
  c.codSitGeradora = 200004300;
  c.iniciatCAT = tpIniciatCAT::icIniciativaEmpregador;
  c.observacao = "Queda de escada durante a reposicao de estoque";
  c.LocalAcidente.tpLocal = tpTpLocal::tlEstabEmpregador;
  c.LocalAcidente.dscLocal = "Almoxarifado central";
  c.LocalAcidente.dscLograd = "Rua Vergueiro";
  c.LocalAcidente.nrLograd = "1500";
  c.LocalAcidente.codMunic = 3550308;
  c.LocalAcidente.uf = tpuf::ufSP;
  c.LocalAcidente.cnpjLocalAcid = kCnpjEmpregador;
  // One injured part and one causing agent are added. The list case below clears the parts and
  // refills them.
  auto& parte = c.ParteAtingida.Add();
  parte.codParteAting = 753030000;
  parte.lateralidade = tpLateralidade::laDireita;
  c.AgenteCausador.Add().codAgntCausador = 302010600;

  // Certificate data. The test below shows that the whole atestado group is dropped once the
  // attendance date is unset.
  TAtestado& a = c.Atestado;
  a.codCNES = "2077485";
  a.dtAtendimento = Data(2021, 6, 10);
  a.hrAtendimento = "1515";
  a.indInternacao = tpSimNao::tpNao;
  a.durTrat = 15;
  a.indAfast = tpSimNao::tpSim;
  a.dscLesao = 702035000;
  a.dscCompLesao = "Fratura do radio distal";
  a.diagProvavel = "Fratura fechada";
  a.codCID = "S525";
  a.Emitente.nmEmit = "Dra. Helena Marques";
  a.Emitente.ideOC = tpIdeOC::idCRM;
  a.Emitente.nrOc = "123456";
  a.Emitente.ufOC = "SP";

  // A reopening points to an earlier report by date and number, so catOrigem is written.
  if (variante == Variante::Reabertura) {
    c.tpCat = tpTpCat::tcReabertura;
    c.CatOrigem.dtCatOrig = Data(2021, 3, 2);
    c.CatOrigem.nrCatOrig = "1.2.0000000000012345678";
  }
  // The death notice sets only the origin date, yet catOrigem is still expected in its output.
  if (variante == Variante::Obito) {
    c.tpCat = tpTpCat::tcComunicacaoObito;
    c.indCatObito = tpSimNao::tpSim;
    c.dtOBito = Data(2021, 6, 12);
    c.indComunPolicia = tpSimNao::tpSim;
    c.CatOrigem.dtCatOrig = Data(2021, 6, 10);
  }
}

struct Caso {
  Variante variante;
  V versao;
};

class S2210Documento : public testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(S2210Documento, ValidatesAgainstTheOfficialSchema) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(GetParam().versao);
  TEvtCAT evento(componente.get());
  Preencher(evento, GetParam().versao, GetParam().variante);
  EsperarValido(evento);
  const std::string& xml = evento.XML();
  EXPECT_TRUE(Contem(xml, "<evtCAT Id=\"" + std::string(kIdEsperado) + "\">"));
  // catOrigem is expected for the reopening and the death notice, and dtObito only for the death
  // notice.
  EXPECT_EQ(Contem(xml, "<catOrigem>"), GetParam().variante != Variante::Inicial);
  EXPECT_EQ(Contem(xml, "<dtObito>2021-06-12</dtObito>"), GetParam().variante == Variante::Obito);
  // The signature is checked only once, for the death notice on ve02_04_02.
  if (GetParam().variante == Variante::Obito && GetParam().versao == V::ve02_04_02)
    EsperarAssinaturaValida(evento);
}

INSTANTIATE_TEST_SUITE_P(Variantes, S2210Documento,
                         testing::Values(Caso{Variante::Inicial, V::ve02_04_02},
                                         Caso{Variante::Reabertura, V::ve02_04_02},
                                         Caso{Variante::Obito, V::ve02_04_02},
                                         Caso{Variante::Inicial, V::ve02_04_01},
                                         Caso{Variante::Obito, V::ve02_04_01}));

TEST(S2210, UnsetOptionalCodesAndGroupsAreLeftOut) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  TEvtCAT evento(componente.get());
  Preencher(evento, V::ve02_04_02, Variante::Inicial);
  // Zero in each numeric code means unset, so each element is expected to be absent while the
  // event still validates.
  evento.Cat.codSitGeradora = 0;
  evento.Cat.LocalAcidente.codMunic = 0;
  evento.Cat.Atestado.dscLesao = 0;
  EsperarValido(evento);
  const std::string& xml = evento.XML();
  EXPECT_FALSE(Contem(xml, "codSitGeradora"));
  EXPECT_FALSE(Contem(xml, "codMunic"));
  EXPECT_FALSE(Contem(xml, "dscLesao"));

  // Without the attendance date no certificate; the place is always there.
  evento.Cat.Atestado.dtAtendimento = TDateTime();
  // GerarXML returns success as a bool. Regenerating the same event must now give XML without
  // atestado.
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_FALSE(Contem(evento.XML(), "<atestado>"));
  EXPECT_FALSE(Contem(evento.XML(), "<catOrigem>"));
  EXPECT_TRUE(Contem(evento.XML(), "<localAcidente><tpLocal>1</tpLocal>"));
}

INSTANTIATE_TEST_SUITE_P(
    S2210, ListaRepetida,
    ::testing::Values(ListaCase{
        "parteAtingida", 99, "Lista de Partes Atingidas",
        [](int n) {
          // Builds without an owner component from the initial accident. The parts are cleared and
          // refilled with n identical entries so the count is exact.
          TEvtCAT evento(nullptr);
          Preencher(evento, V::ve02_04_02, Variante::Inicial);
          evento.Cat.ParteAtingida.Clear();
          for (int i = 0; i < n; ++i)
            evento.Cat.ParteAtingida.Add() = {753030000, tpLateralidade::laAmbas};
          return EscritaDoEvento(evento);
        },
        "evtCAT-v02_04_02.xsd", nullptr, "<cat>"}),
    NomeDaLista);
