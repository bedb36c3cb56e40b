#include "foundation/config/grupo_conf.h"

#include "foundation/config/configuracoes.h"
#include "foundation/dfe/vrex_dfe.h"

TVrexDFe* TGrupoConf::Owner() const {
  return FPConfiguracoes.Owner();
}

TDFeSSL* TGrupoConf::SSL() const {
  TVrexDFe* owner = Owner();
  return owner ? &owner->SSL() : nullptr;
}

TDateTime TGrupoConf::Agora() const {
  TVrexDFe* owner = Owner();
  return owner ? owner->Agora() : TDateTime::Now();
}
