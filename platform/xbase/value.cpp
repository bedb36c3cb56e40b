/*
 * Converts between text and typed values under fixed, locale-free rules. The trimming helpers feed
 * the date, number and integer parsers. FormatDate and FormatFixed produce field text, and each
 * TValue As* method switches on the value's kind and calls these for text. Parse failures throw
 * EConversionError, quoting the original untrimmed text. Blank text gives zero or the unset date
 * instead of an error.
 */
#include "platform/xbase/value.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/xbase/errors.h"

namespace xbase {

// Strips trailing spaces and NULs, the padding of fixed-width fields. Trim then removes only
// leading spaces, so a leading NUL stays.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::string FormatDate(TDateTime date) {
  if (date.IsZero()) return "";
  int y, m, d;
  date.DecodeDate(y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return buf;
}

// Accepts two slash-separated parts plus a year, or exactly ten characters shaped yyyy-mm-dd. A
// single slash or any other shape fails. The number lambda rejects empty parts and trailing
// characters, so "1/2x/2020" throws.
TDateTime ParseDate(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) return TDateTime();
  auto number = [&](std::string_view part, int& out) {
    if (part.empty()) return false;
    auto res = std::from_chars(part.data(), part.data() + part.size(), out);
    return res.ec == std::errc() && res.ptr == part.data() + part.size();
  };
  int d = 0, m = 0, y = 0;
  bool ok = false;
  size_t s1 = t.find('/');
  size_t s2 = s1 == std::string_view::npos ? s1 : t.find('/', s1 + 1);
  if (s2 != std::string_view::npos) {
    ok = number(t.substr(0, s1), d) && number(t.substr(s1 + 1, s2 - s1 - 1), m) &&
         number(t.substr(s2 + 1), y);
    // t.size() - s2 - 1 is the year's digit count. For "05/03/24" it is 2 and 24 < 50, giving
    // 2024, while "05/03/50" gives 1950. For "05/03/024" it is 3, so the year stays 24.
    if (ok && t.size() - s2 - 1 <= 2) y += y < 50 ? 2000 : 1900;
  } else if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
    ok = number(t.substr(0, 4), y) && number(t.substr(5, 2), m) && number(t.substr(8, 2), d);
  }
  if (!ok || !TDateTime::IsValidDate(y, m, d)) {
    throw EConversionError("'" + std::string(text) + "' não é uma data válida");
  }
  return TDateTime::FromDate(y, m, d);
}

// Every comma becomes a point, so "1,5" gives 1.5, but "1.234,5" becomes "1.234.5" and throws. A
// leading '+' is dropped because from_chars does not accept it.
double ParseNumber(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) return 0;
  std::string s(t);
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  if (s[0] == '+') s.erase(0, 1);
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
    throw EConversionError("'" + std::string(text) + "' não é um valor numérico válido");
  }
  return v;
}

// Commas are not converted here. A value outside int64_t makes from_chars report an error, which
// throws.
int64_t ParseInteger(std::string_view text) {
  std::string_view t = Trim(text);
  if (t.empty()) return 0;
  if (t[0] == '+') t.remove_prefix(1);
  int64_t v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    throw EConversionError("'" + std::string(text) + "' não é um valor inteiro válido");
  }
  return v;
}

// Scales by 10^decimals, rounds, then divides back. With 1234.5675 and 3 decimals, scaled is
// 1234567.4999…, the nudge lifts it past .5, round gives 1234568 and the text is "1234.568". At
// 1e15 or more the rounding is skipped and to_chars rounds on its own.
std::string FormatFixed(double v, int decimals) {
  char buf[64];
  if (decimals < 0) decimals = 0;
  // Halves round away from zero, as xBase does; the nudge absorbs binary
  // representation error (1234.5675 is stored as 1234.56749999...).
  double p = std::pow(10.0, decimals);
  double scaled = v * p;
  if (std::fabs(scaled) < 1e15) v = std::round(scaled * (1 + 4 * DBL_EPSILON)) / p;
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // If to_chars fails, std::to_string's six-decimal form is used instead of the requested places.
  std::string s = ec == std::errc{} ? std::string(buf, end) : std::to_string(v);
  // A result that is only a minus sign, zeros and a point, such as "-0.00", loses the sign and
  // becomes "0.00".
  if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos)) {
    s.erase(0, 1);
  }
  return s;
}

// Floats use %.15g, so 0.1 prints as "0.1" rather than its long binary expansion. Dates go through
// FormatDate, and the unset date gives "".
std::string TValue::AsString() const {
  switch (kind_) {
    case TValueKind::Null:
      return "";
    case TValueKind::Text:
      return text_;
    case TValueKind::Integer:
      return std::to_string(int_);
    case TValueKind::Float: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", float_);
      return buf;
    }
    case TValueKind::Date:
      return FormatDate(TDateTime(float_));
    case TValueKind::Boolean:
      return int_ ? "True" : "False";
  }
  return "";
}

int64_t TValue::AsInteger() const {
  switch (kind_) {
    case TValueKind::Null:
      return 0;
    case TValueKind::Text: {
      std::string_view t = Trim(text_);
      // Text with a decimal mark or exponent is parsed as a number and rounded half away from
      // zero, so "2,5" gives 3. Plain digits go to ParseInteger.
      if (t.find_first_of(".,eE") != std::string_view::npos) {
        return static_cast<int64_t>(std::llround(ParseNumber(t)));
      }
      return ParseInteger(t);
    }
    case TValueKind::Integer:
    case TValueKind::Boolean:
      return int_;
    case TValueKind::Float:
    case TValueKind::Date:
      return static_cast<int64_t>(std::llround(float_));
  }
  return 0;
}

double TValue::AsFloat() const {
  switch (kind_) {
    case TValueKind::Null:
      return 0;
    case TValueKind::Text:
      return ParseNumber(text_);
    case TValueKind::Integer:
    case TValueKind::Boolean:
      return static_cast<double>(int_);
    case TValueKind::Float:
    case TValueKind::Date:
      return float_;
  }
  return 0;
}

// Boolean is the only kind that throws. Integers and floats are taken directly as the TDateTime
// day value.
TDateTime TValue::AsDateTime() const {
  switch (kind_) {
    case TValueKind::Null:
      return TDateTime();
    case TValueKind::Text:
      return ParseDate(text_);
    case TValueKind::Integer:
      return TDateTime(static_cast<double>(int_));
    case TValueKind::Float:
    case TValueKind::Date:
      return TDateTime(float_);
    case TValueKind::Boolean:
      break;
  }
  throw EConversionError("valor lógico não é uma data");
}

bool TValue::AsBoolean() const {
  switch (kind_) {
    case TValueKind::Null:
      return false;
    case TValueKind::Text: {
      // True only for text starting with T, t, Y, y, S or s, or exactly "1". Any other text,
      // including "0" and blank, is false. This never throws.
      std::string_view t = Trim(text_);
      return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y' ||
                            t[0] == 'S' || t[0] == 's' || t == "1");
    }
    case TValueKind::Integer:
    case TValueKind::Boolean:
      return int_ != 0;
    case TValueKind::Float:
    case TValueKind::Date:
      return float_ != 0;
  }
  return false;
}

}  // namespace xbase
