#include "foundation/ssl/http_curl.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

void GarantirCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    openssl::GarantirProvedores();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

bool CurlComOpenSSL() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && info->ssl_version && std::strstr(info->ssl_version, "OpenSSL");
}

std::string Latin1ParaUTF8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The step at which a request failed, for the message.
enum class Etapa { Conectar, Enviar, DadosEnviados, Receber, Ler };

const char* TextoDaEtapa(Etapa etapa) {
  switch (etapa) {
    case Etapa::Conectar:
      return "Falha ao conectar no Host. Erro:";
    case Etapa::Enviar:
      return "Falha no Envio da Requisição.\r\n";
    case Etapa::DadosEnviados:
      return "Falha Enviando Dados. Erro:";
    case Etapa::Receber:
      return "Falha Recebendo Dados. Erro:";
    default:
      return "Falha Lendo dados. Erro:";
  }
}

}  // namespace

// State of one transfer, shared with curl's callbacks.
struct TVrexCurlReqResp::Transfer {
  const TVrexCurlReqResp* owner = nullptr;
  const std::string* data = nullptr;
  size_t enviados = 0;
  bool cabecalhos = false;  // the status line arrived
  bool demais = false;      // the body outgrew kMaxResposta
  std::string* resposta = nullptr;
  Clock::time_point atividade = Clock::now();
  bool legado = false;  // TLS 1.0/1.1 chosen explicitly
  const TCertContext* cliente = nullptr;

  static size_t Ler(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = std::min(size * count, t->data->size() - t->enviados);
    std::memcpy(buffer, t->data->data() + t->enviados, n);
    t->enviados += n;
    t->atividade = Clock::now();
    return n;
  }

  static size_t Escrever(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->atividade = Clock::now();
    if (t->resposta->size() + n > kMaxResposta) {
      t->demais = true;
      return 0;  // makes curl stop with a write error
    }
    t->resposta->append(buffer, n);
    return n;
  }

  static size_t Cabecalho(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->cabecalhos = true;
    t->atividade = Clock::now();
    return size * count;
  }

