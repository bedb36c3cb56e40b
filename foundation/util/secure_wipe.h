#pragma once
// Wiping secrets (passwords, PFX bytes, keys) from memory.

#include <string>
#include <utility>

// Overwrites the bytes (the whole buffer, since a shorter secret may have left bytes of a
// longer one behind) in a way the optimiser keeps, then empties the string, so a secret does
// not linger in freed or reused memory.
void SecureWipe(std::string& secret);

// A secret held for a while: wiped when replaced and when it goes out of scope, on every
// path, an exception included. Not copyable, so no copy escapes the wipe.
class TSecret {
 public:
  TSecret() = default;
  // Takes the text over (a temporary or a moved string leaves no copy behind).
  explicit TSecret(std::string value) : value_(std::move(value)) {}
  TSecret(const TSecret&) = delete;
  TSecret& operator=(const TSecret&) = delete;
  ~TSecret() { SecureWipe(value_); }

  const std::string& Value() const { return value_; }
  // The buffer itself, for a reader that fills it in place.
  std::string& Buffer() { return value_; }
  bool Empty() const { return value_.empty(); }
  void Assign(std::string value) {
    SecureWipe(value_);
    value_ = std::move(value);
  }
  void Wipe() { SecureWipe(value_); }

 private:
  std::string value_;
};
