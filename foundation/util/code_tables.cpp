/*
 * Compares code texts regardless of letter case and looks them up in indexed code tables;
 * SameCodeText is also the comparison the header's paired-table templates use. Matching is byte by
 * byte over UTF-8 of equal length. A lower-case and an upper-case Latin-1 letter match because
 * both start with the 0xC3 lead byte and differ only in the trail byte.
 */
#include "foundation/util/code_tables.h"

#include <array>

namespace {

constexpr unsigned char kLatin1Lead = 0xC3;  // UTF-8 lead byte of U+00C0..U+00FF

unsigned char FoldAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Second byte of U+00E0..U+00FE (lower-case Latin-1 letters) mapped to its
// upper-case form; U+00F7 (division sign) and U+00FF have no partner here.
unsigned char FoldLatin1Trail(unsigned char c) {
  // Example: 'é' is C3 A9 and 'É' is C3 89, and A9 minus 0x20 is 89, so both trails fold to 89.
  return (c >= 0xA0 && c <= 0xBE && c != 0xB7) ? c - 0x20 : c;
}

}  // namespace

bool SameCodeText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) continue;
    if (ca < 0x80 && cb < 0x80) {
      if (FoldAscii(ca) != FoldAscii(cb)) return false;
      continue;
    }
    // The two trail bytes fold only when both texts have the Latin-1 lead just before them. A
    // differing byte after any other lead ends the comparison as unequal.
    const bool afterLatin1Lead = i > 0 && static_cast<unsigned char>(a[i - 1]) == kLatin1Lead &&
                                 static_cast<unsigned char>(b[i - 1]) == kLatin1Lead;
    if (!afterLatin1Lead || FoldLatin1Trail(ca) != FoldLatin1Trail(cb)) return false;
  }
  return true;
}

// A linear scan that returns the first match, so a duplicated code resolves to its lowest ordinal,
// unlike TextToEnumValue, where a later entry wins.
int TextToEnumIndex(bool& ok, std::string_view text, TCodeTexts texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (SameCodeText(texts[i], text)) {
      ok = true;
      return static_cast<int>(i);
    }
  }
  ok = false;
  return 0;
}

std::string EnumIndexToText(int ordinal, TCodeTexts texts) {
  if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= texts.size()) return {};
  return std::string(texts[static_cast<std::size_t>(ordinal)]);
}

// Paired table: each value's position in kValues picks its text in kTexts.
std::string TipoAmbienteToText(TpcnTipoAmbiente ambiente) {
  static constexpr std::array<std::string_view, 2> kTexts{"1", "2"};
  static constexpr std::array<TpcnTipoAmbiente, 2> kValues{TpcnTipoAmbiente::taProducao,
                                                           TpcnTipoAmbiente::taHomologacao};
  return EnumValueToText(ambiente, kTexts, kValues);
}
