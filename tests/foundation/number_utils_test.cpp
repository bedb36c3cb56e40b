/*
 * Checks the number helpers against tables of inputs and expected text: fixed-place formatting,
 * mask-driven formatting with and without format settings, text-to-float parsing with its
 * fallback, and the rounding and integer helpers. Each test stands alone and shares no state; the
 * failure messages stream the inputs so a failing table row can be found.
 */
#include "foundation/util/number_utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/util/errors.h"

namespace {

// The cases show the thousands comma only when there are places: zero places gives a bare "0"
// whatever the flag, while three places with the flag gives a leading comma.
TEST(NumberUtils, DecimalMask) {
  EXPECT_EQ(DecimalMask(0, true), "0");
  EXPECT_EQ(DecimalMask(2, false), "0.00");
  EXPECT_EQ(DecimalMask(3, true), ",0.000");
}

// Rounding half away from zero on the shortest decimal text of the value, with carries
// through every digit, never a negative zero, and very large or small values.
TEST(NumberUtils, FormatFixedTable) {
  // Each row is one call: the value, how many places, which decimal separator and the exact text
  // expected. For example, 2.675 is stored in binary just below 2.675, yet its shortest decimal
  // text is "2.675", and rounding that half away from zero gives "2.68". A negative places count
  // behaves like zero places (123.456 gives "123").
  struct {
    double value;
    int places;
    char dec;
    const char* text;
  } cases[] = {
      {2.675, 2, '.', "2.68"},
      {-2.675, 2, '.', "-2.68"},
      {0.5, 0, '.', "1"},
      {-0.5, 0, '.', "-1"},
      {9.995, 2, '.', "10.00"},
      {99.9999, 3, ',', "100,000"},
      {-999.9995, 3, '.', "-1000.000"},
      {-0.004, 2, '.', "0.00"},
      {-0.0, 2, '.', "0.00"},
      {0.05, 1, '.', "0.1"},
      {1234.5678, 10, '.', "1234.5678000000"},
      {123.456, -1, '.', "123"},
      {5e-324, 2, '.', "0.00"},
      {1e22, 2, '.', "10000000000000000000000.00"},
      {100.35, 2, '.', "100.35"},
      {7, 2, '.', "7.00"},
      {1.005, 2, '.', "1.01"},
      {0.045, 2, '.', "0.05"},
      {833.3333333, 2, '.', "833.33"},
      {2.4999, 0, '.', "2"},
      {1e12 + 0.125, 2, '.', "1000000000000.13"},
      {4503599627370495.5, 0, '.', "4503599627370496"},
      {0.1 + 0.2, 2, '.', "0.30"},
  };
  // The value and places are streamed so a failure names its row.
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.places, c.dec), c.text) << c.value << " " << c.places;
}

