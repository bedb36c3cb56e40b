/*
 * Tests the date helpers on one fixed moment, 7 March 2019 09:05:04.032. It covers mask tokens
 * such as yyyy, mm, nn, zzz and quoted literals, Portuguese day and month names, and startup
 * settings that later edits to FormatSettings leave alone. It also covers compact yyyymmdd[hhnnss]
 * parsing and the dd/mm/yyyy text round trip.
 */
#include "foundation/util/date_utils.h"

#include <gtest/gtest.h>

namespace {

const TDateTime kMoment = TDateTime::FromDateTime(2019, 3, 7, 9, 5, 4, 32);

TEST(DateUtils, FormatDateTimeMaskTable) {
  struct {
    const char* mask;
    const char* text;
  } cases[] = {
      {"", "07/03/2019 09:05:04"},
      {"DD/MM/YYYY", "07/03/2019"},
      {"yyyy-mm-dd", "2019-03-07"},
      {"yyyymmddhhnnss", "20190307090504"},
      {"yyyymm", "201903"},
      {"hhnnsszzz", "090504032"},
      {"hh:mm", "09:05"},  // "m" after an hour is minutes
      {"d/m/yy", "7/3/19"},
      {"yyyy-mm-dd'T'hh:nn:ss", "2019-03-07T09:05:04"},
      {"dddd, d \"de\" mmmm", "quinta-feira, 7 de março"},
      {"ddd mmm", "qui mar"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTimeMask(kMoment, c.mask), c.text) << c.mask;
}

TEST(DateUtils, StartupSettingsIgnoreLaterChanges) {
  // The live settings are copied so they can be restored at the end, keeping the edits from
  // leaking into other tests.
  TFormatSettings saved = FormatSettings();
  FormatSettings().DateSeparator = '-';
  FormatSettings().ShortDateFormat = "yyyy.mm.dd";
  // With no mask, FormatDateMask follows the startup settings, so the '-' separator and yyyy.mm.dd
  // format set above do not appear.
  EXPECT_EQ(FormatDateMask(kMoment), "07/03/2019");
  EXPECT_EQ(StartupFormatSettings().ShortDateFormat, "dd/mm/yyyy");
  FormatSettings() = saved;
}

TEST(DateUtils, FormatDateMaskDropsTime) {
  // The time is cut before formatting, so hh:nn prints 00:00; a default TDateTime is day 0,
  // 30/12/1899.
  EXPECT_EQ(FormatDateMask(kMoment, "dd/mm/yyyy hh:nn"), "07/03/2019 00:00");
  EXPECT_EQ(FormatDateMask(TDateTime{}), "30/12/1899");
}

TEST(DateUtils, CompactDateTime) {
  EXPECT_EQ(CompactDateTimeToDateTime(" 20190307090504 "),
            TDateTime::FromDateTime(2019, 3, 7, 9, 5, 4));
  EXPECT_EQ(CompactDateTimeToDateTime("20190307"), TDateTime::FromDate(2019, 3, 7));
  // A well-formed compact string naming an impossible day still gives the zero value, as do
  // non-digits and empty text.
  EXPECT_TRUE(CompactDateTimeToDateTime("20190230120000").IsZero());
  EXPECT_TRUE(CompactDateTimeToDateTime("2019XX07").IsZero());
  EXPECT_TRUE(CompactDateTimeToDateTime("").IsZero());
}

TEST(DateUtils, DateTimeTextRoundTrip) {
  TFormatSettings s;
  EXPECT_EQ(DateTimeToText(TDateTime::FromDate(2020, 2, 29), s), "29/02/2020");
  EXPECT_EQ(DateTimeToText(TDateTime::FromDateTime(2020, 2, 29, 23, 59, 1), s),
            "29/02/2020 23:59:01");
  TDateTime v;
  EXPECT_TRUE(TryTextToDateTime("29/02/2020 23:59:01", v));
  EXPECT_EQ(v, TDateTime::FromDateTime(2020, 2, 29, 23, 59, 1));
  EXPECT_FALSE(TryTextToDateTime("30/02/2020", v));
  EXPECT_FALSE(TryTextToDateTime("01/01/2020 24:00", v));
  EXPECT_FALSE(TryTextToDateTime("2020-01-01", v));
}

}  // namespace
