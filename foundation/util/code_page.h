#pragma once
// UTF-8 and Windows-1252 (the code page of the original's stored files).
// Texts are UTF-8 in std::string; an "8-bit text" is a byte string in either
// encoding.

#include <cstddef>
#include <string>
#include <string_view>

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
