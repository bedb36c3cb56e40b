// Notice S-2250, intermittent call S-2260 and reinstatement S-2298.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s2250_av_previo.h"
#include "esocial/events/s2260_conv_interm.h"
#include "esocial/events/s2298_reintegr.h"
#include "tests/esocial/evento_trabalhador_xsd.h"
#include "tests/support/esocial_component.h"
#include "tests/support/trabalhador_exemplo.h"

using ::testing::HasSubstr;
using namespace exemplo;

namespace {

using V = TVersaoeSocial;

// The identification every bond event starts with.
template <class Evento>
std::unique_ptr<Evento> EventoDoVinculo(IComponenteeSocial* dono = nullptr) {
  // Creates the event with the given owner, which defaults to nullptr for tests that only generate
  // XML without schema validation. Identification, employer and bond are filled before any
  // event-specific group, and the caller owns the result through the unique_ptr.
  auto evento = std::make_unique<Evento>(dono);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  PreencherIdeVinculo(evento->IdeVinculo);
  return evento;
}

std::unique_ptr<TEvtAvPrevio> AvisoDado(IComponenteeSocial* dono = nullptr) {
  auto evento = EventoDoVinculo<TEvtAvPrevio>(dono);
  // The notice runs from 2020-07-01 to 2020-07-31. NoticeAndCancellationByTheirDates later copies
  // this DetAvPrevio into a cancelled notice to see both groups written together.
  evento->InfoAvPrevio.DetAvPrevio = {
      Data(2020, 7, 1), Data(2020, 7, 31),
      tpTpAvPrevio::tpAvPrevTrabDadoPeloEmpregadorAoEmpregadoRed2horasDiarias,
      "Aviso prévio trabalhado com redução de duas horas diárias"};
  return evento;
}

std::unique_ptr<TEvtAvPrevio> AvisoCancelado(IComponenteeSocial* dono = nullptr) {
  auto evento = EventoDoVinculo<TEvtAvPrevio>(dono);
  // Only the cancellation is filled here, so the detail group stays empty and is left out of the
  // XML.
  evento->InfoAvPrevio.CancAvPrevio = {Data(2020, 7, 10), "Reconsideração aceita pelas partes",
                                       tpMtvCancAvPrevio::mcReconsideracaoPrevistaArt489CLT};
  return evento;
}

// A call to work at the employer's establishment, or at a client's address.
std::unique_ptr<TEvtConvInterm> Convocacao(IComponenteeSocial* dono, bool outroLocal) {
  auto evento = EventoDoVinculo<TEvtConvInterm>(dono);
  TInfoConvInterm& info = evento->InfoConvInterm;
  info.codConv = "CONV-2020-0042";
  info.dtInicio = Data(2020, 11, 23);
  info.dtFim = Data(2020, 11, 27);
  info.dtPrevPgto = Data(2020, 12, 5);
  info.jornada = {"HC0800", "Das 8h às 17h com uma hora de intervalo"};
  // indLocal is 3 when the work is elsewhere and 1 at the establishment. Only the former fills
  // localTrabInterm, starting from PreencherEnderecoBrasil and then overriding street, number and
  // postal code.
  info.localTrab.indLocal = outroLocal ? "3" : "1";
  if (outroLocal) {
    PreencherEnderecoBrasil(info.localTrab.localTrabInterm);
    info.localTrab.localTrabInterm.DscLograd = "Avenida Paulista";
    info.localTrab.localTrabInterm.NrLograd = "900";
    info.localTrab.localTrabInterm.Cep = "01310100";
  }
  return evento;
}

std::unique_ptr<TEvtReintegr> Reintegracao(IComponenteeSocial* dono, tpTpReint tipo) {
  auto evento = EventoDoVinculo<TEvtReintegr>(dono);
  TInfoReintegr& info = evento->InfoReintegr;
  info.tpReint = tipo;
  info.nrProcJud = "00012345620198020001";
  info.nrLeiAnistia = tpNrLeiAnistia::nrLEI8878_1994;
  info.dtEfetRetorno = Data(2020, 9, 14);
  info.dtEfeito = Data(2020, 3, 2);
  info.indPagtoJuizo = tpSimNao::tpNao;
  return evento;
}

}  // namespace

