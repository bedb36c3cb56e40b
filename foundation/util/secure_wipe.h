#pragma once
// Wiping secrets (passwords, PFX bytes, keys) from memory.

#include <string>

// Overwrites the bytes in a way the optimiser keeps, then empties the string, so a secret does
// not linger in freed or reused memory.
void SecureWipe(std::string& secret);
