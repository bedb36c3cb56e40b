/*
 * Tests Id building and the GerarEventoXML recipe on events that have no component.
 * TEventoDocumento writes an S-1000 document whose body is a replaceable lambda, so tests can add
 * fields or throw. The Id cases cover employer kind, punctuated numbers, sequence overflow, a
 * random sequence and a kept Id. The recipe tests show that regeneration starts from scratch and
 * that failures carry the Id.
 */
#include <gtest/gtest.h>

#include "tests/esocial/evento_teste.h"

namespace {

// An event that writes a fixed body through the generation recipe.
class TEventoDocumento : public TEventoTeste {
 public:
  using TEventoTeste::TEventoTeste;
  TIdeEmpregador ideEmpregador;
  std::function<void()> corpo = [] {};
  // corpo runs inside the recipe, after the event header has been started.
  bool GerarXML() override {
    return GerarEventoXML(TTipoEvento::teS1000, ideEmpregador, [this] { corpo(); });
  }
};

const TDateTime kEmissao = TDateTime::FromDateTime(2019, 3, 5, 14, 7, 9);

}  // namespace

// Id is "ID", a marker, a 14-digit number block, yyyymmddhhmmss and a 5-digit sequence. Here the
// marker is 1 for 14-character numbers and 2 for 11- and 18-character ones. A CPF is padded with
// zeros to 14 digits, e.g. 12345678901 becomes 12345678901000.
TEST(GerarChaveEsocial, BuildsTheThirtySixCharacterId) {
  struct Case {
    TEmpregador tipo;
    std::string numero;
    int sequencial;
    std::string esperado;
  } cases[] = {
      {TEmpregador::tePessoaJuridica, "12345678000199", 7, "ID1123456780000002019030514070900007"},
      {TEmpregador::tePessoaFisica, "12345678901", 7, "ID2123456789010002019030514070900007"},
      // Punctuated company number: 18 characters give marker 2; the root is
      // taken from the first 8 characters before the digits are filtered.
      {TEmpregador::tePessoaJuridica, "12.345.678/0001-99", 7,
       "ID2123456000000002019030514070900007"},
      {TEmpregador::teOrgaoPublicoExecutivoFederal, "12345678000199", 7,
       "ID1123456780001992019030514070900007"},
      // A sequence beyond 5 digits keeps its last 5.
      {TEmpregador::tePessoaJuridica, "12345678000199", 123456,
       "ID1123456780000002019030514070923456"},
  };
  for (const auto& c : cases) {
    TEventoTeste evento(TVersaoeSocial::ve02_04_02, c.tipo);
    // In the punctuated case, "12.345.6" is filtered to 123456 and padded to 12345600000000.
    EXPECT_EQ(evento.GerarChaveEsocial(kEmissao, c.numero, c.sequencial), c.esperado) << c.numero;
  }
}

TEST(GerarChaveEsocial, RandomSequenceAndKeptId) {
  TEventoTeste evento;
  // A sequence of 0 takes the random source, so 42 becomes 00042.
  evento.Aleatorio = [] { return 42; };
  EXPECT_EQ(evento.GerarChaveEsocial(kEmissao, "12345678000199", 0),
            "ID1123456780000002019030514070900042");
  // A non-empty Id is returned unchanged whatever the arguments.
  evento.Id = "ID1999999990000002000010100000000001";
  EXPECT_EQ(evento.GerarChaveEsocial(kEmissao, "12345678000199", 7), evento.Id);
}

TEST(GerarEventoXML, WritesTheDocumentAndRewritesItFromScratch) {
  TEventoDocumento evento(TVersaoeSocial::ve02_04_02);
  evento.ideEmpregador.NrInsc = "12345678000199";
  evento.Sequencial = 1;
  evento.Relogio = [] { return kEmissao; };
  evento.corpo = [&] { evento.Gerador().wCampo(tcStr, "", "campo", 1, 2, 1, "abc"); };
  ASSERT_TRUE(evento.GerarXML());
  const std::string primeiro = evento.XML();
  EXPECT_NE(primeiro.find("<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/"
                          "evtInfoEmpregador/v02_04_02\">"),
            std::string::npos);
  EXPECT_NE(primeiro.find("<evtInfoEmpregador Id=\"ID1123456780000002019030514070900001\">"),
            std::string::npos);
  // The body's field leaves exactly one writer alert.
  EXPECT_EQ(evento.Gerador().ListaDeAlertas.size(), 1u);

  // Generating again resets the writer, so the text repeats and the alert count stays 1 rather
  // than 2.
  ASSERT_TRUE(evento.GerarXML());
  EXPECT_EQ(evento.XML(), primeiro);
  EXPECT_EQ(evento.Gerador().ListaDeAlertas.size(), 1u);
}

TEST(GerarEventoXML, WrapsFailuresWithTheId) {
  TEventoDocumento evento;
  evento.Id = "ID1123456780000002019030514070900001";
  evento.corpo = [] { throw std::runtime_error("falhou"); };
  try {
    evento.GerarXML();
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    // The body's exception is rethrown as "ID: " + Id + "\r\n " + original text.
    EXPECT_STREQ(e.what(), "ID: ID1123456780000002019030514070900001\r\n falhou");
  }
}
