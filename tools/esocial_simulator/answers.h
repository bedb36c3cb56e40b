#pragma once
// The documents the service answers with, built as text: the send answer
// (RetornoEnvioLoteEventos-v1_1_0), the processing result
// (RetornoProcessamentoLote-v1_3_0) with one RetornoEvento-v1_2_0 per event,
// and the SOAP 1.1 envelopes of the two WSDLs.

#include <optional>
#include <string>
#include <vector>

#include "model.h"
#include "script.h"

namespace esim {

constexpr const char* kSoapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSendServiceNamespace =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0";
constexpr const char* kQueryServiceNamespace =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
    "retornoProcessamento/v1_1_0";
constexpr const char* kSendAnswerSchema = "RetornoEnvioLoteEventos-v1_1_0.xsd";
constexpr const char* kQueryAnswerSchema = "RetornoProcessamentoLote-v1_3_0.xsd";
constexpr const char* kEventAnswerSchema = "RetornoEvento-v1_2_0.xsd";
constexpr const char* kApplicationVersion = "esocial-simulator 1.0";

struct StatusBlock {
  int code = 0;
  std::string description;
  std::vector<Occurrence> occurrences;
  std::optional<int> estimated_seconds;  // tempoEstimadoConclusao (query only)
};

struct ReceptionData {
  std::string received_at;
  std::string protocol;
};

// Official status texts; "Resposta simulada." for codes the service does not name.
std::string SendStatusText(int code);
std::string QueryStatusText(int code);
std::string EventStatusText(int code);

std::string SendAnswer(const Inscription* employer, const Inscription* transmitter,
                       const StatusBlock& status, const ReceptionData* reception);

// events: the "<evento>" fragments, already built (EventFragment).
std::string QueryAnswer(const Inscription* employer, const Inscription* transmitter,
                        const StatusBlock& status, const ReceptionData* reception,
                        const std::vector<std::string>* events);

// The unsigned eSocial/retornoEvento document of one event.
std::string EventAnswer(const AcceptedEvent& event, const Lot& lot, const StatusBlock& processing,
                        bool with_receipt);

// "<evento Id=...><retornoEvento>signed</retornoEvento><tot tipo=...>..</tot></evento>"
std::string EventFragment(const AcceptedEvent& event, const std::string& signed_answer,
                          const std::vector<std::pair<std::string, std::string>>& totalizers);

enum class Service { kSend, kQuery };

// SOAP answer carrying the eSocial document in the operation's result element.
std::string SoapAnswer(Service service, const std::string& document, ResultForm form);
std::string SoapFault(const std::string& fault_code, const std::string& text);

}  // namespace esim
