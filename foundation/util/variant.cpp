/*
 * Converts a TVariant to text, integer, float, date-time or boolean by switching on the kind it
 * holds. The Try forms report failure by returning false. The As forms raise EConvertError through
 * Fail, whose message quotes the value's AsString text and the target name.
 */
#include "foundation/util/variant.h"

#include <cmath>
#include <limits>

#include "foundation/util/date_utils.h"
#include "foundation/util/errors.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"

namespace {

[[noreturn]] void Fail(const TVariant& v, const char* what) {
  throw EConvertError("Não foi possível converter '" + v.AsString() + "' para " + what);
}

bool DoubleToInt(double d, int64_t& out) {
  // The limit lies just under the int64 maximum of about 9.22e18, so llround cannot overflow; NaN
  // and the infinities are refused. llround rounds halves away from zero: 2.5 gives 3 and -2.5
  // gives -3.
  if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return false;
  out = std::llround(d);
  return true;
}

}  // namespace

std::string TVariant::AsString() const {
  switch (kind()) {
    case Kind::Empty:
      return {};
    case Kind::Text:
      return std::get<std::string>(value_);
    case Kind::Integer:
      return std::to_string(std::get<int64_t>(value_));
    case Kind::Float:
      return FloatToText(std::get<double>(value_), FormatSettings());
    case Kind::DateTime:
      return DateTimeToText(std::get<TDateTime>(value_), FormatSettings());
    case Kind::Boolean:
      return std::get<bool>(value_) ? "True" : "False";
  }
  return {};
}

bool TVariant::TryAsInteger(int64_t& out) const {
  switch (kind()) {
    case Kind::Empty:
      // An empty value reads as zero, here and in TryAsFloat, rather than failing.
      out = 0;
      return true;
    case Kind::Text: {
      const std::string& t = std::get<std::string>(value_);
      // The integer parse comes first, so a large value keeps every digit instead of passing
      // through a double. Only when that parse fails is the text read as a float and rounded, so
      // "2,5" gives 3.
      if (TryTextToInt(t, out)) return true;
      double d = 0;
      return TryStringToFloat(t, d) && DoubleToInt(d, out);
    }
    case Kind::Integer:
      out = std::get<int64_t>(value_);
      return true;
    case Kind::Float:
      return DoubleToInt(std::get<double>(value_), out);
    case Kind::DateTime:
      // A date-time converts through its numeric value, rounded as a float is.
      return DoubleToInt(std::get<TDateTime>(value_).value, out);
    case Kind::Boolean:
      out = std::get<bool>(value_) ? 1 : 0;
      return true;
  }
  return false;
}

bool TVariant::TryAsFloat(double& out) const {
  switch (kind()) {
    case Kind::Empty:
      out = 0;
      return true;
    case Kind::Text:
      return TryStringToFloat(std::get<std::string>(value_), out);
    case Kind::Integer:
      out = static_cast<double>(std::get<int64_t>(value_));
      return true;
    case Kind::Float:
      out = std::get<double>(value_);
      return true;
    case Kind::DateTime:
      out = std::get<TDateTime>(value_).value;
      return true;
    case Kind::Boolean:
      out = std::get<bool>(value_) ? 1 : 0;
      return true;
  }
  return false;
}

int64_t TVariant::AsInteger() const {
  int64_t out = 0;
  if (!TryAsInteger(out)) Fail(*this, "inteiro");
  return out;
}

double TVariant::AsFloat() const {
  double out = 0;
  if (!TryAsFloat(out)) Fail(*this, "número");
  return out;
}

TDateTime TVariant::AsDateTime() const {
  switch (kind()) {
    case Kind::Empty:
      // Empty gives a default TDateTime. A boolean, or a text that TryTextToDateTime refuses,
      // breaks out of the switch to Fail.
      return TDateTime{};
    case Kind::Text: {
      TDateTime out;
      if (TryTextToDateTime(std::get<std::string>(value_), out)) return out;
      break;
    }
    case Kind::Integer:
      return TDateTime{static_cast<double>(std::get<int64_t>(value_))};
    case Kind::Float:
      return TDateTime{std::get<double>(value_)};
    case Kind::DateTime:
      return std::get<TDateTime>(value_);
    case Kind::Boolean:
      break;
  }
  Fail(*this, "data");
}

bool TVariant::AsBoolean() const {
  switch (kind()) {
    case Kind::Empty:
      return false;
    case Kind::Text: {
      const std::string& t = std::get<std::string>(value_);
      // "true" and "false" are matched after trimming and without ASCII case. Any other text
      // counts by its numeric reading, nonzero being true, and a text that is neither raises.
      if (SameTextAscii(TrimView(t), "true")) return true;
      if (SameTextAscii(TrimView(t), "false")) return false;
      double d = 0;
      if (TryStringToFloat(t, d)) return d != 0;
      break;
    }
    case Kind::Integer:
      return std::get<int64_t>(value_) != 0;
    case Kind::Float:
      return std::get<double>(value_) != 0;
    case Kind::DateTime:
      return std::get<TDateTime>(value_).value != 0;
    case Kind::Boolean:
      return std::get<bool>(value_);
  }
  Fail(*this, "booleano");
}
