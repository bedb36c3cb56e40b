/*
 * Resolves a group's owner, facade and clock through the root configuration on every call, so the
 * groups of an ownerless configuration get a null facade and the system clock.
 */
#include "foundation/config/grupo_conf.h"

#include "foundation/config/configuracoes.h"

TConfiguracoesOwner* TGrupoConf::Owner() const {
  return FPConfiguracoes.Owner();
}

TDFeSSL* TGrupoConf::SSL() const {
  TConfiguracoesOwner* owner = Owner();
  return owner ? &owner->SSL() : nullptr;
}

TDateTime TGrupoConf::Agora() const {
  TConfiguracoesOwner* owner = Owner();
  return owner ? owner->Agora() : TDateTime::Now();
}
