#pragma once
// TVrexeSocial: the eSocial component, the one object through which the application
// reaches everything eSocial. A TVrexDFe whose configuration is TConfiguracoeseSocial,
// signing with SHA-256; the event objects read their layout, employer kind, schema folder
// and security facade through it.
//
// Still to come with the lot and the services: the root event container (`Eventos`, a
// TEventos owned by the component), the two web services (`WebServices`), `Enviar` and
// `Consultar`. Status and OnTransmissaoEventos are here already for them to drive.

#include <functional>
#include <memory>
#include <string>

#include "esocial/core/event_types.h"
#include "esocial/service/configuracoes_esocial.h"
#include "foundation/dfe/vrex_dfe.h"
#include "foundation/exceptions.h"

// Failures of the eSocial layer itself: provider settings unfit for eSocial, schema
// errors of an event or of the lot.
class EVrexeSocialException : public EVrexDFeException {
 public:
  using EVrexDFeException::EVrexDFeException;
};

// Receives the raw XML of each request and response (UTF-8): the lot about to be sent,
// the send answer's result, the query document, the query answer's result.
using TNotifyEventoseSocial = std::function<void(const std::string& AXML, TeSocialEventos ATipo)>;

class TVrexeSocial : public TVrexDFe {
 public:
  TVrexeSocial();
  ~TVrexeSocial() override;

  // The eSocial configuration (hides the base's untyped accessor).
  TConfiguracoeseSocial& Configuracoes() {
    return static_cast<TConfiguracoeseSocial&>(TVrexDFe::Configuracoes());
  }

  // What the component is doing; the services set it around each call.
  TStatusVrexeSocial Status() const { return FStatus; }
  // Stores a new value and fires OnStatusChange; the same value changes nothing.
  void SetStatus(TStatusVrexeSocial AStatus);

  // The address of one eSocial service from the services INI: section "eSocial_H" in
  // restricted production (taHomologacao), "eSocial_P" in production; key the service's
  // name (LayOutToText). Empty when the section or key is missing. Versao is the
  // configured layout as a number (VersaoeSocialToNumber of Geral.VersaoDF).
  void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL);

  // "eSocial".
  std::string GetNomeModeloDFe() const override;
  // " http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0": the
  // leading blank is part of the value; each user trims or keeps it.
  std::string GetNameSpaceURI() const override;

  TNotifyEventoseSocial OnTransmissaoEventos;

  // To come with the lot and the services: Eventos (the owned root container TEventos,
  // made with this component as owner), WebServices, Enviar(grupo) and
  // Consultar(protocolo).

 protected:
  std::string GetAbout() const override;
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

 private:
  TStatusVrexeSocial FStatus = TStatusVrexeSocial::stIdle;
};
