/*
 * Implements the eSocial component facade. The constructor sets up the configuration, the SSL
 * digest, the event container and the web services, in that order. The public calls mostly forward
 * to TWebServices or to configuration getters: Enviar and Consultar return what TWebServices
 * returns, and SetStatus reports changes through OnStatusChange.
 */
#include "esocial/service/vrex_esocial.h"

#include "esocial/core/esocial_namespace.h"
#include "esocial/events/eventos.h"
#include "esocial/service/esocial_web_services.h"

TVrexeSocial::TVrexeSocial() {
  // The configuration first: making it copies its provider settings into the facade,
  // which would undo a digest chosen before.
  Configuracoes();
  SSL().SetSSLDgst(dgstSHA256);
  // TEventos and TWebServices both receive this object, and they are created only after the
  // configuration and SSL settings are in place.
  FEventos = std::make_unique<TEventos>(this);
  FWebServices = std::make_unique<TWebServices>(*this);
}

TVrexeSocial::~TVrexeSocial() = default;

bool TVrexeSocial::Enviar(TeSocialGrupo AGrupo) {
  return FWebServices->Envia(AGrupo);
}

bool TVrexeSocial::Enviar(TeSocialGrupo AGrupo, const std::vector<std::string>& documentos) {
  return FWebServices->Envia(AGrupo, &documentos);
}

bool TVrexeSocial::Consultar(const std::string& AProtocolo) {
  return FWebServices->Consultar(AProtocolo);
}

void TVrexeSocial::SetStatus(TStatusVrexeSocial AStatus) {
  // Setting the current status again raises no event. The handler runs after FStatus changes, so
  // it sees the new value.
  if (AStatus == FStatus) return;
  FStatus = AStatus;
  if (OnStatusChange) OnStatusChange(*this);
}

void TVrexeSocial::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL) {
  // The homologation environment reads the eSocial_H section; any other environment reads
  // eSocial_P.
  const char* sessao = Configuracoes().WebServices().Ambiente() == TpcnTipoAmbiente::taHomologacao
                           ? "eSocial_H"
                           : "eSocial_P";
  double versaoChave = 0;
  LerServicoChaveDeParams(sessao, LayOutToText(LayOutServico), versaoChave, URL);
  // Versao is taken from the configured layout version, not from the params lookup above.
  Versao = VersaoeSocialToNumber(Configuracoes().Geral().VersaoDF());
}

std::string TVrexeSocial::GetNomeModeloDFe() const {
  return "eSocial";
}

std::string TVrexeSocial::GetNameSpaceURI() const {
  return std::string(" ") + keSocialBaseURI + "/servicos/empregador/lote/eventos/envio/v1_1_0";
}

TVersaoeSocial TVrexeSocial::VersaoDF() {
  return Configuracoes().Geral().VersaoDF();
}

TEmpregador TVrexeSocial::TipoEmpregador() {
  return Configuracoes().Geral().TipoEmpregador();
}

std::string TVrexeSocial::PathSchemas() {
  return Configuracoes().Arquivos().PathSchemas();
}

bool TVrexeSocial::ExibirErroSchema() {
  return Configuracoes().Geral().ExibirErroSchema();
}

std::string TVrexeSocial::PastaEventos() {
  TConfiguracoeseSocial& cfg = Configuracoes();
  // Computed on each call from the current time and the configured employer Id.
  return cfg.Arquivos().GetPatheSocial(Agora(), cfg.Geral().IdEmpregador());
}

std::string TVrexeSocial::GetAbout() const {
  return "VrexeSocial Ver: 2.4.1";
}

std::unique_ptr<TConfiguracoes> TVrexeSocial::CriarConfiguracoes() {
  return std::make_unique<TConfiguracoeseSocial>(this);
}
