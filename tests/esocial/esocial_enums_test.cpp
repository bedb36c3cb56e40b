// Every code enumeration against its code list: the expected codes below are
// the eSocial lists, one per value in declaration order ("" for a value the
// list does not reach), with the codes of a shared list that no value of the
// enumeration carries.

#include "esocial/core/esocial_enums.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row of the table: an enumeration's converters, with the type erased to int ordinals, plus
// its expected codes. Every enumeration then runs through the same loops below.
struct CodeEnumCase {
  std::string name;
  // Taken from kEnumCodes<E>.valueCount. The first test requires it to equal codes.size(), so an
  // enumerator added without a code list entry fails there.
  int declaredValues;  // as bound in kEnumCodes
  // Takes an ordinal as int and casts it back to E before calling the real converter. Ordinals
  // outside the declared range are passed through too, on purpose, to test the empty result.
  std::function<std::string(int)> toText;
  // Returns the parsed value as its ordinal and reports in the bool whether the text matched a
  // code.
  std::function<int(bool&, const std::string&)> fromText;
  // codes[i] is the expected text for ordinal i, with "" where the enumerator has no code.
  std::vector<std::string> codes;
  // Codes of the same official list that no value of this enumeration carries. Each must parse as
  // unknown, for example "99" for tpClassTrabEstrang and "2" for tpPlanRP.
  std::vector<std::string> foreignCodes;
};

// E is given explicitly at each call, so the function pointers must match that enumeration's
// converters exactly. The lambdas capture the pointers by value, so the row outlives this call.
template <class E>
CodeEnumCase Case(const char* name, std::string (*toText)(E),
                  E (*fromText)(bool&, const std::string&), std::vector<std::string> codes,
                  std::vector<std::string> foreignCodes) {
  return {name,
          kEnumCodes<E>.valueCount,
          [toText](int ordinal) { return toText(static_cast<E>(ordinal)); },
          [fromText](bool& ok, const std::string& code) {
            // The cast to int lets a parsed value be compared with the loop's int ordinal and with
            // 0 for the fallback.
            return static_cast<int>(fromText(ok, code));
          },
          std::move(codes),
          std::move(foreignCodes)};
}

