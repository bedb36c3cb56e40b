#include "foundation/ssl/http_curl.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

#include "foundation/ssl/curl_failure.h"
#include "foundation/ssl/curl_transfer.h"
#include "foundation/ssl/request_errors.h"
#include "foundation/util/text_utils.h"

using namespace request_error;

namespace {

void GarantirCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    openssl::GarantirProvedores();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

bool CurlComOpenSSL() {
  static const bool comOpenSSL = [] {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info && info->ssl_version && std::strstr(info->ssl_version, "OpenSSL");
  }();
  return comOpenSSL;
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

// The SHA-256 of a client certificate ("?" when it cannot be taken). The last one
// taken is kept with a reference to its certificate, so that no other certificate can
// be at its address while it is kept: every request of a press presents the same one.
std::string ImpressaoDoCertificado(X509* certificado) {
  static std::mutex lock;
  static X509* ultimo = nullptr;
  static std::string impressao;
  std::lock_guard<std::mutex> guard(lock);
  if (certificado == ultimo) return impressao;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (X509_digest(certificado, EVP_sha256(), digest, &tamanho) != 1) return "?";
  X509_up_ref(certificado);
  X509_free(ultimo);
  ultimo = certificado;
  impressao.assign(reinterpret_cast<const char*>(digest), tamanho);
  return impressao;
}

// What a kept connection was made with that curl does not compare itself: the client
// certificate (its SHA-256) and the TLS 1.0/1.1 security level.
std::string ChaveDaConexao(const TCurlTransfer& transfer) {
  std::string chave = transfer.legado ? "legado:" : "atual:";
  if (!transfer.cliente) return chave;
  return chave + ImpressaoDoCertificado(transfer.cliente->Certificado);
}

// Multi handles between requests, with their connection caches: the next request to the
// same service takes one back and reuses its connection (no new TLS handshake, no new
// reading of the authorities). Each send runs on an object of its own, so they are kept
// here, by what curl does not compare when it picks a connection (ChaveDaConexao): a
// connection made with one client certificate never serves another. A request owns its
// handle until it gives it back; one that failed is not given back.
class TConexoesMantidas {
 public:
  ~TConexoesMantidas() {
    for (auto& [chave, multi] : ociosas_) curl_multi_cleanup(multi);
  }
  CURLM* Tomar(const std::string& chave) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      for (auto it = ociosas_.begin(); it != ociosas_.end(); ++it) {
        if (it->first != chave) continue;
        CURLM* multi = it->second;
        ociosas_.erase(it);
        return multi;
      }
    }
    return curl_multi_init();
  }
  void Devolver(const std::string& chave, CURLM* multi) {
    CURLM* sobra = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (ociosas_.size() >= kMaximo) {
        sobra = ociosas_.front().second;
        ociosas_.pop_front();
      }
      ociosas_.emplace_back(chave, multi);
    }
    if (sobra) curl_multi_cleanup(sobra);
  }

 private:
  static constexpr size_t kMaximo = 4;
  std::mutex lock_;
  std::deque<std::pair<std::string, CURLM*>> ociosas_;
};

TConexoesMantidas& ConexoesMantidas() {
  static TConexoesMantidas conexoes;
  return conexoes;
}

// Where the transfer stood when it stopped.
TEtapaRequisicao EtapaAtingida(const TFimTransferencia& fim, const TCurlTransfer& transfer) {
  if (!fim.preparado && !transfer.cabecalhos) return TEtapaRequisicao::Conectar;
  if (!transfer.TudoEnviado()) return TEtapaRequisicao::DadosEnviados;
  if (!transfer.cabecalhos) return TEtapaRequisicao::Receber;
  return TEtapaRequisicao::Ler;
}

}  // namespace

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
  if (code == kErroInterno && !FDetalhe.empty()) return texto + " (" + FDetalhe + ")";
  return texto.empty() ? FDetalhe : texto;
}

