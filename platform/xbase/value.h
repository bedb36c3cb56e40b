#pragma once
// A typed value crossing the engine's boundary: field values, key parts,
// Locate arguments and SQL parameters. Text is always UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/util/date_time.h"

namespace xbase {

enum class TValueKind { Null, Text, Integer, Float, Date, Boolean };

class TValue {
 public:
  TValue() = default;
  TValue(const char* text) : kind_(TValueKind::Text), text_(text) {}
  TValue(std::string text) : kind_(TValueKind::Text), text_(std::move(text)) {}
  TValue(std::string_view text) : kind_(TValueKind::Text), text_(text) {}
  TValue(int v) : kind_(TValueKind::Integer), int_(v) {}
  TValue(int64_t v) : kind_(TValueKind::Integer), int_(v) {}
  TValue(double v) : kind_(TValueKind::Float), float_(v) {}
  TValue(TDateTime v) : kind_(TValueKind::Date), float_(v.value) {}
  static TValue Bool(bool v) {
    TValue r;
    r.kind_ = TValueKind::Boolean;
    r.int_ = v ? 1 : 0;
    return r;
  }

  TValueKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == TValueKind::Null; }

  // Conversions with the engine's rules: text numbers are parsed without
  // locale ("." decimal point; "," accepted as well) and non-numeric text
  // raises EConversionError; dates convert to and from "dd/mm/yyyy".
  std::string AsString() const;
  // The text of a text value, without a copy (empty for another kind).
  const std::string& Text() const { return text_; }
  int64_t AsInteger() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;

 private:
  TValueKind kind_ = TValueKind::Null;
  std::string text_;
  int64_t int_ = 0;
  double float_ = 0;
};

// "dd/mm/yyyy" for a set date, "" for the unset date 0.
std::string FormatDate(TDateTime date);
// Parses "dd/mm/yyyy" (also "dd/mm/yy" with the 50-year window, and
// "yyyy-mm-dd"); blank text gives the unset date; anything else raises
// EConversionError.
TDateTime ParseDate(std::string_view text);
// Parses a number written without locale; raises EConversionError.
double ParseNumber(std::string_view text);
int64_t ParseInteger(std::string_view text);
// Fixed-point text with `decimals` places, "." as separator.
std::string FormatFixed(double v, int decimals);

// Julian day numbers, used by DBF datetime fields and CDX date keys.
constexpr int64_t kJulianDayOfDelphiZero = 2415019;  // 30/12/1899

std::string_view TrimRight(std::string_view s);
std::string_view Trim(std::string_view s);

}  // namespace xbase
