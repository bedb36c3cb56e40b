/*
 * Runs a loopback HTTP or HTTPS server for tests. The constructor builds an optional OpenSSL
 * context, binds a free port and starts an accept thread, which spawns one worker thread per
 * connection. Each worker completes the handshake, reads one request, records it, takes the next
 * queued reply or a default one, and answers once. Requests, the reply queue, the failed-handshake
 * count and the stop flag are guarded by lock_, and the condition variable lets Stop cut a reply's
 * delay short. A pipe wakes the accept thread so that Stop can join it and then the workers.
 */
#include "tests/support/https_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "tests/support/test_certificates.h"

namespace kvtest {

namespace {

// Lower-cases byte by byte through unsigned char, so bytes above 127 never reach tolower as
// negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Strips leading blanks and tabs and trailing blanks, tabs, CR and LF; for example "  text/xml \r"
// gives "text/xml", and an all-blank value gives "".
std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// The phrase for the status line; any status not listed, such as 404, is sent as "404 Status".
const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// One accepted connection, plain or TLS.
class Connection {
 public:
  // Owns both the socket and the SSL object: the destructor sends a TLS close_notify, frees the
  // SSL object and closes the socket.
  Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Connection() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    close(fd_);
  }
  // Returns the byte count, or 0 or less on close, error or the receive timeout set in Serve.
  int Read(char* buffer, int size) {
    return ssl_ ? SSL_read(ssl_, buffer, size) : static_cast<int>(recv(fd_, buffer, size, 0));
  }
  // Loops until every byte is sent, because SSL_write and send may accept only part of the data;
  // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE on plain sockets.
  bool Write(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      int n =
          ssl_ ? SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done))
               : static_cast<int>(send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL));
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  SSL* ssl_;
};

}  // namespace

// Compares lower-cased names, so "soapaction" finds "SOAPAction"; the first match in send order
// wins.
std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (Lower(key) == Lower(name)) return value;
  return {};
}

// Counts every header with that name in any letter case, so a test can see a header sent twice.
int HttpRequest::HeaderCount(const std::string& name) const {
  return static_cast<int>(std::count_if(headers.begin(), headers.end(), [&](const auto& h) {
    return Lower(h.first) == Lower(name);
  }));
}

// Paths left empty are filled from TestCertificates before the context loads them; the socket,
// pipe and thread come only after the context is complete.
HttpsTestServer::HttpsTestServer(Options options) : options_(std::move(options)) {
  // A client that gives up mid-handshake must not kill the test process.
  signal(SIGPIPE, SIG_IGN);
  if (options_.tls) {
    const auto& certs = TestCertificates::Get();
    if (options_.cert.empty()) options_.cert = certs.ServerCertPem();
    if (options_.key.empty()) options_.key = certs.ServerKeyPem();
    if (options_.clientCa.empty()) options_.clientCa = certs.CaPem();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Security level 0 when a version bound is set, so that older protocol versions a test asks
    // for are not refused by the default level.
    if (options_.minTlsVersion || options_.maxTlsVersion) SSL_CTX_set_security_level(ctx, 0);
    if (options_.minTlsVersion) SSL_CTX_set_min_proto_version(ctx, options_.minTlsVersion);
    if (options_.maxTlsVersion) SSL_CTX_set_max_proto_version(ctx, options_.maxTlsVersion);
    if (SSL_CTX_use_certificate_chain_file(ctx, options_.cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, options_.key.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("test server: cannot load certificate");
    // Verifies the client chain against clientCa, sends the same file as the list of acceptable
    // CAs, and fails the handshake when the client sends no certificate.
    if (options_.requireClientCert) {
      SSL_CTX_load_verify_locations(ctx, options_.clientCa.c_str(), nullptr);
      SSL_CTX_set_client_CA_list(ctx, SSL_load_client_CA_file(options_.clientCa.c_str()));
      SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    }
    ctx_ = ctx;
  }

  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_, 8) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  socklen_t size = sizeof addr;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &size);
  port_ = ntohs(addr.sin_port);
  // Run polls the read end of this pipe beside the listening socket, so one byte written by Stop
  // ends its blocking poll.
  if (pipe(wake_) != 0) throw std::runtime_error("test server: pipe");
  thread_ = std::thread([this] { Run(); });
}

// Stop joins every thread before the context is freed and the descriptors they use are closed.
HttpsTestServer::~HttpsTestServer() {
  Stop();
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
  close(listen_);
  close(wake_[0]);
  close(wake_[1]);
}

std::string HttpsTestServer::Url(const std::string& path) const {
  return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
         path;
}

void HttpsTestServer::Reply(HttpReply reply) {
  std::lock_guard<std::mutex> lock(lock_);
  replies_.push_back(std::move(reply));
}

std::vector<HttpRequest> HttpsTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(lock_);
  return requests_;
}

int HttpsTestServer::FailedHandshakes() const {
  std::lock_guard<std::mutex> lock(lock_);
  return failedHandshakes_;
}

