/*
 * Checks Base64Encode and Base64Decode in three ways: on short standard vectors, on all 256 byte
 * values against OpenSSL's own encoder, and on the whitespace the decoder skips and the malformed
 * input it refuses.
 */
#include "foundation/ssl/base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

TEST(Base64, KnownVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    // Starting from "stale" shows the decoder replaces its output, which the empty row needs in
    // order to end up empty.
    std::string decoded = "stale";
    EXPECT_TRUE(Base64Decode(encoded, decoded)) << encoded;
    EXPECT_EQ(decoded, plain);
  }
}

TEST(Base64, EveryByteAsOpenSSLEncodesIt) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // EVP_EncodeBlock writes 4 characters per 3 input bytes plus a NUL. For 256 bytes that is 4 × 86
  // + 1 = 345, and it returns 344.
  std::string expected(4 * ((all.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                          reinterpret_cast<const unsigned char*>(all.data()),
                          static_cast<int>(all.size()));
  expected.resize(static_cast<size_t>(n));
  EXPECT_EQ(Base64Encode(all), expected);
  std::string decoded;
  ASSERT_TRUE(Base64Decode(expected, decoded));
  EXPECT_EQ(decoded, all);
}

TEST(Base64, DecodingSkipsWrappingAndRejectsOtherCharacters) {
  std::string bytes;
  EXPECT_TRUE(Base64Decode(" Zm9v\r\nYmFy\t\n", bytes));
  EXPECT_EQ(bytes, "foobar");
  // Refused: a character outside the alphabet, padding followed by more data, excess padding, and
  // "-".
  for (const char* bad : {"Zm9v!", "Zg==Zg==", "Zg===", "Zm-9"}) {
    EXPECT_FALSE(Base64Decode(bad, bytes)) << bad;
  }
}

}  // namespace
