#pragma once
// TVrexeSocial: the eSocial component, the one object through which the application
// reaches everything eSocial. A TVrexDFe whose configuration is TConfiguracoeseSocial,
// signing with SHA-256; the event objects read their layout, employer kind, schema folder
// and security facade through it.
//
// A run (Eventos() is declared in esocial/events/eventos.h, the services in
// esocial/service/esocial_web_services.h):
//   componente.Eventos().Clear();  ... builders fill the lists ...
//   componente.Eventos().GerarXMLs();  componente.Eventos().SaveToFiles();
//   componente.Enviar(TeSocialGrupo::Periodicos);      // raises on any failure
//   TRetEnvioLote& env = componente.WebServices().EnvioLote.RetEnvioLote();
//   env.Status.cdResposta (201/202 received), env.DadosRecLote.Protocolo
//   componente.Consultar(protocolo);                   // repeat while cdResposta is 101
//   TRetConsultaLote& ret = componente.WebServices().ConsultaLote.RetConsultaLote();
//   ret.Status.cdResposta, then per ret.RetEventos item: Id, Processamento.cdResposta,
//   Processamento.Ocorrencias, Recibo.nrRecibo, tot (totalizers, read)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "esocial/core/componente_esocial.h"
#include "esocial/core/esocial_exception.h"
#include "esocial/core/event_types.h"
#include "esocial/service/configuracoes_esocial.h"
#include "esocial/service/lote_eventos.h"
#include "foundation/dfe/vrex_dfe.h"

// Receives the raw XML of each request and response (UTF-8): the lot about to be sent,
// the send answer's result, the query document, the query answer's result.
using TNotifyEventoseSocial = std::function<void(const std::string& AXML, TeSocialEventos ATipo)>;

class TEventos;
class TWebServices;

class TVrexeSocial : public TVrexDFe, public IComponenteeSocial {
 public:
  TVrexeSocial();
  ~TVrexeSocial() override;

  // The eSocial configuration (hides the base's untyped accessor).
  TConfiguracoeseSocial& Configuracoes() {
    return static_cast<TConfiguracoeseSocial&>(TVrexDFe::Configuracoes());
  }

  // One facade and one clock, for the component and for its events.
  TDFeSSL& SSL() override { return TVrexDFe::SSL(); }
  TDateTime Agora() const override { return TVrexDFe::Agora(); }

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

  // Every event list of the current run (TEventos), owned by the component, whose
  // events it signs and validates.
  TEventos& Eventos() { return *FEventos; }
  // The send and query services; their results stay readable until the next call.
  TWebServices& WebServices() { return *FWebServices; }

  // Sends every generated event of Eventos as one lot of group AGrupo. True, or raises:
  // EVrexeSocialException when the lot fails its schema (nothing is sent),
  // EVrexDFeException for any other failure (no address, expired certificate, transport,
  // an empty or unreadable answer). A rejected lot is not a failure: see
  // WebServices().EnvioLote.RetEnvioLote().Status.
  bool Enviar(TeSocialGrupo AGrupo);
  // The same for these signed event documents (as their events hold them), in this
  // order, instead of Eventos: a lot kept from an earlier send goes out again byte for
  // byte.
  bool Enviar(TeSocialGrupo AGrupo, const std::vector<std::string>& documentos);
  // Queries the processing of the lot with this protocol number. True, or raises
  // EVrexDFeException; the answer is in WebServices().ConsultaLote.RetConsultaLote().
  bool Consultar(const std::string& AProtocolo);

  TNotifyEventoseSocial OnTransmissaoEventos;

 protected:
  std::string GetAbout() const override;
  std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;

 private:
  // What the events read of the configuration (IComponenteeSocial).
  TVersaoeSocial VersaoDF() override;
  TEmpregador TipoEmpregador() override;
  std::string PathSchemas() override;
  bool ExibirErroSchema() override;
  std::string PastaEventos() override;

  TStatusVrexeSocial FStatus = TStatusVrexeSocial::stIdle;
  std::unique_ptr<TEventos> FEventos;
  std::unique_ptr<TWebServices> FWebServices;
};