namespace kvtest {

// Montar binds each builder with its extra arguments, and EmTodosOsLeiautes turns the named
// builders and the event type into the parameter list of the shared schema test.
INSTANTIATE_TEST_SUITE_P(S2250, EventoTrabalhadorXsd,
                         ::testing::ValuesIn(EmTodosOsLeiautes(
                             TTipoEvento::teS2250, {{"AvisoDado", Montar(&AvisoDado)},
                                                    {"AvisoCancelado", Montar(&AvisoCancelado)}})),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(
    S2260, EventoTrabalhadorXsd,
    ::testing::ValuesIn(EmTodosOsLeiautes(TTipoEvento::teS2260,
                                          {{"NoEstabelecimento", Montar(&Convocacao, false)},
                                           {"OutroLocal", Montar(&Convocacao, true)}})),
    NomeDoCaso);

// Each of the four reinstatement kinds gives one case, so all four run against the schema.
INSTANTIATE_TEST_SUITE_P(
    S2298, EventoTrabalhadorXsd,
    ::testing::ValuesIn(EmTodosOsLeiautes(
        TTipoEvento::teS2298,
        {{"DecisaoJudicial", Montar(&Reintegracao, tpTpReint::trReintegracaoDecisaoJudicial)},
         {"Anistia", Montar(&Reintegracao, tpTpReint::trReintegracaoAnistiaLegal)},
         {"Reversao", Montar(&Reintegracao, tpTpReint::trReversaoServidorPublico)},
         {"Outros", Montar(&Reintegracao, tpTpReint::trOutros)}})),
    NomeDoCaso);

}  // namespace kvtest

TEST(TEvtAvPrevio, NoticeAndCancellationByTheirDates) {
  auto evento = AvisoCancelado();
  evento->GerarXML();
  // The expected observation has no accent although the input has one, so the writer must strip
  // diacritics. A cancelled notice writes only cancAvPrevio inside infoAvPrevio.
  EXPECT_THAT(evento->XML(),
              HasSubstr("</ideVinculo><infoAvPrevio><cancAvPrevio><dtCancAvPrv>2020-07-10"
                        "</dtCancAvPrv><observacao>Reconsideracao aceita pelas partes</observacao>"
                        "<mtvCancAvPrevio>1</mtvCancAvPrevio></cancAvPrevio></infoAvPrevio>"));

  // With both groups filled, the detail is written before the cancellation, as the second
  // expectation checks.
  evento->InfoAvPrevio.DetAvPrevio = AvisoDado()->InfoAvPrevio.DetAvPrevio;
  evento->GerarXML();
  EXPECT_THAT(evento->XML(),
              HasSubstr("<infoAvPrevio><detAvPrevio><dtAvPrv>2020-07-01</dtAvPrv><dtPrevDeslig>"
                        "2020-07-31</dtPrevDeslig><tpAvPrevio>1</tpAvPrevio>"));
  EXPECT_THAT(evento->XML(), HasSubstr("</detAvPrevio><cancAvPrevio>"));

  // An event with neither group still writes an empty infoAvPrevio when generated without a
  // component.
  auto vazio = EventoDoVinculo<TEvtAvPrevio>();
  vazio->GerarXML();
  EXPECT_THAT(vazio->XML(), HasSubstr("<infoAvPrevio></infoAvPrevio>"));
}

// The layout wants exactly one of notice and cancellation: a notice with
// neither is written, and the validation of the recipe refuses it.
TEST(TEvtAvPrevio, WithoutNoticeOrCancellationFailsValidation) {
  KV_REQUIRE_SCHEMAS();
  auto componente = kvtest::TestComponent(V::ve02_04_02);
  auto evento = EventoDoVinculo<TEvtAvPrevio>(componente.get());
  // With a component, GerarXML throws when schema validation fails, so reaching FAIL means the
  // empty notice passed. The message must begin with the event Id, a CRLF and the schema name, and
  // ErroValidacao still holds the schema name after the throw.
  try {
    evento->GerarXML();
    FAIL() << "validated: " << evento->XML();
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), ::testing::StartsWith("ID: " + evento->Id +
                                                "\r\n Falha na validação dos "
                                                "dados do evento: evtAvPrevio-v02_04_02"));
  }
  EXPECT_THAT(evento->ErroValidacao(), HasSubstr("evtAvPrevio-v02_04_02"));
}

