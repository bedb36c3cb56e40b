/*
 * Converts the eSocial enumerations to and from their texts through constant tables read by
 * position. Each table follows the declaration order of its enum, so an enum value's ordinal is
 * its index. static_asserts tie the sizes of the root-name and schema-name tables to their enums.
 * Event types map to codes, root elements and schemas, and schemas map to XSD base names. Layouts
 * and versions go through parallel value and name arrays, and lookups that take text report
 * success through an ok flag, falling back to the first enumerator.
 */
#include "esocial/core/event_types.h"

#include <array>
#include <string_view>

#include "foundation/util/code_tables.h"

namespace {

// Indexed by TTipoEvento ordinal, so S-2100 sits at index 11, between S-1080 and S-1200, just as
// in the enum. Both TipoEventoToText and TextToTipoEvento read this table, so a code inserted out
// of step with the enum shifts every later type.
constexpr std::array<std::string_view, 52> kEventCodes{
    "S-1000", "S-1005", "S-1010", "S-1020", "S-1030", "S-1035", "S-1040", "S-1050", "S-1060",
    "S-1070", "S-1080", "S-2100", "S-1200", "S-1202", "S-1207", "S-1210", "S-1220", "S-1250",
    "S-1260", "S-1270", "S-1280", "S-1295", "S-1298", "S-1299", "S-1300", "S-2190", "S-2200",
    "S-2205", "S-2206", "S-2210", "S-2220", "S-2230", "S-2240", "S-2241", "S-2250", "S-2260",
    "S-2298", "S-2299", "S-2300", "S-2305", "S-2306", "S-2399", "S-2400", "S-3000", "S-4000",
    "S-4999", "S-5001", "S-5002", "S-5003", "S-5011", "S-5012", "S-5013"};

// One entry per type from teS1000 to teS3000.
constexpr std::array<std::string_view, 44> kRootNames{
    "evtInfoEmpregador", "evtTabEstab",   "evtTabRubrica",   "evtTabLotacao",    "evtTabCargo",
    "evtTabCarreira",    "evtTabFuncao",  "evtTabHorTur",    "evtTabAmbiente",   "evtTabProcesso",
    "evtTabOperPort",    "S-2100",        "evtRemun",        "evtRmnRPPS",       "evtBenPrRP",
    "evtPgtos",          "S-1220",        "evtAqProd",       "evtComProd",       "evtContratAvNP",
    "evtInfoComplPer",   "evtTotConting", "evtReabreEvPer",  "evtFechaEvPer",    "evtContrSindPatr",
    "evtAdmPrelim",      "evtAdmissao",   "evtAltCadastral", "evtAltContratual", "evtCAT",
    "evtMonit",          "evtAfastTemp",  "evtExpRisco",     "evtInsApo",        "evtAvPrevio",
    "evtConvInterm",     "evtReintegr",   "evtDeslig",       "evtTSVInicio",     "S-2305",
    "evtTSVAltContr",    "evtTSVTermino", "evtCdBenPrRP",    "evtExclusao"};
// Fails the build when enumerators are added or removed before teS3000 without changing this
// table; the 8 types after teS3000 lie past its end.
static_assert(static_cast<int>(TTipoEvento::teS3000) + 1 == kRootNames.size());

using S = TeSocialSchema;
// One schema per event type by ordinal, all 52. S-2100, S-1220, S-2305 and the eight types from
// teS4000 on map to schErro. No assertion ties this table to the enum, so
// TipoEventoToeSocialSchema checks the bound itself.
constexpr std::array<TeSocialSchema, 52> kEventSchemas{S::schevtInfoEmpregador,
                                                       S::schevtTabEstab,
                                                       S::schevtTabRubrica,
                                                       S::schevtTabLotacao,
                                                       S::schevtTabCargo,
                                                       S::schevtTabCarreira,
                                                       S::schevtTabFuncao,
                                                       S::schevtTabHorTur,
                                                       S::schevtTabAmbiente,
                                                       S::schevtTabProcesso,
                                                       S::schevtTabOperPort,
                                                       S::schErro,
                                                       S::schevtRemun,
                                                       S::schevtRmnRPPS,
                                                       S::schevtBenPrRP,
                                                       S::schevtPgtos,
                                                       S::schErro,
                                                       S::schevtAqProd,
                                                       S::schevtComProd,
                                                       S::schevtContratAvNP,
                                                       S::schevtInfoComplPer,
                                                       S::schevtTotConting,
                                                       S::schevtReabreEvper,
                                                       S::schevtFechaEvPer,
                                                       S::schevtContrSindPatr,
                                                       S::schevtAdmPrelim,
                                                       S::schevtAdmissao,
                                                       S::schevtAltCadastral,
                                                       S::schevtAltContratual,
                                                       S::schevtCAT,
                                                       S::schevtMonit,
                                                       S::schevtAfastTemp,
                                                       S::schevtExpRisco,
                                                       S::schevtInsApo,
                                                       S::schevtAvPrevio,
                                                       S::schevtConvInterm,
                                                       S::schevtReintegr,
                                                       S::schevtDeslig,
                                                       S::schevtTSVInicio,
                                                       S::schErro,
                                                       S::schevtTSVAltContr,
                                                       S::schevtTSVTermino,
                                                       S::schevtCdBenPrRP,
                                                       S::schevtExclusao,
                                                       S::schErro,
                                                       S::schErro,
                                                       S::schErro,
                                                       S::schErro,
                                                       S::schErro,
                                                       S::schErro,
                                                       S::schErro,
                                                       S::schErro};

// XSD base names in TeSocialSchema declaration order: schErro first, the three return schemas
// last. eSocialSchemaToText indexes it by ordinal, e.g. schevtAdmissao (4) gives "evtAdmissao".
constexpr std::array<std::string_view, 53> kSchemaBaseNames{"Erro",
                                                            "ConsultaLoteEventos",
                                                            "EnvioLoteEventos",
                                                            "evtAdesao",
                                                            "evtAdmissao",
                                                            "evtAdmPrelim",
                                                            "evtAfastTemp",
                                                            "evtAltCadastral",
                                                            "evtAltContratual",
                                                            "evtAqProd",
                                                            "evtAvPrevio",
                                                            "evtBasesTrab",
                                                            "evtBenPrRP",
                                                            "evtCadInicial",
                                                            "evtCAT",
                                                            "evtCdBenPrRP",
                                                            "evtComProd",
                                                            "evtContratAvNP",
                                                            "evtContrSindPatr",
                                                            "evtConvInterm",
                                                            "evtCS",
                                                            "evtDeslig",
                                                            "evtExclusao",
                                                            "evtExpRisco",
                                                            "evtFechaEvPer",
                                                            "evtInfoComplPer",
                                                            "evtInfoEmpregador",
                                                            "evtInsApo",
                                                            "evtIrrf",
                                                            "evtIrrfBenef",
                                                            "evtMonit",
                                                            "evtPgtos",
                                                            "evtReabreEvper",
                                                            "evtReintegr",
                                                            "evtRemun",
                                                            "evtRmnRPPS",
                                                            "evtTabAmbiente",
                                                            "evtTabCargo",
                                                            "evtTabCarreira",
                                                            "evtTabEstab",
                                                            "evtTabFuncao",
                                                            "evtTabHorTur",
                                                            "evtTabLotacao",
                                                            "evtTabOperPort",
                                                            "evtTabProcesso",
                                                            "evtTabRubrica",
                                                            "evtTotConting",
                                                            "evtTSVAltContr",
                                                            "evtTSVInicio",
                                                            "evtTSVTermino",
                                                            "RetornoEnvioLoteEventos",
                                                            "RetornoEvento",
                                                            "RetornoProcessamentoLote"};
// A schema added to the enum but not here breaks the build, since the last enumerator's ordinal
// plus one must equal the table size of 53.
static_assert(static_cast<int>(TeSocialSchema::schRetornoProcessamentoLote) + 1 ==
              kSchemaBaseNames.size());

// Parallel to kLayOuts: the name at position i belongs to the layout at position i, and the
// EnumValueToText and TextToEnumValue calls depend on that pairing.
constexpr std::array<std::string_view, 2> kLayOutNames{"EnviarLoteEventos", "ConsultarLoteEventos"};
constexpr std::array<TLayOut, 2> kLayOuts{TLayOut::LayEnvioLoteEventos,
                                          TLayOut::LayConsultaLoteEventos};

// Same pairing for versions: kVersionTexts[i] is the text of kVersions[i], e.g. ve02_04_02 gives
// "02_04_02".
constexpr std::array<std::string_view, 3> kVersionTexts{"02_04_01", "02_04_02", "02_05_00"};
constexpr std::array<TVersaoeSocial, 3> kVersions{
    TVersaoeSocial::ve02_04_01, TVersaoeSocial::ve02_04_02, TVersaoeSocial::ve02_05_00};

// Turns any enum value into its int ordinal, which is the index into the tables above; as an
// abbreviated template, one definition serves every enum.
int Ordinal(auto value) {
  return static_cast<int>(value);
}

}  // namespace

