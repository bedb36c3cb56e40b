/*
 * Checks the conversions between event types, their text codes, root element names and schema
 * identifiers against one expected table. The table lists each event type in enum declaration
 * order, and most tests are driven from it. The order test ties each row's position to the enum
 * value, and the parse test round-trips each code. The XSD test looks for each named schema file
 * on disk, and the detection test builds a tiny document per row. Other tests check that
 * unrecognised text clears the ok flag and returns teS1000, and cover the batch layouts and the
 * layout versions.
 */
#include "esocial/core/event_types.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/schemas.h"

namespace {

using E = TTipoEvento;
using S = TeSocialSchema;

// Expected mapping for one event type. Rows whose schema is schErro have no XSD to check. Rows
// whose root is empty or repeats the code (such as S-2100) yield no event document to detect.
struct EventRow {
  TTipoEvento tipo;
  const char* code;
  const char* root;  // "" when the type has no root element
  TeSocialSchema schema;
};

// Every event type in declaration order.
const std::vector<EventRow>& EventRows() {
  // This is a function-local static, built once and shared by every test. Rows follow enum
  // declaration order, not numeric code order, so S-2100 sits after S-1080 with ordinal 11. A new
  // enumerator needs a row at the same position, or the check at the end of
  // TableInDeclarationOrder fails.
  static const std::vector<EventRow> rows{
      {E::teS1000, "S-1000", "evtInfoEmpregador", S::schevtInfoEmpregador},
      {E::teS1005, "S-1005", "evtTabEstab", S::schevtTabEstab},
      {E::teS1010, "S-1010", "evtTabRubrica", S::schevtTabRubrica},
      {E::teS1020, "S-1020", "evtTabLotacao", S::schevtTabLotacao},
      {E::teS1030, "S-1030", "evtTabCargo", S::schevtTabCargo},
      {E::teS1035, "S-1035", "evtTabCarreira", S::schevtTabCarreira},
      {E::teS1040, "S-1040", "evtTabFuncao", S::schevtTabFuncao},
      {E::teS1050, "S-1050", "evtTabHorTur", S::schevtTabHorTur},
      {E::teS1060, "S-1060", "evtTabAmbiente", S::schevtTabAmbiente},
      {E::teS1070, "S-1070", "evtTabProcesso", S::schevtTabProcesso},
      {E::teS1080, "S-1080", "evtTabOperPort", S::schevtTabOperPort},
      {E::teS2100, "S-2100", "S-2100", S::schErro},
      {E::teS1200, "S-1200", "evtRemun", S::schevtRemun},
      {E::teS1202, "S-1202", "evtRmnRPPS", S::schevtRmnRPPS},
      {E::teS1207, "S-1207", "evtBenPrRP", S::schevtBenPrRP},
      {E::teS1210, "S-1210", "evtPgtos", S::schevtPgtos},
      {E::teS1220, "S-1220", "S-1220", S::schErro},
      {E::teS1250, "S-1250", "evtAqProd", S::schevtAqProd},
      {E::teS1260, "S-1260", "evtComProd", S::schevtComProd},
      {E::teS1270, "S-1270", "evtContratAvNP", S::schevtContratAvNP},
      {E::teS1280, "S-1280", "evtInfoComplPer", S::schevtInfoComplPer},
      {E::teS1295, "S-1295", "evtTotConting", S::schevtTotConting},
      {E::teS1298, "S-1298", "evtReabreEvPer", S::schevtReabreEvper},
      {E::teS1299, "S-1299", "evtFechaEvPer", S::schevtFechaEvPer},
      {E::teS1300, "S-1300", "evtContrSindPatr", S::schevtContrSindPatr},
      {E::teS2190, "S-2190", "evtAdmPrelim", S::schevtAdmPrelim},
      {E::teS2200, "S-2200", "evtAdmissao", S::schevtAdmissao},
      {E::teS2205, "S-2205", "evtAltCadastral", S::schevtAltCadastral},
      {E::teS2206, "S-2206", "evtAltContratual", S::schevtAltContratual},
      {E::teS2210, "S-2210", "evtCAT", S::schevtCAT},
      {E::teS2220, "S-2220", "evtMonit", S::schevtMonit},
      {E::teS2230, "S-2230", "evtAfastTemp", S::schevtAfastTemp},
      {E::teS2240, "S-2240", "evtExpRisco", S::schevtExpRisco},
      {E::teS2241, "S-2241", "evtInsApo", S::schevtInsApo},
      {E::teS2250, "S-2250", "evtAvPrevio", S::schevtAvPrevio},
      {E::teS2260, "S-2260", "evtConvInterm", S::schevtConvInterm},
      {E::teS2298, "S-2298", "evtReintegr", S::schevtReintegr},
      {E::teS2299, "S-2299", "evtDeslig", S::schevtDeslig},
      {E::teS2300, "S-2300", "evtTSVInicio", S::schevtTSVInicio},
      {E::teS2305, "S-2305", "S-2305", S::schErro},
      {E::teS2306, "S-2306", "evtTSVAltContr", S::schevtTSVAltContr},
      {E::teS2399, "S-2399", "evtTSVTermino", S::schevtTSVTermino},
      {E::teS2400, "S-2400", "evtCdBenPrRP", S::schevtCdBenPrRP},
      {E::teS3000, "S-3000", "evtExclusao", S::schevtExclusao},
      {E::teS4000, "S-4000", "", S::schErro},
      {E::teS4999, "S-4999", "", S::schErro},
      {E::teS5001, "S-5001", "", S::schErro},
      {E::teS5002, "S-5002", "", S::schErro},
      {E::teS5003, "S-5003", "", S::schErro},
      {E::teS5011, "S-5011", "", S::schErro},
      {E::teS5012, "S-5012", "", S::schErro},
      {E::teS5013, "S-5013", "", S::schErro},
  };
  return rows;
}

// A minimal signed-looking event document with the given root element.
std::string EventDocument(const std::string& root, const std::string& idAttribute) {
  // The namespace always uses layout 02_04_02, and idAttribute is pasted verbatim after the root
  // name, so callers control quoting and attribute order. For example, root evtDeslig with
  // Id="ID1" gives <eSocial xmlns=".../evt/evtDeslig/v02_04_02"><evtDeslig Id="ID1"><ideEvento>...
  return "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/" + root + "/v02_04_02\"><" + root +
         " " + idAttribute + "><ideEvento><tpAmb>2</tpAmb></ideEvento></" + root + "></eSocial>";
}

}  // namespace

