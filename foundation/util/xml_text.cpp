/*
 * Prepares field text for XML output and reads values back out of XML answers.
 * AppendFilteredXmlText reduces a text to what Windows-1252 can hold and drops characters XML 1.0
 * forbids. It then escapes the five markup characters and, as asked, collapses blanks, replaces
 * line breaks and trims. IsPlainFieldText lets a text that would come out unchanged skip all of
 * that. DecodeEntities serves both decoding entry points with different tables, and the extraction
 * helpers find tags by plain or case-free search.
 */
#include "foundation/util/xml_text.h"

#include <algorithm>
#include <array>

#include "foundation/util/code_page.h"
#include "foundation/util/text_utils.h"

namespace {

// Windows-1252 bytes 192..255 without their accents.
constexpr char kPlainLetters[] =
    "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"   // 192..223
    "aaaaaaaceeeeiiiionooooo/0uuuuyby";  // 224..255
// 32 letters for each of the two ranges, plus the terminating null.
static_assert(sizeof kPlainLetters == 65);

// A table entry: the escaped form, '&' and ';' included, and the UTF-8 text it stands for.
struct Entity {
  std::string_view name;
  std::string_view text;
};

// The escaped forms the writer produces and every reader decodes.
constexpr std::array<Entity, 5> kBasicEntities = {{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&#39;", "'"},
}};

// Named entities of the service responses.
constexpr std::array<Entity, 31> kResponseEntities = {{
    {"&amp;", "&"},    {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&#39;", "'"},
    {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"},
    {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"},
    {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"}, {"&Iacute;", "Í"}, {"&oacute;", "ó"},
    {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},  {"&Ocirc;", "Ô"},
    {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},   {"&ccedil;", "ç"},
    {"&Ccedil;", "Ç"},
}};
// Used only by ConvertXmlEntities, as the extra entry of DecodeEntities; the writer itself writes
// "&#39;" for an apostrophe.
constexpr Entity kApos = {"&apos;", "'"};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "&#x...;" or "&#...;" at text[pos]: the code point and the reference
// length, or 0 when the reference is malformed.
std::size_t ParseNumericReference(std::string_view text, std::size_t pos, char32_t& cp) {
  // Expects the text at pos to begin with "&#", which the caller has checked. "&#x41;" at 0 gives
  // 0x41 and length 6; "&#65;" gives 65 and length 5.
  std::size_t i = pos + 2;
  bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  std::size_t digits_start = i;
  uint32_t value = 0;
  for (; i < text.size() && text[i] != ';'; ++i) {
    int v = hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    // At most eight digits are taken, which keeps the value inside uint32_t before the range test.
    if (v < 0 || i - digits_start >= 8) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(v);
  }
  if (i == text.size() || i == digits_start) return 0;
  // Zero, values past the Unicode range and surrogate halves are refused, so AppendUTF8 only gets
  // a valid code point.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  cp = value;
  return i + 1 - pos;
}

template <std::size_t N>
std::string DecodeEntities(std::string_view text, const std::array<Entity, N>& table,
                           const Entity* extra, bool numeric) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) break;
    out.append(text.substr(pos, amp - pos));
    std::string_view rest = text.substr(amp);
    std::size_t used = 0;
    // Entries are tried in table order, then the extra entry, then numeric references. An '&' that
    // matches none is copied alone, and scanning goes on after it. Because pos jumps past what was
    // decoded, "&amp;lt;" becomes "&lt;" and is not decoded again.
    for (const Entity& e : table) {
      if (rest.starts_with(e.name)) {
        out.append(e.text);
        used = e.name.size();
        break;
      }
    }
    if (used == 0 && extra && rest.starts_with(extra->name)) {
      out.append(extra->text);
      used = extra->name.size();
    }
    if (used == 0 && numeric && rest.starts_with("&#")) {
      char32_t cp = 0;
      used = ParseNumericReference(text, amp, cp);
      if (used) AppendUTF8(out, cp);
    }
    if (used == 0) {
      out += '&';
      used = 1;
    }
    pos = amp + used;
  }
  out.append(text.substr(pos));
  return out;
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
  }
}

// The bytes a field's text can hold and be written as it is: printable ASCII but the five
// that are escaped.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> t{};
  // Only 0x20 to 0x7E are true, so any control character, line break or byte of a multi-byte UTF-8
  // sequence sends the text down the full filter.
  for (int b = 0x20; b <= 0x7E; ++b) t[static_cast<std::size_t>(b)] = true;
  for (unsigned char c : {'&', '<', '>', '"', '\''}) t[c] = false;
  return t;
}();

