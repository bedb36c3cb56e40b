#pragma once
// TGeralConf: security providers and writing options of a component.

#include <string>

#include "foundation/config/config_types.h"
#include "foundation/config/grupo_conf.h"

class TGeralConf : public TGrupoConf {
 public:
  explicit TGeralConf(TConfiguracoes& AConfiguracoes) : TGrupoConf(AConfiguracoes) {}

  // Sets the three provider choices by the combination table (libCustom leaves them).
  TSSLLib SSLLib() const { return FSSLLib; }
  void SetSSLLib(TSSLLib value);
  // Each passes the value to the facade (which swaps the provider and may refuse the
  // value), stores it, and recomputes SSLLib from the three choices.
  TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  void SetSSLCryptLib(TSSLCryptLib value);
  TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  void SetSSLHttpLib(TSSLHttpLib value);
  TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  void SetSSLXmlSignLib(TSSLXmlSignLib value);

  TpcnTipoEmissao FormaEmissao() const { return FFormaEmissao; }
  void SetFormaEmissao(TpcnTipoEmissao value) { FFormaEmissao = value; }
  // Saving of request and response bodies and of the documents of the components.
  bool Salvar() const { return FSalvar; }
  void SetSalvar(bool value) { FSalvar = value; }
  // Schema-error texts of events and of the lot.
  bool ExibirErroSchema() const { return FExibirErroSchema; }
  void SetExibirErroSchema(bool value) { FExibirErroSchema = value; }
  // The stored text when it holds at least one placeholder (%TAGNIVEL%, %TAG%, %ID%,
  // %MSG%, %DESCRICAO%), else the default "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) -
  // %MSG%.".
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& value) { FFormatoAlerta = value; }
  bool RetirarAcentos() const { return FRetirarAcentos; }
  void SetRetirarAcentos(bool value) { FRetirarAcentos = value; }
  bool RetirarEspacos() const { return FRetirarEspacos; }
  void SetRetirarEspacos(bool value) { FRetirarEspacos = value; }
  bool IdentarXML() const { return FIdentarXML; }
  void SetIdentarXML(bool value) { FIdentarXML = value; }
  bool ValidarDigest() const { return FValidarDigest; }
  void SetValidarDigest(bool value) { FValidarDigest = value; }

  static constexpr const char* kFormatoAlertaPadrao =
      "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

 private:
  void RecalcularSSLLib();

  TSSLLib FSSLLib = libNone;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  bool FRecalcular = true;
  TpcnTipoEmissao FFormaEmissao = teNormal;
  bool FSalvar = true;
  bool FExibirErroSchema = true;
  std::string FFormatoAlerta = kFormatoAlertaPadrao;
  bool FRetirarAcentos = true;
  bool FRetirarEspacos = true;
  bool FIdentarXML = false;
  bool FValidarDigest = true;
};
