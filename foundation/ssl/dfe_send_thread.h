#pragma once
// TDFeSendThread: one HTTP send on a thread of its own, so that the caller can give up
// after a deadline. The thread uses its own provider instance and the facade's send lock.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TDFeSSL;
class TDFeSSLHttpClass;

class TDFeSendThread {
 public:
  // Starts the send at once. Raises "TDFeSendThread, parâmetros inválidos" when the facade
  // is missing or the content or URL is empty.
  TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& AHttpClass,
                 const std::string& AConteudoXML, const std::string& AURL,
                 const std::string& ASoapAction, const std::string& AMimeType);
  // Aborts a send still running and waits for the thread.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  std::string Response() const;
  std::string ExceptMessage() const;
  // True when the thread finished, or a response or an error message is present.
  bool Done() const;
  // Waits until Done or the time has passed; returns Done.
  bool WaitFor(int milliseconds) const;
  // Stops the send: a send not yet started never starts, a running one is aborted.
  void Abort();
  int HTTPResultCode() const;
  int InternalErrorCode() const;

 private:
  void Execute();

  std::unique_ptr<TDFeSSLHttpClass> FSSLHttp;
  std::shared_ptr<std::mutex> FSendLock;
  std::string FConteudoXML, FURL, FSoapAction, FMimeType;
  mutable std::mutex FState;
  mutable std::condition_variable FChanged;
  std::string FResponse;
  std::string FExceptMessage;
  bool FHttpDone = false;
  bool FTerminated = false;
  bool FAborted = false;
  int FHTTPResultCode = 0;
  int FInternalErrorCode = 0;
  std::thread FThread;
};
