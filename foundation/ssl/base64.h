#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), by OpenSSL.

#include <string>
#include <string_view>

// Padded, on one line.
std::string Base64Encode(std::string_view bytes);
// Decodes, ignoring blanks and line breaks (PEM and XML wrap their Base64); false on any other
// character outside the alphabet, on data after the padding, or on more than two "=".
bool Base64Decode(std::string_view text, std::string& bytes);
