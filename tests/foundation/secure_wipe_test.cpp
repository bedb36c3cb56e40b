#include "foundation/util/secure_wipe.h"

#include <gtest/gtest.h>

#include <new>
#include <string_view>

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

// A short secret lives inside the object (the small-string buffer): its bytes are gone once
// it is replaced and once the object ends (the storage is ours, so it can be read after).
TEST(SecureWipe, HeldSecretIsWipedWhenReplacedAndWhenItEnds) {
  const std::string text = "senha-secreta";  // shorter than the small-string buffer
  alignas(TSecret) unsigned char storage[sizeof(TSecret)];
  auto holds_text = [&] {
    return std::string_view(reinterpret_cast<const char*>(storage), sizeof storage).find(text) !=
           std::string_view::npos;
  };
  auto* secret = new (storage) TSecret(std::string(text));
  ASSERT_TRUE(holds_text());
  secret->Assign("");
  EXPECT_FALSE(holds_text());
  secret->Assign(std::string(text));
  ASSERT_TRUE(holds_text());
  secret->~TSecret();
  EXPECT_FALSE(holds_text());
}

}  // namespace