void TVrexCurlReqResp::Falhar(TEtapaRequisicao etapa, int code) {
  FInternalErrorCode = code;
  throw EVrexWinReqResp(TextoDaEtapa(etapa) + GetWinInetError(code));
}

void TVrexCurlReqResp::FalharAbortada() {
  FInternalErrorCode = kCancelada;
  throw EVrexWinReqResp("Conexão foi abortada");
}

bool TVrexCurlReqResp::ValidarUrl() {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  char* scheme = nullptr;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, Url.c_str(), 0) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
    Falhar(TEtapaRequisicao::Conectar, kUrlInvalida);
  std::string esquema = UpperCaseAscii(scheme);
  curl_free(scheme);
  if (esquema != "HTTPS" && esquema != "HTTP")
    Falhar(TEtapaRequisicao::Conectar, kEsquemaNaoSuportado);
  return esquema == "HTTPS";
}

void TVrexCurlReqResp::PrepararTLS(TCurlTransfer& transfer) {
  if (CertContext && CertContext->Certificado) {
    if (!CertContext->ChavePrivada) {
      FInternalErrorCode = kCertificadoClienteSemChave;
      throw EVrexWinReqResp("Falha ajustando WINHTTP_OPTION_CLIENT_CERT_CONTEXT. Erro:" +
                            GetWinInetError(kCertificadoClienteSemChave));
    }
    transfer.cliente = CertContext;
  }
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
  if (FAbortado) FalharAbortada();
  GarantirCurl();
  if (!CurlComOpenSSL()) {
    FDetalhe = "libcurl sem suporte a OpenSSL";
    Falhar(TEtapaRequisicao::Conectar, kErroInterno);
  }

  const bool seguro = ValidarUrl();
  const std::string corpo = EncodeDataToUTF8 ? Latin1ParaUTF8(Data) : Data;
  TCurlTransfer transfer(corpo, Resp, kMaxResposta);
  if (seguro) PrepararTLS(transfer);
  const TTemposRequisicao tempos = TTemposRequisicao::De(TimeOut, TimeOutRecebimentoMinimo);

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  TCurlHeaders headers = CabecalhosDaRequisicao(*this);
  char erro[CURL_ERROR_SIZE] = {0};
  ConfigurarCurl(easy.get(), *this, transfer, headers.get(), erro, seguro, tempos.conexao);

  const std::string chave = ChaveDaConexao(transfer);
  std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(ConexoesMantidas().Tomar(chave),
                                                              curl_multi_cleanup);
  const TFimTransferencia fim = ExecutarTransferencia(multi.get(), easy.get(), transfer, tempos,
                                                      FAbortado, FMultiLock, FMulti);
  // A connection left in an unknown state is not offered to the next request.
  if (!fim.abortado && !fim.expirou && fim.resultado == CURLE_OK)
    ConexoesMantidas().Devolver(chave, multi.release());

  long status = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
  FHTTPResultCode = static_cast<int>(status);

  const TEtapaRequisicao etapa = EtapaAtingida(fim, transfer);
  if (fim.abortado) FalharAbortada();
  if (fim.expirou) Falhar(etapa, kTimeOut);
  if (fim.resultado == CURLE_OK) return;

  FDetalhe = erro[0] ? erro : curl_easy_strerror(fim.resultado);
  if ((fim.resultado == CURLE_WRITE_ERROR && transfer.demais) ||
      fim.resultado == CURLE_FILESIZE_EXCEEDED)
    FDetalhe = "Resposta maior que o limite de " + std::to_string(kMaxResposta >> 20) + " MiB";
  long verificacao = X509_V_OK;
  if (fim.resultado == CURLE_PEER_FAILED_VERIFICATION)
    curl_easy_getinfo(easy.get(), CURLINFO_SSL_VERIFYRESULT, &verificacao);
  const TFalhaRequisicao falha = TraduzirFalhaCurl(fim.resultado, verificacao, etapa);
  Falhar(falha.etapa, falha.codigo);
}
