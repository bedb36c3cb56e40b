/*
 * Serves the two eSocial SOAP operations: receiving event lots and answering queries about them,
 * with the script able to override any answer. Handle holds the simulator's mutex for the whole
 * request, captures the body, and Route checks path, method, content type, SOAPAction, size and
 * envelope before calling Send or Query. Send checks the lot, assigns a protocol and receipts,
 * stores the lot in lots_ and queues its protocol. ProcessAside, on its own thread, builds each
 * event's signed answer fragment, yields the mutex between events to waiting requests, and then
 * moves the lot to processed_. Query reads a lot back from processed_ when needed and answers 101,
 * a rejection or the final result.
 */
#include "simulator.h"

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "answers.h"
#include "clock_text.h"
#include "lot_checker.h"
#include "occurrence_codes.h"
#include "xml_util.h"

namespace esim {

namespace {

constexpr const char* kQueryNamespace =
    "http://www.esocial.gov.br/schema/lote/eventos/envio/consulta/retornoProcessamento/v1_0_0";
constexpr const char* kQuerySchema = "ConsultaLoteEventos-v1_0_0.xsd";
// Tags per SOAP message: a lot of 50 large events holds a few tens of thousands.
constexpr size_t kMaxTags = 250000;

// Strips whitespace and one pair of surrounding double quotes, since SOAPAction usually arrives
// quoted: ' "x" ' gives x.
std::string Unquote(std::string text) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

HttpResponse Fault(const std::string& code, const std::string& text) {
  return HttpResponse::Xml(500, SoapFault(code, text));
}

// Answers a script asks for instead of a service document; nullopt for the others.
std::optional<HttpResponse> RawAnswer(const Answer& answer, Service service, ResultForm form) {
  switch (answer.kind) {
    case AnswerKind::kEmpty:
      return HttpResponse::Xml(200, "");
    case AnswerKind::kGarbage:
      return HttpResponse::Xml(200, "esocial-simulator: garbage <<< this is not XML & >>>");
    case AnswerKind::kEmptyResult:
      return HttpResponse::Xml(200, SoapAnswer(service, "", form));
    case AnswerKind::kHttp:
      if (answer.code == 500)
        return HttpResponse::Xml(500, SoapFault("s:Server", "Erro interno simulado."));
      return HttpResponse::Text(answer.code, std::string(ReasonPhrase(answer.code)) + "\n");
    case AnswerKind::kClose: {
      HttpResponse response;
      response.close_without_answer = true;
      return response;
    }
    default:
      return std::nullopt;
  }
}

// The occurrence a script line gives, if any.
std::vector<Occurrence> ScriptedOccurrence(int type, int default_code,
                                           const std::optional<int>& code,
                                           const std::optional<std::string>& text,
                                           const char* default_text, bool always) {
  // With always false there is no occurrence unless the script gives a code or a text; missing
  // parts take the defaults. For example, "reject 402" yields none, and "reject 402 "x"" yields
  // code 402 with text x.
  if (!always && !code && !text) return {};
  return {{code.value_or(default_code), text.value_or(default_text), type, ""}};
}

// Zero-padded to 19 digits, so 42 gives 0000000000000000042.
std::string Sequence19(long long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%019lld", value);
  return buffer;
}

// The envelope as the WSDL binds it: Envelope, optional Header, Body holding
// the operation element, which holds nothing or its one argument, all in the
// service namespace. Returns the SOAP fault when it is not so.
std::optional<HttpResponse> CheckEnvelope(xmlDoc* doc, bool send, const xmlNode*& operation,
                                          std::string& summary) {
  // summary receives the log text on failure, and operation is set only on success.
  const xmlNode* envelope = xmlDocGetRootElement(doc);
  if (LocalName(envelope) != "Envelope" || NamespaceOf(envelope) != kSoapNamespace) {
    summary = "not a SOAP 1.1 envelope";
    return Fault("s:VersionMismatch", "O documento não é um envelope SOAP 1.1 (" +
                                          NamespaceOf(envelope) + ":" + LocalName(envelope) + ").");
  }
  std::vector<xmlNode*> parts = ElementChildren(envelope);
  const xmlNode* body = nullptr;
  // Header is allowed only as the first child and Body only as the last, so the envelope must be
  // [Header] Body. Any other element, or either one in another namespace, is a client fault.
  for (size_t i = 0; i < parts.size(); ++i) {
    bool header = LocalName(parts[i]) == "Header" && i == 0;
    bool is_body = LocalName(parts[i]) == "Body" && i + 1 == parts.size();
    if (NamespaceOf(parts[i]) != kSoapNamespace || (!header && !is_body)) {
      summary = "envelope with unexpected " + LocalName(parts[i]);
      return Fault("s:Client",
                   "Envelope SOAP com elemento inesperado: " + LocalName(parts[i]) + ".");
    }
    if (is_body) body = parts[i];
  }
  const char* service_ns = send ? kSendServiceNamespace : kQueryServiceNamespace;
  const char* operation_name = send ? "EnviarLoteEventos" : "ConsultarLoteEventos";
  const char* child_name = send ? "loteEventos" : "consulta";
  std::vector<xmlNode*> operations = ElementChildren(body);
  if (!body || operations.size() != 1 || LocalName(operations[0]) != operation_name ||
      NamespaceOf(operations[0]) != service_ns) {
    std::string found = operations.empty()
                            ? "nada"
                            : "{" + NamespaceOf(operations[0]) + "}" + LocalName(operations[0]);
    summary = "body does not hold {" + std::string(service_ns) + "}" + operation_name;
    return Fault("s:Client", std::string("O corpo SOAP deve conter o elemento ") + operation_name +
                                 " no namespace " + service_ns + "; encontrado: " + found + ".");
  }
  operation = operations[0];
  std::vector<xmlNode*> arguments = ElementChildren(operation);
  // An operation with no argument passes here and is left for Send or Query to answer.
  if (arguments.size() > 1 ||
      (arguments.size() == 1 &&
       (LocalName(arguments[0]) != child_name || NamespaceOf(arguments[0]) != service_ns))) {
    std::string found = "{" + NamespaceOf(arguments[0]) + "}" + LocalName(arguments[0]);
    summary = "operation does not hold {" + std::string(service_ns) + "}" + child_name;
    return Fault("s:Client", std::string("O elemento ") + operation_name + " deve conter apenas " +
                                 child_name + " no namespace " + service_ns +
                                 "; encontrado: " + found + ".");
  }
  return std::nullopt;
}

}  // namespace

// Filled by Route and its callees so that Handle can log the outcome and decide whether to wait
// for the backlog.
struct Simulator::Exchange {
  std::string summary;    // what the log line says after the status
  bool accepted = false;  // a lot was accepted: it waits to be processed aside
};

Simulator::Simulator(const SimulatorSettings& settings)
    : settings_(settings),
      schemas_(settings.schemas),
      security_(
          std::make_unique<XmlSecurity>(settings.ca_file, settings.cert_file, settings.key_file)),
      totalizers_(schemas_, *security_) {
  // Checked at startup, so a missing answer or request schema stops the program instead of failing
  // its first request.
  for (const char* required : {"EnvioLoteEventos-v1_1_1.xsd", kQuerySchema, kSendAnswerSchema,
                               kQueryAnswerSchema, kEventAnswerSchema})
    if (!schemas_.Has(required))
      throw std::runtime_error(std::string(required) + " not found in " +
                               settings.schemas.string());
  // Numbers start from the clock so that they do not repeat across runs.
  long long now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // Both counters start at the current time in milliseconds and are pre-incremented, so the first
  // protocol carries now + 1.
  protocol_sequence_ = now_ms;
  receipt_sequence_ = now_ms;
  // Started last, once every member it uses exists; the thread takes mutex_ itself.
  processor_ = std::thread([this] { ProcessAside(); });
}

// stopping_ is set under the mutex, so ProcessAside's wait predicate cannot miss it. join then
// waits for the thread to leave at its next wait.
Simulator::~Simulator() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  accepted_.notify_all();
  processor_.join();
}

