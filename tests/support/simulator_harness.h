#pragma once
// Running the local eSocial service simulator (tools/esocial_simulator) in tests:
// certificates made at test time with the openssl command, the simulator as a
// child process on a free port, and HTTPS posts with a client certificate.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// Runs a shell command; throws std::runtime_error with its output when it fails.
std::string RunCommand(const std::string& command);

// A test CA with a server certificate for 127.0.0.1, and client certificates
// issued on demand. RSA keys, PEM files without passwords, in folder.
class SimulatorPki {
 public:
  struct Client {
    std::filesystem::path cert;
    std::filesystem::path key;
  };

  explicit SimulatorPki(std::filesystem::path folder);

  // A client certificate of the test CA (or, with foreign_ca, of another CA the
  // simulator does not trust). other_name: an ICP-Brasil subject alternative
  // name such as "2.16.76.1.3.3;UTF8:12345678000195" (CNPJ), or empty.
  Client IssueClient(const std::string& name, const std::string& common_name,
                     const std::string& other_name, bool foreign_ca = false);

  // The usual employer client: CNPJ 12345678000195 in otherName 2.16.76.1.3.3.
  const Client& Company();

  const std::filesystem::path& ca() const { return ca_cert_; }
  const std::filesystem::path& server_cert() const { return server_cert_; }
  const std::filesystem::path& server_key() const { return server_key_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  void MakeCa(const std::string& name, const std::string& cn);

  std::filesystem::path folder_;
  std::filesystem::path ca_cert_, ca_key_, server_cert_, server_key_;
  bool foreign_made_ = false;
  Client company_;
};

// esocial-simulator started on a free port; stopped when the object goes away.
class SimulatorProcess {
 public:
  struct Options {
    std::filesystem::path script;   // --script, may not exist yet
    std::filesystem::path capture;  // ESOCIAL_SIMULATOR_CAPTURE when not empty
  };

  // The server's certificate and key (PEM, the certificate naming 127.0.0.1) and the
  // authorities trusted for client certificates and event signatures.
  struct ServerFiles {
    std::filesystem::path cert;
    std::filesystem::path key;
    std::filesystem::path ca;
  };

  // Starts the program and waits for its "listening on" line; throws on failure.
  SimulatorProcess(const SimulatorPki& pki, const Options& options);
  SimulatorProcess(const ServerFiles& files, const Options& options);
  ~SimulatorProcess();
  SimulatorProcess(const SimulatorProcess&) = delete;
  SimulatorProcess& operator=(const SimulatorProcess&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string Url(const std::string& path) const;
  std::string SendUrl() const;
  std::string QueryUrl() const;

  static std::filesystem::path Executable();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

constexpr const char* kSendSoapAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/v1_1_0/"
    "ServicoEnviarLoteEventos/EnviarLoteEventos";
constexpr const char* kQuerySoapAction =
    "http://www.esocial.gov.br/servicos/empregador/lote/eventos/envio/consulta/"
    "retornoProcessamento/v1_1_0/ServicoConsultarLoteEventos/ConsultarLoteEventos";

struct HttpsResult {
  long status = 0;  // HTTP status; 0 when no HTTP answer came
  std::string body;
  std::string error;  // transport error (TLS refused, connection closed); empty otherwise
};

// POSTs body over HTTPS with libcurl: peer and host verified against ca, the
// client certificate when given, and the SOAPAction header when not empty.
HttpsResult PostHttps(const std::string& url, const std::string& body,
                      const std::string& soap_action, const std::filesystem::path& ca,
                      const SimulatorPki::Client* client,
                      const std::string& content_type = "text/xml; charset=utf-8",
                      const std::vector<std::string>& extra_headers = {});

}  // namespace kvtest
