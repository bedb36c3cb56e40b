#pragma once
// A small HTTPS/1.1 server on 127.0.0.1: one thread per connection, bodies by
// Content-Length, keep-alive, and a client certificate from the given CA
// required at the handshake.

#include <functional>
#include <string>

#include "certificate_identity.h"
#include "http_types.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace esim {

struct TlsServerSettings {
  std::string cert_file;  // PEM, may hold the chain
  std::string key_file;   // PEM, unencrypted
  std::string ca_file;    // PEM CAs accepted for client certificates
  int port = 0;           // 0: any free port
  bool quiet = false;
};

class TlsServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&, const CertificateIdentity&)>;

  // Loads the keys and binds the port; throws std::runtime_error on failure.
  TlsServer(const TlsServerSettings& settings, Handler handler);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  int port() const { return port_; }
  // Accepts connections until the process ends.
  [[noreturn]] void Run();

 private:
  void Serve(int fd);

  TlsServerSettings settings_;
  Handler handler_;
  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
};

}  // namespace esim
