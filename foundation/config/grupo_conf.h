#pragma once
// Base of the configuration groups. Each group keeps its root configuration and, through
// the root's owner, reaches the component, its security facade and its clock.

#include <string>

#include "foundation/config/configuracoes_owner.h"
#include "foundation/util/date_time.h"

class TConfiguracoes;
class TDFeSSL;

class TGrupoConf {
 public:
  explicit TGrupoConf(TConfiguracoes& AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}
  virtual ~TGrupoConf() = default;
  TGrupoConf(const TGrupoConf&) = delete;
  TGrupoConf& operator=(const TGrupoConf&) = delete;

  TConfiguracoes& Configuracoes() const { return FPConfiguracoes; }
  // "GeralConf", "WebServicesConf", ... (given by the root).
  const std::string& Name() const { return FName; }
  void SetName(const std::string& value) { FName = value; }

 protected:
  // The owning component; null for a configuration made without one.
  TConfiguracoesOwner* Owner() const;
  // The component's security facade; null without an owner, so setters only store.
  TDFeSSL* SSL() const;
  // The component's clock (injectable), else the system clock.
  TDateTime Agora() const;

 private:
  TConfiguracoes& FPConfiguracoes;
  std::string FName;
};
