/*
 * Converts text between UTF-8 and single-byte code pages. A fixed Windows-1252 table serves the
 * plain helpers, while TCodePage builds, through iconv, a table for the 128 high bytes of any
 * named page plus a reverse map. Pages are created on first request and kept in a mutex-guarded
 * registry for the life of the process, so the references handed out stay valid. DBF
 * language-driver bytes choose a page through kPages.
 */
#include "foundation/util/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/util/errors.h"

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows does.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// Decodes one UTF-8 sequence at pos and moves pos past it; requires pos < text.size(). A
// malformed, truncated, overlong, surrogate or above-U+10FFFF sequence yields U+FFFD and advances
// one byte only, so decoding picks up again at the next byte. E.g. E2 82 AC: cp = 2, then 0x82,
// then 0x20AC, which is at least 0x800, so pos += 3.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra;
  char32_t cp;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // The sequence needs bytes pos through pos+extra, and all of them must lie inside the text.
  if (pos + extra >= text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = byte(pos + i);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += extra + 1;
  return cp;
}

void AppendUTF8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUTF8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t start = pos;
    char32_t cp = NextCodePoint(bytes, pos);
    // A genuine U+FFFD is three bytes long; the error marker consumes one.
    if (cp == kReplacement && pos - start == 1) return false;
  }
  return true;
}

std::size_t UTF8Length(std::string_view text) {
  // Each field's length is counted: a run of ASCII, the usual text, counts byte by byte.
  std::size_t pos = 0;
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  std::size_t count = pos;
  while (pos < text.size()) {
    NextCodePoint(text, pos);
    ++count;
  }
  return count;
}

int CodePointToWin1252(char32_t cp) {
  // ASCII and U+00A0..U+00FF are the same byte in Windows-1252. Other code points are searched in
  // the 0x80..0x9F table, e.g. U+20AC gives 0x80, and anything not found gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == cp) return 0x80 + i;
  return -1;
}

char32_t Win1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::string Win1252ToUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) AppendUTF8(out, Win1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string UTF8ToWin1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    int b = CodePointToWin1252(NextCodePoint(text, pos));
    // Characters with no Windows-1252 byte become '?', and so does the U+FFFD that malformed input
    // decodes to.
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::string EncodeUTF8(std::string_view text) {
  return std::string(text);
}

std::string DecodeUTF8(std::string_view bytes) {
  // A single malformed sequence makes the whole input be read as Windows-1252 instead, where every
  // byte maps to some character.
  if (IsValidUTF8(bytes)) return std::string(bytes);
  return Win1252ToUTF8(bytes);
}

std::string DecodeAnsiOrUTF8(std::string_view bytes, bool is_utf8) {
  return is_utf8 ? DecodeUTF8(bytes) : Win1252ToUTF8(bytes);
}

// ---------------------------------------------------------------- DBF pages

namespace {

struct TPageEntry {
  uint8_t driver;
  const char* name;
};

// Language-driver bytes written by FoxPro / Visual FoxPro.
constexpr TPageEntry kPages[] = {
    {0x02, "CP850"},  {0x01, "CP437"},  {0x24, "CP860"},  {0x03, "CP1252"}, {0x64, "CP852"},
    {0x65, "CP865"},  {0x66, "CP866"},  {0x67, "CP861"},  {0x6B, "CP857"},  {0xC8, "CP1250"},
    {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0x6A, "CP737"},
};

std::mutex g_mutex;
std::map<std::string, std::unique_ptr<TCodePage>>& Registry() {
  static std::map<std::string, std::unique_ptr<TCodePage>> pages;
  return pages;
}

}  // namespace

// Throws EConvertError when iconv does not know the name. Each high byte is converted on its own,
// with the converter's state reset first. Only a conversion that fills exactly one 4-byte UTF-32LE
// unit is stored, so entries for bytes that fail are not written, and a 0 in high_ is treated as
// unmapped below.
TCodePage::TCodePage(std::string name, uint8_t driver) : name_(std::move(name)), driver_(driver) {
  iconv_t cd = iconv_open("UTF-32LE", name_.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw EConvertError("Página de código não disponível no sistema: " + name_);
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    char32_t out = 0;
    char* inp = &in;
    size_t inleft = 1;
    char* outp = reinterpret_cast<char*>(&out);
    size_t outleft = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1) && outleft == 0) {
      high_[b - 0x80] = out;
    }
  }
  iconv_close(cd);
  for (int b = 0x80; b <= 0xFF; ++b) {
    char32_t cp = high_[b - 0x80];
    // When several bytes map to one code point, the lowest byte is the one kept for the reverse
    // direction.
    if (cp != 0 && !reverse_.count(cp)) reverse_.emplace(cp, static_cast<char>(b));
  }
}

const TCodePage& TCodePage::ByName(std::string_view name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string key(name);
  // Names are upper-cased, so "cp1252" and "CP1252" share one registry entry.
  std::transform(key.begin(), key.end(), key.begin(), ::toupper);
  auto& reg = Registry();
  auto it = reg.find(key);
  if (it != reg.end()) return *it->second;
  // A name that is not in kPages gets driver byte 0.
  uint8_t driver = 0;
  for (const auto& p : kPages) {
    if (key == p.name) driver = p.driver;
  }
  // The page is built while the lock is held. If construction throws, nothing is registered and a
  // later request tries again. The unique_ptr keeps the object at a fixed address as the map
  // grows.
  auto page = std::make_unique<TCodePage>(key, driver);
  const TCodePage& result = *page;
  reg.emplace(key, std::move(page));
  return result;
}

const TCodePage& TCodePage::ForDriverByte(uint8_t driver) {
  for (const auto& p : kPages) {
    if (p.driver == driver) return ByName(p.name);
  }
  // Unknown driver bytes fall back to CP850.
  return ByName("CP850");
}

void TCodePage::AppendUTF8(std::string& out, std::string_view bytes) const {
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      char32_t cp = high_[b - 0x80];
      // The '?' stands for an unmapped byte and is swapped for the character's UTF-8 when the
      // table has one.
      out.push_back('?');
      if (cp != 0) {
        out.pop_back();
        ::AppendUTF8(out, cp);
      }
    }
  }
}

std::string TCodePage::ToUTF8(std::string_view bytes) const {
  std::string out;
  out.reserve(bytes.size());
  AppendUTF8(out, bytes);
  return out;
}

std::string TCodePage::FromUTF8(std::string_view utf8) const {
  // A run of ASCII is the same bytes in every code page: copied at once.
  size_t i = 0;
  while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
  if (i == utf8.size()) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  out.append(utf8.data(), i);
  while (i < utf8.size()) {
    char32_t cp = ::NextCodePoint(utf8, i);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    auto it = reverse_.find(cp);
    // A code point the page has no byte for becomes '?'.
    out.push_back(it == reverse_.end() ? '?' : it->second);
  }
  return out;
}