  static CURLcode ContextoSSL(CURL*, void* sslctx, void* user) {
    auto* t = static_cast<Transfer*>(user);
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    // TLS 1.0 and 1.1 sign the handshake with SHA-1, which the default level refuses.
    if (t->legado) SSL_CTX_set_security_level(ctx, 0);
    if (t->cliente) {
      if (SSL_CTX_use_certificate(ctx, t->cliente->Certificado) != 1 ||
          SSL_CTX_use_PrivateKey(ctx, t->cliente->ChavePrivada) != 1)
        return CURLE_SSL_CERTPROBLEM;
      if (t->cliente->Cadeia)
        for (int i = 0; i < sk_X509_num(t->cliente->Cadeia); ++i)
          SSL_CTX_add1_chain_cert(ctx, sk_X509_value(t->cliente->Cadeia, i));
      if (SSL_CTX_check_private_key(ctx) != 1) return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
  }
};

void VerificarSSLTypeSuportado(TSSLType value) {
  if (value == LT_SSLv2 || value == LT_SSLv3)
    throw EVrexDFeException(std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta " +
                            SSLTypeName(value));
}

TVrexCurlReqResp::~TVrexCurlReqResp() {
  Abort();
}

void TVrexCurlReqResp::Abort() {
  FAbortado = true;
  std::lock_guard<std::mutex> lock(FMultiLock);
  if (FMulti) curl_multi_wakeup(static_cast<CURLM*>(FMulti));
}

std::string TVrexCurlReqResp::Descricao(int code) const {
  std::string texto = TVrexWinReqResp::Descricao(code);
  if (code == 12004 && !FDetalhe.empty()) return texto + " (" + FDetalhe + ")";
  return texto.empty() ? FDetalhe : texto;
}

void TVrexCurlReqResp::Execute(std::string& Resp) {
  // An abort asked for before or during this request ends with it.
  struct FimDoAbort {
    std::atomic<bool>& flag;
    ~FimDoAbort() { flag = false; }
  } fimDoAbort{FAbortado};

  Resp.clear();
  FHTTPResultCode = 0;
  FInternalErrorCode = 0;
  FDetalhe.clear();
  auto falhar = [&](Etapa etapa, int code) {
    FInternalErrorCode = code;
    throw EVrexWinReqResp(TextoDaEtapa(etapa) + GetWinInetError(code));
  };
  if (FAbortado) {
    FInternalErrorCode = 12017;
    throw EVrexWinReqResp("Conexão foi abortada");
  }
  GarantirCurl();
  if (!CurlComOpenSSL()) {
    FDetalhe = "libcurl sem suporte a OpenSSL";
    falhar(Etapa::Conectar, 12004);
  }

  // URL: scheme, host and port.
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  char* scheme = nullptr;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, Url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
    falhar(Etapa::Conectar, 12005);
  std::string esquema = UpperCaseAscii(scheme);
  curl_free(scheme);
  if (esquema != "HTTPS" && esquema != "HTTP") falhar(Etapa::Conectar, 12006);
  bool seguro = esquema == "HTTPS";

  Transfer transfer;
  transfer.owner = this;
  std::string corpo = EncodeDataToUTF8 ? Latin1ParaUTF8(Data) : Data;
  transfer.data = &corpo;
  transfer.resposta = &Resp;
  if (seguro && CertContext && CertContext->Certificado) {
    if (!CertContext->ChavePrivada) {
      FInternalErrorCode = 12185;
      throw EVrexWinReqResp("Falha ajustando WINHTTP_OPTION_CLIENT_CERT_CONTEXT. Erro:" +
                            GetWinInetError(12185));
    }
    transfer.cliente = CertContext;
  }
  if (seguro) {
    try {
      VerificarSSLTypeSuportado(SSLType);
    } catch (const std::exception& e) {
      throw EVrexWinReqResp(e.what());
    }
    std::error_code ec;
    if (!ArquivoCA.empty() && !std::filesystem::is_regular_file(ArquivoCA, ec))
      throw EVrexWinReqResp("Arquivo de autoridades certificadoras (ArquivoCA) não encontrado: " +
                            ArquivoCA);
    transfer.legado = SSLType == LT_TLSv1 || SSLType == LT_TLSv1_1;
  }

  const int connectTimeout = TimeOut > 0 ? TimeOut : 60000;
  const int sendTimeout = TimeOut > 0 ? TimeOut : 30000;
  const int receiveTimeout = std::max(TimeOut > 0 ? TimeOut : 30000, TimeOutRecebimentoMinimo);

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  auto addHeader = [&](const std::string& line) {
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  std::string contentType = "Content-Type: " + MimeType;
  if (LowerCaseAscii(MimeType).find("charset=") == std::string::npos)
    contentType += "; charset=" + Charsets;
  addHeader(contentType);
  addHeader("Accept-Charset: " + Charsets);
  if (!SOAPAction.empty()) addHeader("SOAPAction: \"" + SOAPAction + "\"");
  addHeader("Expect:");

  char erro[CURL_ERROR_SIZE] = {0};
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, Url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
  curl_easy_setopt(e, CURLOPT_READFUNCTION, &Transfer::Ler);
  curl_easy_setopt(e, CURLOPT_READDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Escrever);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::Cabecalho);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgent.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, erro);
  if (!ProxyHost.empty()) {
    std::string proxy = ProxyHost;
    if (!ProxyPort.empty() && ProxyPort != "0") proxy += ":" + ProxyPort;
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    if (!TrimText(ProxyUser).empty()) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, ProxyUser.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, ProxyPass.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    }
  }
  if (seguro) {
    long version;
    switch (SSLType) {
      case LT_TLSv1:
        version = static_cast<long>(CURL_SSLVERSION_TLSv1_0) |
                  static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_0);
        break;
      case LT_TLSv1_1:
        version = static_cast<long>(CURL_SSLVERSION_TLSv1_1) |
                  static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_1);
        break;
      case LT_TLSv1_2:
        version = static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
                  static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2);
        break;
      default:
        version = CURL_SSLVERSION_TLSv1_2;
        break;
    }
    curl_easy_setopt(e, CURLOPT_SSLVERSION, version);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ArquivoCA.empty()) {
      curl_easy_setopt(e, CURLOPT_CAINFO, ArquivoCA.c_str());
      curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Transfer::ContextoSSL);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &transfer);
  }

  // The transfer runs on a multi handle so that an abort and the send and receive
  // time-outs take effect at once, not at curl's next progress tick.
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                              curl_multi_cleanup);
  curl_multi_add_handle(multi.get(), e);
  {
    std::lock_guard<std::mutex> lock(FMultiLock);
    FMulti = multi.get();
  }
  struct Desligar {
    TVrexCurlReqResp* self;
    CURLM* multi;
    CURL* easy;
    ~Desligar() {
      {
        std::lock_guard<std::mutex> lock(self->FMultiLock);
        self->FMulti = nullptr;
      }
      curl_multi_remove_handle(multi, easy);
    }
  } desligar{this, multi.get(), e};

  CURLcode resultado = CURLE_OK;
  bool abortado = false, expirou = false;
  bool preparado = false;
  for (;;) {
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    if (!running) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
        if (msg->msg == CURLMSG_DONE) resultado = msg->data.result;
      break;
    }
    if (FAbortado) {
      abortado = true;
      break;
    }
    auto agora = Clock::now();
    if (!preparado) {
      curl_off_t pretransfer = 0;
      curl_easy_getinfo(e, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
      if (pretransfer > 0) {
        preparado = true;
        transfer.atividade = agora;
      }
    }
    int limite = 0;
    if (preparado) limite = transfer.enviados < corpo.size() ? sendTimeout : receiveTimeout;
    int espera = 1000;
    if (limite > 0) {
      auto ocioso =
          std::chrono::duration_cast<std::chrono::milliseconds>(agora - transfer.atividade).count();
      if (ocioso >= limite) {
        expirou = true;
        break;
      }
      espera = static_cast<int>(std::min<long long>(espera, limite - ocioso));
    }
    curl_multi_poll(multi.get(), nullptr, 0, std::max(espera, 1), nullptr);
  }

  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  FHTTPResultCode = static_cast<int>(status);

  Etapa etapa = !preparado && !transfer.cabecalhos ? Etapa::Conectar
                : transfer.enviados < corpo.size() ? Etapa::DadosEnviados
                : !transfer.cabecalhos             ? Etapa::Receber
                                                   : Etapa::Ler;
  if (abortado) {
    FInternalErrorCode = 12017;
    throw EVrexWinReqResp("Conexão foi abortada");
  }
  if (expirou) falhar(etapa, 12002);
  if (resultado == CURLE_OK) return;

  FDetalhe = erro[0] ? erro : curl_easy_strerror(resultado);
  int code;
  switch (resultado) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      code = 12006;
      break;
    case CURLE_URL_MALFORMAT:
      code = 12005;
      break;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
      code = 12007;
      etapa = Etapa::Conectar;
      break;
    case CURLE_COULDNT_CONNECT:
      code = 12029;
      etapa = Etapa::Conectar;
      break;
    case CURLE_OPERATION_TIMEDOUT:
      code = 12002;
      break;
    case CURLE_SSL_CONNECT_ERROR:
      code = 12157;
      etapa = Etapa::Enviar;
      break;
    case CURLE_PEER_FAILED_VERIFICATION: {
      long verify = X509_V_OK;
      curl_easy_getinfo(e, CURLINFO_SSL_VERIFYRESULT, &verify);
      if (verify == X509_V_ERR_CERT_HAS_EXPIRED || verify == X509_V_ERR_CERT_NOT_YET_VALID)
        code = 12037;
      else if (verify == X509_V_OK || verify == X509_V_ERR_UNSPECIFIED ||
               verify == X509_V_ERR_HOSTNAME_MISMATCH || verify == X509_V_ERR_IP_ADDRESS_MISMATCH)
        code = 12038;  // curl's own name check leaves "unspecified" behind
      else
        code = 12045;
      etapa = Etapa::Enviar;
      break;
    }
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CIPHER:
      code = 12175;
      etapa = Etapa::Enviar;
      break;
    case CURLE_SSL_CERTPROBLEM:
      code = 12186;
      etapa = Etapa::Enviar;
      break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      code = 12030;
      break;
    case CURLE_WEIRD_SERVER_REPLY:
      code = 12152;
      break;
    case CURLE_WRITE_ERROR:
      if (transfer.demais) FDetalhe = "Resposta maior que o limite de 64 MiB";
      code = 12004;
      break;
    default:
      code = 12004;
      break;
  }
  falhar(etapa, code);
}

// ---------------------------------------------------------------- providers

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
  SecureWipe(r.ProxyPass);
  r.ProxyPass = FpDFeSSL.ProxyPass();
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
  std::string pfx = FpDFeSSL.SSLCryptClass().GetCertPFXData();
  if (pfx.empty()) return;
  std::string senha = FpDFeSSL.Senha();
  std::string erro;
  auto resultado = openssl::LerPFX(pfx, senha, FCertificadoPFX, erro);
  SecureWipe(senha);
  SecureWipe(pfx);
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
