#pragma once
// Locating the government's schema package for tests.

#include <filesystem>

#include "tests/support/ci.h"

namespace kvtest {

// $ESOCIAL_SCHEMAS, else ../shared/schemas beside the source tree. Empty when
// neither holds the package.
std::filesystem::path SchemasDir();

}  // namespace kvtest

// Skips the current test with a clear message when the schema package is
// missing; fails instead under CI. Use at the top of a TEST body.
#define KV_REQUIRE_SCHEMAS()                                                                    \
  do {                                                                                          \
    if (::kvtest::SchemasDir().empty()) {                                                       \
      if (::kvtest::UnderCi())                                                                  \
        FAIL() << "schema package not found: set ESOCIAL_SCHEMAS or provide ../shared/schemas"; \
      GTEST_SKIP()                                                                              \
          << "schema package not found: set ESOCIAL_SCHEMAS or provide ../shared/schemas";      \
    }                                                                                           \
  } while (0)