TEST(TEvtConvInterm, PaymentDateFromLayout0402) {
  auto evento = Convocacao(nullptr, false);
  // On 2.4.01, dtPrevPgto is not written at all even though Convocacao set it, so dtFim is
  // followed directly by jornada.
  evento->SetVersaoDF(V::ve02_04_01);
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("<dtFim>2020-11-27</dtFim><jornada>"));

  evento->SetVersaoDF(V::ve02_04_02);
  // On 2.4.02, an empty payment date is still written as an empty element and raises exactly one
  // alert naming dtPrevPgto.
  evento->InfoConvInterm.dtPrevPgto = {};
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("<dtFim>2020-11-27</dtFim><dtPrevPgto/><jornada>"));
  ASSERT_EQ(evento->Gerador().ListaDeAlertas.size(), 1u);
  EXPECT_THAT(evento->Gerador().ListaDeAlertas[0], HasSubstr("dtPrevPgto"));
}

TEST(TEvtConvInterm, PlaceOfWorkWithTheIntermittentAddress) {
  auto evento = Convocacao(nullptr, true);
  evento->GerarXML();
  // The street type and complement come from PreencherEnderecoBrasil, since Convocacao overrides
  // only street, number and postal code.
  EXPECT_THAT(evento->XML(),
              HasSubstr("<localTrab><indLocal>3</indLocal><localTrabInterm><tpLograd>R</tpLograd>"
                        "<dscLograd>Avenida Paulista</dscLograd><nrLograd>900</nrLograd>"
                        "<complem>Apto 52</complem>"));
  auto noEstabelecimento = Convocacao(nullptr, false);
  noEstabelecimento->GerarXML();
  // At the establishment, localTrab closes right after indLocal with no address group.
  EXPECT_THAT(noEstabelecimento->XML(),
              HasSubstr("<localTrab><indLocal>1</indLocal></localTrab></infoConvInterm>"));
}

TEST(TEvtReintegr, ProcessOrLawOnlyForTheirKind) {
  // processo and lei say whether the process number and the amnesty law must appear for that kind.
  // Reintegracao always fills both, so the writer has to drop them for other kinds; the military
  // case, for example, expects neither.
  struct Caso {
    tpTpReint tipo;
    bool processo;
    bool lei;
  } casos[] = {
      {tpTpReint::trReintegracaoDecisaoJudicial, true, false},
      {tpTpReint::trReintegracaoAnistiaLegal, false, true},
      {tpTpReint::trReinclusoMilitar, false, false},
      {tpTpReint::trOutros, false, false},
  };
  for (const Caso& c : casos) {
    auto evento = Reintegracao(nullptr, c.tipo);
    evento->GerarXML();
    const std::string& xml = evento->XML();
    EXPECT_EQ(xml.find("<nrProcJud>00012345620198020001</nrProcJud>") != std::string::npos,
              c.processo)
        << TpReintToText(c.tipo);
    EXPECT_EQ(xml.find("<nrLeiAnistia>LEI88781994</nrLeiAnistia>") != std::string::npos, c.lei)
        << TpReintToText(c.tipo);
    // The return and effect dates and the payment flag are written for every kind.
    EXPECT_THAT(xml, HasSubstr("<dtEfetRetorno>2020-09-14</dtEfetRetorno><dtEfeito>2020-03-02"
                               "</dtEfeito><indPagtoJuizo>N</indPagtoJuizo></infoReintegr>"));
  }
}
