/*
 * Converts doubles to decimal text and parses text back, for fixed-place output, format masks and
 * general display. Formatting first tries RoundFixedShort, which rounds through 64-bit integers
 * when the value's decimals fit exactly; otherwise RoundFixed rounds the shortest fixed-notation
 * text digit by digit. FormatFloatMask splits a mask into prefix, digit pattern and suffix and
 * applies the TFormatSettings separators; FloatToDecimalText and AppendFixed produce text without
 * thousands separators and with a chosen decimal character. Parsing accepts only plain decimal or
 * exponent notation, with ',' read as '.'.
 */
#include "foundation/util/number_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <system_error>

#include "foundation/util/errors.h"
#include "foundation/util/text_utils.h"

namespace {

struct Fixed {
  bool negative = false;
  std::string integer;   // at least one digit
  std::string fraction;  // exactly the places asked for
};

// A value rounded to some decimals as two whole numbers: its digits before and after the
// point.
struct ShortFixed {
  bool negative = false;
  std::uint64_t integer = 0;
  std::uint64_t fraction = 0;
};

// The common case of RoundFixed without the shortest text: |value| has at most places + 1
// decimals (value * 10^(places + 1) is a whole number whose division back gives value) and
// is small enough that no other number of that many decimals reads as the same double, so
// that whole number holds the shortest text's digits. False when that does not hold.
bool RoundFixedShort(double value, std::size_t places, ShortFixed& f) {
  constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // Limits places to 14, the largest whose 10^(places + 1) is in the table.
  if (places + 1 >= std::size(kPow10)) return false;
  const double scale = kPow10[places + 1];
  const double magnitude = std::fabs(value);
  // Doubles this close together are under a quarter of 10^-(places + 1) apart.
  if (!(magnitude < 0x1p50 / scale)) return false;
  const double scaled = std::nearbyint(magnitude * scale);
  // Rejects values with more than places + 1 decimals: 0.1234 at places 2 scales to 123.4, rounds
  // to 123, and 123 / 1000 is not 0.1234.
  if (scaled / scale != magnitude) return false;
  auto whole = static_cast<std::uint64_t>(scaled);
  // The extra digit decides the rounding, half away from zero: 2.345 at places 2 gives whole 2345,
  // so 234 + 1 = 235, integer 2, fraction 35.
  const bool round_up = whole % 10 >= 5;
  whole = whole / 10 + (round_up ? 1 : 0);
  const auto unit = static_cast<std::uint64_t>(kPow10[places]);
  // A negative value that rounds to zero, such as -0.004 at places 2, loses its sign.
  f.negative = std::signbit(value) && whole != 0;
  f.integer = whole / unit;
  f.fraction = whole % unit;
  return true;
}

bool RoundFixedShort(double value, std::size_t places, Fixed& f) {
  ShortFixed s;
  if (!RoundFixedShort(value, places, s)) return false;
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, s.integer);
  f.integer.assign(buf, res.ptr);
  f.fraction.assign(places, '0');
  // Fraction digits are filled from the right over zeros, so fraction 5 at places 2 becomes "05".
  std::uint64_t rest = s.fraction;
  for (std::size_t i = places; i > 0 && rest; --i, rest /= 10)
    f.fraction[i - 1] = static_cast<char>('0' + rest % 10);
  f.negative = s.negative;
  return true;
}

// |value| rounded to `places` decimals, half away from zero on the shortest
// decimal representation. Built in the result's own strings: a document formats
// hundreds of values.
Fixed RoundFixed(double value, int places) {
  Fixed f;
  f.negative = std::signbit(value);
  if (RoundFixedShort(value, static_cast<std::size_t>(places < 0 ? 0 : places), f)) return f;
  char buf[400];
  // Without a precision, to_chars writes the shortest fixed text that reads back as the same
  // double, so rounding works on the digits a reader sees.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t dot = std::min(text.find('.'), text.size());
  const std::string_view frac = dot < text.size() ? text.substr(dot + 1) : std::string_view();
  const auto n = static_cast<std::size_t>(places < 0 ? 0 : places);
  const bool round_up = frac.size() > n && frac[n] >= '5';
  // Integer digits then the kept decimals, as one number to carry through.
  std::string& all = f.integer;
  all.reserve(dot + n + 1);
  all.assign(text.substr(0, dot));
  all.append(frac.substr(0, n));
  all.append(n - std::min(n, frac.size()), '0');
  // Carry propagates through trailing nines: "9.996" at 2 places gives all "999", which becomes
  // "1000", splitting into integer "10" and fraction "00".
  if (round_up) {
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i > 0)
      ++all[i - 1];
    else
      all.insert(all.begin(), '1');
  }
  f.fraction.assign(all, all.size() - n, n);
  all.resize(all.size() - n);
  const std::size_t nz = all.find_first_not_of('0');
  if (nz == std::string::npos)
    all.assign(1, '0');
  else
    all.erase(0, nz);
  if (all == "0" && f.fraction.find_first_not_of('0') == std::string::npos) f.negative = false;
  return f;
}