TEST(EventTypes, TableInDeclarationOrder) {
  // Counts the rows. After the loop it must equal the last enumerator plus one, so a missing or
  // extra row fails even if every row matches.
  int ordinal = 0;
  for (const auto& row : EventRows()) {
    SCOPED_TRACE(row.code);
    // A row's position in the table must equal the integer value of its enumerator.
    EXPECT_EQ(static_cast<int>(row.tipo), ordinal++);
    EXPECT_EQ(TipoEventoToText(row.tipo), row.code);
    // For S-2100, S-1220 and S-2305 the expected root name is the code itself. From S-4000 on it
    // is empty.
    EXPECT_EQ(TipoEventoToRootName(row.tipo), row.root);
    EXPECT_EQ(TipoEventoToeSocialSchema(row.tipo), row.schema);
  }
  EXPECT_EQ(ordinal, static_cast<int>(E::teS5013) + 1);
}

TEST(EventTypes, EventCodeToType) {
  for (const auto& row : EventRows()) {
    bool ok = false;
    // Every code in the table must parse back to its own type and set ok.
    EXPECT_EQ(TextToTipoEvento(ok, row.code), row.tipo) << row.code;
    EXPECT_TRUE(ok);
  }
  bool ok = false;
  // Parsing ignores letter case, so a lower-case "s-" is accepted.
  EXPECT_EQ(TextToTipoEvento(ok, "s-2299"), E::teS2299);
  EXPECT_TRUE(ok);
  // A missing hyphen, a trailing space, a root name, an unknown number and empty text all fail. ok
  // is preset to true so the test proves the function clears it. The returned teS1000 is also a
  // valid type, so callers must check ok, not the value.
  for (const char* text : {"", "S-9999", "S2299", "evtDeslig", "S-2299 "}) {
    ok = true;
    EXPECT_EQ(TextToTipoEvento(ok, text), E::teS1000) << text;
    EXPECT_FALSE(ok) << text;
  }
}

