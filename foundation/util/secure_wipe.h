#pragma once
// Wiping secrets (passwords, PFX bytes, keys) from memory.

#include <string>

// Overwrites the bytes (the whole buffer, since a shorter secret may have left bytes of a
// longer one behind) in a way the optimiser keeps, then empties the string, so a secret does
// not linger in freed or reused memory.
void SecureWipe(std::string& secret);
