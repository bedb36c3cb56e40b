/*
 * Checks how TVariant renders and converts each kind it holds: text, integer, float, date and
 * boolean. Floats render with a comma, dates as day/month/year, and booleans as "True"; text that
 * cannot be converted, or a boolean asked for as a date, raises EConvertError.
 */
#include "foundation/util/variant.h"

#include <gtest/gtest.h>

#include "foundation/util/errors.h"

namespace {

TEST(Variant, TextOfEachKind) {
  EXPECT_EQ(TVariant().AsString(), "");
  EXPECT_EQ(TVariant("abc").AsString(), "abc");
  EXPECT_EQ(TVariant(-42).AsString(), "-42");
  EXPECT_EQ(TVariant(1234.5).AsString(), "1234,5");
  EXPECT_EQ(TVariant(TDateTime::FromDate(2020, 1, 2)).AsString(), "02/01/2020");
  EXPECT_EQ(TVariant(true).AsString(), "True");
  EXPECT_EQ(TVariant("x").kind(), TVariant::Kind::Text);  // not a boolean
}

TEST(Variant, Conversions) {
  EXPECT_EQ(TVariant(" 12 ").AsInteger(), 12);
  // Converting 2.5 to an integer gives 3, not the truncated 2.
  EXPECT_EQ(TVariant(2.5).AsInteger(), 3);
  EXPECT_EQ(TVariant("1,5").AsFloat(), 1.5);
  EXPECT_EQ(TVariant("02/01/2020").AsDateTime(), TDateTime::FromDate(2020, 1, 2));
  EXPECT_EQ(TVariant(43831).AsDateTime(), TDateTime::FromDate(2020, 1, 1));
  EXPECT_TRUE(TVariant("TRUE").AsBoolean());
  EXPECT_FALSE(TVariant(0).AsBoolean());
  EXPECT_THROW(TVariant("abc").AsInteger(), EConvertError);
  EXPECT_THROW(TVariant("abc").AsDateTime(), EConvertError);
  EXPECT_THROW(TVariant("talvez").AsBoolean(), EConvertError);
  EXPECT_THROW(TVariant(true).AsDateTime(), EConvertError);
}

}  // namespace
