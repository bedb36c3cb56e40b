#include "foundation/util/secure_wipe.h"

#include <string.h>  // explicit_bzero: a clear the optimiser may not drop

void SecureWipe(std::string& secret) {
  secret.resize(secret.capacity());
  if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
  secret.clear();
}
