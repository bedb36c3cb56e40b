#pragma once
// Overwriting secrets (passwords, key material) before their memory is released or reused.

#include <string>

// Overwrites every byte of the string in a way the compiler does not remove, then empties
// it.
void WipeSecret(std::string& secret);