// The function-local static builds the table once, on the first call, and every test then shares
// the same rows.
const std::vector<CodeEnumCase>& AllCases() {
  // tpSitCargo has two rows, one for each converter pair. TpIndOpcCP and tpTpAdmissao end with ""
  // for a final value the list does not reach, and tpClassTrabEstrang and tpPlanRP carry foreign
  // codes.
  static const std::vector<CodeEnumCase> cases{
      Case<TpTpAmb>("TpTpAmb", TpAmbToText, TextToTpAmb, {"1", "2"}, {}),
      Case<tpSimNao>("tpSimNao", SimNaoToText, TextToSimNao, {"S", "N"}, {}),
      Case<TpProcEmi>("TpProcEmi", ProcEmiToText, TextToProcEmi, {"1", "2"}, {}),
      Case<tpTpInsc>("tpTpInsc", TpInscToText, TextToTpInsc, {"1", "2", "3", "4"}, {}),
      Case<TpTpInscProp>("TpTpInscProp", TpInscPropToText, TextToTpInscProp, {"1", "2"}, {}),
      Case<TpIndCoop>("TpIndCoop", IndCoopToText, TextToIndCoop, {"0", "1", "2", "3"}, {}),
      Case<TpIndConstr>("TpIndConstr", IndConstrToText, TextToIndConstr, {"0", "1"}, {}),
      Case<TpIndDesFolha>("TpIndDesFolha", IndDesFolhaToText, TextToIndDesFolha, {"0", "1"}, {}),
      Case<TpIndOptRegEletron>("TpIndOptRegEletron", IndOptRegEletronToText, TextToIndOptRegEletron,
                               {"0", "1"}, {}),
      Case<TpIndOpcCP>("TpIndOpcCP", IndOpcCPToText, TextToIndOpcCP, {"1", "2", ""}, {}),
      Case<tpAliqRat>("tpAliqRat", AliqRatToText, TextToAliqRat, {"1", "2", "3"}, {}),
      Case<tpTpProc>("tpTpProc", TpProcToText, TextToTpProc, {"1", "2", "3", "4"}, {}),
      Case<tpIndAcordoIsencaoMulta>("tpIndAcordoIsencaoMulta", IndAcordoIsencaoMultaToText,
                                    TextToIndAcordoIsencaoMulta, {"0", "1"}, {}),
      Case<TptpInscContratante>("TptpInscContratante", TpInscContratanteToText,
                                TextToTpInscContratante, {"1", "2"}, {}),
      Case<tpuf>("tpuf", UfToText, TextToUf, {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                              "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                              "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"},
                 {}),
      Case<tpCodIncCP>(
          "tpCodIncCP", CodIncCPToText, TextToCodIncCP,
          {"00", "01", "11", "12", "13", "14", "15", "16", "21", "22", "23", "24", "25", "26",
           "31", "32", "34", "35", "51", "61", "91", "92", "93", "94", "95", "96", "97", "98"},
          {}),
      Case<tpCodIncIRRF>("tpCodIncIRRF", CodIncIRRFToText, TextToCodIncIRRF,
                         {"00", "01", "09", "11", "12", "13", "14", "15", "31", "32", "33", "34",
                          "35", "41", "42", "43", "44", "46", "47", "51", "52", "53", "54", "55",
                          "61", "62", "63", "64", "70", "71", "72", "73", "74", "75", "76", "77",
                          "78", "79", "81", "82", "83", "91", "92", "93", "94", "95"},
                         {}),
      Case<tpCodIncFGTS>("tpCodIncFGTS", CodIncFGTSToText, TextToCodIncFGTS,
                         {"00", "11", "12", "21", "91"}, {}),
      Case<tpCodIncSIND>("tpCodIncSIND", CodIncSINDToText, TextToCodIncSIND,
                         {"00", "11", "31", "91"}, {}),
      Case<tpExtDecisao>("tpExtDecisao", ExtDecisaoToText, TextToExtDecisao, {"1", "2"}, {}),
      Case<tpTpIntervalo>("tpTpIntervalo", TpIntervaloToText, TextToTpIntervalo, {"1", "2"}, {}),
      Case<tpIndSubstPatronalObra>("tpIndSubstPatronalObra", IndSubstPatronalObraToText,
                                   TextToIndSubstPatronalObra, {"1", "2"}, {}),
      Case<tpindAutoria>("tpindAutoria", IndAutoriaToText, TextToIndAutoria, {"1", "2"}, {}),
      Case<tpIndMatProc>("tpIndMatProc", IndMatProcToText, TextToIndMatProc,
                         {"1", "2", "3", "4", "5", "6", "7", "8", "99"}, {}),
      Case<tpIndRetificacao>("tpIndRetificacao", IndRetificacaoToText, TextToIndRetificacao,
                             {"1", "2"}, {}),
      Case<tpIndApuracao>("tpIndApuracao", IndApuracaoToText, TextToIndApuracao, {"1", "2"}, {}),
      Case<tpIndMV>("tpIndMV", IndMVToText, TextToIndMV, {"1", "2", "3"}, {}),
      Case<tpIndSimples>("tpIndSimples", IndSimplesToText, TextToIndSimples, {"0", "1", "2", "3"},
                         {}),
      Case<tpNatAtividade>("tpNatAtividade", NatAtividadeToText, TextToNatAtividade,
                           {"0", "1", "2"}, {}),
      Case<tpTpTributo>("tpTpTributo", TpTributoToText, TextToTpTributo, {"1", "2", "3", "4"}, {}),
      Case<tpGrauExp>("tpGrauExp", GrauExpToText, TextToGrauExp, {"1", "2", "3", "4"}, {}),
      Case<tpIndNIF>("tpIndNIF", IndNIFToText, TextToIndNIF, {"1", "2", "3"}, {}),
      Case<tpIdeSubteto>("tpIdeSubteto", IdeSubtetoToText, TextToIdeSubteto, {"1", "2", "3", "9"},
                         {}),
      Case<tpIndSitPF>("tpIndSitPF", IndSitPFToText, TextToIndSitPF, {"0", "1", "2"}, {}),
      Case<tpIndSitPJ>("tpIndSitPJ", IndSitPJToText, TextToIndSitPJ, {"0", "1", "2", "3", "4"}, {}),
      Case<tpTpRubr>("tpTpRubr", TpRubrToText, TextToTpRubr, {"1", "2", "3", "4"}, {}),
      Case<tpSitCargo>("tpSitCargo", SitCargoToText, TextToSitCargo, {"1", "2", "3"}, {}),
      Case<tpSitCargo>("tpSitCargo", SitCarrToText, TextToSitCarr, {"1", "2", "3"}, {}),
      Case<tpAcumCargo>("tpAcumCargo", AcumCargoToText, TextToAcumCargo, {"1", "2", "3", "4"}, {}),
      Case<tpContagemEsp>("tpContagemEsp", ContagemEspToText, TextToContagemEsp,
                          {"1", "2", "3", "4"}, {}),
      Case<tpUtilizEPC>("tpUtilizEPC", UtilizEPCToText, TextToUtilizEPC, {"0", "1", "2"}, {}),
      Case<tpUtilizEPI>("tpUtilizEPI", UtilizEPIToText, TextToUtilizEPI, {"0", "1", "2"}, {}),
      Case<tpLocalAmb>("tpLocalAmb", LocalAmbToText, TextToLocalAmb, {"1", "2"}, {}),
      Case<tpTpAcConv>("tpTpAcConv", TpAcConvToText, TextToTpAcConv, {"A", "B", "C", "D", "E", "F"},
                       {}),
      Case<tpIndSusp>(
          "tpIndSusp", IndSuspToText, TextToIndSusp,
          {"01", "02", "03", "04", "05", "08", "09", "10", "11", "12", "13", "14", "90", "92"}, {}),
      Case<tpTpInscAmbTab>("tpTpInscAmbTab", TpInscAmbTabToText, TextToTpInscAmbTab, {"1", "3"},
                           {}),
      Case<tpCnh>("tpCnh", CnhToText, TextToCnh, {"A", "B", "C", "D", "E", "AB", "AC", "AD", "AE"},
                  {}),
      Case<tpClassTrabEstrang>(
          "tpClassTrabEstrang", ClassTrabEstrangToText, TextToClassTrabEstrang,
          {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}, {"99"}),
      Case<tpTpDep>("tpTpDep", TpDepToText, TextToTpDep,
                    {"01", "02", "03", "04", "06", "07", "09", "10", "11", "12", "99"}, {}),
      Case<tpTpRegTrab>("tpTpRegTrab", TpRegTrabToText, TextToTpRegTrab, {"1", "2"}, {}),
      Case<tpTpRegPrev>("tpTpRegPrev", TpRegPrevToText, TextToTpRegPrev, {"1", "2", "3"}, {}),
      Case<tpTpAdmissao>("tpTpAdmissao", TpAdmissaoToText, TextToTpAdmissao,
                         {"1", "2", "3", "4", "5", ""}, {}),
      Case<tpTpIndAdmissao>("tpTpIndAdmissao", TpIndAdmissaoToText, TextToTpIndAdmissao,
                            {"1", "2", "3"}, {}),
      Case<tpTpRegJor>("tpTpRegJor", TpRegJorToText, TextToTpRegJor, {"1", "2", "3", "4"}, {}),
      Case<tpOpcFGTS>("tpOpcFGTS", OpcFGTSToText, TextToOpcFGTS, {"1", "2"}, {}),
      Case<tpIndProvim>("tpIndProvim", IndProvimToText, TextToIndProvim, {"1", "2"}, {}),
      Case<tpTpProv>("tpTpProv", TpProvToText, TextToTpProv, {"1", "2", "3", "4", "5", "6", "99"},
                     {}),
      Case<tpUndSalFixo>("tpUndSalFixo", UndSalFixoToText, TextToUndSalFixo,
                         {"1", "2", "3", "4", "5", "6", "7"}, {}),
      Case<tpTpContr>("tpTpContr", TpContrToText, TextToTpContr, {"1", "2"}, {}),
      Case<tpTpJornada>("tpTpJornada", TpJornadaToText, TextToTpJornada, {"1", "2", "3", "9"}, {}),
      Case<tpTpDia>("tpTpDia", TpDiaToText, TextToTpDia, {"1", "2", "3", "4", "5", "6", "7", "8"},
                    {}),
      Case<tpTpAso>("tpTpAso", TpAsoToText, TextToTpAso, {"0", "1", "2", "3", "4", "8"}, {}),
      Case<tpResAso>("tpResAso", ResAsoToText, TextToResAso, {"1", "2"}, {}),
      Case<tpInterprExm>("tpInterprExm", InterprExmToText, TextToInterprExm, {"1", "2", "3"}, {}),
      Case<tpOrdExame>("tpOrdExame", OrdExameToText, TextToOrdExame, {"1", "2"}, {}),
      Case<tpIndResult>("tpIndResult", IndResultToText, TextToIndResult, {"1", "2", "3", "4"}, {}),
      Case<tpTpCat>("tpTpCat", TpCatToText, TextToTpCat, {"1", "2", "3"}, {}),
      Case<tpTpRegistrador>("tpTpRegistrador", TpRegistradorToText, TextToTpRegistrador,
                            {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}),
      Case<tpIniciatCAT>("tpIniciatCAT", IniciatCATToText, TextToIniciatCAT, {"1", "2", "3"}, {}),
      Case<tpTpLocal>("tpTpLocal", TpLocalToText, TextToTpLocal, {"1", "2", "3", "4", "5", "9"},
                      {}),
      Case<tpLateralidade>("tpLateralidade", LateralidadeToText, TextToLateralidade,
                           {"0", "1", "2", "3"}, {}),
      Case<tpIdeOC>("tpIdeOC", IdeOCToText, TextToIdeOC, {"1", "2", "3"}, {}),
      Case<tpTpAvPrevio>("tpTpAvPrevio", TpAvPrevioToText, TextToTpAvPrevio,
                         {"1", "2", "4", "5", "6"}, {}),
      Case<tpMtvCancAvPrevio>("tpMtvCancAvPrevio", MtvCancAvPrevioToText, TextToMtvCancAvPrevio,
                              {"1", "2", "3", "9"}, {}),
      Case<tpTpReint>("tpTpReint", TpReintToText, TextToTpReint, {"1", "2", "3", "4", "5", "9"},
                      {}),
      Case<tpNrLeiAnistia>("tpNrLeiAnistia", NrLeiAnistiaToText, TextToNrLeiAnistia,
                           {"LEI66831979", "LEI86321993", "LEI88781994", "LEI105592002",
                            "LEI107902003", "LEI112822006"},
                           {}),
      Case<tpTpContribSind>("tpTpContribSind", TpContribSindToText, TextToTpContribSind,
                            {"1", "2", "3", "4"}, {}),
      Case<tpIndSubstPatrOpPort>("tpIndSubstPatrOpPort", IndSubstPatrOpPortToText,
                                 TextToIndSubstPatrOpPort, {"1", "2"}, {}),
      Case<tpIdAquis>("tpIdAquis", IdAquisToText, TextToIdAquis, {"1", "2", "3", "4", "5", "6"},
                      {}),
      Case<tpIndComerc>("tpIndComerc", IndComercToText, TextToIndComerc, {"2", "3", "7", "8", "9"},
                        {}),
      Case<tpTpPgto>("tpTpPgto", TpPgtoToText, TextToTpPgto, {"1", "2", "3", "5", "6", "7", "9"},
                     {}),
      Case<tpMotivosAfastamento>("tpMotivosAfastamento", MotivosAfastamentoToText,
                                 TextToMotivosAfastamento,
                                 {"01", "03", "05", "06", "07", "08", "10", "11", "12", "13",
                                  "14", "15", "16", "17", "18", "19", "20", "21", "22", "23",
                                  "24", "25", "26", "27", "28", "29", "30", "31", "33", "34"},
                                 {}),
      Case<tpTpAcidTransito>("tpTpAcidTransito", TpAcidTransitoToText, TextToTpAcidTransito,
                             {"1", "2", "3", "4"}, {}),
      Case<tpInfOnus>("tpInfOnus", InfOnusToText, TextToInfOnus, {"1", "2", "3"}, {}),
      Case<tpOnusRemun>("tpOnusRemun", OnusRemunToText, TextToOnusRemun, {"1", "2", "3"}, {}),
      Case<tpNatEstagio>("tpNatEstagio", NatEstagioToText, TextToNatEstagio, {"O", "N"}, {}),
      Case<tpNivelEstagio>("tpNivelEstagio", NivelEstagioToText, TextToNivelEstagio,
                           {"1", "2", "3", "4", "8", "9"}, {}),
      Case<tpCaepf>("tpCaepf", CaepfToText, TextToCaepf, {"1", "2", "3"}, {}),
      Case<tpRegPt>("tpRegPt", RegPtToText, TextToRegPt, {"0", "1", "2", "3", "4", "5", "6"}, {}),
      Case<tpContApr>("tpContApr", ContAprToText, TextToContApr, {"0", "1", "2"}, {}),
      Case<tpContPCD>("tpContPCD", ContPCDToText, TextToContPCD, {"0", "1", "2", "9"}, {}),
      Case<tpInclContr>("tpInclContr", InclContrToText, TextToInclContr, {"1", "2", "3"}, {}),
      Case<tpPlanRP>("tpPlanRP", PlanRPToText, TextToPlanRP, {"0", "1"}, {"2"}),
      Case<tpMtvAlt>("tpMtvAlt", MtvAltToText, TextToMtvAlt, {"1", "2", "3", "9"}, {}),
      Case<tpCumprParcialAviso>("tpCumprParcialAviso", CumprParcialAvisoToText,
                                TextToCumprParcialAviso, {"0", "1", "2", "3", "4"}, {}),
      Case<tpTmpParc>("tpTmpParc", TmpParcToText, TextToTmpParc, {"0", "1", "2", "3"}, {}),
      Case<TpClassTrib>("TpClassTrib", ClassTribToText, TextToClassTrib,
                        {"00", "01", "02", "03", "04", "06", "07", "08", "09", "10",
                         "11", "13", "14", "21", "22", "60", "70", "80", "85", "99"},
                        {}),
  };
  return cases;
}

// Each char is passed to std::tolower as unsigned char, because tolower on a negative char value
// is undefined. Digits pass through unchanged, so "01" stays "01" and "AB" becomes "ab".
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// ok starts true, so the check shows fromText actually clears it. An unknown text must return
// ordinal 0, the first enumerator, as the fallback.
void ExpectUnknown(const CodeEnumCase& c, const std::string& code) {
  bool ok = true;
  EXPECT_EQ(c.fromText(ok, code), 0) << "code \"" << code << "\"";
  EXPECT_FALSE(ok) << "code \"" << code << "\"";
}

}  // namespace

