#pragma once
// The two eSocial SOAP calls on the web-service base (TDFeWebService):
//   TEnvioLote     posts the lot of every generated event to the send-lot service and reads
//                  the receipt (RetEnvioLote: status code and text, occurrences, protocol);
//   TConsultaLote  posts a protocol number to the query-lot service and reads the result
//                  (RetConsultaLote: status, and per event its processing, receipt and
//                  totalizers), saving each totalizer document when Arquivos.Salvar.
// TWebServices holds one of each for the component and runs them.
//
// Envelopes are SOAP 1.1 as the government's WSDLs define them: the operation element and
// its child in the service's own namespace, the lot inside "loteEventos" of
// "EnviarLoteEventos", the query inside "consulta" of "ConsultarLoteEventos".
// An empty or unreadable answer is an error, raised with the reason.

#include <memory>
#include <string>
#include <vector>

#include "esocial/core/event_types.h"
#include "esocial/service/lote_eventos.h"
#include "esocial/service/ret_consulta_lote.h"
#include "esocial/service/ret_envio_lote.h"
#include "foundation/dfe/dfe_web_service.h"

class TVrexeSocial;
class TConfiguracoeseSocial;

// What both services share: SOAP 1.1, "text/xml", the component's status around the call
// and the address from the services INI.
class TeSocialWebService : public TDFeWebService {
 public:
  explicit TeSocialWebService(TVrexeSocial& AOwner);

  void Clear() override;

 protected:
  // The base preparation, then the component's status becomes FPStatus.
  void PrepararServico() override;
  // FPURL from the component's LerServicoDeParams(FPLayout); FPVersaoServico the layout
  // version as "0.00".
  void DefinirURL() override;
  // The component's status back to stIdle, also after a failure.
  void EncerrarServico() override;
  // "eSocial".
  std::string GerarPrefixoArquivo() override;
  std::string GerarVersaoDadosSoap() override;

  // The envelope: Body / Operacao / Filho / FPDadosMsg, the operation and its child in
  // the namespace `servico` (prefix v1).
  void MontarEnvelope(const std::string& servico, const std::string& Operacao,
                      const std::string& Filho);
  // Fires the component's OnTransmissaoEventos when assigned.
  void Notificar(const std::string& XML, TeSocialEventos Tipo);
  // Layout, environment, application version, status and reception time for the log.
  std::string TextoLog(const std::string& versaoAplic, int cdResposta,
                       const std::string& descResposta, TDateTime dhRecepcao);

  TVrexeSocial& FPVrexeSocial;
  TConfiguracoeseSocial& FPConfiguracoeseSocial;
  TStatusVrexeSocial FPStatus = TStatusVrexeSocial::stIdle;
  TLayOut FPLayout = TLayOut::LayEnvioLoteEventos;
};

class TEnvioLote : public TeSocialWebService {
 public:
  explicit TEnvioLote(TVrexeSocial& AOwner);

  std::string ClassName() const override { return "TEnvioLote"; }
  void Clear() override;

  // The lot's group (set by TWebServices::Envia).
  TeSocialGrupo AGrupo = TeSocialGrupo::IniciaisETabelas;
  // The signed event documents of the lot (set by TWebServices::Envia); none: the
  // component's generated events.
  const std::vector<std::string>* Documentos = nullptr;
  std::string Versao;
  // The lot of the last send.
  TLoteEventos Lote;
  // The answer of the last send, emptied by every Clear (so a failed send never shows
  // the answer of an earlier one). The same object for the service's whole life.
  TRetEnvioLote& RetEnvioLote() { return FRetEnvioLote; }

 protected:
  void DefinirServicoEAction() override;
  // Identification from Geral, the lot rebuilt from the component's events and
  // validated (may raise the lot's schema error), then OnTransmissaoEventos.
  void DefinirDadosMsg() override;
  void MontarEnvelopeSoap() override;
  // Reads the answer; an empty or unreadable one raises with the reason.
  bool TratarResposta() override;
  std::string MontarTextoLog() override;
  std::string MontarTextoErro(const std::exception& E) override;
  // The time of the send as "yyyymmddhhnnss", the same for the request and the answer
  // files; when files of that stamp exist already (two sends within one second), "-2",
  // "-3", ... is added so nothing is overwritten.
  std::string GerarPrefixoArquivo() override;

 private:
  TRetEnvioLote FRetEnvioLote;
  std::string FPrefixo;
};

class TConsultaLote : public TeSocialWebService {
 public:
  explicit TConsultaLote(TVrexeSocial& AOwner);

  std::string ClassName() const override { return "TConsultaLote"; }
  void Clear() override;

  // The protocol number to query (set by TWebServices::Consultar).
  std::string Protocolo;
  // The answer of the last query, emptied by every Clear; the same object for the
  // service's whole life.
  TRetConsultaLote& RetConsultaLote() { return FRetConsultaLote; }

 protected:
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void MontarEnvelopeSoap() override;
  // Reads the answer (an empty or unreadable one raises), saves the totalizers.
  bool TratarResposta() override;
  std::string MontarTextoLog() override;
  std::string MontarTextoErro(const std::exception& E) override;

 private:
  TRetConsultaLote FRetConsultaLote;
};

class TWebServices {
 public:
  explicit TWebServices(TVrexeSocial& AOwner);
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TEnvioLote EnvioLote;
  TConsultaLote ConsultaLote;

  // Sends every generated event of the component as one lot of group AGrupo; true, or
  // raises (EVrexeSocialException for a lot that fails its schema, EVrexDFeException
  // otherwise). The answer is in EnvioLote.RetEnvioLote().
  bool Envia(TeSocialGrupo AGrupo, const std::vector<std::string>* documentos = nullptr);
  // Queries the lot of AProtocolo; true, or raises EVrexDFeException. The answer is in
  // ConsultaLote.RetConsultaLote().
  bool Consultar(const std::string& AProtocolo);

 private:
  TVrexeSocial& FOwner;
};
