#include "foundation/util/secure_wipe.h"

#include <openssl/crypto.h>

void SecureWipe(std::string& secret) {
  secret.resize(secret.capacity());
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}