// Each ordinal must print as its listed code. Each non-empty code must then parse back to the same
// ordinal with ok set, both as written and lower-cased.
TEST(CodeEnumerations, EveryValueRoundTripsThroughItsCode) {
  for (const auto& c : AllCases()) {
    SCOPED_TRACE(c.name);
    // ASSERT ends the whole test on a count mismatch. Without it, codes[ordinal] below would read
    // past the vector when the enumeration has more values than codes.
    ASSERT_EQ(c.declaredValues, static_cast<int>(c.codes.size()));
    for (int ordinal = 0; ordinal < c.declaredValues; ++ordinal) {
      const std::string& code = c.codes[ordinal];
      EXPECT_EQ(c.toText(ordinal), code) << "ordinal " << ordinal;
      // A value the list does not reach prints as "" and has nothing to parse back, so only its
      // toText result is checked.
      if (code.empty()) continue;
      // For letter codes this tries two spellings, for example "AB" and "ab". For digit codes both
      // spellings are the same text, checked twice.
      for (const std::string& spelling : {code, Lower(code)}) {
        bool ok = false;
        EXPECT_EQ(c.fromText(ok, spelling), ordinal) << "code \"" << spelling << "\"";
        EXPECT_TRUE(ok) << "code \"" << spelling << "\"";
      }
    }
  }
}

