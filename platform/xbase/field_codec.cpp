#include "platform/xbase/field_codec.h"

#include <cmath>
#include <cstring>

#include "foundation/util/code_page.h"
#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/value.h"

namespace xbase {
namespace {

// Signed views of the little-endian readers, used for I, Y and T fields and for binary memo
// pointers.
int32_t Le32s(const char* p) {
  return static_cast<int32_t>(Le32(p));
}
int64_t Le64s(const char* p) {
  return static_cast<int64_t>(Le64(p));
}

// Returns true for an empty view, so callers check for emptiness or length before relying on it.
bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool IsBinaryNumeric(const TFieldDef& f) {
  return f.type == 'I' || f.type == 'Y' || (f.type == 'B' && f.length == 8);
}

double FieldNumber(const TFieldDef& f, const char* record, bool strict) {
  const char* p = record + f.offset;
  switch (f.type) {
    case 'I':
      return Le32s(p);
    case 'Y':
      // Currency is stored as an integer count of ten-thousandths; a raw 123450 reads as 12.345.
      return static_cast<double>(Le64s(p)) / 10000.0;
    case 'B':
      if (f.length == 8) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
      }
      break;
    default:
      break;
  }
  // Text types, and B fields whose length is not 8, fall through to parse their trimmed text.
  std::string_view text = Trim(RawField(f, record));
  if (text.empty()) return 0;
  try {
    return ParseNumber(text);
  } catch (const EConversionError&) {
    if (strict) throw;
    return 0;
  }
}

double FieldDate(const TFieldDef& f, const char* record, bool strict) {
  const char* p = record + f.offset;
  if (f.type == 'T') {
    int32_t jd = Le32s(p);
    int32_t ms = Le32s(p + 4);
    // A zero Julian day is the empty datetime; otherwise the milliseconds become the fraction of a
    // day, so 43200000 adds 0.5.
    if (jd == 0) return 0;
    return static_cast<double>(jd - kJulianDayOfDelphiZero) + ms / 86400000.0;
  }
  std::string_view raw = RawField(f, record);
  if (Trim(raw).empty()) return 0;
  // Only the first 8 bytes are read, as YYYYMMDD; a well-formed but impossible date such as
  // 20230231 falls through to the strict check.
  if (raw.size() >= 8 && AllDigits(raw.substr(0, 8))) {
    int y = std::stoi(std::string(raw.substr(0, 4)));
    int m = std::stoi(std::string(raw.substr(4, 2)));
    int d = std::stoi(std::string(raw.substr(6, 2)));
    if (TDateTime::IsValidDate(y, m, d)) return TDateTime::FromDate(y, m, d).value;
  }
  if (strict)
    throw EConversionError("data inválida no campo " + f.name + ": '" + std::string(raw) + "'");
  return 0;
}

bool FieldLogic(const TFieldDef& f, const char* record) {
  char c = record[f.offset];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

uint32_t FieldMemoBlock(const TFieldDef& f, const char* record, bool binary_pointer) {
  if (binary_pointer) return static_cast<uint32_t>(Le32s(record + f.offset));
  std::string_view t = Trim(RawField(f, record));
  // Non-digit text reads as block 0, the same value that PutFieldMemoBlock writes as blanks.
  if (t.empty() || !AllDigits(t)) return 0;
  return static_cast<uint32_t>(std::stoul(std::string(t)));
}

void PutFieldText(const TFieldDef& f, char* record, std::string_view bytes,
                  TTextOverflow overflow) {
  char* p = record + f.offset;
  // Trailing blanks beyond the width never cause a refusal: with a length of 5, "ABC   " trims to
  // 3 bytes, passes, and is stored cut to "ABC  ". With Truncate, any longer text is cut without a
  // check.
  if (bytes.size() > f.length && overflow == TTextOverflow::Raise &&
      TrimRight(bytes).size() > f.length) {
    throw EConversionError("texto de " + std::to_string(TrimRight(bytes).size()) +
                           " caracteres não cabe no campo " + f.name + " (" +
                           std::to_string(f.length) + ")");
  }
  size_t n = std::min<size_t>(bytes.size(), f.length);
  std::memcpy(p, bytes.data(), n);
  std::memset(p + n, ' ', f.length - n);
}

void PutFieldNumber(const TFieldDef& f, char* record, double v) {
  char* p = record + f.offset;
  switch (f.type) {
    case 'I': {
      double r = std::round(v);
      // The range check runs on the rounded value before it is narrowed, so 2147483647.4 is stored
      // and 2147483647.6 raises.
      if (r < -2147483648.0 || r > 2147483647.0) {
        throw EConversionError("valor " + FormatFixed(v, 0) + " não cabe no campo " + f.name);
      }
      PutLe32(p, static_cast<uint32_t>(static_cast<int32_t>(r)));
      return;
    }
    case 'Y':
      // This inverts FieldNumber's scaling, so 12.345 is stored as 123450 after rounding.
      PutLe64(p, static_cast<uint64_t>(static_cast<int64_t>(std::llround(v * 10000.0))));
      return;
    case 'B':
      if (f.length == 8) {
        std::memcpy(p, &v, 8);
        return;
      }
      break;
    default:
      break;
  }
  // The formatted text is right-justified behind leading blanks, so a 4-byte text in an 8-wide
  // field gets 4 blanks.
  std::string text = FormatFixed(v, f.decimals);
  if (text.size() > f.length) {
    throw EConversionError("valor " + text + " não cabe no campo " + f.name + " (" +
                           std::to_string(f.length) + "," + std::to_string(f.decimals) + ")");
  }
  std::memset(p, ' ', f.length - text.size());
  std::memcpy(p + f.length - text.size(), text.data(), text.size());
}

void PutFieldDate(const TFieldDef& f, char* record, double days) {
  char* p = record + f.offset;
  if (f.type == 'T') {
    // A value of zero is the empty date, written as the same zeros (T) or blanks (D) that
    // FieldDate reads back as 0.
    if (days == 0) {
      std::memset(p, 0, 8);
      return;
    }
    double whole = std::floor(days);
    PutLe32(p, static_cast<uint32_t>(static_cast<int32_t>(whole) + kJulianDayOfDelphiZero));
    PutLe32(p + 4, static_cast<uint32_t>(std::llround((days - whole) * 86400000.0)));
    return;
  }
  if (days == 0) {
    std::memset(p, ' ', f.length);
    return;
  }
  int y, m, d;
  TDateTime(days).DecodeDate(y, m, d);
  char buf[16];
  // D fields hold the 8 bytes YYYYMMDD, the form FieldDate parses.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  std::memcpy(p, buf, 8);
}

void PutFieldLogic(const TFieldDef& f, char* record, bool v) {
  record[f.offset] = v ? 'T' : 'F';
}

void PutFieldMemoBlock(const TFieldDef& f, char* record, uint32_t block, bool binary_pointer) {
  char* p = record + f.offset;
  if (binary_pointer) {
    PutLe32(p, block);
    return;
  }
  if (block == 0) {
    std::memset(p, ' ', f.length);
    return;
  }
  std::string text = std::to_string(block);
  // The block number is right-justified, so block 42 in a 10-wide field is 8 blanks followed by
  // "42".
  std::memset(p, ' ', f.length);
  std::memcpy(p + f.length - text.size(), text.data(), text.size());
}

void BlankField(const TFieldDef& f, char* record) {
  char* p = record + f.offset;
  // Zero bytes are used for binary numerics, T, '0' and 4-byte M/G/P pointers; every other type is
  // filled with spaces, so a blanked L field reads as false.
  bool binary = IsBinaryNumeric(f) || f.type == 'T' || f.type == '0' ||
                (f.length == 4 && (f.type == 'M' || f.type == 'G' || f.type == 'P'));
  std::memset(p, binary ? 0 : ' ', f.length);
}

bool IsNumericFieldType(char t) {
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
}

void PutFieldValue(const TFieldDef& f, char* record, const TValue& v, const TCodePage& page,
                   TTextOverflow overflow) {
  // Null blanks a field of any type, including memo pointer types that the switch below does not
  // handle.
  if (v.IsNull()) {
    BlankField(f, record);
    return;
  }
  switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
      PutFieldNumber(f, record, v.AsFloat());
      return;
    case 'B':
      if (f.length == 8) {
        PutFieldNumber(f, record, v.AsFloat());
        return;
      }
      break;
    case 'D':
    case 'T':
      PutFieldDate(f, record, v.AsDateTime().value);
      return;
    case 'L':
      PutFieldLogic(f, record, v.AsBoolean());
      return;
    default:
      break;
  }
  // C fields, other unlisted types and B fields whose length is not 8 receive the value's text,
  // converted from UTF-8 to the table's code page.
  PutFieldText(f, record, page.FromUTF8(v.AsString()), overflow);
}

}  // namespace xbase
