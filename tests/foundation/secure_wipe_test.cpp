#include "foundation/util/secure_wipe.h"

#include <gtest/gtest.h>

namespace {

TEST(SecureWipe, OverwritesTheBufferBeforeEmptying) {
  std::string secret(64, 's');  // past the small-string buffer: a heap block of its own
  const char* buffer = secret.data();
  SecureWipe(secret);
  EXPECT_TRUE(secret.empty());
  // clear() keeps the block; a plain clear() would leave the old bytes in it.
  ASSERT_EQ(secret.data(), buffer);
  for (size_t i = 0; i < 64; ++i) EXPECT_EQ(buffer[i], '\0') << i;

  std::string empty;
  SecureWipe(empty);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
