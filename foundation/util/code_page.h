#pragma once
// The code pages: UTF-8, Windows-1252 (the page of the settings and the stored texts) and
// the single-byte OEM/ANSI pages of the DBF tables (TCodePage). Texts are UTF-8 in
// std::string; an "8-bit text" is a byte string in one of the pages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// Decodes one code point at text[pos] and advances pos. An invalid or
// truncated sequence yields U+FFFD and consumes one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
void AppendUTF8(std::string& out, char32_t code_point);

bool IsValidUTF8(std::string_view bytes);
// Number of code points (characters) of a UTF-8 text.
std::size_t UTF8Length(std::string_view text);

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int CodePointToWin1252(char32_t code_point);
char32_t Win1252ToCodePoint(unsigned char byte);

// Windows-1252 bytes to UTF-8, and back (characters outside the code page
// become "?").
std::string Win1252ToUTF8(std::string_view bytes);
std::string UTF8ToWin1252(std::string_view text);

// UTF-8 text to UTF-8 bytes: the identity, kept for the callers that name the
// step.
std::string EncodeUTF8(std::string_view text);
// UTF-8 bytes as they are when valid; otherwise the bytes are taken as
// Windows-1252.
std::string DecodeUTF8(std::string_view bytes);
std::string DecodeAnsiOrUTF8(std::string_view bytes, bool is_utf8);

// A single-byte page of the DBF tables, converted to and from UTF-8 at the xBase engine's
// boundary. The DBF header's language-driver byte chooses the page; 0 (no mark) means CP850,
// the page of the payroll product's DOS heritage. Tables of 128 code points, built once per
// page from the system's iconv: the fast path of every field read and write.
class TCodePage {
 public:
  // The page of a DBF language-driver byte (0 → CP850). Unknown bytes fall
  // back to CP850 too, so a table is always readable.
  static const TCodePage& ForDriverByte(uint8_t driver);
  static const TCodePage& ByName(std::string_view name);  // "CP850", "CP437", ...

  const std::string& Name() const { return name_; }
  uint8_t DriverByte() const { return driver_; }

  // Bytes of the page → UTF-8.
  std::string ToUTF8(std::string_view bytes) const;
  void AppendUTF8(std::string& out, std::string_view bytes) const;
  // UTF-8 → bytes of the page; characters the page lacks (and malformed
  // UTF-8) become '?'.
  std::string FromUTF8(std::string_view utf8) const;

  TCodePage(std::string name, uint8_t driver);

 private:
  std::string name_;
  uint8_t driver_;
  std::array<char32_t, 128> high_{};  // code point of bytes 0x80..0xFF (0 = none)
  std::unordered_map<char32_t, char> reverse_;
};
