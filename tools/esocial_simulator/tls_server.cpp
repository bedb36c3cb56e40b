#include "tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace esim {

namespace {

// The head may pass kMaxHeaderBytes by up to one read before the 431. Bodies over kMaxBodyBytes
// are refused from their Content-Length, before any body byte is read. kIdleSeconds serves as both
// the receive and the send timeout of each socket.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;
constexpr int kIdleSeconds = 60;

// Drains OpenSSL's error queue, joining every pending message with "; ", so that older errors do
// not show up in the next report.
std::string OpenSslError() {
  std::string text;
  while (unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text.empty() ? "unknown TLS error" : text;
}

// Strips spaces and tabs at both ends, so "  text/xml\t" gives "text/xml"; a text of blanks only
// gives "".
std::string TrimSpaces(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// SSL_write may take less than was asked, so it loops over the rest; on failure, part of the data
// may already be out. Empty data returns true without writing.
bool WriteAll(SSL* ssl, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    int n = SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent));
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads more bytes into buffer; false when the peer is gone or idle too long.
bool ReadMore(SSL* ssl, std::string& buffer) {
  // n <= 0 covers a closed peer, a TLS error and the SO_RCVTIMEO timeout set in Run.
  char chunk[16384];
  int n = SSL_read(ssl, chunk, sizeof chunk);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

// Content-Length is always written, so a client can find where the body ends on a kept-alive
// connection.
std::string Serialize(const HttpResponse& response, bool keep_alive) {
  std::string text =
      "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status) + "\r\n";
  text += "Content-Type: " + response.content_type + "\r\n";
  text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  text += keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  text += "Server: esocial-simulator\r\n\r\n";
  return text + response.body;
}

// Parses the request line and headers; false when malformed.
bool ParseHead(const std::string& head, HttpRequest& request) {
  // The request line is split at its first and its last space, so "POST /a b HTTP/1.1" gives the
  // target "/a b". With no CRLF at all, the whole head is the request line and there are no
  // headers.
  size_t line_end = head.find("\r\n");
  std::string line = head.substr(0, line_end);
  size_t first = line.find(' '), second = line.rfind(' ');
  if (first == std::string::npos || second == first) return false;
  request.method = line.substr(0, first);
  request.target = line.substr(first + 1, second - first - 1);
  request.version = line.substr(second + 1);
  if (request.version.rfind("HTTP/1.", 0) != 0 || request.target.empty()) return false;
  size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string header = head.substr(pos, end - pos);
    size_t colon = header.find(':');
    // A header line with no colon, or with an empty name, rejects the whole request. Repeated
    // headers are all kept, in order.
    if (colon == std::string::npos || colon == 0) return false;
    request.headers.emplace_back(TrimSpaces(header.substr(0, colon)),
                                 TrimSpaces(header.substr(colon + 1)));
    pos = end + 2;
  }
  return true;
}

}  // namespace

// Builds the TLS context and binds the listener; port() reports the port actually bound.
TlsServer::TlsServer(const TlsServerSettings& settings, Handler handler)
    : settings_(settings), handler_(std::move(handler)) {
  ctx_ = SSL_CTX_new(TLS_server_method());
  if (!ctx_) throw std::runtime_error("cannot create the TLS context: " + OpenSslError());
  // Below TLS 1.2, the handshake is refused.
  SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_chain_file(ctx_, settings.cert_file.c_str()) != 1)
    throw std::runtime_error("cannot load the server certificate " + settings.cert_file + ": " +
                             OpenSslError());
  if (SSL_CTX_use_PrivateKey_file(ctx_, settings.key_file.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx_) != 1)
    throw std::runtime_error("cannot load the server key " + settings.key_file + ": " +
                             OpenSslError());
  // The CA file is used twice: once to verify client chains, and once to name the accepted CAs in
  // the certificate request. If the list cannot be loaded, the request simply names none.
  if (SSL_CTX_load_verify_locations(ctx_, settings.ca_file.c_str(), nullptr) != 1)
    throw std::runtime_error("cannot load the CA file " + settings.ca_file + ": " + OpenSslError());
  if (STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(settings.ca_file.c_str()))
    SSL_CTX_set_client_CA_list(ctx_, names);
  // FAIL_IF_NO_PEER_CERT makes the handshake fail for a client that sends no certificate, so Serve
  // always has a peer certificate.
  SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);

  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Loopback only. With port 0 the kernel picks a free port, and getsockname reads it back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(settings.port));
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(settings.port) + ": " +
                             std::strerror(errno));
  if (listen(listener_, 64) != 0)
    throw std::runtime_error(std::string("listen: ") + std::strerror(errno));
  socklen_t size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
}

TlsServer::~TlsServer() {
  if (listener_ >= 0) close(listener_);
  SSL_CTX_free(ctx_);
}

