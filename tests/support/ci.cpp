/*
 * Reports CI only when the CI variable is exactly "true"; an unset variable or any other value
 * means false.
 */
#include "tests/support/ci.h"

#include <cstdlib>
#include <string_view>

namespace kvtest {

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace kvtest