// Indexed by ordinal: teS2100 (11) gives "S-2100".
std::string TipoEventoToText(TTipoEvento tipo) {
  return EnumIndexToText(Ordinal(tipo), kEventCodes);
}

// TextToEnumIndex sets ok, and the ordinal is used only when ok is true. Otherwise teS1000 comes
// back, so a failed lookup and a real S-1000 return the same type.
TTipoEvento TextToTipoEvento(bool& ok, const std::string& code) {
  const int ordinal = TextToEnumIndex(ok, code, kEventCodes);
  return ok ? static_cast<TTipoEvento>(ordinal) : TTipoEvento::teS1000;
}

// Ordinals from teS4000 (44) on lie past the 44 root names; their result is whatever
// EnumIndexToText gives for an index outside its table.
std::string TipoEventoToRootName(TTipoEvento tipo) {
  return EnumIndexToText(Ordinal(tipo), kRootNames);
}

TeSocialSchema TipoEventoToeSocialSchema(TTipoEvento tipo) {
  const int ordinal = Ordinal(tipo);
  // Explicit bound check: an out-of-range cast value would otherwise read past kEventSchemas.
  if (ordinal < 0 || ordinal >= static_cast<int>(kEventSchemas.size())) return S::schErro;
  return kEventSchemas[ordinal];
}

