#pragma once
// TConfiguracoes: the configuration tree of a document-exchange component (TVrexDFe,
// seen through TConfiguracoesOwner).
//
// Five groups: Geral (providers, writing options), WebServices (state, environment,
// proxy, time-out, TLS, services INI), Certificados (certificate source and password),
// Arquivos (folders) and RespTec. Setters that concern the security facade pass the value
// on to the owner's TDFeSSL; a configuration without an owner only stores.
//
// A descendant puts its own group classes in place by overriding the Criar...Conf
// factories (the eSocial configuration replaces Geral and Arquivos) and gives typed
// accessors that hide the base ones. The groups are made together, in the order Geral,
// WebServices, Certificados, Arquivos, RespTec, on the first access of any of them (C++
// constructors cannot reach a descendant's override, so nothing is made in the base
// constructor).

#include <memory>
#include <string>

#include "foundation/config/arquivos_conf.h"
#include "foundation/config/certificados_conf.h"
#include "foundation/config/configuracoes_owner.h"
#include "foundation/config/geral_conf.h"
#include "foundation/config/resp_tec_conf.h"
#include "foundation/config/web_services_conf.h"

class TVrexComponent;

class TConfiguracoes {
 public:
  // AOwner may be null; any other owner must be a TVrexDFe (a TConfiguracoesOwner), else
  // EVrexDFeException
  // "Owner de TConfiguracoes deve ser do tipo TVrexDFe".
  explicit TConfiguracoes(TVrexComponent* AOwner);
  virtual ~TConfiguracoes();
  TConfiguracoes(const TConfiguracoes&) = delete;
  TConfiguracoes& operator=(const TConfiguracoes&) = delete;

  TGeralConf& Geral() { return *Grupos().geral; }
  TWebServicesConf& WebServices() { return *Grupos().webServices; }
  TCertificadosConf& Certificados() { return *Grupos().certificados; }
  TArquivosConf& Arquivos() { return *Grupos().arquivos; }
  TRespTecConf& RespTec() { return *Grupos().respTec; }

  TConfiguracoesOwner* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }
  // Section of the configuration's own INI persistence.
  const std::string& SessaoIni() const { return FSessaoIni; }
  void SetSessaoIni(const std::string& value) { FSessaoIni = value; }

 protected:
  virtual std::unique_ptr<TGeralConf> CriarGeralConf();
  virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf();
  virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf();
  virtual std::unique_ptr<TArquivosConf> CriarArquivosConf();
  virtual std::unique_ptr<TRespTecConf> CriarRespTecConf();

 private:
  struct TGrupos {
    std::unique_ptr<TGeralConf> geral;
    std::unique_ptr<TWebServicesConf> webServices;
    std::unique_ptr<TCertificadosConf> certificados;
    std::unique_ptr<TArquivosConf> arquivos;
    std::unique_ptr<TRespTecConf> respTec;
  };
  TGrupos& Grupos();

  TConfiguracoesOwner* FOwner = nullptr;
  std::string FName;
  std::string FSessaoIni;
  TGrupos FGrupos;
  bool FCriandoGrupos = false;
};
