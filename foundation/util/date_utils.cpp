/*
 * Renders a TDateTime through a letter mask using Portuguese day and month names, and parses the
 * compact "yyyymmddhhnnss" form and the "dd/mm/yyyy[ hh:nn[:ss]]" form. FormatDateTimeWith decodes
 * the value once and walks the mask one run of equal letters at a time. The other formatters
 * choose a mask and settings and then call it. Parsing reads fixed-position fields through
 * ReadPart and hands the numbers to TDateTime, whose validation rejects impossible dates.
 */
#include "foundation/util/date_utils.h"

#include <cctype>
#include <cmath>

#include "foundation/util/text_utils.h"

namespace {

constexpr const char* kShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr const char* kLongDays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                     "quinta-feira", "sexta-feira",   "sábado"};
constexpr const char* kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};
constexpr const char* kLongMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                                       "maio",     "junho",     "julho",    "agosto",
                                       "setembro", "outubro",   "novembro", "dezembro"};

void AppendNumber(std::string& out, int value, int width) {
  // The sign goes before the zero padding, so -5 at width 2 gives "-05". Width only pads: a longer
  // number is never cut.
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (static_cast<int>(digits.size()) < width)
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// Day of the week, 0 = Sunday; day 0 (30/12/1899) was a Saturday.
int DayOfWeek(TDateTime value) {
  long long days = static_cast<long long>(std::trunc(value.value));
  // Day 0 is a Saturday (6), hence days + 6 modulo 7. The added 7 and second modulo keep negative
  // counts in 0..6: day -7 gives (-1 + 7) % 7 = 6, a Saturday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

// Count of the same letter (case ignored) starting at mask[i].
std::size_t RunLength(std::string_view mask, std::size_t i) {
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[i])));
  std::size_t n = 1;
  while (i + n < mask.size() &&
         std::tolower(static_cast<unsigned char>(mask[i + n])) == static_cast<unsigned char>(c))
    ++n;
  return n;
}

bool ReadPart(std::string_view text, std::size_t start, std::size_t len, int& value) {
  // Fails when the text is too short to hold the field, and leaves value unchanged in that case.
  if (start + len > text.size()) return false;
  std::string_view part = text.substr(start, len);
  // stoi only runs on text that IsNumberText accepted.
  if (!IsNumberText(part)) return false;
  value = std::stoi(std::string(part));
  return true;
}

}  // namespace

std::string FormatDateTimeWith(std::string_view mask, TDateTime value,
                               const TFormatSettings& settings) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  value.DecodeDate(y, mo, d);
  value.DecodeTime(h, mi, s, ms);
  std::string out;
  bool after_hour = false;
  std::size_t i = 0;
  while (i < mask.size()) {
    char c = mask[i];
    char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Quoted text is copied without its quotes. An unclosed quote copies the rest of the mask, and
    // i then lands past the end, which ends the loop.
    if (c == '\'' || c == '"') {
      std::size_t end = mask.find(c, i + 1);
      if (end == std::string_view::npos) end = mask.size();
      out += mask.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // Letters are consumed as whole runs, so "dddd" is one specifier; any other character is taken
    // one at a time.
    std::size_t n = (lc >= 'a' && lc <= 'z') ? RunLength(mask, i) : 1;
    switch (lc) {
      case 'd':
        if (n == 1 || n == 2) {
          AppendNumber(out, d, static_cast<int>(n));
        } else if (n == 3) {
          out += kShortDays[DayOfWeek(value)];
        } else {
          out += kLongDays[DayOfWeek(value)];
          // A run longer than four uses only four letters, and the rest is read again as a new
          // run. For example, "ddddd" gives the long day name followed by the day number.
          n = 4;
        }
        break;
      case 'm':
        // After an hour, "m" or "mm" gives minutes, so "hh:mm" shows minutes while "dd/mm" shows
        // the month.
        if (after_hour && n <= 2) {
          AppendNumber(out, mi, static_cast<int>(n));
        } else if (n <= 2) {
          AppendNumber(out, mo, static_cast<int>(n));
        } else if (n == 3) {
          // DecodeDate yields months 1..12, so mo - 1 indexes the twelve names.
          out += kShortMonths[mo - 1];
        } else {
          out += kLongMonths[mo - 1];
          n = 4;
        }
        // Any "m" ends the hour context, so in "hh:mm:mm" the second "mm" is the month.
        after_hour = false;
        break;
      case 'y':
        if (n <= 2) {
          // Two digits come from y % 100, so 2024 gives "24".
          AppendNumber(out, y % 100, 2);
        } else {
          AppendNumber(out, y, 4);
          // "yyy" prints the four-digit year and consumes three letters; runs of five or more
          // consume four.
          n = 4 > n ? n : 4;
        }
        break;
      case 'h':
        n = n > 2 ? 2 : n;
        AppendNumber(out, h, static_cast<int>(n));
        after_hour = true;
        break;
      case 'n':
        n = n > 2 ? 2 : n;
        AppendNumber(out, mi, static_cast<int>(n));
        break;
      case 's':
        n = n > 2 ? 2 : n;
        AppendNumber(out, s, static_cast<int>(n));
        break;
      case 'z':
        // A run of three or more prints three digits and consumes three letters. Shorter runs
        // print unpadded milliseconds one letter at a time.
        n = n >= 3 ? 3 : 1;
        AppendNumber(out, ms, static_cast<int>(n));
        break;
      case '/':
        out += settings.DateSeparator;
        break;
      case ':':
        out += settings.TimeSeparator;
        break;
      default:
        // A run of unrecognised letters is copied whole, as are single other characters.
        out.append(mask.substr(i, n));
        break;
    }
    // Only a space, ':' or 'n' between an hour and an "m" keeps that "m" reading as minutes.
    if (lc != 'h' && lc != 'm' && lc != ':' && lc != ' ' && lc != 'n') {
      // "m" means minutes only right after an hour (and its separator).
      after_hour = false;
    }
    i += n;
  }
  return out;
}

