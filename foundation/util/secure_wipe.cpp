#include "foundation/util/secure_wipe.h"

#include <openssl/crypto.h>

void WipeSecret(std::string& secret) {
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  // The whole buffer: a shorter secret may have left bytes of a longer one behind.
  secret.resize(secret.capacity());
  OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}
