/*
 * Runs one HTTP POST on libcurl. ConfigurarCurl points the easy handle's callbacks at a
 * TCurlTransfer. The callbacks feed the body, collect the answer up to a cap and stamp `atividade`
 * on every read, write or header. ContextoSSL installs the client certificate when curl builds the
 * TLS context. ExecutarTransferencia drives the handle on a multi handle and measures idle time
 * against `atividade`, so callers must configure the handle before running it.
 */
#include "foundation/ssl/curl_transfer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cstring>

#include "foundation/util/text_utils.h"

namespace {

// The longest the loop sleeps between two looks at the abort flag and the time-outs, ms.
constexpr int kVigilanciaMaxima = 1000;

// The explicit versions set both the floor and the ceiling, so LT_TLSv1_1 allows 1.1 only. Any
// other value sets only the floor, 1.2.
long VersaoTLS(TSSLType tipo) {
  switch (tipo) {
    case LT_TLSv1:
      return static_cast<long>(CURL_SSLVERSION_TLSv1_0) |
             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_0);
    case LT_TLSv1_1:
      return static_cast<long>(CURL_SSLVERSION_TLSv1_1) |
             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_1);
    case LT_TLSv1_2:
      return static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2);
    default:
      return CURL_SSLVERSION_TLSv1_2;  // 1.2 or newer
  }
}

}  // namespace

TTemposRequisicao TTemposRequisicao::De(int TimeOut, int TimeOutRecebimentoMinimo) {
  TTemposRequisicao tempos;
  // A positive TimeOut replaces all three defaults. For example, TimeOut 10000 with minimum 20000
  // gives 10000 to connect and to send, and 20000 to receive. TimeOut 0 with minimum 45000 keeps
  // 60000 and 30000 and raises receiving to 45000.
  if (TimeOut > 0) tempos.conexao = tempos.envio = tempos.recebimento = TimeOut;
  tempos.recebimento = std::max(tempos.recebimento, TimeOutRecebimentoMinimo);
  return tempos;
}

size_t TCurlTransfer::Ler(char* buffer, size_t size, size_t count, void* user) {
  auto* t = static_cast<TCurlTransfer*>(user);
  // Copies at most what curl's buffer holds from where the last call stopped. Once everything has
  // been sent, n is 0, which tells curl the upload is over.
  size_t n = std::min(size * count, t->data.size() - t->enviados);
  std::memcpy(buffer, t->data.data() + t->enviados, n);
  t->enviados += n;
  t->atividade = Clock::now();
  return n;
}

size_t TCurlTransfer::Escrever(char* buffer, size_t size, size_t count, void* user) {
  auto* t = static_cast<TCurlTransfer*>(user);
  size_t n = size * count;
  t->atividade = Clock::now();
  // The answer is checked against the cap before it is appended, so `resposta` never grows past
  // maxResposta.
  if (t->resposta.size() + n > t->maxResposta) {
    t->demais = true;
    return 0;  // makes curl stop with a write error
  }
  t->resposta.append(buffer, n);
  return n;
}

// Header contents are not kept. Returning the full length accepts the line, and the call only
// marks that headers arrived and that the line counts as activity.
size_t TCurlTransfer::Cabecalho(char*, size_t size, size_t count, void* user) {
  auto* t = static_cast<TCurlTransfer*>(user);
  t->cabecalhos = true;
  t->atividade = Clock::now();
  return size * count;
}

CURLcode TCurlTransfer::ContextoSSL(CURL*, void* sslctx, void* user) {
  auto* t = static_cast<TCurlTransfer*>(user);
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  // TLS 1.0 and 1.1 sign the handshake with SHA-1, which the default level refuses.
  if (t->legado) SSL_CTX_set_security_level(ctx, 0);
  // The certificate and key are set on the context curl builds for this handle, before the
  // handshake starts.
  if (t->cliente) {
    if (SSL_CTX_use_certificate(ctx, t->cliente->Certificado) != 1 ||
        SSL_CTX_use_PrivateKey(ctx, t->cliente->ChavePrivada) != 1)
      return CURLE_SSL_CERTPROBLEM;
    // The add1 call takes its own reference, so the chain stays owned by `cliente`.
    if (t->cliente->Cadeia)
      for (int i = 0; i < sk_X509_num(t->cliente->Cadeia); ++i)
        SSL_CTX_add1_chain_cert(ctx, sk_X509_value(t->cliente->Cadeia, i));
    // This catches a key that does not belong to the certificate before the server sees it.
    if (SSL_CTX_check_private_key(ctx) != 1) return CURLE_SSL_CERTPROBLEM;
  }
  return CURLE_OK;
}

