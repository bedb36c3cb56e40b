/*
 * Builds the service's answer documents as plain strings by concatenation, with no shared state
 * between calls. The private helpers (Tag, Capped, Identification, the two occurrence lists,
 * Status, Reception) are composed by SendAnswer, QueryAnswer and EventAnswer. EventAnswer gives
 * one event's document; once signed, EventFragment wraps it, and the fragments go to QueryAnswer
 * as its events list. SoapAnswer then puts either answer into an envelope, and SoapFault builds an
 * error envelope. Scalar values pass through EscapeXml, but the fragments, signed answers and
 * totalizer XML handed in are inserted verbatim.
 */
#include "answers.h"

#include "xml_util.h"

namespace esim {

namespace {

// Compared with std::string::size(), so the limit counts bytes: a text with many multi-byte
// characters is cut before it reaches 2048 characters.
constexpr size_t kMaxText = 2048;

// Only the value is escaped; the name goes in raw, so callers pass literal element names.
std::string Tag(const char* name, const std::string& value) {
  return std::string("<") + name + ">" + EscapeXml(value) + "</" + name + ">";
}

// The schemas cap texts at 2048 characters; cut on a UTF-8 boundary.
std::string Capped(const std::string& text) {
  if (text.size() <= kMaxText) return text;
  // For a 3000-byte text, end starts at 2045 and walks back over continuation bytes (10xxxxxx) to
  // a lead byte, which is then excluded too. The kept prefix therefore ends on a whole character,
  // and with "..." added the result is at most 2048 bytes.
  size_t end = kMaxText - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

std::string Identification(const char* element, const Inscription& inscription) {
  return std::string("<") + element + ">" + Tag("tpInsc", std::to_string(inscription.tp)) +
         Tag("nrInsc", inscription.nr) + "</" + element + ">";
}

// Lot answers: codigo, descricao, tipo, localizacao.
std::string LotOccurrences(const std::vector<Occurrence>& occurrences) {
  // An empty list yields no ocorrencias element at all, rather than an empty one.
  if (occurrences.empty()) return "";
  std::string text = "<ocorrencias>";
  // Only descricao and localizacao are capped, and localizacao is left out when empty; codigo and
  // tipo are plain integers.
  for (const auto& o : occurrences)
    text += "<ocorrencia>" + Tag("codigo", std::to_string(o.code)) +
            Tag("descricao", Capped(o.text)) + Tag("tipo", std::to_string(o.type)) +
            (o.location.empty() ? "" : Tag("localizacao", Capped(o.location))) + "</ocorrencia>";
  return text + "</ocorrencias>";
}

// Event answers: tipo, codigo, descricao, localizacao.
std::string EventOccurrences(const std::vector<Occurrence>& occurrences) {
  if (occurrences.empty()) return "";
  std::string text = "<ocorrencias>";
  // Same content as LotOccurrences with tipo first; the two orders must stay distinct.
  for (const auto& o : occurrences)
    text += "<ocorrencia>" + Tag("tipo", std::to_string(o.type)) +
            Tag("codigo", std::to_string(o.code)) + Tag("descricao", Capped(o.text)) +
            (o.location.empty() ? "" : Tag("localizacao", Capped(o.location))) + "</ocorrencia>";
  return text + "</ocorrencias>";
}

std::string Status(const StatusBlock& status) {
  // tempoEstimadoConclusao appears whenever the optional holds a value, including zero, and is
  // absent only when it is unset.
  return "<status>" + Tag("cdResposta", std::to_string(status.code)) +
         Tag("descResposta", Capped(status.description)) +
         (status.estimated_seconds
              ? Tag("tempoEstimadoConclusao", std::to_string(*status.estimated_seconds))
              : "") +
         LotOccurrences(status.occurrences) + "</status>";
}

std::string Reception(const ReceptionData& reception) {
  // The simulator's own version string fills versaoAplicativoRecepcao.
  return "<dadosRecepcaoLote>" + Tag("dhRecepcao", reception.received_at) +
         Tag("versaoAplicativoRecepcao", kApplicationVersion) +
         Tag("protocoloEnvio", reception.protocol) + "</dadosRecepcaoLote>";
}

}  // namespace

std::string SendStatusText(int code) {
  // Codes 201, 202 and 301 also appear in QueryStatusText, where the send texts say "Recebido" and
  // the query texts say "Processado".
  switch (code) {
    case 201:
      return "Lote Recebido com Sucesso.";
    case 202:
      return "Lote Recebido com Advertências.";
    case 301:
      return "Erro Servidor eSocial.";
    case 401:
      return "Lote Incorreto - Erro preenchimento.";
    case 402:
      return "Lote Incorreto - Schema Inválido.";
    case 403:
      return "Versão do Schema do Lote Não Permitida.";
    case 404:
      return "Erro Certificado.";
    case 405:
      return "Lote Nulo ou Vazio.";
    default:
      return "Resposta simulada.";
  }
}

std::string QueryStatusText(int code) {
  switch (code) {
    case 101:
      return "Lote Aguardando Processamento.";
    case 201:
      return "Lote Processado com Sucesso.";
    case 202:
      return "Lote Processado com Advertências.";
    case 301:
      return "Erro Servidor eSocial.";
    case 501:
      return "Solicitação de Consulta Incorreta - Erro Preenchimento.";
    case 502:
      return "Solicitação de Consulta Incorreta - Schema Inválido.";
    case 503:
      return "Versão do Schema Não Permitida para Consulta.";
    case 504:
      return "Erro Certificado.";
    case 505:
      return "Consulta Nula ou Vazia.";
    default:
      return "Resposta simulada.";
  }
}

std::string EventStatusText(int code) {
  switch (code) {
    case 201:
      return "Sucesso.";
    case 202:
      return "Sucesso com Advertências.";
    case 301:
      return "Erro Interno do eSocial.";
    default:
      // Unlisted codes split on 300, so 401 gives "Evento Rejeitado." and 100 gives "Resposta
      // simulada.".
      return code >= 300 ? "Evento Rejeitado." : "Resposta simulada.";
  }
}

std::string SendAnswer(const Inscription* employer, const Inscription* transmitter,
                       const StatusBlock& status, const ReceptionData* reception) {
  // A null employer, transmitter or reception leaves out its block; status is always written
  // between the identifications and the reception data.
  return std::string("<eSocial xmlns=\"") +
         "http://www.esocial.gov.br/schema/lote/eventos/envio/retornoEnvio/v1_1_0\">" +
         "<retornoEnvioLoteEventos>" +
         (employer ? Identification("ideEmpregador", *employer) : "") +
         (transmitter ? Identification("ideTransmissor", *transmitter) : "") + Status(status) +
         (reception ? Reception(*reception) : "") + "</retornoEnvioLoteEventos></eSocial>";
}

std::string QueryAnswer(const Inscription* employer, const Inscription* transmitter,
                        const StatusBlock& status, const ReceptionData* reception,
                        const std::vector<std::string>* events) {
  std::string text = std::string("<eSocial xmlns=\"") +
                     "http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/"
                     "v1_3_0\"><retornoProcessamentoLoteEventos>" +
                     (employer ? Identification("ideEmpregador", *employer) : "") +
                     (transmitter ? Identification("ideTransmissor", *transmitter) : "") +
                     Status(status) + (reception ? Reception(*reception) : "");
  // A null events pointer leaves out dadosProcessamentoLote. A non-null empty vector still writes
  // it, but without retornoEventos.
  if (events) {
    text += "<dadosProcessamentoLote>" +
            Tag("versaoAplicativoProcessamentoLote", kApplicationVersion) +
            "</dadosProcessamentoLote>";
    if (!events->empty()) {
      text += "<retornoEventos>";
      // Fragments are appended unescaped, since each is already an XML element.
      for (const auto& e : *events) text += e;
      text += "</retornoEventos>";
    }
  }
  return text + "</retornoProcessamentoLoteEventos></eSocial>";
}

std::string EventAnswer(const AcceptedEvent& event, const Lot& lot, const StatusBlock& processing,
                        bool with_receipt) {
  // Reception and processing times and the protocol come from the lot, not the event. The recibo
  // block with receipt and hash is written only when with_receipt is set.
  return std::string(
             "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/retornoEvento/v1_2_0\">") +
         "<retornoEvento Id=\"" + EscapeXml(event.id) + "\">" +
         Identification("ideEmpregador", event.employer) + "<recepcao>" +
         Tag("tpAmb", std::to_string(lot.tp_amb)) + Tag("dhRecepcao", lot.received_at) +
         Tag("versaoAppRecepcao", kApplicationVersion) + Tag("protocoloEnvioLote", lot.protocol) +
         "</recepcao><processamento>" + Tag("cdResposta", std::to_string(processing.code)) +
         Tag("descResposta", Capped(processing.description)) +
         Tag("versaoAppProcessamento", kApplicationVersion) +
         Tag("dhProcessamento", lot.processed_at) + EventOccurrences(processing.occurrences) +
         "</processamento>" +
         (with_receipt
              ? "<recibo>" + Tag("nrRecibo", event.receipt) + Tag("hash", event.hash) + "</recibo>"
              : "") +
         "</retornoEvento></eSocial>";
}

std::string EventFragment(const AcceptedEvent& event, const std::string& signed_answer,
                          const std::vector<std::pair<std::string, std::string>>& totalizers) {
  // Only the id and each totalizer's tipo are escaped; signed_answer and the totalizer XML are
  // embedded as markup. evtDupl is written only for a duplicate event.
  std::string text = "<evento Id=\"" + EscapeXml(event.id) + "\"" +
                     (event.duplicate ? " evtDupl=\"true\"" : "") + "><retornoEvento>" +
                     signed_answer + "</retornoEvento>";
  for (const auto& [tipo, xml] : totalizers)
    text += "<tot tipo=\"" + EscapeXml(tipo) + "\">" + xml + "</tot>";
  return text + "</evento>";
}

std::string SoapAnswer(Service service, const std::string& document, ResultForm form) {
  // Any service other than kSend gets the query namespace and operation.
  const char* ns = service == Service::kSend ? kSendServiceNamespace : kQueryServiceNamespace;
  std::string operation = service == Service::kSend ? "EnviarLoteEventos" : "ConsultarLoteEventos";
  std::string prefix = form == ResultForm::kPrefixed ? "ns2:" : "";
  std::string declaration = form == ResultForm::kPrefixed ? " xmlns:ns2=\"" : " xmlns=\"";
  // kPrefixed declares and uses an ns2 prefix, and any other form uses a default namespace.
  // kEscaped embeds the document as escaped text instead of markup. For example, kSend with
  // kPrefixed yields <ns2:EnviarLoteEventosResponse xmlns:ns2="..."><ns2:EnviarLoteEventosResult>.
  std::string content = form == ResultForm::kEscaped ? EscapeXml(document) : document;
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<s:Envelope xmlns:s=\"" +
         kSoapNamespace + "\"><s:Body><" + prefix + operation + "Response" + declaration + ns +
         "\"><" + prefix + operation + "Result>" + content + "</" + prefix + operation +
         "Result></" + prefix + operation + "Response></s:Body></s:Envelope>";
}

std::string SoapFault(const std::string& fault_code, const std::string& text) {
  // Both fault code and text are escaped, and the faultstring always carries xml:lang pt-BR.
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<s:Envelope xmlns:s=\"" +
         kSoapNamespace + "\"><s:Body><s:Fault><faultcode>" + EscapeXml(fault_code) +
         "</faultcode><faultstring xml:lang=\"pt-BR\">" + EscapeXml(text) +
         "</faultstring></s:Fault></s:Body></s:Envelope>";
}

}  // namespace esim
