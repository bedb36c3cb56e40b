/*
 * Pads, cuts, trims, searches and edits texts. Widths count UTF-8 code points, and letter case is
 * compared on ASCII bytes only. PadTextLeft and PadTextRight share the cut made by PrefixBytes,
 * PadZerosLeft and IntToZeroText build on PadTextLeft, and the case-free search and comparison
 * rest on the two private single-byte case mappings.
 */
#include "foundation/util/text_utils.h"

#include "foundation/util/code_page.h"

namespace {

// Byte offset just after the first `chars` code points of `text`.
std::size_t PrefixBytes(std::string_view text, std::size_t chars) {
  // Each NextCodePoint call moves pos past one code point. The loop also stops at the text end, so
  // a count above the length gives the whole size.
  std::size_t pos = 0;
  while (chars > 0 && pos < text.size()) {
    NextCodePoint(text, pos);
    --chars;
  }
  return pos;
}

// Only 'a' to 'z' change here (and 'A' to 'Z' below), so the bytes of multi-byte UTF-8 sequences
// stay as they are.
char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string PadTextLeft(std::string_view text, int width, char fill) {
  if (width <= 0) return {};
  std::size_t length = UTF8Length(text);
  auto n = static_cast<std::size_t>(width);
  // The cut by PrefixBytes keeps whole code points: "héllo" at width 3 gives "hél", which is four
  // bytes. A shorter text gets n - length fill characters, so "42" at width 5 with '0' gives
  // "00042".
  if (length >= n) return std::string(text.substr(0, PrefixBytes(text, n)));
  std::string out(n - length, fill);
  out += text;
  return out;
}

std::string PadTextRight(std::string_view text, int width, char fill) {
  if (width <= 0) return {};
  std::size_t length = UTF8Length(text);
  auto n = static_cast<std::size_t>(width);
  if (length >= n) return std::string(text.substr(0, PrefixBytes(text, n)));
  std::string out(text);
  out.append(n - length, fill);
  return out;
}

std::string PadZerosLeft(std::string_view text, int width) {
  return PadTextLeft(TrimView(text), width, '0');
}

std::string IntToZeroText(int width, int64_t value) {
  return PadZerosLeft(std::to_string(value), width);
}

std::string FormatIntZeros(int64_t value, int width) {
  if (width <= 0) return {};
  std::string text(static_cast<std::size_t>(width), '0');
  text += std::to_string(value);
  // 42 at width 5 gives "0000042" and then its last five characters, "00042". 123456 at width 3
  // gives "456", where IntToZeroText would keep "123".
  return text.substr(text.size() - static_cast<std::size_t>(width));
}

std::string OnlyDigits(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

bool IsNumberText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsEmptyText(std::string_view text) {
  return text.empty();
}

bool IsNotEmptyText(std::string_view text) {
  return !text.empty();
}

std::string MessageText(std::string_view text) {
  return std::string(text);
}

std::size_t LastPosOf(std::string_view needle, std::string_view text) {
  if (needle.empty()) return 0;
  std::size_t p = text.rfind(needle);
  // rfind gives a zero-based offset, so one is added: "bc" in "abcabc" stands at 4 and yields 5.
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

std::string ScrambleText(std::string_view data, std::string_view key) {
  std::string out(data);
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    char k = key[i % key.size()];
    // A byte equal to its key byte is left alone, since XOR would make it zero. A zero byte
    // becomes the key byte and a second pass leaves it there, so only data without zero bytes
    // comes back.
    if (out[i] != k) out[i] = static_cast<char>(out[i] ^ k);
  }
  return out;
}

std::string_view TrimLeftView(std::string_view text) {
  std::size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  return text.substr(b);
}

std::string_view TrimRightView(std::string_view text) {
  std::size_t e = text.size();
  while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(0, e);
}

std::string_view TrimView(std::string_view text) {
  return TrimRightView(TrimLeftView(text));
}

std::string TrimText(std::string_view text) {
  return std::string(TrimView(text));
}

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string LowerCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::size_t FindTextAscii(std::string_view text, std::string_view needle, std::size_t from) {
  // Written so that from + needle.size() cannot overflow: the needle must fit in what lies after
  // from, and a from past the end gives npos even for an empty needle.
  if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
  if (needle.empty()) return from;
  const char first = UpperAscii(needle[0]);
  const char other = LowerAscii(needle[0]);
  const std::string_view rest = needle.substr(1);
  const std::size_t last = text.size() - needle.size();
  // Either case form of the first needle byte must stand at p before the rest is compared. p never
  // passes last, so the substr for the rest always has its full length.
  for (std::size_t p = from; p <= last; ++p) {
    if (first == other) {
      // A first byte without case (the "<" of a tag): the library's search skips to it.
      p = text.find(first, p);
      if (p == std::string_view::npos || p > last) return std::string_view::npos;
    } else if (text[p] != first && text[p] != other) {
      continue;
    }
    if (SameTextAscii(text.substr(p + 1, rest.size()), rest)) return p;
  }
  return std::string_view::npos;
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t p = text.find_first_of(chars); p != std::string_view::npos;
       p = text.find_first_of(chars, from)) {
    // Each hit copies the stretch since the previous removed byte. With an empty chars set no hit
    // occurs, and the whole text is copied after the loop.
    out.append(text, from, p - from);
    from = p + 1;
  }
  out.append(text, from);
  return out;
}

std::string RemoveBlanks(std::string_view text) {
  return RemoveChars(text, " ");
}

std::string RemoveLineBreaks(std::string_view text) {
  return RemoveChars(text, "\r\n");
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(text);
  std::size_t pos = 0;
  while (true) {
    std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // The search resumes after the replaced occurrence, so hits never overlap and the inserted
    // `to` is never searched: "aaa" with "aa" to "b" gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}
