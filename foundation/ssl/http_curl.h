#pragma once
// The HTTPS transport on libcurl (OpenSSL backend).
//
// TVrexCurlReqResp posts one request: HTTP/1.1, the request headers below, the client
// certificate taken from the loaded key in memory (never written to a file), the server
// always verified (peer and host name; ArquivoCA or the system's authorities), TLS 1.2 or
// newer unless TLS 1.0/1.1/1.2 alone is chosen, per-phase time-outs (connect, send, wait
// for the answer - never shorter than TimeOutRecebimentoMinimo), the proxy from the
// settings or else the environment's (https_proxy, no_proxy), and an abort usable from
// another thread. curl's failures map onto the request error codes of TVrexWinReqResp.
// The connection is kept for the next request to the same host with the same client
// certificate (HTTP/1.1 keep-alive), whichever object sends it; a failed request drops it.
//
// Headers: Host, "Content-Type: <MimeType>; charset=<Charsets>" (no second charset when
// MimeType has one), "Accept-Charset: <Charsets>", "SOAPAction: \"<action>\"" when an action
// is given; no "Expect: 100-continue".
//
// TDFeHttpWinHttp (httpWinHttp and httpWinINet) and TDFeHttpOpenSSL (httpOpenSSL) are the
// facade's HTTP providers on it (http_providers.cpp). The transfer itself is in
// curl_transfer.h, the mapping of curl's failures in curl_failure.h.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/ssl/dfe_ssl.h"
#include "foundation/ssl/http_req_resp.h"
#include "foundation/ssl/openssl_util.h"

struct TCurlTransfer;
enum class TEtapaRequisicao;  // curl_failure.h

class TVrexCurlReqResp : public TVrexWinReqResp {
 public:
  TVrexCurlReqResp() = default;
  ~TVrexCurlReqResp() override;

  std::string ClassName() const override { return "TVrexCurlReqResp"; }
  using TVrexWinReqResp::Execute;
  void Execute(std::string& Resp) override;
  // Stops the running Execute, which then fails with "Conexão foi abortada"; when none is
  // running, the next one fails so (a send given up on must not go out later).
  void Abort() override;

  // Largest response body accepted (64 MiB); a longer one fails the request.
  static constexpr size_t kMaxResposta = 64u << 20;

 protected:
  std::string Descricao(int code) const override;

 private:
  // Records `code` and raises the message of `etapa` with it.
  [[noreturn]] void Falhar(TEtapaRequisicao etapa, int code);
  [[noreturn]] void FalharAbortada();
  // Checks the URL's form and scheme; true for https.
  bool ValidarUrl();
  // The client certificate, the TLS version and the authorities file of an https request.
  void PrepararTLS(TCurlTransfer& transfer);

  std::string FDetalhe;  // curl's own text of the last failure
  std::mutex FMultiLock;
  void* FMulti = nullptr;  // the running transfer's multi handle
  std::atomic<bool> FAbortado{false};
};

// What a service's answer of failure says: the SOAP fault's text (SOAP 1.1 faultstring,
// SOAP 1.2 Reason/Text), else the answer's own text without its markup; blanks collapsed,
// entities decoded, at most 500 bytes (then "..."). Empty for an answer without text.
std::string TextoDaFalhaDoServico(std::string_view resposta);

// Raises "<OpenSSL version>, não suporta <value>" for SSL 2.0 and 3.0.
void VerificarSSLTypeSuportado(TSSLType value);

class TDFeHttpWinHttp : public TDFeSSLHttpClass {
 public:
  explicit TDFeHttpWinHttp(TDFeSSL& ADFeSSL);

  std::string ClassName() const override { return "TDFeHttpWinHttp"; }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
  int GetHTTPResultCode() override { return FWinHTTPReqResp->HTTPResultCode(); }
  int GetInternalErrorCode() override { return FWinHTTPReqResp->InternalErrorCode(); }
  void ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                      const std::string& AMimeType) override;
  // Any failure, or a status other than 200, 201 or 202, raises "Erro Interno: <code>\r\n
  // Erro HTTP: <status>\r\nURL: <url>\r\n<reason>"; for a status, the reason is
  // "Resposta do serviço: " + what its answer says (TextoDaFalhaDoServico), or nothing when
  // the answer has no text.
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL,
                     const std::string& ASoapAction, const std::string& AMimeType) override;
  void Abortar() override { FWinHTTPReqResp->Abort(); }

  TVrexWinReqResp& Requisicao() { return *FWinHTTPReqResp; }

 protected:
  std::string Post(const std::string& ConteudoXML, const std::string& AURL);

  std::unique_ptr<TVrexCurlReqResp> FWinHTTPReqResp;
};

// The OpenSSL client's provider: the client certificate comes from the crypt provider's
// PFX bytes and the password (read in memory).
class TDFeHttpOpenSSL : public TDFeHttpWinHttp {
 public:
  explicit TDFeHttpOpenSSL(TDFeSSL& ADFeSSL);

  std::string ClassName() const override { return "TDFeHttpOpenSSL"; }
  std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
  void ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                      const std::string& AMimeType) override;
  std::string Enviar(const std::string& ConteudoXML, const std::string& AURL,
                     const std::string& ASoapAction, const std::string& AMimeType) override;

 private:
  openssl::Certificado FCertificadoPFX;
  TCertContext FContextoPFX;
};