// The longest listed code, "LEI105592002", is exactly 12 characters, the limit here.
TEST(CodeEnumerations, CodesAreShortAndDistinctWithinAnEnumeration) {
  for (const auto& c : AllCases()) {
    SCOPED_TRACE(c.name);
    std::set<std::string> seen;
    for (const auto& code : c.codes) {
      if (code.empty()) continue;
      EXPECT_LE(code.size(), 12u) << code;
      // Duplicates are compared lower-cased because parsing ignores case: "AB" and "ab" in one
      // list could not both parse back to their own values.
      EXPECT_TRUE(seen.insert(Lower(code)).second) << "duplicate code " << code;
    }
  }
}

TEST(CodeEnumerations, TextsThatAreNoCodeOfTheEnumerationAreUnknown) {
  for (const auto& c : AllCases()) {
    SCOPED_TRACE(c.name);
    // None of these texts is a code in any table: the empty text, a blank, a symbol, a negative
    // number, and a three-digit number, where every numeric code here has at most two digits.
    for (const char* text : {"", " ", "?", "-1", "100"}) ExpectUnknown(c, text);
    // front() relies on each row having at least one code, which the first test's count check
    // backs up.
    const std::string first = c.codes.front();
    ExpectUnknown(c, " " + first);
    ExpectUnknown(c, first + " ");
    // Padding the first code with blanks, or appending "0" to it, must not match. So parsing
    // compares the whole text and neither trims nor matches a prefix. For example, "01" becomes
    // "010" and "1" becomes "10".
    ExpectUnknown(c, first + "0");
    // Codes of a shared list beyond the enumeration's last value.
    for (const auto& code : c.foreignCodes) ExpectUnknown(c, code);
    // A value past the declared ones has no code.
    EXPECT_EQ(c.toText(c.declaredValues), "");
    // Both the ordinal just past the last value and -1 lie outside the enumeration, and must print
    // as "" instead of reaching into the code table.
    EXPECT_EQ(c.toText(-1), "");
  }
}

