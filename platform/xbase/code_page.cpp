/*
 * Converts text between the byte encodings of DBF code pages and UTF-8, using a table for each
 * page that is built once with iconv. ByName upper-cases the name and returns the registered page,
 * building it on first request. The registry map owns each page for the rest of the program, so
 * the references it hands out stay valid. ForDriverByte maps a header's language-driver byte to a
 * page name and then goes through ByName. The constructor fills a table from each byte 0x80..0xFF
 * to its code point, plus the inverse map; ToUtf8 and AppendUtf8 read the first, FromUtf8 the
 * second, and bytes below 0x80 pass through unchanged both ways.
 */
#include "platform/xbase/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/xbase/errors.h"

namespace xbase {
namespace {

// Pairs a language-driver byte with the iconv name of its page; ByName and ForDriverByte each
// search this table linearly.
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

// Serialises every registry access in ByName; ForDriverByte reaches the registry only through
// ByName.
std::mutex g_mutex;
// Pages are keyed by upper-case name, and the unique_ptr keeps each page at a fixed address while
// the map grows.
std::map<std::string, std::unique_ptr<TCodePage>>& Registry() {
  static std::map<std::string, std::unique_ptr<TCodePage>> pages;
  return pages;
}

// Writes one code point as 1 to 4 UTF-8 bytes; for U+00E7 the two-byte branch gives 0xC0|3 = 0xC3
// and 0x80|0x27 = 0xA7.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence; returns 0xFFFFFFFF for a malformed one.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // Continuation bytes (0x80..0xBF) cannot start a sequence; the mask 0x3F >> extra keeps the lead
  // byte's payload bits (0x1F, 0x0F or 0x07).
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFFFFFF;
  char32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A sequence cut off by the end of the text, or broken by a byte that is not a continuation,
    // yields the malformed marker.
    if (i >= s.size()) return 0xFFFFFFFF;
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0xFFFFFFFF;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}

}  // namespace

TCodePage::TCodePage(std::string name, uint8_t driver) : name_(std::move(name)), driver_(driver) {
  // Converting to UTF-32LE makes each source byte produce one 4-byte unit, which is read straight
  // into a char32_t.
  iconv_t cd = iconv_open("UTF-32LE", name_.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw EXBaseError("Página de código não disponível no sistema: " + name_);
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    char32_t out = 0;
    char* inp = &in;
    size_t inleft = 1;
    char* outp = reinterpret_cast<char*>(&out);
    size_t outleft = sizeof(out);
    // Resets the converter's shift state before each byte, so a failed byte cannot affect the next
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A byte counts as mapped only when exactly one full unit came out; otherwise its entry stays
    // 0, which AppendUtf8 turns into '?' and the reverse map skips.
    if (iconv(cd, &inp, &inleft, &outp, &outleft) != static_cast<size_t>(-1) && outleft == 0) {
      high_[b - 0x80] = out;
    }
  }
  iconv_close(cd);
  // When two bytes decode to the same code point, the lower byte wins, because bytes are visited
  // in ascending order and count() blocks the later one.
  for (int b = 0x80; b <= 0xFF; ++b) {
    char32_t cp = high_[b - 0x80];
    if (cp != 0 && !reverse_.count(cp)) reverse_.emplace(cp, static_cast<char>(b));
  }
}

const TCodePage& TCodePage::ByName(std::string_view name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), ::toupper);
  auto& reg = Registry();
  auto it = reg.find(key);
  // "cp850" and "CP850" share one entry, because the key was upper-cased first.
  if (it != reg.end()) return *it->second;
  uint8_t driver = 0;
  // A name missing from kPages keeps driver byte 0.
  for (const auto& p : kPages) {
    if (key == p.name) driver = p.driver;
  }
  // The constructor throws EXBaseError before emplace runs, so a failed page is never registered
  // and a later call tries again.
  auto page = std::make_unique<TCodePage>(key, driver);
  const TCodePage& result = *page;
  reg.emplace(key, std::move(page));
  return result;
}

const TCodePage& TCodePage::ForDriverByte(uint8_t driver) {
  for (const auto& p : kPages) {
    if (p.driver == driver) return ByName(p.name);
  }
  // Byte 0 and any byte missing from kPages end up here.
  return ByName("CP850");
}

void TCodePage::AppendUtf8(std::string& out, std::string_view bytes) const {
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      char32_t cp = high_[b - 0x80];
      // The placeholder '?' stays only for bytes the page has no code point for; a mapped byte
      // replaces it with its UTF-8 form.
      out.push_back('?');
      if (cp != 0) {
        out.pop_back();
        AppendCodePoint(out, cp);
      }
    }
  }
}

std::string TCodePage::ToUtf8(std::string_view bytes) const {
  std::string out;
  // Each input byte yields at least one output byte, so this reservation is a lower bound.
  out.reserve(bytes.size());
  AppendUtf8(out, bytes);
  return out;
}

std::string TCodePage::FromUtf8(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // NextCodePoint moves i past the whole sequence. The malformed marker is neither below 0x80
    // nor a key of reverse_, so it becomes '?'.
    char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    auto it = reverse_.find(cp);
    out.push_back(it == reverse_.end() ? '?' : it->second);
  }
  return out;
}

}  // namespace xbase
