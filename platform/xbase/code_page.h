#pragma once
// OEM/ANSI code pages of DBF files, converted to and from UTF-8 at the
// engine's boundary. The DBF header's language-driver byte chooses the page;
// 0 (no mark) means CP850, the page of the payroll product's DOS heritage.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xbase {

class TCodePage {
 public:
  // The page of a DBF language-driver byte (0 → CP850). Unknown bytes fall
  // back to CP850 too, so a table is always readable.
  static const TCodePage& ForDriverByte(uint8_t driver);
  static const TCodePage& ByName(std::string_view name);  // "CP850", "CP437", ...

  const std::string& Name() const { return name_; }
  uint8_t DriverByte() const { return driver_; }

  // Bytes of the page → UTF-8.
  std::string ToUtf8(std::string_view bytes) const;
  void AppendUtf8(std::string& out, std::string_view bytes) const;
  // UTF-8 → bytes of the page; characters the page lacks (and malformed
  // UTF-8) become '?'.
  std::string FromUtf8(std::string_view utf8) const;

  TCodePage(std::string name, uint8_t driver);

 private:
  std::string name_;
  uint8_t driver_;
  std::array<char32_t, 128> high_{};  // code point of bytes 0x80..0xFF (0 = none)
  std::unordered_map<char32_t, char> reverse_;
};

}  // namespace xbase