// Holds mutex_ except while waiting. For each queued protocol it builds the fragment of every
// event in order and loads the script once, at the first event. The lot is looked up again on each
// pass because Query may answer and erase it while the lock is released between events, which ends
// the loop.
void Simulator::ProcessAside() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    accepted_.wait(lock, [this] { return stopping_ || !to_process_.empty(); });
    if (stopping_) return;
    const std::string protocol = to_process_.front();
    to_process_.pop_front();
    // On an exception the lot stays in lots_ with the fragments built so far. A final query later
    // builds the rest through Fragment and meets the same error.
    try {
      ScriptRules rules;
      for (size_t i = 0;; ++i) {
        auto found = lots_.find(protocol);
        if (found == lots_.end() || i >= found->second.events.size()) break;
        Lot& lot = found->second;
        if (i == 0) {
          rules = Script::Load(settings_.script).For(lot.number, protocol);
          // Set only once, so a lot resumed or answered early keeps its first processing time.
          if (lot.processed_at.empty()) lot.processed_at = NowDateTime();
        }
        Fragment(lot, i, rules);
        if (i + 1 == lot.events.size()) {
          // Processed: the lot waits for its query out of memory, so lots sent faster
          // than they are queried (one per worker) cost no memory each.
          processed_.Put(lot);
          lots_.erase(found);
          break;
        }
        // Between two events a request waiting for the simulator goes first.
        accepted_.wait(lock, [this] { return stopping_ || waiting_ == 0; });
        if (stopping_) return;
      }
    } catch (const std::exception&) {
      // A script that cannot be read now, or a fault: the query meets it and reports it.
    }
    accepted_.notify_all();  // a sender may wait for the backlog to shrink
  }
}

