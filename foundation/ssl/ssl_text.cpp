/*
 * Plain ASCII text helpers for the security layer: trimming and case changes, hex and Base64, the
 * password scramble and wipe, the check digits of taxpayer numbers, and handling of a raw XML
 * declaration. The functions work on their arguments alone and keep no state between calls; only
 * Base64Decode and SecureWipe write to an argument. The two validators share CleanNumber and
 * CheckDigit, and RemoveXmlDeclaration is built on ExtractXmlDeclaration.
 */
#include "foundation/ssl/ssl_text.h"

#include <openssl/crypto.h>

#include <array>
#include <cstdint>

namespace ssltext {

std::string OnlyDigits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string Trim(std::string_view text) {
  // NUL bytes count as blanks too, so a string padded with '\0' at either end comes back without
  // them.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the text's length, so a prefix longer than the text never matches, and an
  // empty prefix always does.
  return text.substr(0, prefix.size()) == prefix;
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // The high nibble comes first: byte 0xAF gives "AF".
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each alphabet character to its 6-bit value and every other byte to -1 at compile time; '='
// also maps to -1, so Base64Decode handles it before the lookup.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kBase64[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 5 bytes reserve (5+2)/3*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  // With 5 bytes the loop handles bytes 0..2 and stops at i = 3; i + 2 == 5 then writes three
  // characters and one '='.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = at(i) << 16;
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = at(i) << 16 | at(i + 1) << 8;
    out += kBase64[v >> 18];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  uint32_t acc = 0;
  int bits = 0, padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = kDecode[static_cast<unsigned char>(c)];
    if (v < 0 || padding > 0) return false;  // data after padding is invalid too
    // Each character adds 6 bits, and a byte is emitted once 8 are held: in "TQ==", T=19 and Q=16
    // give (19<<6|16)>>4 = 77, 'M', with 4 bits left over and dropped.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Valid when at most two '=' were seen; any data character after one has already failed above.
  return padding <= 2;
}

std::string ScrambleText(std::string_view data, std::string_view key) {
  std::string out(data);
  if (key.empty()) return out;
  for (size_t i = 0; i < out.size(); ++i) {
    char k = key[i % key.size()];
    // A byte equal to its key byte is left as it is instead of becoming zero: 'A' (0x41) with key
    // 'B' (0x42) gives 0x03, and 0x03 with 'B' gives 'A' back.
    if (out[i] != k) out[i] = static_cast<char>(out[i] ^ k);
  }
  return out;
}

void SecureWipe(std::string& secret) {
  // OPENSSL_cleanse overwrites the bytes in a way the compiler does not remove as a dead store;
  // only then is the string emptied.
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

namespace {

// Modulo-11 check digit with weights 2..maxWeight cycling from the right.
int CheckDigit(std::string_view digits, int maxWeight) {
  int sum = 0, weight = 2;
  // Weights start at 2 on the last digit and wrap to 2 after maxWeight. A remainder of 0 or 1
  // gives digit 0, and any other gives 11 - remainder: a sum of 105 leaves 6, giving digit 5.
  for (size_t i = digits.size(); i-- > 0;) {
    sum += (digits[i] - '0') * weight;
    weight = weight == maxWeight ? 2 : weight + 1;
  }
  int r = sum % 11;
  return r > 1 ? 11 - r : 0;
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string CleanNumber(std::string_view number) {
  std::string out;
  for (char c : number)
    if (c != '.' && c != '/' && c != '-') out += c;
  // "12.345.678/0001-95" becomes "12345678000195". Blanks are trimmed only at the ends, so an
  // inner one later fails AllDigits.
  return Trim(UpperCase(out));
}

}  // namespace

std::string ValidateCNPJText(std::string_view number) {
  std::string n = CleanNumber(number);
  if (n.empty()) return "CNPJ não pode ser vazio.";
  if (n.size() != 14 || !AllDigits(n)) return "CNPJ deve ter 14 dígitos. (Apenas números)";
  if (n == "00000000000000") return "CNPJ inválido.";
  std::string base = n.substr(0, 12);
  // CNPJ weights cycle through 2..9. The first digit comes from the 12-digit base, and the second
  // from the base followed by the first.
  int d1 = CheckDigit(base, 9);
  int d2 = CheckDigit(base + static_cast<char>('0' + d1), 9);
  if (n[12] - '0' != d1 || n[13] - '0' != d2) return "CNPJ inválido.";
  return {};
}

std::string ValidateCPFText(std::string_view number) {
  std::string n = CleanNumber(number);
  if (n.empty()) return "CPF não pode ser vazio.";
  if (n.size() != 11 || !AllDigits(n)) return "CPF deve ter 11 dígitos. (Apenas números)";
  // A number made of one repeated digit is refused before any sum is taken.
  if (n.find_first_not_of(n[0]) == std::string::npos) return "CPF inválido !";
  std::string base = n.substr(0, 9);
  // CPF weights never wrap: the 9-digit base uses 2..10, and the base followed by the first digit
  // uses 2..11.
  int d1 = CheckDigit(base, 11);
  int d2 = CheckDigit(base + static_cast<char>('0' + d1), 11);
  if (n[9] - '0' != d1 || n[10] - '0' != d2) return "CPF inválido.";
  return {};
}

bool XmlDeclaresUTF8(std::string_view xml) {
  // Only the first 50 characters are lowercased and searched, so "UTF-8" in any case counts,
  // provided it comes after "encoding".
  std::string head = LowerCase(xml.substr(0, 50));
  auto enc = head.find("encoding");
  return enc != std::string::npos && head.find("utf-8", enc) != std::string::npos;
}

std::string ExtractXmlDeclaration(std::string_view xml) {
  auto start = xml.find("<?");
  if (start == std::string_view::npos) return {};
  auto end = xml.find("?>", start);
  if (end == std::string_view::npos) return {};
  // end + 2 keeps the closing "?>". The span is the first one opened by "<?", whatever instruction
  // it holds.
  return std::string(xml.substr(start, end + 2 - start));
}

std::string RemoveXmlDeclaration(std::string_view xml) {
  std::string decl = ExtractXmlDeclaration(xml);
  std::string out(xml);
  // find lands on the first "<?" of the text, where Extract found the declaration, so erase
  // removes only that span.
  if (!decl.empty()) out.erase(out.find(decl), decl.size());
  return out;
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace ssltext
