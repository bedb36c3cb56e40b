#pragma once
// MariaDB servers for the tests.
//
// The shared one is started by scripts/test.sh (scripts/start-test-services.sh)
// and found through KV_MYSQL_HOST, KV_MYSQL_PORT, KV_MYSQL_USER,
// KV_MYSQL_PASSWORD and KV_MYSQL_CA; each test works in a database of its own
// (TScratchDatabase). A test that stops the server starts a private one
// (TPrivateMariaDb) with scripts/mariadb-test-server.sh.

#include <memory>
#include <optional>
#include <string>

#include "platform/mysql/mysql_connection.h"
#include "tests/support/ci.h"
#include "tests/support/scratch_dir.h"

namespace kvtest {

// The shared server's settings (no database, no TLS); nullopt when the
// environment does not name one.
std::optional<mysqldb::TConnectOptions> SharedMariaDb();
// The authority of the shared server's TLS certificate (KV_MYSQL_CA).
std::string SharedMariaDbCa();
// Whether the MariaDB server programs are installed.
bool HaveMariaDbServer();

// A database with a unique name on a server, dropped when the object goes.
class TScratchDatabase {
 public:
  explicit TScratchDatabase(const mysqldb::TConnectOptions& server);
  ~TScratchDatabase();
  TScratchDatabase(const TScratchDatabase&) = delete;
  TScratchDatabase& operator=(const TScratchDatabase&) = delete;

  // The server's settings with this database selected.
  const mysqldb::TConnectOptions& Options() const { return options_; }
  // A connection of the test's own to the database, for checks.
  mysqldb::TConnection& Db();

 private:
  mysqldb::TConnectOptions options_;
  std::unique_ptr<mysqldb::TConnection> db_;
};

// A server of the test's own on a free loopback port, stopped and removed
// with the object; Stop and Start keep its data and port.
class TPrivateMariaDb {
 public:
  TPrivateMariaDb();
  ~TPrivateMariaDb();
  TPrivateMariaDb(const TPrivateMariaDb&) = delete;
  TPrivateMariaDb& operator=(const TPrivateMariaDb&) = delete;

  void Start();
  void Stop();
  const mysqldb::TConnectOptions& Options() const { return options_; }

 private:
  void Script(const std::string& action);

  ScratchDir dir_;
  mysqldb::TConnectOptions options_;
};

}  // namespace kvtest

// Skips the current test with a clear message when no test server is set;
// fails instead under CI, where scripts/test.sh always starts one.
#define KV_REQUIRE_MARIADB()                                                         \
  do {                                                                               \
    if (!::kvtest::SharedMariaDb()) {                                                \
      if (::kvtest::UnderCi())                                                       \
        FAIL() << "MariaDB test server not set: run scripts/test.sh, or source "     \
                  "scripts/start-test-services.sh before ctest";                     \
      GTEST_SKIP() << "MariaDB test server not set: run scripts/test.sh, or source " \
                      "scripts/start-test-services.sh before ctest";                 \
    }                                                                                \
  } while (0)