// True when the filter would return the text unchanged: printable ASCII
// with nothing to escape and no blank to trim or collapse.
bool IsPlainFieldText(std::string_view text, bool remove_blanks) {
  // Empty text returns false here, and XmlTextIsUnchangedByFilter accepts it on its own. An edge
  // blank, or two blanks in a row when remove_blanks is set, would be trimmed or collapsed.
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
  bool blank = false;
  for (char c : text) {
    if (!kPlainBytes[static_cast<unsigned char>(c)]) return false;
    if (c == ' ') {
      if (remove_blanks && blank) return false;
      blank = true;
    } else {
      blank = false;
    }
  }
  return true;
}

}  // namespace

std::string RemoveAccents(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    int b = CodePointToWin1252(NextCodePoint(text, pos));
    // An unmapped code point becomes '?'. Code page bytes 192 to 255 are replaced from
    // kPlainLetters.
    if (b < 0) b = '?';
    if (b >= 192) b = kPlainLetters[b - 192];
    // Backspace, LF, CR and printable ASCII pass. A tab and every other byte, code page bytes 128
    // to 191 included, become a blank.
    if (b == 8 || b == 10 || b == 13 || (b >= 32 && b <= 126)) {
      out += static_cast<char>(b);
    } else {
      out += ' ';
    }
  }
  return out;
}

