#pragma once
// TWebServicesConf: state, environment, proxy, time-out, TLS version and the services INI
// of a component.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/config_types.h"
#include "foundation/config/grupo_conf.h"
#include "foundation/util/code_tables.h"
#include "foundation/util/secure_wipe.h"

// Time-zone settings; kept with the web-service group, not used further.
class TTimeZoneConf {
 public:
  TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
  void SetModoDeteccao(TTimeZoneModoDeteccao value) { FModoDeteccao = value; }
  const std::string& TimeZoneStr() const { return FTimeZoneStr; }
  void SetTimeZoneStr(const std::string& value) { FTimeZoneStr = value; }

 private:
  TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
  std::string FTimeZoneStr;
};

class TWebServicesConf : public TGrupoConf {
 public:
  explicit TWebServicesConf(TConfiguracoes& AConfiguracoes);
  ~TWebServicesConf() override;

  // A listed abbreviation (exact case) sets UF and UFCodigo; anything else is ignored.
  const std::string& UF() const { return FUF; }
  void SetUF(const std::string& value);
  int32_t UFCodigo() const { return FUFCodigo; }
  // Chooses the services-INI section (production or restricted production).
  TpcnTipoAmbiente Ambiente() const { return FAmbiente; }
  void SetAmbiente(TpcnTipoAmbiente value) { FAmbiente = value; }
  // 1 production, 2 restricted production.
  int32_t AmbienteCodigo() const;
  // Shows each web-service log text through the component's message hook.
  bool Visualizar() const { return FVisualizar; }
  void SetVisualizar(bool value) { FVisualizar = value; }
  // Saving of the SOAP envelopes.
  bool Salvar() const { return FSalvar; }
  void SetSalvar(bool value) { FSalvar = value; }

  // Passed on to the facade when they change.
  const std::string& ProxyHost() const { return FProxyHost; }
  void SetProxyHost(const std::string& value);
  const std::string& ProxyPort() const { return FProxyPort; }
  void SetProxyPort(const std::string& value);
  const std::string& ProxyUser() const { return FProxyUser; }
  void SetProxyUser(const std::string& value);
  const std::string& ProxyPass() const { return FProxyPass.Value(); }
  void SetProxyPass(const std::string& value);
  // Milliseconds.
  int32_t TimeOut() const { return FTimeOut; }
  void SetTimeOut(int32_t value);
  bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool value);
  TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType value);

  // Stored only (the protocol-query loops keep their own counts): 0 or less becomes 5.
  int32_t Tentativas() const { return FTentativas; }
  void SetTentativas(int32_t value) { FTentativas = value <= 0 ? 5 : value; }
  // Milliseconds, stored only: up to and including 1000 becomes 1000.
  uint32_t IntervaloTentativas() const { return FIntervaloTentativas; }
  void SetIntervaloTentativas(uint32_t value) {
    FIntervaloTentativas = value <= 1000 ? 1000 : value;
  }
  uint32_t AguardarConsultaRet() const { return FAguardarConsultaRet; }
  void SetAguardarConsultaRet(uint32_t value) { FAguardarConsultaRet = value; }
  bool AjustaAguardaConsultaRet() const { return FAjustaAguardaConsultaRet; }
  void SetAjustaAguardaConsultaRet(bool value) { FAjustaAguardaConsultaRet = value; }
  const std::string& QuebradeLinha() const { return FQuebradeLinha; }
  void SetQuebradeLinha(const std::string& value) { FQuebradeLinha = value; }

  // Name of the built-in services resource and of the endpoints file beside the program.
  const std::string& ResourceName() const { return FResourceName; }
  void SetResourceName(const std::string& value) { FResourceName = value; }
  // Lines of the services INI, filled by LerParams.
  std::vector<std::string>& Params() { return FParams; }
  const std::vector<std::string>& Params() const { return FParams; }
  TTimeZoneConf& TimeZoneConf() { return FTimeZoneConf; }

  // Fills Params with the services INI: the file Arquivos.IniServicos when it exists and
  // is not empty, else the built-in resource ResourceName (EResNotFound when the program
  // has none). The file may only name https:// addresses: one that names another is
  // refused with EVrexDFeException. The source used is logged through the component.
  void LerParams();

 private:
  std::string FUF = "SP";
  int32_t FUFCodigo = 35;
  TpcnTipoAmbiente FAmbiente = TpcnTipoAmbiente::taHomologacao;
  bool FVisualizar = false;
  bool FSalvar = false;
  std::string FProxyHost, FProxyPort, FProxyUser;
  TSecret FProxyPass;
  int32_t FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  TSSLType FSSLType = LT_all;
  int32_t FTentativas = 5;
  uint32_t FIntervaloTentativas = 1000;
  uint32_t FAguardarConsultaRet = 0;
  bool FAjustaAguardaConsultaRet = false;
  std::string FQuebradeLinha = "|";
  std::string FResourceName = "VrexServicos";
  std::vector<std::string> FParams;
  TTimeZoneConf FTimeZoneConf;
};
