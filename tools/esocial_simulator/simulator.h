#pragma once
// The two eSocial services: routing, SOAP checks, lots, protocols, receipts,
// scripted answers and the capture folder. A lot processed (or answered) leaves
// memory for a file (lot_store.h) until a query reads it back. Thread-safe: requests are handled
// one at a time. As the government's service processes a lot after giving
// its protocol, a lot accepted is processed aside, on a thread of its own
// (its receipts and totalizers built and signed by the script as it stands
// then), between requests: a query finds them ready, unless the script
// changed their outcome since. A send is answered once few events wait to be
// processed, so a client sending lots faster than that waits, as on a busy service.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "certificate_identity.h"
#include "http_types.h"
#include "lot_store.h"
#include "model.h"
#include "schema_cache.h"
#include "script.h"
#include "totalizers.h"
#include "xml_security.h"

namespace esim {

constexpr const char* kSendPath = "/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc";
constexpr const char* kQueryPath =
    "/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc";
constexpr const char* kSendAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/"
    "ServicoEnviarLoteEventos/EnviarLoteEventos";
constexpr const char* kQueryAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
    "retornoProcessamento/v1_1_0/ServicoConsultarLoteEventos/ConsultarLoteEventos";

struct SimulatorSettings {
  std::filesystem::path schemas;
  std::filesystem::path script;   // empty: no script
  std::filesystem::path capture;  // empty: requests are not saved
  std::string ca_file;
  std::string cert_file;
  std::string key_file;
  bool quiet = false;
};

class Simulator {
 public:
  // Throws std::runtime_error when the schemas or keys cannot be used.
  explicit Simulator(const SimulatorSettings& settings);
  ~Simulator();

  HttpResponse Handle(const HttpRequest& request, const CertificateIdentity& client);

 private:
  struct Exchange;
  HttpResponse Route(const HttpRequest& request, const CertificateIdentity& client, Exchange& log);
  HttpResponse Send(const xmlNode* operation, const CertificateIdentity& client, int lot_number,
                    Exchange& log);
  HttpResponse Query(const xmlNode* operation, const CertificateIdentity& client, Exchange& log);
  HttpResponse FinalAnswer(Lot& lot, const ScriptRules& rules);
  // The signed answer part of the lot's i-th event under `rules`, made once per outcome.
  const std::string& Fragment(Lot& lot, size_t i, const ScriptRules& rules);
  // The thread that processes accepted lots aside, one event at a time.
  void ProcessAside();
  void Capture(int number, const std::string& kind, const std::string& body);
  // Events of the lots accepted and not yet processed (each holds its checked document).
  size_t UnprocessedEvents() const;
  std::string NextProtocol(int tp_amb);
  std::string NextReceipt(int tp_amb);

  SimulatorSettings settings_;
  SchemaCache schemas_;
  std::unique_ptr<XmlSecurity> security_;
  TotalizerFactory totalizers_;

  std::mutex mutex_;
  int requests_ = 0;
  int sends_ = 0;
  long long protocol_sequence_;
  long long receipt_sequence_;
  std::map<std::string, Lot> lots_;              // by protocol, while processed or answered
  LotStore processed_;                           // the lots processed, out of memory
  std::map<std::string, std::string> receipts_;  // event Id -> first receipt
  std::map<std::string, int> queries_;           // protocol -> queries received

  // A send returns once the lots waiting to be processed hold at most this many events.
  static constexpr size_t kMaxUnprocessedEvents = 50;  // a full lot
  std::atomic<int> waiting_{0};                        // requests waiting for mutex_
  std::condition_variable accepted_;
  std::deque<std::string> to_process_;  // protocols of lots accepted, not yet processed
  bool stopping_ = false;
  std::thread processor_;  // last: started once everything above is ready
};

}  // namespace esim
