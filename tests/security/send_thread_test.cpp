// The send thread: a send given up on never goes out later.

#include <gtest/gtest.h>

#include "foundation/ssl/dfe_send_thread.h"
#include "foundation/ssl/dfe_ssl.h"
#include "tests/support/https_test_server.h"
#include "tests/support/test_ssl.h"

namespace {

// Each pair leaves exactly one of content and URL empty. The constructor must throw with this
// fixed message before any thread starts, so reaching ADD_FAILURE means an empty value was
// accepted.
TEST(SendThread, InvalidParameters) {
  TDFeSSL ssl;
  for (auto [conteudo, url] : {std::pair{"", "https://127.0.0.1/"}, std::pair{"<a/>", ""}}) {
    try {
      TDFeSendThread thread(&ssl, ssl.SSLHttpClass(), conteudo, url, "", "");
      ADD_FAILURE();
    } catch (const EVrexDFeException& e) {
      EXPECT_EQ(std::string(e.what()), "TDFeSendThread, parâmetros inválidos");
    }
  }
}

TEST(SendThread, SendAbandonedWhileWaitingForTheLockNeverGoesOut) {
  kvtest::HttpsTestServer server({});
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  ssl.CarregarCertificado();
  // Holding the SSL object's send lock here keeps the new thread blocked before it can send
  // anything.
  std::unique_lock<std::mutex> busy(*ssl.SendLock());  // another send is running
  TDFeSendThread thread(&ssl, ssl.SSLHttpClass(), "<lote/>", server.Url(), "", "text/xml");
  // The 100 ms wait must time out, which shows the thread is still blocked on the lock.
  EXPECT_FALSE(thread.WaitFor(100));
  // Abort comes while the thread still waits and the lock is released only after it, so the thread
  // must see the abort once it gets the lock. The server's empty request list shows nothing went
  // out.
  thread.Abort();
  busy.unlock();
  EXPECT_TRUE(thread.WaitFor(5000));
  EXPECT_EQ(thread.ExceptMessage(), "Conexão foi abortada");
  EXPECT_TRUE(thread.Response().empty());
  EXPECT_TRUE(server.Requests().empty());
}

TEST(SendThread, FinishedSendKeepsResponseAndCodes) {
  kvtest::HttpsTestServer server({});
  server.Reply({202, "<aceito/>"});
  TDFeSSL ssl;
  kvtest::ConfigureTestSSL(ssl);
  ssl.CarregarCertificado();
  TDFeSendThread thread(&ssl, ssl.SSLHttpClass(), "<lote/>", server.Url(), "", "text/xml");
  // ASSERT stops the test here, so the checks below never read the state of a thread that has not
  // finished.
  ASSERT_TRUE(thread.WaitFor(5000));
  EXPECT_TRUE(thread.Done());
  EXPECT_EQ(thread.Response(), "<aceito/>");
  EXPECT_EQ(thread.HTTPResultCode(), 202);
}

}  // namespace
