/*
 * Checks that TDateTime counts whole days from 30/12/1899, which is day 0, with earlier dates
 * negative. It also checks that an invalid date or time gives the unset zero value, and that dates
 * and times decode back to the parts they were built from.
 */
#include "foundation/util/date_time.h"

#include <gtest/gtest.h>

TEST(TDateTime, DayZeroAndKnownDates) {
  struct Case {
    int y, m, d;
    double days;
  } cases[] = {{1899, 12, 30, 0},   {1899, 12, 31, 1},   {1900, 1, 1, 2},
               {2000, 1, 1, 36526}, {2018, 1, 1, 43101}, {1899, 12, 29, -1}};
  for (const auto& c : cases) {
    auto dt = TDateTime::FromDate(c.y, c.m, c.d);
    // Whole days carry no fraction: 1 January 2000 is 36526 days after day 0, so the value is
    // exactly 36526.
    EXPECT_EQ(dt.value, c.days) << c.d << "/" << c.m << "/" << c.y;
    int y, m, d;
    dt.DecodeDate(y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(TDateTime, InvalidDateIsUnset) {
  EXPECT_TRUE(TDateTime::FromDate(2019, 2, 30).IsZero());
  EXPECT_TRUE(TDateTime::FromDateTime(2019, 2, 1, 24, 0, 0).IsZero());
}

TEST(TDateTime, TimeRoundTrip) {
  auto dt = TDateTime::FromDateTime(2020, 5, 17, 13, 45, 59, 123);
  int h, n, s, ms;
  dt.DecodeTime(h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 59);
  EXPECT_EQ(ms, 123);
  EXPECT_EQ(dt.DatePart(), TDateTime::FromDate(2020, 5, 17));
}