std::string GroupThousands(const std::string& digits, char separator) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  // lead is the digit count of the first, shorter group: with '.', "1234567" has lead 1 and
  // becomes "1.234.567"; "123456" has lead 0 and becomes "123.456".
  std::size_t lead = digits.size() % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i >= lead && (i - lead) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string DecimalMask(int places, bool thousands) {
  // Fewer than one place gives the integer mask "0"; otherwise, e.g., places 2 with thousands
  // gives ",0.00".
  if (places < 1) return "0";
  std::string mask = thousands ? "," : "";
  mask += "0.";
  mask.append(static_cast<std::size_t>(places), '0');
  return mask;
}

std::string FormatFloatMask(std::string_view mask, double value, const TFormatSettings& settings) {
  if (mask.empty()) return FloatToText(value, settings);
  if (!std::isfinite(value)) return NonFinite(value);
  // The digit pattern spans from the first to the last of "0#.,"; text around it is copied as
  // prefix and suffix, and a mask with none of these characters is returned as it is.
  std::size_t first = mask.find_first_of("0#.,");
  std::size_t last = mask.find_last_of("0#.,");
  if (first == std::string_view::npos) return std::string(mask);
  std::string_view prefix = mask.substr(0, first);
  std::string_view body = mask.substr(first, last - first + 1);
  std::string_view suffix = mask.substr(last + 1);

  std::size_t dot = body.find('.');
  std::string_view int_part = body.substr(0, dot);
  std::string_view frac_part =
      dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
  bool thousands = int_part.find(',') != std::string_view::npos;
  int min_int = 0;
  for (char c : int_part)
    if (c == '0') ++min_int;
  int min_frac = 0, max_frac = 0;
  for (char c : frac_part) {
    // Every '0' raises the minimum to the count so far, so "0#0" keeps exactly three decimals
    // while "00##" keeps two to four.
    if (c == '0') min_frac = ++max_frac;
    if (c == '#') ++max_frac;
  }

  Fixed f = RoundFixed(value, max_frac);
  while (static_cast<int>(f.fraction.size()) > min_frac && !f.fraction.empty() &&
         f.fraction.back() == '0')
    f.fraction.pop_back();
  // An integer part of zero is written only where the mask asks for '0' digits, so "#.##" formats
  // 0.5 as ",5" with the default settings.
  std::string integer = f.integer == "0" ? std::string() : f.integer;
  if (static_cast<int>(integer.size()) < min_int)
    integer.insert(0, static_cast<std::size_t>(min_int) - integer.size(), '0');
  if (thousands) integer = GroupThousands(integer, settings.ThousandSeparator);

  std::string out(prefix);
  // The minus sign goes before the prefix: "R$ 0.00" formats -1 as "-R$ 1,00" with the default
  // settings.
  if (f.negative) out.insert(0, "-");
  out += integer;
  if (!f.fraction.empty()) {
    out += settings.DecimalSeparator;
    out += f.fraction;
  }
  if (integer.empty() && f.fraction.empty()) out += '0';
  out += suffix;
  return out;
}

std::string FloatToText(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value == 0) return "0";
  char buf[64];
  // General format with 15 significant digits, so 0.1 + 0.2 prints as "0,3" rather than its full
  // binary value.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text(buf, static_cast<std::size_t>(res.ptr - buf));
  std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  std::string out;
  for (char c : mantissa) out += c == '.' ? settings.DecimalSeparator : c;
  if (e != std::string::npos) {
    // "1e+20" -> "1E20", "1e-05" -> "1E-5".
    std::string_view exp = std::string_view(text).substr(e + 1);
    bool neg = exp.front() == '-';
    if (exp.front() == '-' || exp.front() == '+') exp.remove_prefix(1);
    while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
    out += 'E';
    if (neg) out += '-';
    out += exp;
  }
  return out;
}

