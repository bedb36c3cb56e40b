#pragma once
// Conversions between an enumeration value and the text code that stands for
// it in a document, driven by a constant code table. Every code conversion of
// the program is a thin call of one of these routines.
//
// Two kinds of table:
//  - indexed: texts[i] is the code of the value with ordinal i
//    (TextToEnumIndex, EnumIndexToText);
//  - paired: texts[i] is the code of values[i], in any order
//    (TextToEnumValue, EnumValueToText).
// Codes compare without regard to letter case. The enumeration-to-text
// direction yields "" for a value without a code; the text-to-enumeration
// direction reports an unknown code through ok=false and still returns a
// defined value (ordinal 0, or the table's first value).

#include <cstddef>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

using TCodeTexts = std::span<const std::string_view>;

// True when both texts are equal ignoring the case of ASCII and Latin-1
// letters (UTF-8).
bool SameCodeText(std::string_view a, std::string_view b);

// Ordinal of the first text equal to `text`; ok=false and 0 when none is.
int TextToEnumIndex(bool& ok, std::string_view text, TCodeTexts texts);

// The text at `ordinal`; "" when the ordinal lies outside the table.
std::string EnumIndexToText(int ordinal, TCodeTexts texts);

// The value paired with the last text equal to `text` (a later entry wins).
// ok=false and the table's first value (a value-initialised one for an empty
// table) when no text is equal.
template <class Values>
std::ranges::range_value_t<Values> TextToEnumValue(bool& ok, std::string_view text,
                                                   TCodeTexts texts, const Values& values) {
  using Value = std::ranges::range_value_t<Values>;
  ok = false;
  Value result{};
  std::size_t index = 0;
  for (const Value& value : values) {
    if (index >= texts.size()) break;
    if (SameCodeText(texts[index], text)) {
      result = value;
      ok = true;
    }
    ++index;
  }
  if (!ok && std::ranges::begin(values) != std::ranges::end(values))
    result = *std::ranges::begin(values);
  return result;
}

// The text paired with the last entry equal to `value`; "" when none is.
template <class Values>
std::string EnumValueToText(const std::ranges::range_value_t<Values>& value, TCodeTexts texts,
                            const Values& values) {
  std::string result;
  std::size_t index = 0;
  for (const auto& candidate : values) {
    if (index >= texts.size()) break;
    if (candidate == value) result = std::string(texts[index]);
    ++index;
  }
  return result;
}

// Environment of the document-exchange services.
enum class TpcnTipoAmbiente { taProducao, taHomologacao };

// "1" for production, "2" for homologation.
std::string TipoAmbienteToText(TpcnTipoAmbiente ambiente);