TCurlHeaders CabecalhosDaRequisicao(const TVrexWinReqResp& req) {
  TCurlHeaders headers(nullptr, curl_slist_free_all);
  // curl_slist_append returns the new head of the list, so ownership is released to it and then
  // taken back.
  auto acrescentar = [&](const std::string& line) {
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  std::string contentType = "Content-Type: " + req.MimeType;
  // The check ignores letter case. "text/xml; Charset=UTF-8" stays as given, while
  // "application/soap+xml" with Charsets "utf-8" becomes "application/soap+xml; charset=utf-8".
  if (LowerCaseAscii(req.MimeType).find("charset=") == std::string::npos)
    contentType += "; charset=" + req.Charsets;
  acrescentar(contentType);
  acrescentar("Accept-Charset: " + req.Charsets);
  if (!req.SOAPAction.empty()) acrescentar("SOAPAction: \"" + req.SOAPAction + "\"");
  // An empty "Expect:" stops curl from adding "Expect: 100-continue" and waiting for the server's
  // go-ahead.
  acrescentar("Expect:");
  return headers;
}

void ConfigurarCurl(CURL* e, const TVrexWinReqResp& req, TCurlTransfer& transfer,
                    curl_slist* headers, char* erro, bool seguro, int timeOutConexao) {
  curl_easy_setopt(e, CURLOPT_URL, req.Url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // This keeps curl from using signals for its time-outs, which matters when transfers run on
  // other threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.data.size()));
  curl_easy_setopt(e, CURLOPT_READFUNCTION, &TCurlTransfer::Ler);
  curl_easy_setopt(e, CURLOPT_READDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &TCurlTransfer::Escrever);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  // An answer announcing more than the cap is refused before its body is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxResposta));
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &TCurlTransfer::Cabecalho);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(e, CURLOPT_USERAGENT, req.UserAgent.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOutConexao));
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, erro);
  if (!req.ProxyHost.empty()) {
    std::string proxy = req.ProxyHost;
    // A port of "0" counts as no port.
    if (!req.ProxyPort.empty() && req.ProxyPort != "0") proxy += ":" + req.ProxyPort;
    curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str());
    if (!TrimText(req.ProxyUser).empty()) {
      curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, req.ProxyUser.c_str());
      curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, req.ProxyPass.Value().c_str());
      curl_easy_setopt(e, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    }
  }
  // Plain http stops here, with no TLS options and no ContextoSSL hook.
  if (!seguro) return;
  curl_easy_setopt(e, CURLOPT_SSLVERSION, VersaoTLS(req.SSLType));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!req.ArquivoCA.empty()) {
    curl_easy_setopt(e, CURLOPT_CAINFO, req.ArquivoCA.c_str());
    // Clearing CAPATH makes the given file the only source of trusted roots.
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &TCurlTransfer::ContextoSSL);
  curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &transfer);
}

TFimTransferencia ExecutarTransferencia(CURLM* multi, CURL* e, TCurlTransfer& transfer,
                                        const TTemposRequisicao& tempos,
                                        const std::atomic<bool>& abortar, std::mutex& lock,
                                        void*& multiPublicado) {
  curl_multi_add_handle(multi, e);
  {
    std::lock_guard<std::mutex> guard(lock);
    // The handle is published under the lock so that another thread setting the abort flag can
    // wake the poll below.
    multiPublicado = multi;
  }
  struct Desligar {
    std::mutex& lock;
    void*& publicado;
    CURLM* multi;
    CURL* easy;
    // This runs on every return, so the handle is unpublished before the easy handle leaves the
    // multi handle.
    ~Desligar() {
      {
        std::lock_guard<std::mutex> guard(lock);
        publicado = nullptr;
      }
      curl_multi_remove_handle(multi, easy);
    }
  } desligar{lock, multiPublicado, multi, e};

  TFimTransferencia fim;
  for (;;) {
    int running = 0;
    curl_multi_perform(multi, &running);
    // When curl has finished, the result of the transfer comes from its DONE message, and CURLE_OK
    // is kept if none arrives.
    if (!running) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) fim.resultado = msg->data.result;
      return fim;
    }
    if (abortar) {
      fim.abortado = true;
      return fim;
    }
    auto agora = TCurlTransfer::Clock::now();
    // A positive pre-transfer time means the connection is up. `atividade` is restarted then, so
    // the time spent connecting (limited by CURLOPT_CONNECTTIMEOUT_MS) does not count against the
    // send time-out.
    if (!fim.preparado) {
      curl_off_t pretransfer = 0;
      curl_easy_getinfo(e, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
      if (pretransfer > 0) {
        fim.preparado = true;
        transfer.atividade = agora;
      }
    }
    int limite = 0;
    // Before the connection is up, the limit stays 0 and no idle check is made.
    if (fim.preparado) limite = transfer.TudoEnviado() ? tempos.recebimento : tempos.envio;
    int espera = kVigilanciaMaxima;
    if (limite > 0) {
      auto ocioso =
          std::chrono::duration_cast<std::chrono::milliseconds>(agora - transfer.atividade).count();
      if (ocioso >= limite) {
        fim.expirou = true;
        return fim;
      }
      // The poll never sleeps past the deadline. For example, with a limit of 30000 and 29400 ms
      // idle, it waits 600 ms instead of 1000.
      espera = static_cast<int>(std::min<long long>(espera, limite - ocioso));
    }
    // At least 1 ms, so a deadline that has just been reached does not turn into a busy loop.
    curl_multi_poll(multi, nullptr, 0, std::max(espera, 1), nullptr);
  }
}