std::string FloatToDecimalText(char decimal_char, std::string_view mask, double value) {
  const TFormatSettings& settings = FormatSettings();
  std::string text = FormatFloatMask(mask, value, settings);
  std::string out;
  out.reserve(text.size());
  // Thousands separators are dropped (unless both separators are the same character) and the
  // decimal separator is swapped for decimal_char, so ",0.00" formats 1234.5 as "1234.50" with
  // '.'; prefix and suffix characters equal to a separator change too.
  for (char c : text) {
    if (c == settings.ThousandSeparator && settings.ThousandSeparator != settings.DecimalSeparator)
      continue;
    out += c == settings.DecimalSeparator ? decimal_char : c;
  }
  return out;
}

std::string FormatFixed(double value, int places, char decimal_char) {
  std::string out;
  AppendFixed(out, value, places, decimal_char);
  return out;
}

void AppendFixed(std::string& out, double value, int places, char decimal_char) {
  if (!std::isfinite(value)) {
    out += NonFinite(value);
    return;
  }
  const auto n = static_cast<std::size_t>(places < 0 ? 0 : places);
  // The common case written straight from its two whole numbers: a document writes
  // hundreds of values.
  if (ShortFixed s; RoundFixedShort(value, n, s)) {
    char buf[48];
    char* p = buf;
    if (s.negative) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, s.integer).ptr;
    if (n > 0) {
      *p++ = decimal_char;
      for (std::size_t i = n; i > 0; --i, s.fraction /= 10)
        p[i - 1] = static_cast<char>('0' + s.fraction % 10);
      p += n;
    }
    out.append(buf, p);
    return;
  }
  Fixed f = RoundFixed(value, places);
  if (f.negative) out += '-';
  out += f.integer;
  if (!f.fraction.empty()) {
    out += decimal_char;
    out += f.fraction;
  }
}

bool TryStringToFloat(std::string_view text, double& value) {
  std::string_view t = TrimView(text);
  if (t.empty()) return false;
  std::string s(t);
  // ',' is read as a decimal point, so "1,5" parses as 1.5 while "1,234.5" has two points and
  // fails.
  for (char& c : s)
    if (c == ',') c = '.';
  // Only [sign] digits [. digits] [E [sign] digits]: no hex, inf or nan.
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t digits = 0, dots = 0;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      ++dots;
    } else if (s[i] >= '0' && s[i] <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  if (digits == 0 || dots > 1) return false;
  if (i < s.size()) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
      if (s[i] < '0' || s[i] > '9') return false;
  }
  const char* begin = s.data();
  // from_chars accepts a leading '-' but not '+', so a '+' is skipped here.
  if (*begin == '+') ++begin;
  double v = 0;
  auto res = std::from_chars(begin, s.data() + s.size(), v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

double StringToFloat(std::string_view text) {
  double value = 0;
  if (!TryStringToFloat(text, value))
    throw EConvertError("'" + std::string(text) + "' não é um valor numérico válido");
  return value;
}

double ParseFloatDefault(std::string_view text, double default_value) {
  double value = 0;
  return TryStringToFloat(text, value) ? value : default_value;
}

// Rounds half away from zero to a multiple of 10^exponent: exponent -1 turns 0.25 into 0.3, and
// exponent 2 turns -150 into -200.
double RoundToPowerOfTen(int8_t exponent, double value) {
  // Scale by an exact power of ten where possible: 10^-9 is not exact, 10^9 is.
  if (exponent < 0) {
    double scale = std::pow(10.0, -exponent);
    double scaled = value * scale;
    return (value >= 0 ? std::trunc(scaled + 0.5) : std::trunc(scaled - 0.5)) / scale;
  }
  double p = std::pow(10.0, exponent);
  return (value >= 0 ? std::trunc(value / p + 0.5) : std::trunc(value / p - 0.5)) * p;
}

int64_t TruncFix(double value) {
  // Rounding to nine decimals first absorbs binary error: 2.9999999999 gives 3, where plain
  // truncation would give 2.
  return static_cast<int64_t>(std::trunc(RoundToPowerOfTen(-9, value)));
}

bool TryTextToInt(std::string_view text, int64_t& value) {
  std::string_view t = TrimView(text);
  // from_chars takes no '+', so one is removed; a second one, as in "++1", fails.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty() || t.front() == '+') return false;
  int64_t v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  // Trailing text, an empty number and values outside int64 all fail, leaving value untouched.
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}
