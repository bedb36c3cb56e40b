// The facade's HTTP providers on the libcurl transport: TDFeHttpWinHttp (httpWinHttp and
// httpWinINet) and TDFeHttpOpenSSL (httpOpenSSL, client certificate from the PFX).

#include <cstdio>

#include "foundation/ssl/http_curl.h"
#include "foundation/util/secure_wipe.h"

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FWinHTTPReqResp(std::make_unique<TVrexCurlReqResp>()) {}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpWinHttp::NovaInstancia() const {
  return std::make_unique<TDFeHttpWinHttp>(FpDFeSSL);
}

void TDFeHttpWinHttp::ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                                     const std::string& AMimeType) {
  TVrexWinReqResp& r = *FWinHTTPReqResp;
  r.CertContext = FpDFeSSL.UseCertificateHTTP() ? FpDFeSSL.CertContextWinApi() : nullptr;
  r.SSLType = FpDFeSSL.SSLType();
  r.ProxyHost = FpDFeSSL.ProxyHost();
  r.ProxyPort = FpDFeSSL.ProxyPort();
  r.ProxyUser = FpDFeSSL.ProxyUser();
  r.ProxyPass.Assign(FpDFeSSL.ProxyPass());
  r.TimeOut = FpDFeSSL.TimeOut();
  r.TimeOutRecebimentoMinimo = FpDFeSSL.TimeOutRecebimentoMinimo();
  r.ArquivoCA = FpDFeSSL.ArquivoCA();
  r.Url = AURL;
  r.SOAPAction = ASoapAction;
  r.MimeType = AMimeType;
}

std::string TDFeHttpWinHttp::Post(const std::string& ConteudoXML, const std::string& AURL) {
  std::string resposta;
  try {
    FWinHTTPReqResp->Execute(ConteudoXML, resposta);
    int status = FWinHTTPReqResp->HTTPResultCode();
    if (status < 200 || status > 202) throw EVrexWinReqResp("");
  } catch (const std::exception& e) {
    FWinHTTPReqResp->Data.clear();
    char cabecalho[64];
    std::snprintf(cabecalho, sizeof cabecalho, "Erro Interno: %d\r\nErro HTTP: %d\r\nURL: ",
                  FWinHTTPReqResp->InternalErrorCode(), FWinHTTPReqResp->HTTPResultCode());
    throw EVrexDFeException(cabecalho + AURL + "\r\n" + e.what());
  }
  FWinHTTPReqResp->Data.clear();
  return resposta;
}

std::string TDFeHttpWinHttp::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                    const std::string& ASoapAction, const std::string& AMimeType) {
  try {
    ConfigurarHTTP(AURL, ASoapAction, AMimeType);
    VerificarSSLTypeSuportado(FpDFeSSL.SSLType());
  } catch (const std::exception& e) {
    throw EVrexDFeException("Erro Interno: 0\r\nErro HTTP: 0\r\nURL: " + AURL + "\r\n" + e.what());
  }
  return Post(ConteudoXML, AURL);
}

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL& ADFeSSL) : TDFeHttpWinHttp(ADFeSSL) {
  FWinHTTPReqResp->UserAgent = "libcurl/OpenSSL Vrex/1.0";
}

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpOpenSSL::NovaInstancia() const {
  return std::make_unique<TDFeHttpOpenSSL>(FpDFeSSL);
}

void TDFeHttpOpenSSL::ConfigurarHTTP(const std::string& AURL, const std::string& ASoapAction,
                                     const std::string& AMimeType) {
  VerificarSSLTypeSuportado(FpDFeSSL.SSLType());
  TDFeHttpWinHttp::ConfigurarHTTP(AURL, ASoapAction, AMimeType);
  FWinHTTPReqResp->CertContext = nullptr;
  FCertificadoPFX.Limpar();
  FContextoPFX = {};
  if (!FpDFeSSL.UseCertificateHTTP()) return;
  const TSecret pfx(FpDFeSSL.SSLCryptClass().GetCertPFXData());
  if (pfx.Empty()) return;
  std::string erro;
  auto resultado =
      openssl::LerPFX(pfx.Value(), TSecret(FpDFeSSL.Senha()).Value(), FCertificadoPFX, erro);
  if (resultado != openssl::ResultadoPFX::Ok || !FCertificadoPFX.cert)
    throw EVrexDFeException(
        "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
  FContextoPFX = FCertificadoPFX.Contexto();
  FWinHTTPReqResp->CertContext = &FContextoPFX;
}

std::string TDFeHttpOpenSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL,
                                    const std::string& ASoapAction, const std::string& AMimeType) {
  ConfigurarHTTP(AURL, ASoapAction, AMimeType);
  return Post(ConteudoXML, AURL);
}