// Joins "1", the environment, the NowYearMonth text and the 19-digit sequence with dots. It is
// called with mutex_ held, so sequences do not repeat.
std::string Simulator::NextProtocol(int tp_amb) {
  return "1." + std::to_string(tp_amb) + "." + NowYearMonth() + "." +
         Sequence19(++protocol_sequence_);
}

std::string Simulator::NextReceipt(int tp_amb) {
  return "1." + std::to_string(tp_amb) + "." + Sequence19(++receipt_sequence_);
}

// Does nothing unless a capture folder is set. Files are named by request number and kind, so
// request 7 to the send path gives 0007-envio.xml. An error while creating the folder is ignored
// here and shows up as the write failure.
void Simulator::Capture(int number, const std::string& kind, const std::string& body) {
  if (settings_.capture.empty()) return;
  char name[64];
  std::snprintf(name, sizeof name, "%04d-%s.xml", number, kind.c_str());
  std::error_code ec;
  std::filesystem::create_directories(settings_.capture, ec);
  auto target = settings_.capture / name;
  auto partial = settings_.capture / (std::string(".") + name + ".part");
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!out) {
      std::cerr << "esocial-simulator: cannot write " << partial << "\n";
      return;
    }
  }
  // Renamed when complete, so a reader never sees half a request.
  std::filesystem::rename(partial, target, ec);
  if (ec) std::cerr << "esocial-simulator: cannot write " << target << ": " << ec.message() << "\n";
}

