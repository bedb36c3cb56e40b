#pragma once
// Number formatting and parsing without the C locale (<charconv>).
//
// Rounding rule of every masked format: half away from zero on the decimal
// value, i.e. on the shortest decimal text that reads back as the same double
// (2.675 with 2 decimals gives 2.68, -2.675 gives -2.68). A result that
// rounds to zero never carries a minus sign.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/util/format_settings.h"

// "0" when places < 1; else ("," when thousands) + "0." + places zeros.
std::string DecimalMask(int places, bool thousands);

// Formats by a number mask: "0" and "#" digit placeholders, "." the decimal
// point, "," anywhere in the integer part for thousands grouping; other
// characters before or after the placeholders are copied as they are.
std::string FormatFloatMask(std::string_view mask, double value, const TFormatSettings& settings);

// Plain float-to-text: up to 15 significant digits, exponent form ("1E20")
// for very large or small values, the settings' decimal separator.
std::string FloatToText(double value, const TFormatSettings& settings);

// Formats with the mask (plain float-to-text when empty) under the current
// settings, drops the thousands separators and writes `decimal_char` as
// the decimal separator.
std::string FloatToDecimalText(char decimal_char, std::string_view mask, double value);

// `places` decimals, no thousands separators, `decimal_char` as separator:
// FloatToDecimalText with the mask "0." + places zeros.
std::string FormatFixed(double value, int places, char decimal_char);
// FormatFixed appended to `out`.
void AppendFixed(std::string& out, double value, int places, char decimal_char);

// Trims, takes every "." and "," as the decimal separator, converts; raises
// EConvertError when the text is not a number (so "1.234,5" is rejected).
double StringToFloat(std::string_view text);
bool TryStringToFloat(std::string_view text, double& value);
// The default for an empty or rejected text.
double ParseFloatDefault(std::string_view text, double default_value);

// Rounds to a multiple of 10^exponent, halves away from zero.
double RoundToPowerOfTen(int8_t exponent, double value);
// Truncates toward zero after rounding to 10^-9 (2.9999999999 gives 3).
int64_t TruncFix(double value);

// Trimmed text with an optional sign and decimal digits only; false on
// anything else or on overflow.
bool TryTextToInt(std::string_view text, int64_t& value);
