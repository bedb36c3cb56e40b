/*
 * Converts between raw bytes and Base64 text with OpenSSL's EVP block encoder and streaming
 * decoder.
 */
#include "foundation/ssl/base64.h"

#include <openssl/evp.h>

#include <memory>

std::string Base64Encode(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus one for the terminator that
  // EVP_EncodeBlock writes. For example, 5 bytes give 4*((5+2)/3)+1 = 9, and the resize to n then
  // drops the terminator.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  // EVP_DecodeUpdate skips blanks and line breaks and refuses other characters, data after
  // the padding and a misplaced "=".
  std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(),
                                                                      EVP_ENCODE_CTX_free);
  if (!ctx) return false;
  EVP_DecodeInit(ctx.get());
  // Each four characters decode to at most three bytes; the extra three cover a final partial
  // group.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  auto* p = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  if (EVP_DecodeUpdate(ctx.get(), p, &n, reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<int>(text.size())) < 0)
    return false;
  int tail = 0;
  if (EVP_DecodeFinal(ctx.get(), p + n, &tail) < 0) return false;
  // The result is the bytes from the update plus those Final flushes. bytes is assigned only here,
  // so it stays empty after any failure.
  out.resize(static_cast<size_t>(n) + static_cast<size_t>(tail));
  bytes = std::move(out);
  return true;
}