HttpResponse Simulator::Handle(const HttpRequest& request, const CertificateIdentity& client) {
  // The request's turn: the lots processed aside wait while it waits and runs.
  struct Turn {
    Simulator& s;
    std::unique_lock<std::mutex> lock;
    explicit Turn(Simulator& sim) : s(sim), lock(s.mutex_, std::defer_lock) {
      ++s.waiting_;
      lock.lock();
      --s.waiting_;
    }
    ~Turn() {
      lock.unlock();
      s.accepted_.notify_all();
    }
  } turn(*this);
  // Numbered under the lock, so capture files and log lines carry distinct, increasing numbers.
  int number = ++requests_;
  std::string path = request.Path();
  std::string kind = strcasecmp(path.c_str(), kSendPath) == 0    ? "envio"
                     : strcasecmp(path.c_str(), kQueryPath) == 0 ? "consulta"
                                                                 : "outro";
  Capture(number, kind, request.body);

  Exchange exchange;
  HttpResponse response;
  // Script errors and any other exception become a plain-text 500 rather than a SOAP answer, and
  // the log line says which kind.
  try {
    response = Route(request, client, exchange);
  } catch (const ScriptError& e) {
    exchange.summary = std::string("script error: ") + e.what();
    response =
        HttpResponse::Text(500, "esocial-simulator: script error: " + std::string(e.what()) + "\n");
  } catch (const std::exception& e) {
    exchange.summary = std::string("internal error: ") + e.what();
    response = HttpResponse::Text(
        500, "esocial-simulator: internal error: " + std::string(e.what()) + "\n");
  }
  if (!settings_.quiet) {
    char head[32];
    std::snprintf(head, sizeof head, "#%04d ", number);
    std::cerr << "esocial-simulator: " << head << request.method << " " << request.target << " -> "
              << (response.close_without_answer ? std::string("closed")
                                                : std::to_string(response.status))
              << (exchange.summary.empty() ? "" : " " + exchange.summary) << std::endl;
  }
  // Each event waiting to be processed keeps its checked document in memory: a client
  // sending faster than the lots are processed waits here, its answer made, until the
  // backlog is small again, so memory does not grow with the lots sent.
  if (exchange.accepted)
    accepted_.wait(turn.lock,
                   [this] { return stopping_ || UnprocessedEvents() <= kMaxUnprocessedEvents; });
  return response;
}

// Counts the events of queued lots; a queued protocol no longer in lots_ counts zero. Called with
// mutex_ held.
size_t Simulator::UnprocessedEvents() const {
  size_t events = 0;
  for (const std::string& protocol : to_process_)
    if (auto found = lots_.find(protocol); found != lots_.end())
      events += found->second.events.size();
  return events;
}

HttpResponse Simulator::Route(const HttpRequest& request, const CertificateIdentity& client,
                              Exchange& log) {
  std::string path = request.Path();
  bool send = strcasecmp(path.c_str(), kSendPath) == 0;
  bool query = strcasecmp(path.c_str(), kQueryPath) == 0;
  if (!send && !query) {
    log.summary = "unknown path";
    return HttpResponse::Text(404, "Not Found\n");
  }
  // The send counter advances for every request to the send path, even one then refused for its
  // method or content type, so [lot N] numbers requests, not accepted lots.
  int lot_number = send ? ++sends_ : 0;
  if (request.method != "POST") {
    log.summary = "method not allowed";
    return HttpResponse::Text(405, "Method Not Allowed\n");
  }
  std::string content_type = request.Header("Content-Type");
  // Only the first 8 characters are compared, so "text/xml; charset=utf-8" passes.
  if (strncasecmp(Trim(content_type).c_str(), "text/xml", 8) != 0) {
    log.summary = "content type \"" + content_type + "\" (SOAP 1.1 wants text/xml)";
    return HttpResponse::Text(415, "Unsupported Media Type: SOAP 1.1 requests are text/xml\n");
  }

  const char* action = send ? kSendAction : kQueryAction;
  std::string received_action = Unquote(request.Header("SOAPAction"));
  // After unquoting, the action must match exactly, letter case included.
  if (received_action != action) {
    log.summary = "wrong SOAPAction \"" + received_action + "\"";
    return Fault("a:ActionNotSupported",
                 "A mensagem com Action '" + received_action +
                     "' não pode ser processada no receptor. Action esperada: '" + action + "'.");
  }

  // A body of millions of tiny elements would take gigabytes once parsed: refused first.
  if (size_t tags = CountTags(request.body); tags > kMaxTags) {
    log.summary =
        "body with " + std::to_string(tags) + " tags (limit " + std::to_string(kMaxTags) + ")";
    return Fault("s:Client", "Mensagem SOAP com " + std::to_string(tags) +
                                 " marcações XML: o serviço aceita no máximo " +
                                 std::to_string(kMaxTags) + " por mensagem.");
  }
  std::string error;
  XmlDocPtr doc = ParseXml(request.body, error);
  if (!doc) {
    log.summary = "malformed body: " + error;
    return Fault("s:Client", "Mensagem SOAP mal formada: " + error);
  }
  const xmlNode* operation = nullptr;
  if (auto fault = CheckEnvelope(doc.get(), send, operation, log.summary)) return *fault;
  return send ? Send(operation, client, lot_number, log) : Query(operation, client, log);
}