void TlsServer::Run() {
  for (;;) {
    // Accept errors other than EINTR are logged, then retried. Each thread captures this, so the
    // server must outlive every connection.
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno != EINTR && !settings_.quiet)
        std::cerr << "esocial-simulator: accept: " << std::strerror(errno) << std::endl;
      continue;
    }
    timeval timeout{kIdleSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // An answer goes out as several TLS records: without this, each record after the
    // first waits for the client's delayed acknowledgement of the one before (up to
    // 40 ms an answer once the exchange settles into request and answer).
    int yes = 1;
    // Disables Nagle's algorithm for this connection.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    std::thread([this, fd] { Serve(fd); }).detach();
  }
}

void TlsServer::Serve(int fd) {
  SSL* ssl = SSL_new(ctx_);
  SSL_set_fd(ssl, fd);
  // A refused handshake, for example one with no client certificate, is logged and ends the
  // connection.
  if (SSL_accept(ssl) != 1) {
    if (!settings_.quiet)
      std::cerr << "esocial-simulator: TLS handshake refused: " << OpenSslError() << std::endl;
    SSL_free(ssl);
    close(fd);
    return;
  }
  X509* peer = SSL_get1_peer_certificate(ssl);
  // The identity is computed once and serves every request on the connection.
  CertificateIdentity client = IdentityOf(peer);
  X509_free(peer);

  std::string buffer;
  for (bool keep_alive = true; keep_alive;) {
    size_t head_end;
    bool connected = true;
    // The size is checked before each read. Losing the connection ends the loop silently, while an
    // oversized head gets a 431.
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos && connected) {
      if (buffer.size() > kMaxHeaderBytes) break;
      connected = ReadMore(ssl, buffer);
    }
    if (head_end == std::string::npos) {
      if (connected)
        WriteAll(ssl,
                 Serialize(HttpResponse::Text(431, "Request Header Fields Too Large\n"), false));
      break;
    }
    HttpRequest request;
    if (!ParseHead(buffer.substr(0, head_end), request)) {
      WriteAll(ssl, Serialize(HttpResponse::Text(400, "Bad Request\n"), false));
      break;
    }
    // Drops the head and its 4-byte blank line, leaving the buffer at the start of the body.
    buffer.erase(0, head_end + 4);

    std::string connection = request.Header("Connection");
    // HTTP/1.1 stays open unless the client asks for "close"; HTTP/1.0 stays open only on
    // "keep-alive". Both checks ignore case.
    keep_alive = request.version == "HTTP/1.1" ? strcasecmp(connection.c_str(), "close") != 0
                                               : strcasecmp(connection.c_str(), "keep-alive") == 0;
    // Chunked bodies cannot be framed here, so any Transfer-Encoding gets a 501.
    if (!request.Header("Transfer-Encoding").empty()) {
      WriteAll(ssl, Serialize(HttpResponse::Text(501, "Only Content-Length bodies are accepted\n"),
                              false));
      break;
    }
    std::string length_text = request.Header("Content-Length");
    size_t length = 0;
    // Without a Content-Length, a GET has an empty body and a POST gets a 411.
    if (length_text.empty()) {
      if (request.method == "POST") {
        WriteAll(ssl, Serialize(HttpResponse::Text(411, "Length Required\n"), false));
        break;
      }
    } else {
      // from_chars rejects a sign, blanks, other characters and overflow, and the end check
      // rejects trailing text, so "12 " and "+5" both get a 400.
      auto [end, ec] =
          std::from_chars(length_text.data(), length_text.data() + length_text.size(), length);
      if (ec != std::errc{} || end != length_text.data() + length_text.size()) {
        WriteAll(ssl, Serialize(HttpResponse::Text(400, "Bad Content-Length\n"), false));
        break;
      }
      if (length > kMaxBodyBytes) {
        WriteAll(ssl, Serialize(HttpResponse::Text(413, "Payload Too Large\n"), false));
        break;
      }
    }
    // 100 Continue is sent only while the body is not already in the buffer.
    if (strcasecmp(request.Header("Expect").c_str(), "100-continue") == 0 && buffer.size() < length)
      if (!WriteAll(ssl, "HTTP/1.1 100 Continue\r\n\r\n")) break;
    while (buffer.size() < length && connected) connected = ReadMore(ssl, buffer);
    if (buffer.size() < length) break;
    // Whatever follows the body, such as a pipelined request, stays in the buffer.
    request.body = buffer.substr(0, length);
    buffer.erase(0, length);

    HttpResponse response = handler_(request, client);
    // A scripted answer may drop the connection without writing a byte.
    if (response.close_without_answer) break;
    // Writes the head and all but body.size()/2 bytes of the body, then closes. For a 101-byte
    // body, 51 bytes go out, against a Content-Length of 101.
    if (response.cut_in_half) {
      const std::string whole = Serialize(response, keep_alive);
      WriteAll(ssl, whole.substr(0, whole.size() - response.body.size() / 2));
      break;
    }
    if (!WriteAll(ssl, Serialize(response, keep_alive))) break;
  }
  // Sends close_notify before freeing the connection and closing the socket.
  SSL_shutdown(ssl);
  SSL_free(ssl);
  close(fd);
}

}  // namespace esim