TEST(EventTypes, SchemaBaseNames) {
  EXPECT_EQ(eSocialSchemaToText(S::schevtInfoEmpregador), "evtInfoEmpregador");
  // Non-event schemas such as the batch, error and return schemas print without the evt prefix.
  EXPECT_EQ(eSocialSchemaToText(S::schEnvioLoteEventos), "EnvioLoteEventos");
  EXPECT_EQ(eSocialSchemaToText(S::schErro), "Erro");
  EXPECT_EQ(eSocialSchemaToText(S::schRetornoProcessamentoLote), "RetornoProcessamentoLote");
  // The S-1298 file is spelled with a lower-case "per", unlike its root element.
  EXPECT_EQ(eSocialSchemaToText(TipoEventoToeSocialSchema(E::teS1298)), "evtReabreEvper");
  EXPECT_EQ(TipoEventoToRootName(E::teS1298), "evtReabreEvPer");
  // Types with no schema of their own map to schErro, whose text is "Erro".
  EXPECT_EQ(eSocialSchemaToText(TipoEventoToeSocialSchema(E::teS5001)), "Erro");
}

// The schema names lead to the government's files, and each file declares the
// event's root element in the event's namespace.
TEST(EventTypes, SchemaNamesMatchTheOfficialXsdFiles) {
  KV_REQUIRE_SCHEMAS();
  const auto dir = kvtest::SchemasDir();
  for (const auto& row : EventRows()) {
    // A type without its own schema has no file to look for.
    if (row.schema == S::schErro) continue;
    for (auto versao :
         {TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02, TVersaoeSocial::ve02_05_00}) {
      // S-2241 is no longer part of layout 2.5.00.
      if (row.tipo == E::teS2241 && versao == TVersaoeSocial::ve02_05_00) continue;
      const std::string version = VersaoeSocialToText(versao);
      // File name is the schema base name, "-v", the version text and ".xsd", e.g.
      // evtRemun-v02_05_00.xsd. For S-1298 the file uses the schema name evtReabreEvper, while the
      // namespace and element checks below use the root evtReabreEvPer.
      const auto file = dir / (eSocialSchemaToText(row.schema) + "-v" + version + ".xsd");
      SCOPED_TRACE(file.string());
      // ASSERT returns from the whole test, so the first missing file ends every remaining row and
      // version.
      ASSERT_TRUE(std::filesystem::exists(file));
      const std::string xsd = kvtest::FileText(file);
      const std::string root = row.root;
      EXPECT_NE(xsd.find("targetNamespace=\"http://www.esocial.gov.br/schema/evt/" + root + "/v" +
                         version + "\""),
                std::string::npos);
      // The element must be declared in exactly this form, with ">" right after the closing quote
      // of the name.
      EXPECT_NE(xsd.find("<xs:element name=\"" + root + "\">"), std::string::npos);
    }
  }
}

TEST(EventTypes, DetectsTheEventTypeOfADocument) {
  for (const auto& row : EventRows()) {
    const std::string root = row.root;
    if (root.empty() || root.starts_with("S-")) continue;
    bool ok = false;
    // Every row uses the same Id value, so the detected type can only come from the root element
    // name.
    EXPECT_EQ(
        XmlTextToTipoEvento(ok, EventDocument(root, "Id=\"ID1012345678000002019010100000000001\"")),
        row.tipo)
        << root;
    EXPECT_TRUE(ok) << root;
  }
}

