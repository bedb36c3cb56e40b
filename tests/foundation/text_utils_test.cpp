#include "foundation/util/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/util/code_page.h"

namespace {

TEST(TextUtils, Widths) {
  EXPECT_EQ(PadTextLeft("12345", 3), "123");
  EXPECT_EQ(PadTextLeft("12", 5, '0'), "00012");
  EXPECT_EQ(PadTextLeft("ção", 4, '*'), "*ção");
  EXPECT_EQ(PadTextLeft("ção", 2), "çã");
  EXPECT_EQ(PadTextRight("ab", 4, '.'), "ab..");
  EXPECT_EQ(PadTextRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadZerosLeft(" 12 ", 5), "00012");
  EXPECT_EQ(IntToZeroText(6, 42), "000042");
  EXPECT_EQ(FormatIntZeros(12345, 3), "345");
  EXPECT_EQ(FormatIntZeros(7, 3), "007");
}

TEST(TextUtils, Digits) {
  EXPECT_EQ(OnlyDigits("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(OnlyDigits("-15"), "15");
  EXPECT_TRUE(IsNumberText("0123"));
  EXPECT_FALSE(IsNumberText(""));
  EXPECT_FALSE(IsNumberText("12 "));
  EXPECT_TRUE(IsEmptyText(""));
  EXPECT_TRUE(IsNotEmptyText(" "));
  EXPECT_EQ(ChooseVariant(true, 1, 2), 1);
  EXPECT_EQ(LastPosOf("ab", "xabyab"), 5u);
  EXPECT_EQ(LastPosOf("zz", "xabyab"), 0u);
  EXPECT_EQ(BytesToHex(std::string("\x00\x1f\xab", 3)), "001FAB");
}

TEST(TextUtils, ScrambleRoundTrip) {
  const std::string key = "134501123";
  const std::string data = "senha#Forte1";
  std::string scrambled = ScrambleText(data, key);
  EXPECT_NE(scrambled, data);
  EXPECT_EQ(ScrambleText(scrambled, key), data);
  // A byte equal to the key byte at its position stays.
  EXPECT_EQ(ScrambleText("1x", "1y"), std::string("1\x01", 2));
  EXPECT_EQ(ScrambleText("abc", ""), "abc");
}

TEST(TextUtils, RemovingCharacters) {
  EXPECT_EQ(RemoveBlanks(" 01 A2\t"), "01A2\t");
  EXPECT_EQ(RemoveLineBreaks("a\r\nb\rc\n"), "abc");
  // Unlike ChangeLineBreaks, a text of line breaks alone is emptied too.
  EXPECT_EQ(RemoveLineBreaks("\r\n"), "");
  EXPECT_EQ(RemoveChars("12.345/0001-9", "./-"), "1234500019");
  EXPECT_EQ(RemoveChars("abc", ""), "abc");
}

// The search without case finds what a search of upper-case copies finds, at every
// start: tags in either case, a first byte with and without case, bytes past ASCII
// (never folded), needles at the very end and past it.
TEST(TextUtils, FindTextAsciiAsUpperCaseCopies) {
  const std::vector<std::string> textos = {"",
                                           "<a>",
                                           "<ns2:Resultado>x</NS2:RESULTADO>",
                                           "aAaA<Tag>t</tag><TAG>",
                                           "a\xc3\xa9"
                                           "A\xc3\x89<\xc3\xa9>",
                                           "<<<<b"};
  const std::vector<std::string> agulhas = {
      "", "<", "a", "AA", "<tag>", "</TAG>", "ns2:", "resultado", "\xc3\x89", "<<b", "<b<"};
  for (const std::string& texto : textos)
    for (const std::string& agulha : agulhas)
      for (std::size_t de = 0; de <= texto.size() + 1; ++de)
        EXPECT_EQ(FindTextAscii(texto, agulha, de),
                  UpperCaseAscii(texto).find(UpperCaseAscii(agulha), de))
            << texto << " / " << agulha << " / " << de;
}

TEST(CodePage, UTF8AndWindows1252) {
  EXPECT_EQ(UTF8Length("Ação €𝄞"), 7u);
  EXPECT_EQ(UTF8Length("FOLHA-2019"), 10u);
  EXPECT_EQ(UTF8Length(""), 0u);
  EXPECT_EQ(UTF8Length("ab\xff\xc3"), 4u);  // each stray byte counts as one
  EXPECT_EQ(Win1252ToUTF8("S\xe3o \x80\x96"), "São €–");
  EXPECT_EQ(UTF8ToWin1252("São €– Ω"), "S\xe3o \x80\x96 ?");
  EXPECT_EQ(DecodeUTF8("São"), "São");
  EXPECT_EQ(DecodeUTF8("S\xe3o"), "São");
  EXPECT_EQ(DecodeAnsiOrUTF8("\xc3\xa7", false), "Ã§");
  EXPECT_FALSE(IsValidUTF8("\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(IsValidUTF8("\xc3"));
  EXPECT_TRUE(IsValidUTF8("\xef\xbf\xbd"));  // a genuine U+FFFD
}

}  // namespace