// Spot checks on lists with gaps, missing codes, foreign codes, letter codes and duplicated
// converters. Each failed parse returns the enumeration's first value with ok false.
TEST(CodeEnumerations, IrregularLists) {
  bool ok = false;
  // Values the list does not reach have no code.
  EXPECT_EQ(IndOpcCPToText(TpIndOpcCP::icpNenhum), "");
  EXPECT_EQ(TpAdmissaoToText(tpTpAdmissao::taMudancaDeCPF), "");
  // Codes of the list carried by no value.
  EXPECT_EQ(TextToClassTrabEstrang(ok, "99"), tpClassTrabEstrang::ctVistoPermanente);
  EXPECT_FALSE(ok);
  // tpPlanRP has codes "0" and "1" only, so "2" falls back to ordinal 0.
  EXPECT_EQ(TextToPlanRP(ok, "2"), tpPlanRP::prpPlanoPrevidenciarioOuUnico);
  EXPECT_FALSE(ok);
  // A list shared with a longer enumeration: "3" belongs to other users of "1".."3".
  EXPECT_EQ(TextToTpAmb(ok, "3"), TpTpAmb::taProducao);
  EXPECT_FALSE(ok);
  // Gaps and catch-alls.
  EXPECT_EQ(TextToTpInscAmbTab(ok, "2"), tpTpInscAmbTab::atCNPJ);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextToTpInscAmbTab(ok, "3"), tpTpInscAmbTab::atCAEPF);
  EXPECT_TRUE(ok);
  // tpTpDep skips "05" and "08", so ordinals no longer match code numbers: the last value prints
  // "99" and tdExConjuge prints "12".
  EXPECT_EQ(TpDepToText(tpTpDep::tdAgregadoOutros), "99");
  EXPECT_EQ(TpDepToText(tpTpDep::tdExConjuge), "12");
  // tpIndSusp jumps from "05" to "08", so the value at ordinal 5 prints "08".
  EXPECT_EQ(IndSuspToText(tpIndSusp::siSentencaMandadoSegurancaFavoravelContribuinte), "08");
  EXPECT_EQ(ClassTribToText(TpClassTrib::ct21), "21");
  // TpClassTrib skips "05" between "04" and "06", so "05" is unknown and falls back to ct00.
  EXPECT_EQ(TextToClassTrib(ok, "05"), TpClassTrib::ct00);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TmpParcToText(tpTmpParc::tpLimitado26HorasSemanais), "3");
  // Declaration order, not the alphabet of the abbreviations.
  EXPECT_LT(tpuf::ufAP, tpuf::ufAM);
  EXPECT_EQ(UfToText(tpuf::ufAP), "AP");
  // Letter codes compare ignoring case.
  EXPECT_EQ(TextToNatEstagio(ok, "o"), tpNatEstagio::neObrigatiorio);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextToCnh(ok, "aB"), tpCnh::cnAB);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextToSimNao(ok, "s"), tpSimNao::tpSim);
  EXPECT_TRUE(ok);
  // Two identical pairs for one enumeration.
  EXPECT_EQ(SitCargoToText(tpSitCargo::scExtincao), SitCarrToText(tpSitCargo::scExtincao));
  EXPECT_EQ(TextToSitCarr(ok, "3"), tpSitCargo::scReestruturacao);
  EXPECT_TRUE(ok);
}

