#pragma once
// A loopback HTTP(S) server for transport tests, on OpenSSL, in a thread of the test.
//
//   kvtest::HttpsTestServer server({});               // TLS with the test server
//                                                     // certificate, client certificate
//                                                     // from the test CA required
//   server.Reply({201, "<ok/>"});                     // next answers, in order; when the
//                                                     // queue is empty: 200 "<ok/>"
//   ... post to server.Url("/servico") ...
//   server.Requests()[0].Header("SOAPAction")         // what the client sent
//
// Each connection is served on a thread of its own, one request per connection. A reply may wait
// before answering (a stalled answer; Stop and the destructor cut the wait short) or close without
// answering. The server listens on 127.0.0.1 at a free port and stops with the object.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvtest {

struct HttpRequest {
  std::string method, target, version;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
  std::string body;
  std::string clientSubject;  // subject of the client certificate, "" when none
  std::string tlsVersion;     // "TLSv1.2", "TLSv1.3", ... ("" for plain HTTP)

  // The first header with that name (letter case ignored), "" when absent.
  std::string Header(const std::string& name) const;
  int HeaderCount(const std::string& name) const;
};

struct HttpReply {
  int status = 200;
  std::string body = "<ok/>";
  std::string contentType = "text/xml; charset=utf-8";
  int delayMs = 0;                  // wait this long before answering
  bool closeWithoutAnswer = false;  // read the request, then close the connection
};

class HttpsTestServer {
 public:
  struct Options {
    bool tls = true;
    std::filesystem::path cert = {};      // default: the test server certificate
    std::filesystem::path key = {};       // default: the test server key
    std::filesystem::path clientCa = {};  // default: the test CA
    bool requireClientCert = true;
    int minTlsVersion = 0;  // e.g. TLS1_2_VERSION; 0 = OpenSSL's default
    int maxTlsVersion = 0;
  };

  explicit HttpsTestServer(Options options);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int Port() const { return port_; }
  // "https://127.0.0.1:<port><path>" (http for a plain server).
  std::string Url(const std::string& path = "/") const;

  void Reply(HttpReply reply);
  std::vector<HttpRequest> Requests() const;
  // Connections whose TLS handshake failed (e.g. no client certificate).
  int FailedHandshakes() const;
  void Stop();

 private:
  void Run();
  void Serve(int fd);

  Options options_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  void* ctx_ = nullptr;  // SSL_CTX
  mutable std::mutex lock_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::vector<HttpReply> replies_;
  std::vector<HttpRequest> requests_;
  int failedHandshakes_ = 0;
  std::thread thread_;
  std::vector<std::thread> workers_;
};

}  // namespace kvtest
