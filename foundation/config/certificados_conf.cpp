/*
 * Stores the certificate source and its password. Each setter returns early on an unchanged value
 * and otherwise forwards the change to the owner's security facade, when there is one. The
 * password is kept scrambled under a key taken from the clock at the moment it is set, and Senha
 * reads it back with that same key.
 */
#include "foundation/config/certificados_conf.h"

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

TCertificadosConf::~TCertificadosConf() = default;

void TCertificadosConf::SetArquivoPFX(const std::string& value) {
  if (value == FArquivoPFX) return;
  FArquivoPFX = value;
  if (TDFeSSL* ssl = SSL()) ssl->SetArquivoPFX(value);
}

void TCertificadosConf::SetDadosPFX(const std::string& value) {
  if (value == FDadosPFX.Value()) return;
  FDadosPFX.Assign(value);
  if (TDFeSSL* ssl = SSL()) ssl->SetDadosPFX(value);
}

void TCertificadosConf::SetNumeroSerie(const std::string& value) {
  if (value == FNumeroSerie) return;
  std::string semBrancos;
  for (char c : value)
    if (c != ' ') semBrancos += c;
  // Blanks are removed, then the text is upper-cased: " ab 12 " becomes "AB12". The early return
  // compares the raw value, so a differently spaced spelling of the stored serial is normalized
  // and passed on again.
  FNumeroSerie = TrimText(UpperCaseAscii(semBrancos));
  if (TDFeSSL* ssl = SSL()) ssl->SetNumeroSerie(FNumeroSerie);
}

std::string TCertificadosConf::Senha() const {
  return ScrambleText(FSenha.Value(), FK);
}

void TCertificadosConf::SetSenha(const std::string& value) {
  // With no key yet there is nothing stored to compare; otherwise the new value, scrambled under
  // the current key, is compared with the stored one, so an identical password keeps its key.
  if (!FK.empty()) {
    if (TSecret(ScrambleText(value, FK)).Value() == FSenha.Value()) return;
  }
  // The key is taken before scrambling, so Senha must use this same FK.
  FK = FormatDateTimeMask(Agora(), "hhnnsszzz");
  FSenha.Assign(ScrambleText(value, FK));
  if (TDFeSSL* ssl = SSL()) ssl->SetSenha(value);
}
