/*
 * Converts between calendar fields and TDateTime's day count, using std::chrono civil dates
 * counted from kEpoch. FromDate and FromDateTime validate every field first and give the unset
 * value 0 on any bad one. The decoders split a value back into whole days and a time-of-day
 * fraction, mirroring how FromDateTime stored it.
 */
#include "foundation/util/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

using namespace std::chrono;

// Day 0 of TDateTime.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr double kMillisPerDay = 86400000.0;

}  // namespace

bool TDateTime::IsValidDate(int y, int m, int d) {
  if (y < 1 || y > 9999) return false;
  return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}
      .ok();
}

TDateTime TDateTime::FromDate(int y, int m, int d) {
  if (!IsValidDate(y, m, d)) return TDateTime{};
  sys_days date{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}};
  // Example: 1900-01-01 is two days after 1899-12-30, so the value is 2.0.
  return TDateTime{static_cast<double>((date - kEpoch).count())};
}

TDateTime TDateTime::FromDateTime(int y, int m, int d, int hh, int nn, int ss, int ms) {
  if (!IsValidDate(y, m, d) || hh < 0 || hh > 23 || nn < 0 || nn > 59 || ss < 0 || ss > 59 ||
      ms < 0 || ms > 999)
    return TDateTime{};
  double days = FromDate(y, m, d).value;
  // The time is counted in milliseconds before dividing. Example: 12:00:00.000 is 43,200,000 ms,
  // half of kMillisPerDay, so the fraction is 0.5.
  double fraction = ((hh * 60.0 + nn) * 60.0 + ss) * 1000.0 + ms;
  fraction /= kMillisPerDay;
  // Dates before day 0 carry the time as a positive fraction away from zero.
  return TDateTime{days >= 0 ? days + fraction : days - fraction};
}

TDateTime TDateTime::Now() {
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The milliseconds come from the same time point as t, so they belong to the second that
  // localtime_r reports.
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return FromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, ms);
}

TDateTime TDateTime::DatePart() const {
  return TDateTime{std::trunc(value)};
}

void TDateTime::DecodeDate(int& y, int& m, int& d) const {
  // Truncation keeps the sign, so a negative value decodes to the date of its integer part,
  // matching FromDateTime, which puts the time away from zero.
  year_month_day ymd{kEpoch + days{static_cast<long>(std::trunc(value))}};
  y = static_cast<int>(ymd.year());
  m = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

void TDateTime::DecodeTime(int& hh, int& nn, int& ss, int& ms) const {
  // fabs turns the fraction of a negative value positive again, as FromDateTime stored it.
  double fraction = std::fabs(value - std::trunc(value));
  // Rounding to the nearest millisecond can reach a whole day, for example with a fraction of
  // 0.9999999999. Clamping to 86,399,999 then keeps the hour at 23 instead of 24.
  auto total = static_cast<long long>(std::llround(fraction * kMillisPerDay));
  if (total >= static_cast<long long>(kMillisPerDay))
    total = static_cast<long long>(kMillisPerDay) - 1;
  ms = static_cast<int>(total % 1000);
  total /= 1000;
  ss = static_cast<int>(total % 60);
  total /= 60;
  nn = static_cast<int>(total % 60);
  hh = static_cast<int>(total / 60);
}
