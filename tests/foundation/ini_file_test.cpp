// The INI reader: comments, BOM, letter case, trimming and the duplicate rule.

#include "foundation/util/ini_file.h"

#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadsSectionsKeysAndValues) {
  TMemIniFile ini(
      "; comment\r\n"
      "# another comment\r\n"
      "top=ignored before any section\r\n"
      "[ eSocial_H ]\r\n"
      "  EnviarLoteEventos =  https://h/envio  \r\n"
      "not an entry\r\n"
      "Url=https://h/x?a=b=c\r\n"
      "\r\n"
      "   ; indented comment\r\n"
      "[eSocial_P]\n"
      "EnviarLoteEventos=https://p/envio\r"
      "Vazio=\n");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"eSocial_H", "eSocial_P"}));
  EXPECT_EQ(ini.ReadString("eSocial_H", "EnviarLoteEventos"), "https://h/envio");
  EXPECT_EQ(ini.ReadString("eSocial_H", "Url"), "https://h/x?a=b=c");
  EXPECT_EQ(ini.ReadSection("eSocial_H"), (std::vector<std::string>{"EnviarLoteEventos", "Url"}));
  EXPECT_EQ(ini.ReadString("eSocial_P", "EnviarLoteEventos"), "https://p/envio");
  // A key with an empty value exists and reads as empty, not as the default.
  EXPECT_TRUE(ini.ValueExists("eSocial_P", "Vazio"));
  EXPECT_EQ(ini.ReadString("eSocial_P", "Vazio", "x"), "");
  EXPECT_FALSE(ini.ValueExists("eSocial_P", "top"));
}

TEST(IniFile, SectionsAndKeysIgnoreLetterCase) {
  TMemIniFile ini("[eSocial_H]\nEnviarLoteEventos=https://h\n");
  EXPECT_TRUE(ini.SectionExists("ESOCIAL_h"));
  EXPECT_EQ(ini.ReadString("esocial_h", "ENVIARLOTEEVENTOS"), "https://h");
}

TEST(IniFile, MissingSectionOrKeyGivesTheDefault) {
  TMemIniFile ini("[A]\nk=v\n");
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_EQ(ini.ReadString("B", "k", "def"), "def");
  EXPECT_EQ(ini.ReadString("A", "other", "def"), "def");
  EXPECT_TRUE(ini.ReadSection("B").empty());
  EXPECT_FALSE(ini.ValueExists("B", "k"));
}

TEST(IniFile, EmptyAndCommentOnlyTextsHaveNoSections) {
  // A byte order mark alone, blank lines or a single comment all give no sections.
  for (const char* text : {"", "\xEF\xBB\xBF", "\r\n\r\n", "; only a comment\n"}) {
    TMemIniFile ini(text);
    EXPECT_TRUE(ini.ReadSections().empty()) << text;
  }
}

TEST(IniFile, ByteOrderMarkIsSkipped) {
  TMemIniFile ini("\xEF\xBB\xBF[eSocial_H]\r\nK=v\r\n");
  EXPECT_TRUE(ini.SectionExists("eSocial_H"));
  EXPECT_EQ(ini.ReadString("eSocial_H", "K"), "v");
  // Also when the text arrives as lines.
  TMemIniFile lines;
  // The mark is removed from the first line given to SetStrings as well.
  lines.SetStrings({"\xEF\xBB\xBF[S]", "K=w"});
  EXPECT_EQ(lines.ReadString("S", "K"), "w");
}

// The first value of a key wins even when a later key differs only in letter case. The section [s]
// merges into S, keeping the first spelling and adding only its new keys.
TEST(IniFile, FirstOccurrenceOfAKeyWinsAndRepeatedSectionsMerge) {
  TMemIniFile ini(
      "[S]\nK=first\nk=second\n"
      "[T]\nX=1\n"
      "[s]\nK=third\nOther=o\n");
  EXPECT_EQ(ini.ReadString("S", "K"), "first");
  EXPECT_EQ(ini.ReadString("S", "Other"), "o");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "T"}));
  EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"K", "Other"}));
}

TEST(IniFile, SplitsLinesOnEveryBreakKind) {
  EXPECT_EQ(SplitIniLines("\xEF\xBB\xBF"
                          "a\r\nb\nc\rd"),
            (std::vector<std::string>{"a", "b", "c", "d"}));
  // A trailing break adds no final empty line, but an empty line between two breaks is kept. Empty
  // text gives no lines.
  EXPECT_EQ(SplitIniLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(SplitIniLines("").empty());
}

}  // namespace
