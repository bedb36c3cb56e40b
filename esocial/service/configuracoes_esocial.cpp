/*
 * Builds the eSocial configuration: the constructor names its INI section and its services
 * resource. The two factory overrides supply the eSocial Geral and Arquivos groups, which the
 * typed accessors cast back.
 */
#include "esocial/service/configuracoes_esocial.h"

std::string TArquivosConfeSocial::GetPatheSocial(TDateTime Data, const std::string& CNPJ) {
  return GetPath(FPatheSocial, "eSocial", CNPJ, Data, "eSocial");
}

TConfiguracoeseSocial::TConfiguracoeseSocial(TVrexComponent* AOwner) : TConfiguracoes(AOwner) {
  SetSessaoIni("eSocial");
  WebServices().SetResourceName("VrexeSocialServicos");
}

// The static_cast in Geral() and Arquivos() holds only because these factories return the eSocial
// types.
std::unique_ptr<TGeralConf> TConfiguracoeseSocial::CriarGeralConf() {
  return std::make_unique<TGeralConfeSocial>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoeseSocial::CriarArquivosConf() {
  return std::make_unique<TArquivosConfeSocial>(*this);
}
