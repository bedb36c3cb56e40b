#pragma once
// Enumerations of the security facade and the names they are shown with.

#include <string>

enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };

// The identifier of a value as written in the source ("dgstSHA256", "LT_TLSv1_2"...),
// used in messages. An out-of-range value gives its number.
std::string SSLCryptLibName(TSSLCryptLib value);
std::string SSLHttpLibName(TSSLHttpLib value);
std::string SSLXmlSignLibName(TSSLXmlSignLib value);
std::string SSLDgstName(TSSLDgst value);
std::string SSLTypeName(TSSLType value);