HttpResponse Simulator::Send(const xmlNode* operation, const CertificateIdentity& client,
                             int lot_number, Exchange& log) {
  // Lot sections apply by request number. The protocol is not known yet, so a [protocol P] section
  // cannot affect the send answer.
  ScriptRules rules = Script::Load(settings_.script).For(lot_number, "");
  ResultForm form = rules.form.value_or(ResultForm::kXml);
  // Without a send line the lot is checked and, if valid, answered 201.
  Answer answer = rules.send.value_or(Answer{AnswerKind::kAccept, 201, {}, {}});
  log.summary = "lot " + std::to_string(lot_number);
  if (auto raw = RawAnswer(answer, Service::kSend, form)) {
    log.summary += " scripted raw answer";
    return *raw;
  }

  StatusBlock status;
  std::string document;
  // A scripted rejection skips the lot check entirely: nothing is stored and no protocol is used.
  if (answer.kind == AnswerKind::kReject) {
    status.code = answer.code;
    status.description = SendStatusText(answer.code);
    status.occurrences = ScriptedOccurrence(1, answer.code, answer.occurrence_code, answer.text,
                                            "Rejeição simulada.", false);
    document = SendAnswer(nullptr, nullptr, status, nullptr);
    log.summary += " scripted rejection " + std::to_string(answer.code);
  } else {
    LotCheck check = CheckLot(FindChild(operation, "loteEventos"), client, schemas_, *security_);
    // Employer and transmitter appear in a rejection only when the lot itself could be read.
    const Inscription* employer = check.lot_valid ? &check.employer : nullptr;
    const Inscription* transmitter = check.lot_valid ? &check.transmitter : nullptr;
    if (check.status != 201) {
      status.code = check.status;
      status.description = SendStatusText(check.status);
      status.occurrences = check.occurrences;
      document = SendAnswer(employer, transmitter, status, nullptr);
      log.summary += " rejected " + std::to_string(check.status);
      if (!check.occurrences.empty()) log.summary += ": " + check.occurrences.front().text;
    } else {
      Lot lot;
      lot.number = lot_number;
      lot.group = check.group;
      lot.tp_amb = check.tp_amb;
      lot.employer = check.employer;
      lot.transmitter = check.transmitter;
      lot.sender = client;
      lot.received_at = NowDateTime();
      lot.protocol = NextProtocol(lot.tp_amb);
      lot.events = std::move(check.events);
      // An event Id already in receipts_ keeps its first receipt and is marked duplicate. A new Id
      // gets a fresh receipt and is recorded for later lots.
      for (auto& event : lot.events) {
        auto known = receipts_.find(event.id);
        event.duplicate = known != receipts_.end();
        event.receipt = event.duplicate ? known->second : NextReceipt(lot.tp_amb);
        if (!event.duplicate) receipts_[event.id] = event.receipt;
      }
      // A scripted 202 turns the acceptance into 202 and always carries an occurrence. Anything
      // else, cut included, is 201 with an occurrence only when the script gives one.
      status.code = answer.code == 202 ? 202 : 201;
      status.description = SendStatusText(status.code);
      status.occurrences = ScriptedOccurrence(2, 202, answer.occurrence_code, answer.text,
                                              "Advertência simulada.", status.code == 202);
      ReceptionData reception{lot.received_at, lot.protocol};
      document = SendAnswer(&lot.employer, &lot.transmitter, status, &reception);
      log.summary += " accepted " + std::to_string(status.code) + " protocol " + lot.protocol +
                     " (" + std::to_string(lot.events.size()) + " events, group " +
                     std::to_string(lot.group) + ")";
      // Queued and stored while this request still holds the mutex, so ProcessAside starts on it
      // only after Handle's turn ends.
      to_process_.push_back(lot.protocol);
      log.accepted = true;
      lots_[lot.protocol] = std::move(lot);
      accepted_.notify_one();  // processed once this request lets go of the simulator
    }
  }

  std::string error;
  // The send answer is validated even when scripted, so a scripted code the schema does not admit
  // ends as a 500 internal error, even though an accepted lot is already stored.
  XmlDocPtr check_doc = ParseXml(document, error);
  std::vector<std::string> errors =
      check_doc ? schemas_.Validate(check_doc.get(), kSendAnswerSchema) : std::vector{error};
  if (!errors.empty()) throw std::runtime_error("send answer fails its schema: " + errors.front());
  HttpResponse response = HttpResponse::Xml(200, SoapAnswer(Service::kSend, document, form));
  // The document is complete and valid; only its delivery is cut short.
  if (answer.kind == AnswerKind::kCut) {
    log.summary += ", answer cut";
    response.cut_in_half = true;
  }
  return response;
}

