/*
 * Keeps the three provider choices and the combined SSLLib consistent through a table of five
 * known combinations. Setting SSLLib applies the three choices of the matching row with
 * recalculation off, then stores the value. Setting any single choice forwards it to the facade
 * and recomputes SSLLib, which becomes libCustom when no row matches.
 */
#include "foundation/config/geral_conf.h"

#include <array>

#include "foundation/ssl/dfe_ssl.h"

namespace {

struct Combinacao {
  TSSLLib lib;
  TSSLCryptLib crypt;
  TSSLHttpLib http;
  TSSLXmlSignLib xmlSign;
};

constexpr std::array<Combinacao, 5> kCombinacoes = {{
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomTolvaSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
}};

}  // namespace

void TGeralConf::SetSSLLib(TSSLLib value) {
  // Recalculation is off while the three setters run, so the mixes in between do not matter;
  // libCustom matches no row, so its choices stay as they are.
  FRecalcular = false;
  try {
    for (const Combinacao& c : kCombinacoes) {
      if (c.lib != value) continue;
      SetSSLCryptLib(c.crypt);
      SetSSLHttpLib(c.http);
      SetSSLXmlSignLib(c.xmlSign);
    }
  } catch (...) {
    FRecalcular = true;
    RecalcularSSLLib();
    throw;
  }
  FSSLLib = value;
  FRecalcular = true;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib value) {
  // The facade is called first, so a value it refuses by throwing is never stored.
  if (TDFeSSL* ssl = SSL()) ssl->SetSSLCryptLib(value);
  FSSLCryptLib = value;
  if (FRecalcular) RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib value) {
  if (TDFeSSL* ssl = SSL()) ssl->SetSSLHttpLib(value);
  FSSLHttpLib = value;
  if (FRecalcular) RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib value) {
  if (TDFeSSL* ssl = SSL()) ssl->SetSSLXmlSignLib(value);
  FSSLXmlSignLib = value;
  if (FRecalcular) RecalcularSSLLib();
}

void TGeralConf::RecalcularSSLLib() {
  FSSLLib = libCustom;
  for (const Combinacao& c : kCombinacoes) {
    if (c.crypt == FSSLCryptLib && c.http == FSSLHttpLib && c.xmlSign == FSSLXmlSignLib) {
      FSSLLib = c.lib;
      return;
    }
  }
}

std::string TGeralConf::FormatoAlerta() const {
  // A stored text without any placeholder, e.g. "erro", reads as the default.
  for (const char* marcador : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (FFormatoAlerta.find(marcador) != std::string::npos) return FFormatoAlerta;
  return kFormatoAlertaPadrao;
}