TEST(CodeEnumerations, SampleConversions) {
  bool ok = false;
  EXPECT_EQ(TextToTpInsc(ok, "3"), tpTpInsc::tiCAEPF);
  EXPECT_TRUE(ok);
  // Empty text is unknown, giving the first value, tiCNPJ, with ok false.
  EXPECT_EQ(TextToTpInsc(ok, ""), tpTpInsc::tiCNPJ);
  EXPECT_FALSE(ok);
  // Lower-case input matches the upper-case law code.
  EXPECT_EQ(TextToNrLeiAnistia(ok, "lei105592002"), tpNrLeiAnistia::nrLEI10559_2002);
  EXPECT_TRUE(ok);
  // The last enumerator of tpCodIncIRRF, ordinal 45, prints the last listed code, "95".
  EXPECT_EQ(CodIncIRRFToText(tpCodIncIRRF::ciiIncidenciasuspensajudicialBCIRRFRRA), "95");
}

// These enumerations have no text conversion, so only their ordinals matter to the data model.
TEST(CodeEnumerations, EnumerationsWithoutCodeList) {
  // Kept for the data model; no conversion, writers emit the ordinal.
  EXPECT_EQ(static_cast<int>(tpPensaoAlim::paPercentualeValordePensaoAlimenticia), 3);
  EXPECT_EQ(static_cast<int>(tpOrigemAltAfast::oaaDeterminacaoJudicial), 2);
  // CodeEnumeration is false for both, which keeps them out of kEnumCodes and the table above.
  static_assert(!CodeEnumeration<tpPensaoAlim>);
  static_assert(!CodeEnumeration<tpOrigemAltAfast>);
}
