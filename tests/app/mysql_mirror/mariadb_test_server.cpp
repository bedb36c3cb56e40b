/*
 * Supplies MariaDB settings for tests in two ways. A shared server is read from the KV_MYSQL_*
 * environment variables, while a private server is started by a shell script in a scratch folder
 * that writes its settings as export lines. TScratchDatabase creates a uniquely named database on
 * either kind of server and drops it on destruction, and Db connects to it lazily. TPrivateMariaDb
 * runs the script on construction, on Stop and Start, and on destruction.
 */
#include "tests/app/mysql_mirror/mariadb_test_server.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"

namespace kvtest {

namespace {

// An unset variable reads as "", so callers test for emptiness rather than presence.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "export NAME=VALUE" lines of a settings file written by the server script.
std::map<std::string, std::string> ReadExports(const std::filesystem::path& file) {
  std::map<std::string, std::string> values;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string prefix = "export ";
    // An rfind at position 0 is a prefix test, so lines not starting with "export " are skipped.
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // The name lies between the prefix and the first '=' and the value is the rest, taken
    // verbatim: "export KV_MYSQL_PORT=3306" maps KV_MYSQL_PORT to "3306".
    values[line.substr(prefix.size(), equals - prefix.size())] = line.substr(equals + 1);
  }
  return values;
}

mysqldb::TConnectOptions FromSettings(const std::map<std::string, std::string>& values) {
  mysqldb::TConnectOptions options;
  // at throws std::out_of_range when a key is absent, and stoul throws on a non-numeric port.
  options.host = values.at("KV_MYSQL_HOST");
  options.port = static_cast<unsigned>(std::stoul(values.at("KV_MYSQL_PORT")));
  options.user = values.at("KV_MYSQL_USER");
  options.password = values.at("KV_MYSQL_PASSWORD");
  return options;
}

}  // namespace

std::optional<mysqldb::TConnectOptions> SharedMariaDb() {
  // Only host and port decide whether a shared server exists; user and password may be empty.
  if (Env("KV_MYSQL_HOST").empty() || Env("KV_MYSQL_PORT").empty()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (const char* name : {"KV_MYSQL_HOST", "KV_MYSQL_PORT", "KV_MYSQL_USER", "KV_MYSQL_PASSWORD"})
    values[name] = Env(name);
  return FromSettings(values);
}

std::string SharedMariaDbCa() {
  return Env("KV_MYSQL_CA");
}

bool HaveMariaDbServer() {
  // The shell exits with 0 when mariadbd is on PATH or executable in /usr/sbin.
  return std::system("command -v mariadbd >/dev/null 2>&1 || test -x /usr/sbin/mariadbd") == 0;
}

TScratchDatabase::TScratchDatabase(const mysqldb::TConnectOptions& server) : options_(server) {
  // The process id plus a per-process counter keeps names distinct across parallel test processes
  // and within one, e.g. kvt_4812_1 and then kvt_4812_2.
  static std::atomic<int> counter{0};
  options_.database = "kvt_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  mysqldb::TConnection admin(server);
  // The database is dropped first so that one left under the same name does not make CREATE fail.
  admin.Execute("DROP DATABASE IF EXISTS " + options_.database);
  admin.Execute("CREATE DATABASE " + options_.database + " DEFAULT CHARACTER SET utf8mb4");
}

TScratchDatabase::~TScratchDatabase() {
  try {
    // The test's own connection is closed before the database it uses is dropped.
    db_.reset();
    mysqldb::TConnectOptions server = options_;
    // The admin connection has no database selected, because options_ names the one being dropped.
    server.database.clear();
    mysqldb::TConnection admin(server);
    admin.Execute("DROP DATABASE IF EXISTS " + options_.database);
  } catch (const mysqldb::EMySqlError&) {
    // A server stopped by the test takes its databases with it.
  }
}

mysqldb::TConnection& TScratchDatabase::Db() {
  // The link is remade whenever it is missing or lost, for example after a private server's Stop
  // and Start.
  if (!db_ || !db_->Connected()) db_ = std::make_unique<mysqldb::TConnection>(options_);
  return *db_;
}

TPrivateMariaDb::TPrivateMariaDb() : dir_("kvmariadb") {
  Start();
}

TPrivateMariaDb::~TPrivateMariaDb() {
  try {
    // Failures are swallowed so that a server that is already stopped cannot throw out of the
    // destructor.
    Script("stop");
  } catch (const std::exception&) {
  }
}

void TPrivateMariaDb::Script(const std::string& action) {
  const std::string script = std::string(KV_SOURCE_DIR) + "/scripts/mariadb-test-server.sh";
  int status = 0;
  // stderr is merged into the captured output, so a failing script's own message ends up in the
  // exception.
  const std::string out =
      Run(ShellQuote(script) + " " + action + " " + ShellQuote(dir_.path().string()) + " 2>&1",
          &status);
  if (status != 0) throw std::runtime_error("mariadb-test-server.sh " + action + ": " + out);
}

void TPrivateMariaDb::Start() {
  Script("start");
  // The settings are re-read on every Start from the env file the script writes into dir_.
  options_ = FromSettings(ReadExports(dir_.path() / "env"));
}

void TPrivateMariaDb::Stop() {
  Script("stop");
}

}  // namespace kvtest
