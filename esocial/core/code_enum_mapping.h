#pragma once
// Code enumerations: an enum class whose values stand for the codes of one
// closed list in the eSocial documents ("1".."4", "S"/"N", "AC".."TO").
//
// An enumeration is tied to its code list as data: kEnumCodes<E> names the
// list (code_lists.h; one list per distinct set of codes, shared) and the
// enumeration's last value. The code of the value with ordinal i is entry i.
// A shared list may be longer than the enumeration: entries beyond the last
// value are not codes of that enumeration and read back as unknown.
//
// Declaring a new code enumeration:
//
//   enum class tpFoo { fooA, fooB };
//   template <>
//   inline constexpr TEnumCodes<tpFoo> kEnumCodes<tpFoo>{kCodes_1_2, tpFoo::fooB};
//   inline std::string FooToText(tpFoo value) { return EnumToCode(value); }
//   inline tpFoo TextToFoo(bool& ok, const std::string& code) {
//     return CodeToEnum<tpFoo>(ok, code);
//   }
//
// Layout and kind switches compare enum class values with < and >= (ordinal
// order).

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/util/code_tables.h"

template <class E>
struct TEnumCodes {
  TCodeTexts codes;    // indexed by ordinal
  int valueCount = 0;  // number of declared values

  constexpr TEnumCodes() = default;
  constexpr TEnumCodes(TCodeTexts list, E lastValue)
      : codes(list), valueCount(static_cast<int>(lastValue) + 1) {}

  // The part of the list that holds codes of this enumeration.
  constexpr TCodeTexts OwnCodes() const {
    return codes.first(std::min(codes.size(), static_cast<std::size_t>(valueCount)));
  }
};

// Specialised for every code enumeration.
template <class E>
inline constexpr TEnumCodes<E> kEnumCodes{};

template <class E>
concept CodeEnumeration = std::is_enum_v<E> &&(kEnumCodes<E>.valueCount > 0);

// The code of `value`; "" for a value beyond its list.
template <CodeEnumeration E>
std::string EnumToCode(E value) {
  const int ordinal = static_cast<int>(value);
  if (ordinal < 0 || ordinal >= kEnumCodes<E>.valueCount) return {};
  return EnumIndexToText(ordinal, kEnumCodes<E>.codes);
}

// The value whose code equals `code` ignoring case; ok=false and the first
// value when `code` is not a code of the enumeration.
template <CodeEnumeration E>
E CodeToEnum(bool& ok, std::string_view code) {
  const int ordinal = TextToEnumIndex(ok, code, kEnumCodes<E>.OwnCodes());
  return ok ? static_cast<E>(ordinal) : E{};
}
