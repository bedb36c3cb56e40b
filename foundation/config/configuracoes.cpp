/*
 * Creates the configuration root and its five groups. The constructor only checks and keeps the
 * owner. On the first access, Grupos builds all five groups through the virtual factories, so a
 * descendant's overrides take effect. It names them and publishes them only once all five exist. A
 * guard flag makes a factory that reads a group fail rather than recurse.
 */
#include "foundation/config/configuracoes.h"

#include "foundation/util/errors.h"
#include "foundation/util/vrex_component.h"

TConfiguracoes::TConfiguracoes(TVrexComponent* AOwner) {
  if (AOwner != nullptr) {
    // An owner that does not implement TConfiguracoesOwner casts to null and is refused; a null
    // owner is allowed, and its groups' setters then only store.
    FOwner = dynamic_cast<TConfiguracoesOwner*>(AOwner);
    if (FOwner == nullptr)
      throw EVrexDFeException("Owner de TConfiguracoes deve ser do tipo TVrexDFe");
  }
}

TConfiguracoes::~TConfiguracoes() = default;

TConfiguracoes::TGrupos& TConfiguracoes::Grupos() {
  // geral is set only after all five groups were made, so it marks the tree as built.
  if (FGrupos.geral) return FGrupos;
  // A factory that reads another group would find it missing: refuse instead of recursing.
  if (FCriandoGrupos) throw EVrexDFeException("Grupo de TConfiguracoes lido durante a sua criação");
  FCriandoGrupos = true;
  // The groups are built into a local struct, so a throwing factory leaves FGrupos empty and the
  // partial groups are destroyed; the flag is cleared before rethrowing so a later access can try
  // again.
  TGrupos grupos;
  try {
    grupos.geral = CriarGeralConf();
    grupos.webServices = CriarWebServicesConf();
    grupos.certificados = CriarCertificadosConf();
    grupos.arquivos = CriarArquivosConf();
    grupos.respTec = CriarRespTecConf();
  } catch (...) {
    FCriandoGrupos = false;
    throw;
  }
  FCriandoGrupos = false;
  grupos.geral->SetName("GeralConf");
  grupos.webServices->SetName("WebServicesConf");
  grupos.certificados->SetName("CertificadosConf");
  grupos.arquivos->SetName("ArquivosConf");
  grupos.respTec->SetName("RespTecConf");
  FGrupos = std::move(grupos);
  return FGrupos;
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeralConf() {
  return std::make_unique<TGeralConf>(*this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServicesConf() {
  return std::make_unique<TWebServicesConf>(*this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificadosConf() {
  return std::make_unique<TCertificadosConf>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivosConf() {
  return std::make_unique<TArquivosConf>(*this);
}

std::unique_ptr<TRespTecConf> TConfiguracoes::CriarRespTecConf() {
  return std::make_unique<TRespTecConf>(*this);
}
