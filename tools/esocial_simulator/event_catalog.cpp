/*
 * Looks up eSocial event kinds by root element in a fixed table, and builds or parses the event
 * namespaces and schema file names, which share one base URI. LayoutOfNamespace accepts a
 * namespace only when it is the base, then the given root, then "/v", then an eight-character
 * layout. EventNamespace and EventSchemaFile build the matching strings from a root and layout, so
 * a layout read from a namespace rebuilds that same namespace.
 */
#include "event_catalog.h"

#include <cctype>

namespace esim {

namespace {

// Group 0 kinds are listed so the checker can recognise them and refuse them by name, rather than
// report them as unknown.
constexpr EventKind kKinds[] = {
    {"evtInfoEmpregador", "S-1000", 1},
    {"evtTabEstab", "S-1005", 1},
    {"evtTabRubrica", "S-1010", 1},
    {"evtTabLotacao", "S-1020", 1},
    {"evtTabCargo", "S-1030", 1},
    {"evtTabCarreira", "S-1035", 1},
    {"evtTabFuncao", "S-1040", 1},
    {"evtTabHorTur", "S-1050", 1},
    {"evtTabAmbiente", "S-1060", 1},
    {"evtTabProcesso", "S-1070", 1},
    {"evtTabOperPort", "S-1080", 1},

    {"evtRemun", "S-1200", 3},
    {"evtRmnRPPS", "S-1202", 3},
    {"evtBenPrRP", "S-1207", 3},
    {"evtPgtos", "S-1210", 3},
    {"evtAqProd", "S-1250", 3},
    {"evtComProd", "S-1260", 3},
    {"evtContratAvNP", "S-1270", 3},
    {"evtInfoComplPer", "S-1280", 3},
    {"evtTotConting", "S-1295", 3},
    {"evtReabreEvPer", "S-1298", 3},
    {"evtFechaEvPer", "S-1299", 3},
    {"evtContrSindPatr", "S-1300", 3},

    {"evtAdmPrelim", "S-2190", 2},
    {"evtAdmissao", "S-2200", 2},
    {"evtAltCadastral", "S-2205", 2},
    {"evtAltContratual", "S-2206", 2},
    {"evtCAT", "S-2210", 2},
    {"evtMonit", "S-2220", 2},
    {"evtToxic", "S-2221", 2},
    {"evtAfastTemp", "S-2230", 2},
    {"evtExpRisco", "S-2240", 2},
    {"evtInsApo", "S-2241", 2},
    {"evtTreiCap", "S-2245", 2},
    {"evtAvPrevio", "S-2250", 2},
    {"evtConvInterm", "S-2260", 2},
    {"evtReintegr", "S-2298", 2},
    {"evtDeslig", "S-2299", 2},
    {"evtTSVInicio", "S-2300", 2},
    {"evtTSVAltContr", "S-2306", 2},
    {"evtTSVTermino", "S-2399", 2},
    {"evtCdBenPrRP", "S-2400", 2},
    {"evtExclusao", "S-3000", 2},

    {"evtBasesTrab", "S-5001", 0},
    {"evtIrrfBenef", "S-5002", 0},
    {"evtBasesFGTS", "S-5003", 0},
    {"evtCS", "S-5011", 0},
    {"evtIrrf", "S-5012", 0},
    {"evtFGTS", "S-5013", 0},
};

constexpr std::string_view kEventNamespaceBase = "http://www.esocial.gov.br/schema/evt/";

}  // namespace

// A linear scan that returns a pointer into the static table, so the pointer stays valid for the
// whole run.
const EventKind* FindEventKind(std::string_view root) {
  for (const auto& kind : kKinds)
    if (root == kind.root) return &kind;
  return nullptr;
}

std::string LayoutOfNamespace(std::string_view ns, std::string_view root) {
  std::string prefix = std::string(kEventNamespaceBase) + std::string(root) + "/v";
  // A namespace shorter than the prefix yields a shorter substring and simply fails the
  // comparison.
  if (ns.substr(0, prefix.size()) != prefix) return "";
  std::string_view layout = ns.substr(prefix.size());
  // dd_dd_dd
  if (layout.size() != 8) return "";
  for (size_t i = 0; i < layout.size(); ++i) {
    bool underscore = i == 2 || i == 5;
    // Digits go at 0-1, 3-4 and 6-7, underscores at 2 and 5: "02_04_02" passes, while "02-04-02"
    // fails at index 2.
    if (underscore ? layout[i] != '_' : !std::isdigit(static_cast<unsigned char>(layout[i])))
      return "";
  }
  return std::string(layout);
}

std::string EventNamespace(std::string_view root, std::string_view layout) {
  return std::string(kEventNamespaceBase) + std::string(root) + "/v" + std::string(layout);
}

std::string EventSchemaFile(std::string_view root, std::string_view layout) {
  return std::string(root) + "-v" + std::string(layout) + ".xsd";
}

}  // namespace esim
