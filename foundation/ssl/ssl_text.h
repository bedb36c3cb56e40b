#pragma once
// Small text helpers private to the security layer. They mirror generic helpers of
// foundation/util and foundation/xml and live in their own namespace so that both can
// coexist until the security layer moves onto the shared ones.

#include <string>
#include <string_view>

namespace ssltext {

std::string OnlyDigits(std::string_view text);
std::string Trim(std::string_view text);
std::string UpperCase(std::string_view text);  // ASCII letters only
std::string LowerCase(std::string_view text);  // ASCII letters only
std::string RemoveBlanks(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);

// Two upper-case hexadecimal digits per byte.
std::string BytesToHex(std::string_view bytes);
// Standard Base64 with padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Decodes Base64, ignoring blanks and line breaks; false on any other invalid input.
bool Base64Decode(std::string_view text, std::string& bytes);

// The reversible password scramble: each byte XOR the key byte at its position (key
// repeated), a byte equal to its key byte left as it is. Applying it twice restores data
// without zero bytes.
std::string ScrambleText(std::string_view data, std::string_view key);

// Overwrites the bytes of a secret before the string is released or reused.
void SecureWipe(std::string& secret);

// Check-digit validation of the Brazilian taxpayer numbers. Empty when valid, else the
// validator's message ("CNPJ inválido.", "CPF deve ter 11 dígitos. (Apenas números)", ...).
std::string ValidateCNPJText(std::string_view number);
std::string ValidateCPFText(std::string_view number);

// XML declaration helpers on raw text.
bool XmlDeclaresUTF8(std::string_view xml);
std::string ExtractXmlDeclaration(std::string_view xml);
std::string RemoveXmlDeclaration(std::string_view xml);
// Removes every CR and LF.
std::string RemoveLineBreaks(std::string_view text);

}  // namespace ssltext