std::string FormatDateTimeMask(TDateTime value, std::string_view mask) {
  // The separators are fixed to "/" and ":" whatever the start-up settings hold.
  TFormatSettings settings = StartupFormatSettings();
  settings.DateSeparator = '/';
  settings.TimeSeparator = ':';
  return FormatDateTimeWith(mask.empty() ? "DD/MM/YYYY hh:nn:ss" : mask, value, settings);
}

std::string FormatDateMask(TDateTime value, std::string_view mask) {
  // DatePart drops the time, so any h, n, s or z in the mask prints zeros.
  return FormatDateTimeMask(value.DatePart(), mask.empty() ? "DD/MM/YYYY" : mask);
}

TDateTime CompactDateTimeToDateTime(std::string_view text) {
  std::string_view t = TrimView(text);
  int parts[6] = {};
  // Fixed offsets of "yyyymmddhhnnss": the year at 0, four wide, then month, day, hour, minute and
  // second, each two wide.
  const std::size_t starts[6] = {0, 4, 6, 8, 10, 12};
  const std::size_t lens[6] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i)
    if (!ReadPart(t, starts[i], lens[i], parts[i])) parts[i] = 0;
  return TDateTime::FromDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

std::string DateTimeToText(TDateTime value, const TFormatSettings& settings) {
  std::string out = FormatDateTimeWith(settings.ShortDateFormat, value, settings);
  // A whole value has no time of day, so only the date is written.
  if (value.value != std::trunc(value.value)) {
    out += ' ';
    out += FormatDateTimeWith(settings.LongTimeFormat, value, settings);
  }
  return out;
}

bool TryTextToDateTime(std::string_view text, TDateTime& value) {
  std::string_view t = TrimView(text);
  int d = 0, m = 0, y = 0, h = 0, n = 0, s = 0;
  // Fixed layout with slashes at positions 2 and 5 and a four-digit year at 6, so "1/2/2024" is
  // rejected.
  if (t.size() < 10 || t[2] != '/' || t[5] != '/') return false;
  if (!ReadPart(t, 0, 2, d) || !ReadPart(t, 3, 2, m) || !ReadPart(t, 6, 4, y)) return false;
  // What follows the date, once trimmed, must be empty, "hh:nn" (5 characters) or "hh:nn:ss" (8
  // characters).
  std::string_view rest = TrimView(t.substr(10));
  if (!rest.empty()) {
    if (rest.size() != 5 && rest.size() != 8) return false;
    if (rest[2] != ':' || !ReadPart(rest, 0, 2, h) || !ReadPart(rest, 3, 2, n)) return false;
    if (rest.size() == 8 && (rest[5] != ':' || !ReadPart(rest, 6, 2, s))) return false;
  }
  // The ranges are checked here so that bad text returns false, instead of reaching FromDateTime
  // and coming back as the unset value.
  if (!TDateTime::IsValidDate(y, m, d) || h > 23 || n > 59 || s > 59) return false;
  value = TDateTime::FromDateTime(y, m, d, h, n, s);
  return true;
}
