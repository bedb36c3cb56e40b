#pragma once
// Text helpers: widths, digits, trimming, case and byte-level utilities.
// Widths count characters (code points) of UTF-8 texts.

#include <cstdint>
#include <string>
#include <string_view>

// Shorter text: `fill` put in front up to `width` characters; otherwise the
// first `width` characters (a longer text keeps its beginning).
std::string PadTextLeft(std::string_view text, int width, char fill = ' ');
// As PadTextLeft with the fill after the text.
std::string PadTextRight(std::string_view text, int width, char fill = ' ');
// Trims blanks, then PadTextLeft with "0".
std::string PadZerosLeft(std::string_view text, int width);
// Decimal text of the number, then PadZerosLeft.
std::string IntToZeroText(int width, int64_t value);
// The last `width` characters of `width` zeros followed by the number (so a
// longer number keeps its last digits).
std::string FormatIntZeros(int64_t value, int width);

std::string OnlyDigits(std::string_view text);
// Not empty and made of the digits 0 to 9 only.
bool IsNumberText(std::string_view text);
// Length 0 / above 0; blanks count as content.
bool IsEmptyText(std::string_view text);
bool IsNotEmptyText(std::string_view text);

// Every message literal of the document-exchange modules passes through here
// before it is shown, logged or raised (the hook for translation).
std::string MessageText(std::string_view text);

template <typename T>
T ChooseVariant(bool flag, const T& a, const T& b) {
  return flag ? a : b;
}

// Position (from 1) of the last occurrence of `needle`, 0 when absent.
std::size_t LastPosOf(std::string_view needle, std::string_view text);

// Two upper-case hexadecimal digits per byte.
std::string BytesToHex(std::string_view bytes);

// Reversible scramble: each byte XOR the key byte at its position, except a
// byte equal to that key byte, which stays. Applying it twice restores data
// that holds no zero byte.
std::string ScrambleText(std::string_view data, std::string_view key);

// Removes leading/trailing characters up to and including the blank
// (control characters too), as the runtime's Trim does.
std::string_view TrimView(std::string_view text);
std::string_view TrimLeftView(std::string_view text);
std::string_view TrimRightView(std::string_view text);
std::string TrimText(std::string_view text);

// ASCII letter case; other bytes stay, so byte positions are preserved.
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// Where `needle` first stands in `text` at or after `from`, ASCII letters of both
// compared without case: what find on UpperCaseAscii copies of both would give,
// without copying a text that may be a whole answer. npos when it does not.
std::size_t FindTextAscii(std::string_view text, std::string_view needle, std::size_t from = 0);

// Without any of the bytes in `chars`.
std::string RemoveChars(std::string_view text, std::string_view chars);
// Without any " " (other blanks stay), e.g. a serial number typed in groups.
std::string RemoveBlanks(std::string_view text);
// Without any CR or LF, also in a text that holds nothing else (unlike ChangeLineBreaks).
std::string RemoveLineBreaks(std::string_view text);

// Replaces every occurrence of `from` (not empty) by `to`, left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
