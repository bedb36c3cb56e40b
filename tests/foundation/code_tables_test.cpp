/*
 * Checks the lookups between code texts and enum ordinals or values. TextToEnumIndex returns the
 * first case-insensitive match and reports success through its bool argument. The value lookups
 * let the last matching entry win, and an unknown text gives the table's first value.
 * EnumIndexToText returns empty outside the table, and SameCodeText folds case for letters only,
 * accented ones included.
 */
#include "foundation/util/code_tables.h"

#include <array>
#include <string_view>

#include <gtest/gtest.h>

namespace {

constexpr std::array<std::string_view, 4> kTexts{"1", "S", "AB", "Ção"};

enum class Cor { Azul, Verde, Roxo };

}  // namespace

TEST(CodeTables, TextToEnumIndexFindsFirstMatchIgnoringCase) {
  // Misses return ordinal 0. There is no trimming (" 1", "AB ") and no accent removal ("CAO"
  // against "Ção").
  struct Case {
    const char* text;
    bool ok;
    int ordinal;
  } cases[] = {{"1", true, 0},   {"s", true, 1},   {"S", true, 1},    {"ab", true, 2},
               {"aB", true, 2},  {"çÃO", true, 3}, {"ÇÃO", true, 3},  {"", false, 0},
               {"2", false, 0},  {"A", false, 0},  {"AB ", false, 0}, {" 1", false, 0},
               {"CAO", false, 0}};
  for (const auto& c : cases) {
    // ok starts opposite to the expected result, so the test fails unless the call writes it on
    // both success and failure.
    bool ok = !c.ok;
    EXPECT_EQ(TextToEnumIndex(ok, c.text, kTexts), c.ordinal) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  // With "x" and "X" both present, the first one, index 0, wins.
  constexpr std::array<std::string_view, 3> duplicated{"x", "y", "X"};
  bool ok = false;
  EXPECT_EQ(TextToEnumIndex(ok, "X", duplicated), 0);
  EXPECT_TRUE(ok);
}

TEST(CodeTables, EnumIndexToTextChecksTheIndex) {
  EXPECT_EQ(EnumIndexToText(0, kTexts), "1");
  EXPECT_EQ(EnumIndexToText(3, kTexts), "Ção");
  EXPECT_EQ(EnumIndexToText(4, kTexts), "");
  EXPECT_EQ(EnumIndexToText(-1, kTexts), "");
  // An empty table has no index 0 either.
  EXPECT_EQ(EnumIndexToText(0, TCodeTexts{}), "");
}

TEST(CodeTables, TextToEnumValueLastMatchWins) {
  constexpr std::array<std::string_view, 4> texts{"V", "A", "R", "a"};
  constexpr std::array<Cor, 4> values{Cor::Verde, Cor::Azul, Cor::Roxo, Cor::Roxo};
  bool ok = false;
  EXPECT_EQ(TextToEnumValue(ok, "r", texts, values), Cor::Roxo);
  EXPECT_TRUE(ok);
  // "A" and "a" are the same code: the later entry gives the value.
  EXPECT_EQ(TextToEnumValue(ok, "A", texts, values), Cor::Roxo);
  EXPECT_TRUE(ok);
  // Unknown: the table's first value, not the enumeration's.
  EXPECT_EQ(TextToEnumValue(ok, "Z", texts, values), Cor::Verde);
  EXPECT_FALSE(ok);
}

TEST(CodeTables, TextToEnumValueWithIntegerValuesIncludingMinusOne) {
  // A value of -1 is still a found value.
  constexpr std::array<std::string_view, 2> texts{"neg", "pos"};
  // A found -1 still sets ok to true, so ok does not depend on the value returned.
  constexpr std::array<int, 2> values{-1, 1};
  bool ok = false;
  EXPECT_EQ(TextToEnumValue(ok, "NEG", texts, values), -1);
  EXPECT_TRUE(ok);
}

TEST(CodeTables, EnumValueToText) {
  constexpr std::array<std::string_view, 3> texts{"a", "b", "c"};
  constexpr std::array<Cor, 3> values{Cor::Azul, Cor::Verde, Cor::Azul};
  EXPECT_EQ(EnumValueToText(Cor::Azul, texts, values), "c");  // last match wins
  EXPECT_EQ(EnumValueToText(Cor::Verde, texts, values), "b");
  EXPECT_EQ(EnumValueToText(Cor::Roxo, texts, values), "");
}

TEST(CodeTables, TipoAmbienteToText) {
  EXPECT_EQ(TipoAmbienteToText(TpcnTipoAmbiente::taProducao), "1");
  EXPECT_EQ(TipoAmbienteToText(TpcnTipoAmbiente::taHomologacao), "2");
}

TEST(CodeTables, SameCodeTextFoldsOnlyLetters) {
  EXPECT_TRUE(SameCodeText("ÁÉÍÓÚÇÑ", "áéíóúçñ"));
  EXPECT_FALSE(SameCodeText("×", "÷"));  // multiplication and division signs are no letters
  EXPECT_FALSE(SameCodeText("@", "`"));
  EXPECT_FALSE(SameCodeText("[", "{"));
  // A prefix is not a match.
  EXPECT_FALSE(SameCodeText("a", "aa"));
}