std::string ChangeLineBreaks(std::string_view text, std::string_view replacement) {
  // A text that is blank after trimming is returned as it is, line breaks included.
  if (TrimView(text).empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t p = text.find_first_of("\r\n"); p != std::string_view::npos;
       p = text.find_first_of("\r\n", from)) {
    out.append(text, from, p - from);
    out += replacement;
    // A CR followed by LF is one break and gets one replacement; a lone CR or a lone LF gets one
    // as well.
    from = p + (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n' ? 2 : 1);
  }
  out.append(text, from);
  return out;
}

bool XmlTextIsUnchangedByFilter(std::string_view text, bool remove_blanks) {
  return text.empty() || IsPlainFieldText(text, remove_blanks);
}

void AppendFilteredXmlText(std::string& out, bool remove_blanks, std::string_view text,
                           bool remove_accents, bool replace_line_breaks,
                           std::string_view replacement) {
  if (IsPlainFieldText(text, remove_blanks)) {
    out.append(text);
    return;
  }
  std::string plain = remove_accents ? RemoveAccents(text) : std::string(text);

  // Keep the code page's repertoire, drop what XML 1.0 forbids, escape.
  std::string escaped;
  escaped.reserve(plain.size() + 16);
  std::size_t pos = 0;
  while (pos < plain.size()) {
    char32_t cp = NextCodePoint(plain, pos);
    // A code point outside the code page becomes '?'. Controls below 0x20 other than tab, LF and
    // CR are dropped, ASCII is escaped, and the rest is kept as UTF-8.
    if (CodePointToWin1252(cp) < 0) {
      escaped += '?';
    } else if (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') {
      continue;
    } else if (cp < 0x80) {
      AppendEscaped(escaped, static_cast<char>(cp));
    } else {
      AppendUTF8(escaped, cp);
    }
  }

  if (remove_blanks) {
    std::string collapsed;
    collapsed.reserve(escaped.size());
    for (char c : escaped)
      if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
    escaped.swap(collapsed);
  }
  // Line breaks are replaced after escaping, so the replacement reaches the output unescaped. The
  // final trim also removes any control characters left at the edges.
  if (replace_line_breaks) escaped = ChangeLineBreaks(escaped, replacement);
  out.append(TrimView(escaped));
}

std::string FilterXmlText(bool remove_blanks, std::string_view text, bool remove_accents,
                          bool replace_line_breaks, std::string_view replacement) {
  std::string out;
  AppendFilteredXmlText(out, remove_blanks, text, remove_accents, replace_line_breaks, replacement);
  return out;
}

std::string ConvertXmlEntities(std::string_view text, bool decode, bool is_utf8) {
  std::string utf8 = DecodeAnsiOrUTF8(text, is_utf8);
  // Decoding uses the response table plus "&apos;" but no numeric references. Encoding escapes
  // byte by byte, so non-ASCII UTF-8 bytes pass unchanged.
  if (decode) return DecodeEntities(utf8, kResponseEntities, &kApos, false);
  std::string out;
  out.reserve(utf8.size() + 16);
  for (char c : utf8) AppendEscaped(out, c);
  return out;
}

std::string DecodeXmlEntitiesHex(std::string_view text) {
  // Only the five basic forms and numeric references are decoded, and then the result is trimmed.
  return TrimText(DecodeEntities(text, kBasicEntities, nullptr, true));
}

namespace {

bool ExtractBetween(std::string_view text, std::string_view open, std::string_view close,
                    std::string& result) {
  // The open pattern has no '>', so attributes may follow it, and the content starts after the
  // next '>'. Both searches ignore ASCII case.
  std::size_t p = FindTextAscii(text, open);
  if (p == std::string_view::npos) return false;
  std::size_t gt = text.find('>', p + open.size());
  if (gt == std::string_view::npos) return false;
  std::size_t start = gt + 1;
  // The closing tag is looked for after the content start only.
  std::size_t end = FindTextAscii(text, close, start);
  if (end == std::string_view::npos) return false;
  // The close pattern is "/name", so the '<' just before it is dropped: "<a>x</a>" gives "x".
  if (end > start && text[end - 1] == '<') --end;
  result = std::string(text.substr(start, end - start));
  return true;
}

}  // namespace

std::string ExtractElementText(std::string_view text, std::string_view tag) {
  const std::string name(tag);
  std::string result;
  // The plain name is tried first, then the "NS2:" prefix; when neither is found the result is an
  // empty text.
  if (ExtractBetween(text, "<" + name, "/" + name, result)) return result;
  if (ExtractBetween(text, "<NS2:" + name, "/NS2:" + name, result)) return result;
  return {};
}

std::string TextBetweenMarkers(std::string_view text, std::string_view start,
                               std::string_view end) {
  // Case-sensitive; the end marker is sought only after the start marker.
  std::size_t p = text.find(start);
  if (p == std::string_view::npos) return {};
  std::size_t b = p + start.size();
  std::size_t e = text.find(end, b);
  if (e == std::string_view::npos) return {};
  return std::string(text.substr(b, e - b));
}

std::string TagContent(std::string_view text, std::string_view tag, bool ignore_case) {
  auto find = [&](std::string_view what, std::size_t from) {
    return ignore_case ? FindTextAscii(text, what, from) : text.find(what, from);
  };
  const std::string name(tag);
  const std::string open = "<" + name + ">";
  std::size_t p = find(open, 0);
  if (p == std::string::npos) return {};
  std::size_t start = p + open.size();
  std::size_t end = find("</" + name + ">", start);
  // Without a closing tag, the content runs to the byte before the last one of the text. An end at
  // or before the start gives an empty text.
  if (end == std::string::npos) end = text.empty() ? 0 : text.size() - 1;
  if (end <= start) return {};
  return std::string(text.substr(start, end - start));
}

bool XmlDeclaresUTF8(std::string_view text) {
  std::size_t pos = 0;
  // Only the first 50 code points are looked at, lowercased, so the declaration must stand at the
  // head of the text.
  for (int n = 0; n < 50 && pos < text.size(); ++n) NextCodePoint(text, pos);
  std::string head = LowerCaseAscii(text.substr(0, pos));
  // Any "utf-8" after the word counts, even when another stands before it.
  std::size_t enc = head.find("encoding");
  return enc != std::string::npos && head.find("utf-8", enc) != std::string::npos;
}

std::string PrependUTF8XmlDeclaration(std::string_view text) {
  if (XmlDeclaresUTF8(text)) return std::string(text);
  std::string out(kUTF8XmlDeclaration);
  out += text;
  return out;
}

std::string ExtractXmlDeclaration(std::string_view text) {
  std::size_t p = text.find("<?");
  if (p == std::string_view::npos) return {};
  std::size_t e = text.find("?>", p);
  if (e == std::string_view::npos) return {};
  return std::string(text.substr(p, e + 2 - p));
}

std::string RemoveXmlDeclaration(std::string_view text) {
  std::string decl = ExtractXmlDeclaration(text);
  std::string out(text);
  if (decl.empty()) return out;
  // The first match of decl is the one found at the first "<?", since decl itself begins with
  // "<?".
  out.erase(out.find(decl), decl.size());
  return out;
}

bool XmlHasSignature(std::string_view text) {
  constexpr std::string_view kTag = "signature";
  // Each '<' is checked for "signature" right after it, with ASCII case ignored by or-ing 0x20
  // into the text byte. A closing "</" or a prefixed name such as "<ds:Signature" does not match,
  // while "<SignatureValue" does.
  for (std::size_t p = text.find('<'); p != std::string_view::npos; p = text.find('<', p + 1)) {
    std::string_view name = text.substr(p + 1, kTag.size());
    if (name.size() == kTag.size() && std::equal(name.begin(), name.end(), kTag.begin(),
                                                 [](char a, char b) { return (a | 0x20) == b; }))
      return true;
  }
  return false;
}