// Sets stop_ under the lock, wakes delayed workers, then wakes and joins the accept thread before
// the workers, so that no new worker is added to workers_ while it is being joined.
void HttpsTestServer::Stop() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (stop_) {
      if (thread_.joinable()) thread_.join();
      return;
    }
    stop_ = true;
  }
  stopped_.notify_all();
  char byte = 1;
  // The write result is ignored: any readable event on the pipe makes Run return.
  [[maybe_unused]] auto ignored = write(wake_[1], &byte, 1);
  if (thread_.joinable()) thread_.join();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
}

void HttpsTestServer::Run() {
  for (;;) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A failed poll, for example one interrupted by a signal, is simply retried.
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    int fd = accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    // Checking stop_ under the same lock Stop takes means a connection accepted after Stop is
    // closed instead of getting a worker that would never be joined.
    std::lock_guard<std::mutex> lock(lock_);
    if (stop_) {
      close(fd);
      return;
    }
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

void HttpsTestServer::Serve(int fd) {
  // A client that connects and says nothing must not hold the server for ever.
  timeval timeout{5, 0};
  // The 5 s receive timeout also bounds SSL_accept and every later read, so a silent client ends
  // in a failed read.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  SSL* ssl = nullptr;
  HttpRequest request;
  if (ctx_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    // Counted as a failed handshake; the OpenSSL error queue of this thread is cleared before the
    // worker ends.
    if (SSL_accept(ssl) != 1) {
      ERR_clear_error();
      SSL_free(ssl);
      close(fd);
      std::lock_guard<std::mutex> lock(lock_);
      ++failedHandshakes_;
      return;
    }
    request.tlsVersion = SSL_get_version(ssl);
    // SSL_get1_peer_certificate returns a reference the caller must release, hence X509_free after
    // the subject is copied.
    if (X509* peer = SSL_get1_peer_certificate(ssl)) {
      char name[512];
      // X509_NAME_oneline writes at most 512 bytes, including the terminator, into the buffer.
      X509_NAME_oneline(X509_get_subject_name(peer), name, sizeof name);
      request.clientSubject = name;
      X509_free(peer);
    }
  }
  // From here the Connection owns fd and ssl, so every return below closes them.
  Connection connection(fd, ssl);

  std::string data;
  char buffer[16384];
  size_t headerEnd;
  // Reads until the blank line ending the headers; data may already hold some body bytes past it.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    int n = connection.Read(buffer, sizeof buffer);
    if (n <= 0) {
      // TLS 1.3 reports a refused client certificate only here, after the handshake.
      std::lock_guard<std::mutex> lock(lock_);
      // Counted as a failure only when nothing arrived at all; a client that sent part of the
      // headers and then dropped is not counted.
      if (data.empty()) ++failedHandshakes_;
      ERR_clear_error();
      return;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  std::string head = data.substr(0, headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  // First and last space: "POST /servico HTTP/1.1" gives s1 = 4 and s2 = 13, so method "POST",
  // target "/servico" (8 bytes from 5) and version "HTTP/1.1".
  size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
  request.method = requestLine.substr(0, s1);
  request.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  request.version = requestLine.substr(s2 + 1);
  size_t contentLength = 0;
  // Starts after the request line; head excludes the final CRLF CRLF, so the last header line has
  // no CRLF and ends the loop through the npos break. Lines without a colon are skipped.
  for (size_t pos = lineEnd + 2; pos < head.size() && lineEnd != std::string::npos;) {
    size_t end = head.find("\r\n", pos);
    std::string line = head.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
      // With several Content-Length headers the last one sets contentLength.
      if (Lower(line.substr(0, colon)) == "content-length")
        contentLength = std::stoul(Trim(line.substr(colon + 1)));
    }
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  // The body starts with the bytes already read past the headers, then grows until Content-Length
  // is reached or the peer stops sending.
  request.body = data.substr(headerEnd + 4);
  while (request.body.size() < contentLength) {
    int n = connection.Read(buffer, sizeof buffer);
    if (n <= 0) break;
    request.body.append(buffer, static_cast<size_t>(n));
  }

  // A default HttpReply, 200 with "<ok/>", is used when the queue is empty; queued replies are
  // taken first in, first out.
  HttpReply reply;
  {
    std::unique_lock<std::mutex> lock(lock_);
    // The request is recorded before any delay or close, so Requests shows it even when no answer
    // is sent.
    requests_.push_back(request);
    if (!replies_.empty()) {
      reply = replies_.front();
      replies_.erase(replies_.begin());
    }
    // wait_for releases the lock while waiting and returns early once Stop sets stop_ and
    // notifies.
    if (reply.delayMs > 0)
      stopped_.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stop_; });
    // A delayed reply cut short by Stop is never answered.
    if (stop_ && reply.delayMs > 0) return;
  }
  // Returning here lets the Connection destructor close the socket without a response.
  if (reply.closeWithoutAnswer) return;
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                         "\r\nContent-Type: " + reply.contentType + "\r\nConnection: close\r\n";
  // A 204 gets neither Content-Length nor body.
  if (reply.status != 204)
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  response += "\r\n";
  if (reply.status != 204) response += reply.body;
  // The result is ignored; with Connection: close, one request is served per connection.
  connection.Write(response);
  ERR_clear_error();
}

}  // namespace kvtest