// Rows give the decimal separator, the mask, the value and the expected text. The "0.##" rows show
// optional places dropped when they are zero, and an empty mask falls back to plain float text,
// which uses exponent form for 1e20.
TEST(NumberUtils, FloatToDecimalTextTable) {
  struct {
    char dec;
    const char* mask;
    double value;
    const char* text;
  } cases[] = {
      {'.', "0.00", 1234.567, "1234.57"},
      {'.', ",0.00", 1234567.891, "1234567.89"},
      {',', "0.00", 1234.5, "1234,50"},
      {'.', "0.00", 2.675, "2.68"},  // half away from zero on the decimal value
      {'.', "0.00", -2.675, "-2.68"},
      {'.', "0.00", 1.005, "1.01"},
      {'.', "0.00", 0.125, "0.13"},
      {'.', "0.00", 0.115, "0.12"},
      {'.', "0", 2.5, "3"},
      {'.', "0", -2.5, "-3"},
      {'.', "0.00", -0.004, "0.00"},  // never "-0.00"
      {'.', "0.00", -0.0, "0.00"},
      {'.', "0.00", 9.995, "10.00"},
      {'.', "0.0000", 1e-7, "0.0000"},
      {'.', "0.00", 1e15, "1000000000000000.00"},
      {'.', "0.##", 1.5, "1.5"},
      {'.', "0.##", 2.0, "2"},
      {'.', "", 1234.5, "1234.5"},  // plain float-to-text
      {'.', "", 0.1, "0.1"},
      {'.', "", 1e20, "1E20"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToDecimalText(c.dec, c.mask, c.value), c.text) << c.mask << " " << c.value;
}

// A default TFormatSettings swaps the mask's separators for its own: in the mask, "," marks
// thousands and "." the decimal point.
TEST(NumberUtils, FormatFloatMaskWithSettings) {
  TFormatSettings s;  // "," decimal, "." thousands
  EXPECT_EQ(FormatFloatMask("###,###,##0.00", 1234.5, s), "1.234,50");
  // Zero places round 1234567.6 up to 1234568 before grouping.
  EXPECT_EQ(FormatFloatMask("###,###,##0", 1234567.6, s), "1.234.568");
  EXPECT_EQ(FormatFloatMask("#,##0.00", -1234567.891, s), "-1.234.567,89");
  EXPECT_EQ(FormatFloatMask("0.00", 0.5, s), "0,50");
  // Text in the mask that is not a digit placeholder is copied into the output as it stands.
  EXPECT_EQ(FormatFloatMask("R$ 0.00", 3, s), "R$ 3,00");
  // NaN gives "NAN" and ignores the mask.
  EXPECT_EQ(FormatFloatMask("0.00", NAN, s), "NAN");
  // FloatToText switches to exponent form for this small magnitude and otherwise gives 15
  // significant digits, as the one-third case shows.
  EXPECT_EQ(FloatToText(-0.00001, s), "-1E-5");
  EXPECT_EQ(FloatToText(1.0 / 3, s), "0,333333333333333");
}

TEST(NumberUtils, StringToFloatAndDefault) {
  EXPECT_DOUBLE_EQ(StringToFloat(" 1,5 "), 1.5);
  EXPECT_DOUBLE_EQ(StringToFloat("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(StringToFloat("-2"), -2);
  EXPECT_DOUBLE_EQ(StringToFloat("+1e3"), 1000);
  // Each bad text has thousands grouping, several separators, a special value, hex, an incomplete
  // exponent, a doubled sign or an inner space.
  for (const char* bad :
       {"1.234,5", "", "abc", "1,2,3", "inf", "nan", "0x10", "1e", "--1", "1 2"}) {
    EXPECT_THROW(StringToFloat(bad), EConvertError) << bad;
    // ParseFloatDefault gives the fallback exactly where StringToFloat throws, and still accepts
    // the comma form.
    EXPECT_DOUBLE_EQ(ParseFloatDefault(bad, -7), -7) << bad;
  }
  EXPECT_DOUBLE_EQ(ParseFloatDefault("1,5", 0), 1.5);
}

TEST(NumberUtils, RoundingHelpers) {
  // The first argument is the power of ten to round to: -2 keeps hundredths, so 1.2351 becomes
  // 1.24, and 2 rounds to hundreds, so 1250 becomes 1300.
  EXPECT_DOUBLE_EQ(RoundToPowerOfTen(-2, 1.2351), 1.24);
  EXPECT_DOUBLE_EQ(RoundToPowerOfTen(0, 2.5), 3);
  EXPECT_DOUBLE_EQ(RoundToPowerOfTen(2, 1250), 1300);
  // Halves go away from zero on the negative side too: -0.5 becomes -1.
  EXPECT_DOUBLE_EQ(RoundToPowerOfTen(0, -0.5), -1);
  // TruncFix absorbs a tiny shortfall before truncating: 2.9999999999 gives 3, but 2.99 is far
  // enough below to give 2, and negatives mirror this.
  EXPECT_EQ(TruncFix(2.9999999999), 3);
  EXPECT_EQ(TruncFix(2.99), 2);
  EXPECT_EQ(TruncFix(-2.9999999999), -3);
  int64_t v = 0;
  // Surrounding spaces are trimmed before parsing.
  EXPECT_TRUE(TryTextToInt(" -12 ", v));
  EXPECT_EQ(v, -12);
  EXPECT_FALSE(TryTextToInt("1.5", v));
  // Twenty digits exceed the int64_t range, so the parse fails instead of wrapping.
  EXPECT_FALSE(TryTextToInt("99999999999999999999", v));
}

}  // namespace