HttpResponse Simulator::Query(const xmlNode* operation, const CertificateIdentity& client,
                              Exchange& log) {
  StatusBlock status;
  // Early rejections carry the status and one occurrence, always in plain XML form, because the
  // script has not been read yet.
  auto reject = [&](int code, int occurrence, const std::string& text) {
    status.code = code;
    status.description = QueryStatusText(code);
    status.occurrences.push_back({occurrence, text, 1, ""});
    log.summary = "query rejected " + std::to_string(code) + ": " + text;
    return HttpResponse::Xml(
        200, SoapAnswer(Service::kQuery, QueryAnswer(nullptr, nullptr, status, nullptr, nullptr),
                        ResultForm::kXml));
  };

  std::vector<xmlNode*> content = ElementChildren(FindChild(operation, "consulta"));
  if (content.empty()) return reject(505, kOccEmptyQuery, "A consulta está vazia.");
  const xmlNode* esocial = content.front();
  if (content.size() > 1 || LocalName(esocial) != "eSocial")
    return reject(502, kOccQuerySchema, "O conteúdo de consulta não é uma consulta eSocial.");
  if (NamespaceOf(esocial) != kQueryNamespace)
    return reject(503, kOccQueryVersion,
                  "Namespace da consulta não aceito: \"" + NamespaceOf(esocial) +
                      "\"; esperado \"" + kQueryNamespace + "\".");
  // Copied into its own document so the query XSD validates it as a root element.
  XmlDocPtr query = StandaloneCopy(esocial);
  std::vector<std::string> errors = schemas_.Validate(query.get(), kQuerySchema);
  if (!errors.empty())
    return reject(502, kOccQuerySchema,
                  "Consulta fora do schema " + std::string(kQuerySchema) + ": " + errors.front());
  std::string protocol = DescendantText(xmlDocGetRootElement(query.get()), "protocoloEnvio");

  auto found = lots_.find(protocol);
  // true only when the lot comes back from processed_; a lot still in memory, whether being
  // processed or left after a failure, is used as it is.
  const bool stored = found == lots_.end() && processed_.Has(protocol);
  if (stored) found = lots_.emplace(protocol, *processed_.Take(protocol)).first;
  Lot* lot = found == lots_.end() ? nullptr : &found->second;
  // A lot read back for an answer other than the final one goes back out of memory.
  struct PutBack {
    Simulator& s;
    bool stored;
    std::map<std::string, Lot>::iterator found;
    ~PutBack() {
      if (!stored || found == s.lots_.end()) return;
      try {
        s.processed_.Put(found->second);
        s.lots_.erase(found);
      } catch (const std::exception&) {
        // Kept in memory: still answered from there.
      }
    }
  } put_back{*this, stored, found};
  ScriptRules rules = Script::Load(settings_.script).For(lot ? lot->number : 0, protocol);
  ResultForm form = rules.form.value_or(ResultForm::kXml);
  // Counts queries per protocol, unknown ones included. The nth query takes the nth answer and the
  // last answer repeats: with "query = 101, final", query 1 gives 101, and query 2 and later give
  // final.
  int count = ++queries_[protocol];
  Answer answer = rules.query.empty()
                      ? Answer{AnswerKind::kFinal, 0, {}, {}}
                      : rules.query[std::min<size_t>(count, rules.query.size()) - 1];
  log.summary = "query " + std::to_string(count) + " of " + (protocol.empty() ? "\"\"" : protocol);
  if (auto raw = RawAnswer(answer, Service::kQuery, form)) {
    log.summary += " scripted raw answer";
    return *raw;
  }

  std::string document;
  if (answer.kind == AnswerKind::kReject) {
    status.code = answer.code;
    status.description = QueryStatusText(answer.code);
    status.occurrences = ScriptedOccurrence(1, answer.code, answer.occurrence_code, answer.text,
                                            "Rejeição simulada.", false);
    document = QueryAnswer(nullptr, nullptr, status, nullptr, nullptr);
    log.summary += " scripted rejection " + std::to_string(answer.code);
  } else if (!lot) {
    // Scripted rejections come before this check, so they answer even an unknown protocol.
    return reject(501, kOccProtocolUnknown, "Protocolo não encontrado: \"" + protocol + "\".");
  } else if (!lot->sender.SameHolder(client)) {
    return reject(
        504, kOccQueryCertificate,
        "O lote do protocolo " + protocol +
            " foi enviado por outro titular; certificado da consulta: " + client.Describe() + ".");
  } else if (answer.kind == AnswerKind::kProcessing) {
    status.code = 101;
    status.description = QueryStatusText(101);
    // For kProcessing the answer's code holds the estimated seconds.
    status.estimated_seconds = answer.code;
    ReceptionData reception{lot->received_at, lot->protocol};
    document = QueryAnswer(&lot->employer, &lot->transmitter, status, &reception, nullptr);
    log.summary += " 101";
  } else {
    // If this throws, PutBack still returns a read-back lot to processed_.
    HttpResponse response = FinalAnswer(*lot, rules);
    log.summary += " final (" + std::to_string(lot->events.size()) + " events)";
    // Answered: the lot leaves memory (read back if the protocol is queried again).
    processed_.Put(*lot);
    lots_.erase(found);
    put_back.found = lots_.end();
    return response;
  }
  std::string error;
  XmlDocPtr check_doc = ParseXml(document, error);
  errors = check_doc ? schemas_.Validate(check_doc.get(), kQueryAnswerSchema) : std::vector{error};
  if (!errors.empty()) throw std::runtime_error("query answer fails its schema: " + errors.front());
  return HttpResponse::Xml(200, SoapAnswer(Service::kQuery, document, form));
}

