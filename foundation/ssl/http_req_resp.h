#pragma once
// TVrexWinReqResp: the settings, result codes and error texts of one HTTP request object.
// The codes are the platform's request error numbers (12002 time-out, 12029 connection
// failed, 12045 untrusted authority, ...), whatever library carries the request.

#include <stdexcept>
#include <string>

#include "foundation/ssl/cert_context.h"
#include "foundation/ssl/ssl_types.h"
#include "foundation/util/errors.h"
#include "foundation/util/secure_wipe.h"

class EVrexWinReqResp : public EKvError {
 public:
  explicit EVrexWinReqResp(const std::string& message) : EKvError(message) {}
};

class TVrexWinReqResp {
 public:
  TVrexWinReqResp() = default;
  virtual ~TVrexWinReqResp();
  TVrexWinReqResp(const TVrexWinReqResp&) = delete;
  TVrexWinReqResp& operator=(const TVrexWinReqResp&) = delete;

  virtual std::string ClassName() const { return "TVrexWinReqResp"; }

  // --- Settings
  const TCertContext* CertContext = nullptr;  // TLS client certificate
  bool EncodeDataToUTF8 = false;              // Data is Latin-1: send it as UTF-8
  std::string SOAPAction;
  std::string MimeType = "application/soap+xml";
  std::string Charsets = "utf-8";
  std::string Data;
  std::string ProxyHost, ProxyPort, ProxyUser;
  TSecret ProxyPass;
  TSSLType SSLType = LT_all;
  int TimeOut = 0;  // ms for connecting, sending and receiving; 0 = the defaults
  std::string Url;
  // Least wait for the answer once the request is sent, ms (0: TimeOut alone).
  int TimeOutRecebimentoMinimo = 0;
  // PEM file of trusted authorities for the server certificate ("" = the system's).
  std::string ArquivoCA;
  std::string UserAgent = "WinHTTP Vrex/1.0";

  int InternalErrorCode() const { return FInternalErrorCode; }
  int HTTPResultCode() const { return FHTTPResultCode; }

  // "Erro: <code>" followed by " - " and the description when one is known.
  virtual std::string GetWinInetError(int code) const;
  // Posts DataMsg and returns the body in Resp.
  void Execute(const std::string& DataMsg, std::string& Resp);
  virtual void Execute(std::string& Resp);
  // Stops a running Execute (callable from another thread).
  virtual void Abort() {}

 protected:
  // Description of a request error code, "" when none is known.
  virtual std::string Descricao(int code) const;

  int FInternalErrorCode = 0;
  int FHTTPResultCode = 0;
};
