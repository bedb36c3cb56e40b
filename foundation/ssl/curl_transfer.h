#pragma once
// One HTTP POST on libcurl, below TVrexCurlReqResp: the state its callbacks share, the
// options of the easy handle, and the transfer loop that enforces the time-outs and the
// abort.

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/ssl/cert_context.h"
#include "foundation/ssl/http_req_resp.h"

// Time-outs of one request, ms. With TimeOut = 0 each phase has its default; the wait for
// the answer is never shorter than TimeOutRecebimentoMinimo.
struct TTemposRequisicao {
  static constexpr int kConexaoPadrao = 60000;
  static constexpr int kEnvioPadrao = 30000;
  static constexpr int kRecebimentoPadrao = 30000;

  int conexao = kConexaoPadrao;
  int envio = kEnvioPadrao;
  int recebimento = kRecebimentoPadrao;

  static TTemposRequisicao De(int TimeOut, int TimeOutRecebimentoMinimo);
};

// State of one transfer, shared with curl's callbacks.
struct TCurlTransfer {
  using Clock = std::chrono::steady_clock;

  TCurlTransfer(const std::string& corpo, std::string& saida, size_t limite)
      : data(corpo), resposta(saida), maxResposta(limite) {}

  const std::string& data;
  size_t enviados = 0;
  bool cabecalhos = false;  // the status line arrived
  bool demais = false;      // the body outgrew maxResposta
  std::string& resposta;
  size_t maxResposta;
  Clock::time_point atividade = Clock::now();
  bool legado = false;  // TLS 1.0/1.1 chosen explicitly
  const TCertContext* cliente = nullptr;

  bool TudoEnviado() const { return enviados >= data.size(); }

  static size_t Ler(char* buffer, size_t size, size_t count, void* user);
  static size_t Escrever(char* buffer, size_t size, size_t count, void* user);
  static size_t Cabecalho(char*, size_t size, size_t count, void* user);
  static CURLcode ContextoSSL(CURL*, void* sslctx, void* user);
};

using TCurlHeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Host comes from the URL; "Content-Type: <MimeType>; charset=<Charsets>" (no second
// charset when MimeType has one), "Accept-Charset", "SOAPAction" when an action is given,
// and no "Expect: 100-continue".
TCurlHeaders CabecalhosDaRequisicao(const TVrexWinReqResp& req);

// Sets every option of the POST of `transfer` on `easy`: URL, HTTP/1.1, callbacks,
// headers, user agent, connect time-out, error buffer, proxy and, when `seguro`, the TLS
// version and the verification of the server.
void ConfigurarCurl(CURL* easy, const TVrexWinReqResp& req, TCurlTransfer& transfer,
                    curl_slist* headers, char* erro, bool seguro, int timeOutConexao);

// How the transfer loop ended.
struct TFimTransferencia {
  CURLcode resultado = CURLE_OK;
  bool abortado = false;
  bool expirou = false;
  bool preparado = false;  // the connection was made and the request was about to go out
};

// Runs `easy` on the multi handle `multi` (whose connection cache keeps the connection
// for the next request) so that an abort (`abortar`, woken through the handle published
// in `multiPublicado` under `lock`) and the send and receive time-outs (idle time since
// the last activity) take effect at once, not at curl's next progress tick.
TFimTransferencia ExecutarTransferencia(CURLM* multi, CURL* easy, TCurlTransfer& transfer,
                                        const TTemposRequisicao& tempos,
                                        const std::atomic<bool>& abortar, std::mutex& lock,
                                        void*& multiPublicado);
