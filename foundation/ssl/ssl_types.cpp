/*
 * Turns the facade's enumeration values into the identifiers used in messages by indexing a fixed
 * table of names for each enumeration.
 */
#include "foundation/ssl/ssl_types.h"

#include <array>

namespace {

template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, int value) {
  // Each table lists the names in the enum's declared order, so a value is its own index. A
  // negative or too-large value, such as a cast can produce, comes back as its number:
  // SSLDgstName(TSSLDgst(9)) gives "9".
  if (value >= 0 && static_cast<size_t>(value) < N) return names[value];
  return std::to_string(value);
}

}  // namespace

std::string SSLCryptLibName(TSSLCryptLib value) {
  static constexpr std::array<const char*, 4> kNames{"cryNone", "cryOpenSSL", "cryCapicom",
                                                     "cryWinCrypt"};
  return NameOf(kNames, value);
}

std::string SSLHttpLibName(TSSLHttpLib value) {
  static constexpr std::array<const char*, 5> kNames{"httpNone", "httpWinINet", "httpWinHttp",
                                                     "httpOpenSSL", "httpIndy"};
  return NameOf(kNames, value);
}

std::string SSLXmlSignLibName(TSSLXmlSignLib value) {
  static constexpr std::array<const char*, 5> kNames{"xsNone", "xsXmlSec", "xsMsXml",
                                                     "xsMsXmlCapicom", "xsLibXml2"};
  return NameOf(kNames, value);
}

std::string SSLDgstName(TSSLDgst value) {
  // Eight names for the eight digest values, so dgstSHA256 is index 6.
  static constexpr std::array<const char*, 8> kNames{"dgstMD2",    "dgstMD4",   "dgstMD5",
                                                     "dgstRMD160", "dgstSHA",   "dgstSHA1",
                                                     "dgstSHA256", "dgstSHA512"};
  return NameOf(kNames, value);
}

std::string SSLTypeName(TSSLType value) {
  static constexpr std::array<const char*, 7> kNames{
      "LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2"};
  return NameOf(kNames, value);
}
