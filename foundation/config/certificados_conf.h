#pragma once
// TCertificadosConf: where the employer's certificate comes from, and its password.

#include <string>

#include "foundation/config/grupo_conf.h"
#include "foundation/util/secure_wipe.h"

class TCertificadosConf : public TGrupoConf {
 public:
  explicit TCertificadosConf(TConfiguracoes& AConfiguracoes) : TGrupoConf(AConfiguracoes) {}
  ~TCertificadosConf() override;

  // Passed on to the facade when they change.
  const std::string& ArquivoPFX() const { return FArquivoPFX; }
  void SetArquivoPFX(const std::string& value);
  const std::string& DadosPFX() const { return FDadosPFX.Value(); }
  void SetDadosPFX(const std::string& value);
  // Stored without blanks, in upper case, and passed on.
  const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetNumeroSerie(const std::string& value);

  // The password lives only in memory, scrambled under a key taken from the clock; the
  // old value is wiped when replaced. Setting the stored value again changes nothing;
  // another value takes a new key and is passed in plain to the facade. Never logged.
  std::string Senha() const;
  void SetSenha(const std::string& value);

  // Expiry test before each transmission.
  bool VerificarValidade() const { return FVerificarValidade; }
  void SetVerificarValidade(bool value) { FVerificarValidade = value; }

  // A certificate source is set (serial number, PFX content or PFX file).
  bool CertificadoInformado() const {
    return !FNumeroSerie.empty() || !FDadosPFX.Empty() || !FArquivoPFX.empty();
  }

 private:
  std::string FArquivoPFX;
  TSecret FDadosPFX;
  std::string FNumeroSerie;
  TSecret FSenha;  // scrambled
  std::string FK;  // scramble key, "hhnnsszzz" of the moment it was set
  bool FVerificarValidade = true;
};