// schevtReabreEvper yields "evtReabreEvper", which differs in case from the root name
// "evtReabreEvPer".
std::string eSocialSchemaToText(TeSocialSchema schema) {
  return EnumIndexToText(Ordinal(schema), kSchemaBaseNames);
}

// Scans the root names in table order and returns the first whose probe occurs anywhere in the
// text. A document holding several event tags therefore resolves to the earliest type in the enum,
// not the earliest tag in the text.
TTipoEvento XmlTextToTipoEvento(bool& ok, std::string_view xml) {
  for (std::size_t i = 0; i < kRootNames.size(); ++i) {
    // The probe needs the exact tag name with no namespace prefix and Id as the first attribute
    // after one space. The trailing ` Id="` also stops a name from matching the start of a longer
    // tag. Example: text holding `<evtAdmissao Id="ID1` matches at i=26 and returns teS2200.
    const std::string probe = "<" + std::string(kRootNames[i]) + " Id=\"";
    if (xml.find(probe) != std::string_view::npos) {
      ok = true;
      return static_cast<TTipoEvento>(i);
    }
  }
  // No root matched; teS1000 is only the fallback value.
  ok = false;
  return TTipoEvento::teS1000;
}

std::string LayOutToText(TLayOut layout) {
  return EnumValueToText(layout, kLayOutNames, kLayOuts);
}

TLayOut TextToLayOut(bool& ok, const std::string& text) {
  return TextToEnumValue(ok, text, kLayOutNames, kLayOuts);
}

TeSocialSchema LayOutToeSocialSchema(TLayOut layout) {
  switch (layout) {
    case TLayOut::LayEnvioLoteEventos:
      return S::schEnvioLoteEventos;
    case TLayOut::LayConsultaLoteEventos:
      return S::schConsultaLoteEventos;
  }
  // Reached only by a value outside the two enumerators, such as an integer cast to TLayOut.
  return S::schErro;
}

std::string VersaoeSocialToText(TVersaoeSocial versao) {
  return EnumValueToText(versao, kVersionTexts, kVersions);
}

// The major number, then minor and patch as two decimal digits each: ve02_04_02 gives 2.0402, and
// ve02_05_00 gives 2.05.
double VersaoeSocialToNumber(TVersaoeSocial versao) {
  switch (versao) {
    case TVersaoeSocial::ve02_04_01:
      return 2.0401;
    case TVersaoeSocial::ve02_04_02:
      return 2.0402;
    case TVersaoeSocial::ve02_05_00:
      return 2.05;
  }
  // Reached only for a value outside the three enumerators.
  return 0;
}
