/*
 * Runs one HTTP post on a thread of its own. It uses a fresh provider from NovaInstancia, so the
 * thread never shares the facade's provider object. The constructor copies the request and starts
 * Execute last. Execute takes the facade's shared send lock, posts, then stores the response,
 * error text and codes under FState and wakes WaitFor through FChanged. Abort may come from any
 * thread: it marks the send aborted and asks a post still in progress to stop. The destructor
 * aborts and then joins.
 */
#include "foundation/ssl/dfe_send_thread.h"

#include <chrono>

#include "foundation/ssl/dfe_ssl.h"

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AHttpClass,
                               const std::string& AConteudoXML, const std::string& AURL,
                               const std::string& ASoapAction, const std::string& AMimeType) {
  if (!ADFeSSL || AConteudoXML.empty() || AURL.empty())
    throw EVrexDFeException("TDFeSendThread, parâmetros inválidos");
  FSSLHttp = AHttpClass.NovaInstancia();
  // Shared ownership keeps this mutex alive for as long as the thread holds it, whatever happens
  // to the facade.
  FSendLock = ADFeSSL->SendLock();
  FConteudoXML = AConteudoXML;
  FURL = AURL;
  FSoapAction = ASoapAction;
  FMimeType = AMimeType;
  // Started only after every field is set, because Execute reads them at once.
  FThread = std::thread([this] { Execute(); });
}

TDFeSendThread::~TDFeSendThread() {
  Abort();
  if (FThread.joinable()) FThread.join();
}

void TDFeSendThread::Execute() {
  std::string response, error;
  try {
    std::lock_guard<std::mutex> send(*FSendLock);
    bool aborted;
    {
      std::lock_guard<std::mutex> lock(FState);
      aborted = FAborted;
    }
    // A send abandoned while it waited for the lock must not go out later.
    if (aborted) throw EVrexDFeException("Conexão foi abortada");
    response = FSSLHttp->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType);
  } catch (const std::exception& e) {
    error = e.what();
    if (error.empty()) error = "Erro desconhecido";
  }
  // The codes are read after the catch, so they are also recorded when the post raised.
  std::lock_guard<std::mutex> lock(FState);
  FResponse = std::move(response);
  FExceptMessage = std::move(error);
  FHTTPResultCode = FSSLHttp->GetHTTPResultCode();
  FInternalErrorCode = FSSLHttp->GetInternalErrorCode();
  FHttpDone = true;
  FTerminated = true;
  FChanged.notify_all();
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> lock(FState);
  return FResponse;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> lock(FState);
  return FExceptMessage;
}

bool TDFeSendThread::Done() const {
  std::lock_guard<std::mutex> lock(FState);
  return FTerminated || !FResponse.empty() || !FExceptMessage.empty();
}

bool TDFeSendThread::WaitFor(int milliseconds) const {
  std::unique_lock<std::mutex> lock(FState);
  return FChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return FTerminated; });
}

void TDFeSendThread::Abort() {
  bool running;
  {
    std::lock_guard<std::mutex> lock(FState);
    FAborted = true;
    running = !FHttpDone;
  }
  // Called outside FState, so Execute, which needs FState to publish its result, is not held up
  // while the provider stops.
  if (running) FSSLHttp->Abortar();
}

int TDFeSendThread::HTTPResultCode() const {
  std::lock_guard<std::mutex> lock(FState);
  return FHTTPResultCode;
}

int TDFeSendThread::InternalErrorCode() const {
  std::lock_guard<std::mutex> lock(FState);
  return FInternalErrorCode;
}