// Chooses the outcome: 201 by default, then an entry for the 1-based position, then one for the
// event Id, so the Id wins. It signs and validates the event answer and adds totalizers only below
// code 300. Results are cached per lot under a key of position and outcome, so a script change
// between processing and query makes FinalAnswer rebuild only the events whose outcome changed.
const std::string& Simulator::Fragment(Lot& lot, size_t i, const ScriptRules& rules) {
  FinishEvent(lot.events[i]);
  const AcceptedEvent& event = lot.events[i];
  EventOutcome outcome;
  if (auto it = rules.events.find(std::to_string(i + 1)); it != rules.events.end())
    outcome = it->second;
  if (auto it = rules.events.find(event.id); it != rules.events.end()) outcome = it->second;
  // \x01 marks an absent text, keeping it apart from an empty one. Position 0 with code 201 and
  // nothing else gives the key "0|201||\x01".
  std::string key = std::to_string(i) + "|" + std::to_string(outcome.code) + "|" +
                    (outcome.occurrence_code ? std::to_string(*outcome.occurrence_code) : "") +
                    "|" + outcome.text.value_or("\x01");
  auto cached = lot.fragments.find(key);
  if (cached != lot.fragments.end()) return cached->second;

  StatusBlock processing;
  processing.code = outcome.code;
  processing.description = EventStatusText(outcome.code);
  // A code of 300 or above is a failed event, whose occurrence is an error (type 1) and always
  // present. Below 300 the occurrence is a warning (type 2), present for 202 or when the script
  // gives one.
  bool failed = outcome.code >= 300;
  processing.occurrences =
      failed ? ScriptedOccurrence(1, outcome.code, outcome.occurrence_code, outcome.text,
                                  "Erro simulado no processamento do evento.", true)
             : ScriptedOccurrence(2, outcome.code, outcome.occurrence_code, outcome.text,
                                  "Advertência simulada.", outcome.code == 202);

  std::string error;
  XmlDocPtr answer = ParseXml(EventAnswer(event, lot, processing, !failed), error);
  if (!answer) throw std::runtime_error("event answer malformed: " + error);
  // Signed before validation, so the schema check covers the document with its signature.
  security_->SignEnveloped(answer.get());
  std::vector<std::string> errors = schemas_.Validate(answer.get(), kEventAnswerSchema);
  if (!errors.empty()) throw std::runtime_error("event answer fails its schema: " + errors.front());

  std::vector<std::pair<std::string, std::string>> tots;
  if (!failed)
    for (auto& t : totalizers_.For(event)) tots.emplace_back(t.tipo, t.xml);
  return lot.fragments[key] = EventFragment(event, SerializeRoot(answer.get()), tots);
}

// Reuses the fragments ProcessAside built while the script outcome is unchanged and builds any
// missing ones here, so a final query can be answered before background processing ends.
HttpResponse Simulator::FinalAnswer(Lot& lot, const ScriptRules& rules) {
  if (lot.processed_at.empty()) lot.processed_at = NowDateTime();
  std::vector<std::string> fragments;
  for (size_t i = 0; i < lot.events.size(); ++i) fragments.push_back(Fragment(lot, i, rules));

  StatusBlock status;
  status.code = 201;
  status.description = QueryStatusText(201);
  ReceptionData reception{lot.received_at, lot.protocol};
  std::string document =
      QueryAnswer(&lot.employer, &lot.transmitter, status, &reception, &fragments);
  std::string error;
  XmlDocPtr check_doc = ParseXml(document, error);
  std::vector<std::string> errors =
      check_doc ? schemas_.Validate(check_doc.get(), kQueryAnswerSchema) : std::vector{error};
  if (!errors.empty()) throw std::runtime_error("final answer fails its schema: " + errors.front());
  return HttpResponse::Xml(
      200, SoapAnswer(Service::kQuery, document, rules.form.value_or(ResultForm::kXml)));
}

}  // namespace esim
