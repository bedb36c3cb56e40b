/*
 * Tests drive a TGerador through wGrupo, which opens and closes groups, wCampo, which writes typed
 * fields, and wAlerta, which records messages. They check the text collected in ArquivoFormatoXML,
 * the messages in ListaDeAlertas and the group path from TagNivel. One parameterized test runs the
 * kCases table: each row writes a field named "campo" inside a fixed two-group path, and that path
 * appears in every expected alert. Other tests change Opcoes between calls, so each option affects
 * only the writes that follow it. The last test parses the output with libxml2 to confirm it is
 * well formed.
 */
#include "foundation/xml/gerador.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "foundation/util/errors.h"

namespace {

// Must equal the path text that the two wGrupo calls in OpenWriter leave behind. Alert builds
// every expected message from it, so changing only one of the two breaks every alerting row.
constexpr const char* kPath = "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/x\"><evtX>";

// A writer positioned inside an event, output cleared.
TGerador OpenWriter() {
  TGerador g;
  g.wGrupo("eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/x\"");
  g.wGrupo("evtX");
  // Clearing the output keeps the opened groups in the path that alerts quote, while each case
  // compares only the text of its own field.
  g.ArquivoFormatoXML.clear();
  return g;
}

// Builds the default alert layout: path, id, tag, description in parentheses, message and a final
// full stop. For example, kNenhum gives "TAG:<eSocial ...><evtX> ID:B01/campo(Descr) - Nenhum
// valor informado."
std::string Alert(const std::string& msg) {
  return std::string("TAG:") + kPath + " ID:B01/campo(Descr) - " + msg + ".";
}

// The rows show that occ 1 marks a mandatory field and occ 0 an optional one, and that min and max
// are length limits. An empty xml means nothing is written.
struct FieldCase {
  const char* name;
  TpcnTipoCampo tipo;
  int16_t min, max, occ;
  TVariant valor;
  std::string xml;
  std::vector<std::string> alerts;  // messages only
};

// Cases read by their name in test listings.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class WCampoTable : public ::testing::TestWithParam<FieldCase> {};

// The table rows are compared one by one, and each row's name becomes its test name through the
// instantiation lambda.
TEST_P(WCampoTable, WritesAndAlerts) {
  const FieldCase& c = GetParam();
  TGerador g = OpenWriter();
  // Argument order is type, id, tag, minimum, maximum, occurrence, value, description.
  g.wCampo(c.tipo, "B01", "campo", c.min, c.max, c.occ, c.valor, "Descr");
  EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
  std::vector<std::string> expected;
  for (const auto& m : c.alerts) expected.push_back(Alert(m));
  // The whole vector is compared in order, so an unexpected extra alert fails the row.
  // EspEmptyMandatory shows that the invalid-content alert comes before the missing-value alert.
  EXPECT_EQ(g.ListaDeAlertas, expected);
}

// Holds a midnight time, which the HorZero rows use as a time with no value.
const TDateTime kDate = TDateTime::FromDate(2018, 1, 31);
const TDateTime kDateTime = TDateTime::FromDateTime(2019, 5, 1, 13, 5, 9);
// These texts must match the writer's messages exactly, accents included.
const std::string kNenhum = "Nenhum valor informado";
const std::string kMenor = "Tamanho menor que o mínimo permitido";
const std::string kMaior = "Tamanho maior que o máximo permitido";

// clang-format off
const FieldCase kCases[] = {
  {"StrOptionalBlank", tcStr, 1, 14, 0, "   ", "", {}},
  {"StrMandatoryEmpty", tcStr, 1, 14, 1, "", "<campo/>", {kNenhum}},
  {"StrMandatoryEmptyMinZero", tcStr, 0, 14, 1, " ", "<campo/>", {}},
  {"StrOneCharBelowMinTwo", tcStr, 2, 10, 1, "A", "<campo>A</campo>", {}},
  {"StrTwoCharsBelowMinThree", tcStr, 3, 10, 1, "AB", "<campo>AB</campo>", {kMenor + " [AB]"}},
  {"StrLongerThanMaxWrittenInFull", tcStr, 1, 3, 1, "ABCDE", "<campo>ABCDE</campo>", {kMaior + " [ABCDE]"}},
  {"StrLengthCountsCharacters", tcStr, 1, 4, 1, "Ação", "<campo>Acao</campo>", {}},
  {"StrRawValueKeepsBlanks", tcStr, 1, 2, 0, " ABC ", "<campo>ABC</campo>", {kMaior + " [ ABC ]"}},
  {"StrFiltered", tcStr, 1, 60, 1, "Ação  & Cia\r\nLtda", "<campo>Acao &amp; Cia;Ltda</campo>", {}},
  {"StrNumberValue", tcStr, 1, 10, 1, 42, "<campo>42</campo>", {}},
  {"StrOrigNotTrimmedForLength", tcStrOrig, 1, 3, 1, " ab ", "<campo>ab</campo>", {kMaior + " [ ab ]"}},
  {"NumStrPadded", tcNumStr, 5, 5, 1, "12", "<campo>00012</campo>", {}},
  {"NumStrEmptyMandatory", tcNumStr, 3, 5, 1, "", "<campo/>", {kNenhum}},
  {"IntMandatoryZero", tcInt, 1, 3, 1, 0, "<campo>0</campo>", {}},
  {"IntMandatoryZeroPadded", tcInt, 3, 3, 1, 0, "<campo>000</campo>", {}},
  {"IntOptionalZero", tcInt, 1, 3, 0, 0, "", {}},
  {"IntTooLong", tcInt, 1, 2, 1, 12345, "<campo>12345</campo>", {kMaior + " [12345]"}},
  {"IntFromText", tcInt, 1, 5, 1, " 77 ", "<campo>77</campo>", {}},
  {"IntNotANumberMandatory", tcInt, 1, 5, 1, "abc", "<campo>0</campo>", {"Conteúdo inválido [abc]"}},
  {"IntNotANumberOptional", tcInt, 1, 5, 0, "x1", "", {"Conteúdo inválido [x1]"}},
  {"IntBlankTextIsZero", tcInt, 1, 5, 0, "", "", {}},
  {"De2Value", tcDe2, 1, 15, 1, 1234.5, "<campo>1234.50</campo>", {}},
  {"De2LimitsWidened", tcDe2, 1, 6, 1, 1234.5, "<campo>1234.50</campo>", {}},
  {"De2TooLong", tcDe2, 1, 5, 1, 1234.5, "<campo>1234.50</campo>", {kMaior + " [1234,5]"}},
  {"De2OptionalZero", tcDe2, 1, 15, 0, 0.0, "", {}},
  {"De2OptionalZeroNarrowNoAlert", tcDe2, 1, 2, 0, 0.0, "", {}},
  {"De2MandatoryZeroNarrow", tcDe2, 1, 2, 1, 0.0, "<campo>0.00</campo>", {kMaior + " [0]"}},
  {"De2MandatoryZero", tcDe2, 1, 15, 1, 0.0, "<campo>0.00</campo>", {}},
  {"De2TieAwayFromZero", tcDe2, 1, 15, 1, 2.675, "<campo>2.68</campo>", {}},
  {"De2NegativeTie", tcDe2, 1, 15, 1, -2.675, "<campo>-2.68</campo>", {}},
  {"De2NoNegativeZero", tcDe2, 1, 15, 1, -0.001, "<campo>0.00</campo>", {}},
  {"De2PaddedToMin", tcDe2, 5, 15, 1, 1.5, "<campo>001.50</campo>", {}},
  {"De4FromInteger", tcDe4, 1, 15, 1, 3, "<campo>3.0000</campo>", {}},
  {"De6", tcDe6, 1, 15, 1, 0.1234565, "<campo>0.123457</campo>", {}},
  {"De2FromTextWithComma", tcDe2, 1, 15, 1, "10,5", "<campo>10.50</campo>", {}},
  {"De2NotANumber", tcDe2, 1, 15, 1, "1.234,5", "<campo>0.00</campo>", {"Conteúdo inválido [1.234,5]"}},
  {"De3NotANumberWritesTwoDecimals", tcDe3, 1, 15, 1, "abc", "<campo>0.00</campo>", {"Conteúdo inválido [abc]"}},
  {"DatValue", tcDat, 10, 10, 1, kDate, "<campo>2018-01-31</campo>", {}},
  {"DatZeroMandatory", tcDat, 10, 10, 1, TDateTime{}, "<campo/>", {kNenhum}},
  {"DatZeroMandatoryMinZero", tcDat, 0, 10, 1, TDateTime{}, "<campo/>", {}},
  {"DatZeroOptional", tcDat, 10, 10, 0, TDateTime{}, "", {}},
  {"DatFromText", tcDat, 10, 10, 1, "31/01/2018", "<campo>2018-01-31</campo>", {}},
  {"DatCFe", tcDatCFe, 8, 8, 1, kDate, "<campo>20180131</campo>", {}},
  {"DatVcto", tcDatVcto, 10, 10, 1, kDate, "<campo>31/01/2018</campo>", {}},
  {"DatHor", tcDatHor, 19, 19, 1, kDateTime, "<campo>2019-05-01T13:05:09</campo>", {}},
  {"Hor", tcHor, 8, 8, 1, kDateTime, "<campo>13:05:09</campo>", {}},
  {"HorZeroOptional", tcHor, 8, 8, 0, kDate, "", {}},
  {"HorZeroMandatory", tcHor, 8, 8, 1, kDate, "<campo/>", {kNenhum}},
  {"HorCFe", tcHorCFe, 6, 6, 1, kDateTime, "<campo>130509</campo>", {}},
  {"BoolTrue", tcBoolStr, 1, 5, 1, true, "<campo>true</campo>", {}},
  {"BoolFalseOptionalWritten", tcBoolStr, 1, 5, 0, false, "<campo>false</campo>", {}},
  {"EspDigits", tcEsp, 1, 5, 1, "0123", "<campo>0123</campo>", {}},
  {"EspNotDigits", tcEsp, 1, 5, 1, "12a", "<campo>12a</campo>", {"Conteúdo inválido"}},
  {"EspEmptyMandatory", tcEsp, 1, 5, 1, "", "<campo/>", {"Conteúdo inválido", kNenhum}},
  {"DatHorCFeAlwaysEmptyElement", tcDatHorCFe, 1, 14, 0, kDateTime, "<campo></campo>", {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gerador, WCampoTable, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// For date and boolean types, text that cannot be converted raises EConvertError. The
// IntNotANumber and De2NotANumber rows show that integer and decimal types record an alert
// instead.
TEST(Gerador, DateFieldWithNonDateValueRaises) {
  TGerador g = OpenWriter();
  EXPECT_THROW(g.wCampo(tcDat, "B01", "campo", 10, 10, 1, "not a date"), EConvertError);
  EXPECT_THROW(g.wCampo(tcBoolStr, "B01", "campo", 1, 5, 1, "maybe"), EConvertError);
}

TEST(Gerador, AttributeAndLongEmptyForm) {
  TGerador g = OpenWriter();
  // The attribute text is trimmed and written after a single space, so " a=\"1\" " becomes a="1".
  g.wCampo(tcStr, "", "campo", 1, 5, 1, "x", "", true, " a=\"1\" ");
  // An empty mandatory field with minimum 0 gives no alert and, by default, the short empty form.
  g.wCampo(tcStr, "", "vazio", 0, 5, 1, "", "", true, "b=\"2\"");
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  // With TagVaziaNoFormatoResumido turned off, the same empty field is written as an opening and a
  // closing tag.
  g.wCampo(tcStr, "", "longo", 0, 5, 1, "", "", true, "c=\"3\"");
  EXPECT_EQ(g.ArquivoFormatoXML, "<campo a=\"1\">x</campo><vazio b=\"2\"/><longo c=\"3\"></longo>");
}

TEST(Gerador, UnparsedTextIsWrittenRaw) {
  TGerador g = OpenWriter();
  // When the ninth argument is false, the value is written as given. StrFiltered shows that with
  // true, "Ação" becomes "Acao" and "&" is escaped.
  g.wCampo(tcStr, "", "campo", 1, 50, 1, "<a>Ação</a>", "", false);
  EXPECT_EQ(g.ArquivoFormatoXML, "<campo><a>Ação</a></campo>");
}

TEST(Gerador, SuprimirDecimais) {
  TGerador g = OpenWriter();
  g.Opcoes.SuprimirDecimais = true;
  // With SuprimirDecimais set, 1234.0 has no fraction and is written as "1234", which fits the
  // maximum of 4.
  g.wCampo(tcDe2, "", "a", 1, 4, 1, 1234.0);
  // A value with a fraction keeps two decimals, so "12.50" is written even though it is five
  // characters long.
  g.wCampo(tcDe2, "", "b", 1, 4, 1, 12.5);
  EXPECT_EQ(g.ArquivoFormatoXML, "<a>1234</a><b>12.50</b>");
  ASSERT_EQ(g.ListaDeAlertas.size(), 1u);  // 12.50 exceeds 4 when limits are not widened
  // The alert quotes the value with a comma as decimal separator, as the De2TooLong row does.
  EXPECT_NE(g.ListaDeAlertas[0].find("máximo permitido [12,5]"), std::string::npos);
}

TEST(Gerador, SomenteValidarRecordsAlertsOnly) {
  TGerador g = OpenWriter();
  g.Opcoes.SomenteValidar = true;
  // With SomenteValidar set, nothing is written. Only this empty mandatory field adds an alert;
  // the valid call after it adds nothing.
  g.wCampo(tcStr, "B01", "campo", 1, 14, 1, "", "Descr");
  g.wCampo(tcStr, "B01", "campo", 1, 14, 1, "abc", "Descr");
  EXPECT_EQ(g.ArquivoFormatoXML, "");
  EXPECT_EQ(g.ListaDeAlertas, std::vector<std::string>{Alert(kNenhum)});
}

TEST(Gerador, IndentedDocument) {
  TGerador g;
  g.Opcoes.IdentarXML = true;
  // The declaration and raiz both start at column zero, so this group with false does not deepen
  // the indentation.
  g.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
  g.wGrupo("raiz");
  // Each line ends with CRLF, and children of raiz are indented by three spaces.
  g.wCampo(tcStr, "", "a", 1, 5, 1, "x");
  g.wCampo(tcStr, "", "b", 1, 5, 1, "", "", true, "n=\"1\"");
  g.wGrupo("/raiz");
  EXPECT_EQ(g.ArquivoFormatoXML,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<raiz>\r\n   <a>x</a>\r\n   <b/>\r\n"
            "</raiz>\r\n");
  // Closing raiz brings the level back to zero, so every open group must be matched by a close.
  EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
}

TEST(Gerador, TagNivelPath) {
  TGerador g;
  g.wGrupo("?xml version=\"1.0\"?", "", false);
  g.wGrupo("eSocial xmlns=\"urn:x\"");
  g.wGrupo("evtRemun Id=\"ID1\"");
  g.wGrupo("ideEvento");
  EXPECT_EQ(g.TagNivel(),
            "<?xml version=\"1.0\"?><eSocial xmlns=\"urn:x\"><evtRemun Id=\"ID1\"><ideEvento>");
  g.wGrupo("/ideEvento");
  EXPECT_EQ(g.TagNivel(), "<?xml version=\"1.0\"?><eSocial xmlns=\"urn:x\"><evtRemun Id=\"ID1\">");

  // Closing a det... group cuts the path at the first "<det" entry.
  g.wGrupo("dmDev");
  g.wGrupo("detVerbas");
  g.wGrupo("itensRemun");
  g.wGrupo("detOper");
  // Closing detVerbas removes that entry together with itensRemun and detOper, which were opened
  // after it.
  g.wGrupo("/detVerbas");
  EXPECT_EQ(g.TagNivel(),
            "<?xml version=\"1.0\"?><eSocial xmlns=\"urn:x\"><evtRemun Id=\"ID1\"><dmDev>");
  g.wGrupo("/dmDev");
  // Closing takes out the first entry of that very name, not one that only starts alike,
  // the same name opened twice leaving the later one.
  g.wGrupo("ideEstab");
  g.wGrupo("ideEstabLot");
  g.wGrupo("ideEstab");
  g.wGrupo("/ideEstab");
  EXPECT_EQ(g.TagNivel(),
            "<?xml version=\"1.0\"?><eSocial xmlns=\"urn:x\"><evtRemun Id=\"ID1\">"
            "<ideEstabLot><ideEstab>");
  // The remaining ideEstab entry goes first, then ideEstabLot, which leaves the path at the event.
  g.wGrupo("/ideEstab");
  g.wGrupo("/ideEstabLot");
  // An entry written with attributes stays after its closing tag.
  g.wGrupo("/evtRemun");
  // "/evtRemun" does not match the entry "evtRemun Id=\"ID1\"", because that entry keeps its
  // attribute text.
  EXPECT_EQ(g.TagNivel(), "<?xml version=\"1.0\"?><eSocial xmlns=\"urn:x\"><evtRemun Id=\"ID1\">");

  g.wGrupo("ideEmpregador");
  // nrInsc is mandatory and empty, so it gets an alert. The alert quotes the path exactly as
  // TagNivel returns it, including ideEmpregador, which is still open.
  g.wCampo(tcStr, "C02", "nrInsc", 8, 14, 1, "", "Número");
  ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
  EXPECT_EQ(g.ListaDeAlertas[0],
            "TAG:<?xml version=\"1.0\"?><eSocial xmlns=\"urn:x\"><evtRemun Id=\"ID1\">"
            "<ideEmpregador> ID:C02/nrInsc(Número) - Nenhum valor informado.");
}

// The group path follows its rule on its text, whatever the entries hold: each case opens
// and closes groups ("/name") and gives the path after the last one.
TEST(Gerador, TagNivelPathRuleOnItsText) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"an opening tag takes out the entry of its name without the first character",
       {"a", "foo", "b", "xfoo"},
       "<a><b><xfoo>"},
      {"the first entry of the closed name goes, not the last",
       {"a", "b", "a", "c", "/a"},
       "<b><a><c>"},
      {"closing a det group cuts at the first entry starting so",
       {"a", "detX", "b", "detY", "c", "/detY"},
       "<a>"},
      {"a det group without its entry cuts nothing", {"a", "b", "/detZ"}, "<a><b>"},
      {"an entry whose attribute holds a tag loses that text, as the path's text reads",
       {"a x=\"<b>\"", "b", "/b"},
       "<a x=\"\"><b>"},
      {"a closing tag holding brackets takes out what its text matches",
       {"a", "b", "c", "/a><b"},
       "<c>"},
      {"an empty tag is an entry, which an empty closing tag takes out", {"a", "", "/"}, "<a>"},
      {"an empty tag is an entry, which a one-letter opening tag takes out",
       {"a", "", "b"},
       "<a><b>"},
  };
  for (const Case& c : cases) {
    TGerador g;
    // The first group holds a "<" in its attribute. LimparTagNivel then empties the path, so each
    // case starts from nothing.
    g.wGrupo("antes x=\"<\"");
    g.LimparTagNivel();
    for (const std::string& tag : c.tags) g.wGrupo(tag);
    // For example, in the second case, closing "a" removes the first "<a>" and leaves "<b><a><c>".
    EXPECT_EQ(g.TagNivel(), c.path) << c.name;
  }
}

TEST(Gerador, WAlerta) {
  TGerador g;
  g.wGrupo("g");
  // A message made only of spaces records nothing.
  g.wAlerta("X1", "t", "d", "   ");
  EXPECT_TRUE(g.ListaDeAlertas.empty());
  // The id keeps its leading space and the description is trimmed. "%TAG%" inside the message text
  // is not replaced.
  g.wAlerta(" X1", "t", "  d  ", "%TAG% texto");
  // Only alerts written after this line use the new format. Placeholders the writer does not know,
  // such as %OUTRO%, stay as they are, and no final full stop is added.
  g.Opcoes.FormatoAlerta = "%TAGNIVEL%|%TAG%|%ID%|%MSG%|%DESCRICAO%|%OUTRO%";
  g.wAlerta("X1", "t", "d", "m");
  EXPECT_EQ(g.ListaDeAlertas, (std::vector<std::string>{"TAG:<g> ID: X1/t(d) - %TAG% texto.",
                                                        "<g>|t|X1|m|d|%OUTRO%"}));
}

// Whatever the field text holds, the document stays well-formed XML.
TEST(Gerador, OutputIsWellFormedForHostileText) {
  TGerador g;
  g.wGrupo("raiz");
  // The text mixes control characters, markup characters, an escaped entity, bytes that are not
  // valid UTF-8 and characters outside the basic plane.
  std::string hostile = "a\bb\x01<c>&amp;\"'\t\x7f\xc2\x80 € 𝄞 \xff\xfe º ª §";
  g.wCampo(tcStr, "", "campo", 1, 200, 1, hostile);
  // The second write keeps accents, so both settings must produce parsable output.
  g.Opcoes.RetirarAcentos = false;
  g.wCampo(tcStr, "", "campo", 1, 200, 1, hostile);
  g.wGrupo("/raiz");
  // XML_PARSE_NONET stops network access, and the two silencing flags keep libxml2 from printing
  // reports, so only the null result is checked.
  xmlDocPtr doc =
      xmlReadMemory(g.ArquivoFormatoXML.data(), static_cast<int>(g.ArquivoFormatoXML.size()),
                    "x.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // On failure, the generated document is printed.
  EXPECT_NE(doc, nullptr) << g.ArquivoFormatoXML;
  xmlFreeDoc(doc);
}

}  // namespace
