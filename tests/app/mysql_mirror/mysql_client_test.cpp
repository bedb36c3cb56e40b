// The MariaDB client against a real server: bound values arrive as they were
// sent, transactions, TLS with the server verified, and failures to connect.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/mysql/mysql_connection.h"
#include "tests/app/mysql_mirror/mariadb_test_server.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/scratch_dir.h"

using mysqldb::EMySqlError;
using mysqldb::TConnection;
using mysqldb::TParam;

namespace {

// Each test works in its own scratch database on the shared server and is guarded by
// KV_REQUIRE_MARIADB.
class MySqlClient : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_MARIADB();
    database_ = std::make_unique<kvtest::TScratchDatabase>(*kvtest::SharedMariaDb());
  }
  std::unique_ptr<kvtest::TScratchDatabase> database_;
};

TEST_F(MySqlClient, BoundValuesArriveAsSent) {
  TConnection& db = database_->Db();
  // The table name holds a backtick, so every statement below also goes through the identifier
  // quoting.
  const std::string table = TConnection::QuoteIdentifier("odd`name");
  db.Execute("CREATE TABLE " + table + " (ID INT, TXT TEXT, N BIGINT NULL)");
  // Quotes, backslash, backtick, text shaped like SQL, accented UTF-8, 600 characters and the
  // empty string: each one must come back byte for byte.
  const std::vector<std::string> texts = {"O'Brien \"aspas\" \\ barra `crase`",
                                          "x'); DROP TABLE t; --", "Ação São Paulo ÇÃÕ",
                                          std::string(600, 'z'), ""};
  for (size_t i = 0; i < texts.size(); ++i) {
    // Odd rows bind an empty TParam and read back without a value; even rows bind 1 shifted by 40,
    // which is 1099511627776 and does not fit in 32 bits.
    EXPECT_EQ(1u, db.Execute("INSERT INTO " + table + " VALUES (?, ?, ?)",
                             {int64_t(i), texts[i], i % 2 ? TParam{} : TParam{int64_t{1} << 40}}));
  }
  const auto rows = db.Query("SELECT ID, TXT, N FROM " + table + " ORDER BY ID");
  ASSERT_EQ(texts.size(), rows.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    // Columns come back as text, so the integer ID is compared with std::to_string(i).
    EXPECT_EQ(std::to_string(i), rows[i][0]);
    EXPECT_EQ(texts[i], rows[i][1]);
    if (i % 2)
      EXPECT_FALSE(rows[i][2].has_value());
    else
      EXPECT_EQ("1099511627776", rows[i][2]);
  }
  // An update that changes nothing still reports the row it matched.
  EXPECT_EQ(1u, db.Execute("UPDATE " + table + " SET TXT = TXT WHERE ID = ?", {int64_t{0}}));
  // Two bound values for a three-column insert raise EMySqlError rather than inserting a partial
  // row.
  EXPECT_THROW(db.Execute("INSERT INTO " + table + " VALUES (?, ?)", {int64_t{1}, "a"}),
               EMySqlError);
}

TEST_F(MySqlClient, TransactionsCommitOrRollBack) {
  TConnection& db = database_->Db();
  // InnoDB is used so that a rollback has an effect on the table.
  db.Execute("CREATE TABLE T (ID INT) ENGINE=InnoDB");
  {
    // This transaction ends without Commit, and only the row 2 committed below is found, so
    // leaving the scope rolls back the insert of 1.
    mysqldb::TTransaction transaction(db);
    db.Execute("INSERT INTO T VALUES (?)", {int64_t{1}});
  }
  {
    mysqldb::TTransaction transaction(db);
    db.Execute("INSERT INTO T VALUES (?)", {int64_t{2}});
    transaction.Commit();
  }
  const auto rows = db.Query("SELECT ID FROM T");
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("2", rows[0][0]);
}

TEST_F(MySqlClient, TlsVerifiesTheServerAgainstTheGivenAuthority) {
  const std::string ca = kvtest::SharedMariaDbCa();
  // The test is skipped when no certificate authority is configured for the shared server.
  if (ca.empty()) GTEST_SKIP() << "KV_MYSQL_CA not set";
  mysqldb::TConnectOptions options = database_->Options();
  options.caFile = ca;
  TConnection verified(options);
  // A non-empty cipher name shows that the verified connection runs over TLS.
  EXPECT_FALSE(verified.TlsCipher().empty());

  // An authority that did not issue the server's certificate.
  kvtest::ScratchDir dir;
  const std::string other = (dir / "other-ca.pem").string();
  int status = 0;
  // A fresh self-signed authority valid for one day, made with openssl; the shell output is kept
  // so a failure can be shown.
  const std::string out = kvtest::Run(
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=other -keyout " +
          kvtest::ShellQuote((dir / "other-ca.key").string()) + " -out " +
          kvtest::ShellQuote(other) + " 2>&1",
      &status);
  ASSERT_EQ(0, status) << out;
  options.caFile = other;
  // Both an authority that did not sign the server's certificate and a file that does not exist
  // must refuse the connection.
  EXPECT_THROW(TConnection{options}, EMySqlError);
  options.caFile = (dir / "missing.pem").string();
  EXPECT_THROW(TConnection{options}, EMySqlError);
}

// A loopback port that accepts connections and never says a word.
class TSilentServer {
 public:
  // Binding port 0 on loopback lets the kernel choose a free port, which getsockname reads back;
  // the socket listens but never accepts or writes, so a client's handshake only waits.
  TSilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(fd_, 4);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket frees the port, so a later connection to it is refused.
  ~TSilentServer() { ::close(fd_); }
  unsigned Port() const { return port_; }

 private:
  int fd_;
  unsigned port_;
};

TEST_F(MySqlClient, ConnectionFailuresRaiseWithTheReason) {
  mysqldb::TConnectOptions options = database_->Options();
  // A one-second limit keeps the wait on the silent server short.
  options.timeoutSeconds = 1;

  mysqldb::TConnectOptions wrong_password = options;
  wrong_password.password += "x";
  try {
    TConnection db(wrong_password);
    ADD_FAILURE() << "connected with a wrong password";
  } catch (const EMySqlError& error) {
    // 1045 is the server's access-denied code for a wrong password.
    EXPECT_EQ(1045u, error.Code()) << error.what();
  }

  TSilentServer silent;
  mysqldb::TConnectOptions silent_options = options;
  silent_options.port = silent.Port();
  // The silent server must make the connection raise after the time limit instead of waiting
  // forever.
  EXPECT_THROW(TConnection{silent_options}, EMySqlError);

  mysqldb::TConnectOptions closed = options;
  {
    // The server is destroyed at the end of this block, so its port is closed, and the error text
    // must name that port.
    TSilentServer gone;
    closed.port = gone.Port();
  }
  try {
    TConnection db(closed);
    ADD_FAILURE() << "connected to a closed port";
  } catch (const EMySqlError& error) {
    EXPECT_NE(std::string(error.what()).find(std::to_string(closed.port)), std::string::npos);
  }
}

}  // namespace