TEST(EventTypes, UnrecognisedTextIsReportedUnknownRatherThanS1000) {
  const std::string notEvents[] = {
      "",
      "not xml at all",
      "<eSocial><evtDesconhecido Id=\"ID1\"/></eSocial>",
      // Only a double-quoted Id right after the element name is recognised.
      EventDocument("evtAdmissao", "Id='ID1'"),
      EventDocument("evtInfoEmpregador", "versao=\"1\" Id=\"ID1\""),
      // Case matters.
      EventDocument("evtinfoempregador", "Id=\"ID1\""),
      EventDocument("evtInfoEmpregador", "id=\"ID1\""),
      // A batch or a response is no event document.
      "<eSocial><envioLoteEventos grupo=\"1\"><eventos/></envioLoteEventos></eSocial>",
  };
  for (const auto& text : notEvents) {
    // ok starts true so each case proves that failure clears it.
    bool ok = true;
    EXPECT_EQ(XmlTextToTipoEvento(ok, text), E::teS1000) << text;
    EXPECT_FALSE(ok) << text;
  }
}

TEST(EventTypes, BatchServices) {
  // Layout texts are service names, which differ from the schema base names: EnviarLoteEventos
  // here against the schema EnvioLoteEventos.
  EXPECT_EQ(LayOutToText(TLayOut::LayEnvioLoteEventos), "EnviarLoteEventos");
  EXPECT_EQ(LayOutToText(TLayOut::LayConsultaLoteEventos), "ConsultarLoteEventos");
  bool ok = false;
  // Layout names are matched regardless of case.
  const TLayOut consulta = TextToLayOut(ok, "consultarloteeventos");
  EXPECT_TRUE(ok);
  EXPECT_EQ(consulta, TLayOut::LayConsultaLoteEventos);
  EXPECT_EQ(LayOutToeSocialSchema(consulta), S::schConsultaLoteEventos);
  EXPECT_EQ(eSocialSchemaToText(LayOutToeSocialSchema(TLayOut::LayEnvioLoteEventos)),
            "EnvioLoteEventos");
  // A prefix of a service name is not accepted. The failure returns the first layout,
  // LayEnvioLoteEventos, with ok false.
  EXPECT_EQ(TextToLayOut(ok, "ConsultarLote"), TLayOut::LayEnvioLoteEventos);
  EXPECT_FALSE(ok);
}

TEST(EventTypes, LayoutVersions) {
  EXPECT_EQ(VersaoeSocialToText(TVersaoeSocial::ve02_04_01), "02_04_01");
  EXPECT_EQ(VersaoeSocialToText(TVersaoeSocial::ve02_04_02), "02_04_02");
  EXPECT_EQ(VersaoeSocialToText(TVersaoeSocial::ve02_05_00), "02_05_00");
  // In these three cases the number is the text with the first underscore read as a decimal point
  // and the second dropped: 02_04_01 gives 2.0401 and 02_05_00 gives 2.05.
  EXPECT_DOUBLE_EQ(VersaoeSocialToNumber(TVersaoeSocial::ve02_04_01), 2.0401);
  EXPECT_DOUBLE_EQ(VersaoeSocialToNumber(TVersaoeSocial::ve02_04_02), 2.0402);
  EXPECT_DOUBLE_EQ(VersaoeSocialToNumber(TVersaoeSocial::ve02_05_00), 2.05);
  // The value 3 has neither number nor text: the conversions return 0 and an empty string rather
  // than throwing.
  EXPECT_EQ(VersaoeSocialToNumber(static_cast<TVersaoeSocial>(3)), 0);
  EXPECT_EQ(VersaoeSocialToText(static_cast<TVersaoeSocial>(3)), "");
  // Writers switch on the layout by comparing versions.
  EXPECT_LT(TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02);
  EXPECT_GE(TVersaoeSocial::ve02_05_00, TVersaoeSocial::ve02_04_02);
}
