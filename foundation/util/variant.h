#pragma once
// TVariant: the loosely typed value the XML writer takes and the reader
// returns (text, integer, float, date-time or boolean), with the runtime's
// conversions between them.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/util/date_time.h"

class TVariant {
 public:
  enum class Kind { Empty, Text, Integer, Float, DateTime, Boolean };

  TVariant() = default;
  TVariant(const char* text) : value_(std::string(text ? text : "")) {}
  TVariant(std::string text) : value_(std::move(text)) {}
  TVariant(std::string_view text) : value_(std::string(text)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) TVariant(T number) : value_(static_cast<int64_t>(number)) {}
  TVariant(double number) : value_(number) {}
  TVariant(float number) : value_(static_cast<double>(number)) {}
  TVariant(TDateTime date) : value_(date) {}
  TVariant(bool flag) : value_(flag) {}

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return kind() == Kind::Empty; }

  // The runtime's text of the value: floats with the current decimal
  // separator, dates as "dd/mm/yyyy[ hh:nn:ss]", booleans "True"/"False".
  std::string AsString() const;
  // Conversions that raise EConvertError when the value has no such reading.
  int64_t AsInteger() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  // Non-raising forms.
  bool TryAsInteger(int64_t& out) const;
  bool TryAsFloat(double& out) const;

  // The held text, or nullptr when the value is not a text.
  const std::string* TextPtr() const { return std::get_if<std::string>(&value_); }

  friend bool operator==(const TVariant& a, const TVariant& b) = default;

 private:
  std::variant<std::monostate, std::string, int64_t, double, TDateTime, bool> value_;
};
