/*
 * A MySQL/MariaDB client over the C API. Connect configures a fresh handle (time-outs, utf8mb4, no
 * local-file loading, and verified TLS when caFile is set) and keeps it only after the server
 * accepts it. Every query method first calls Require, and every failure raises EMySqlError with
 * where_ at the start of the message. Parameterized calls go through TStatement. TTransaction
 * starts a transaction in its constructor and commits it or rolls it back in its destructor.
 */
#include "platform/mysql/mysql_connection.h"

#include <mysql.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/mysql/mysql_statement.h"

namespace mysqldb {

namespace {

// mysql_init starts the library on first use, which is not safe from two
// threads at once; start it once here instead.
void StartLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

struct TMysqlCloser {
  void operator()(MYSQL* mysql) const { mysql_close(mysql); }
};

}  // namespace

TConnection::~TConnection() {
  Close();
}

void TConnection::Connect(const TConnectOptions& options) {
  // Closing first means reconnecting frees the previous handle. where_ is set before the checks,
  // so even early errors name their target.
  Close();
  where_ = options.user + "@" + options.host + ":" + std::to_string(options.port);
  if (options.host.empty()) throw EMySqlError("servidor MySQL não informado", 0);
  // A missing CA file is reported up front with its path, rather than as a failure inside the
  // library.
  if (!options.caFile.empty() && !std::filesystem::is_regular_file(options.caFile)) {
    throw EMySqlError(
        where_ + ": arquivo de autoridades certificadoras não encontrado: " + options.caFile, 0);
  }
  StartLibrary();
  // The unique_ptr closes the handle if anything throws before the connection succeeds.
  std::unique_ptr<MYSQL, TMysqlCloser> mysql(mysql_init(nullptr));
  if (!mysql) throw EMySqlError(where_ + ": sem memória para a conexão", 0);

  // A time-out of 0 becomes 1 second.
  const unsigned timeout = std::max(1u, options.timeoutSeconds);
  mysql_optionsv(mysql.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_optionsv(mysql.get(), MYSQL_OPT_READ_TIMEOUT, &timeout);
  mysql_optionsv(mysql.get(), MYSQL_OPT_WRITE_TIMEOUT, &timeout);
  mysql_optionsv(mysql.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // A server may not ask this client to upload local files.
  const unsigned no_local_files = 0;
  mysql_optionsv(mysql.get(), MYSQL_OPT_LOCAL_INFILE, &no_local_files);
  if (options.compress) mysql_optionsv(mysql.get(), MYSQL_OPT_COMPRESS, nullptr);
  if (!options.caFile.empty()) {
    const my_bool on = 1;
    mysql_optionsv(mysql.get(), MYSQL_OPT_SSL_CA, options.caFile.c_str());
    mysql_optionsv(mysql.get(), MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    mysql_optionsv(mysql.get(), MYSQL_OPT_SSL_ENFORCE, &on);
  }
  const char* database = options.database.empty() ? nullptr : options.database.c_str();
  if (!mysql_real_connect(mysql.get(), options.host.c_str(), options.user.c_str(),
                          options.password.c_str(), database, options.port, nullptr,
                          CLIENT_FOUND_ROWS)) {
    throw EMySqlError(where_ + ": " + mysql_error(mysql.get()), mysql_errno(mysql.get()));
  }
  // The connection now owns the handle, and Close frees it.
  mysql_ = mysql.release();
}

void TConnection::Close() {
  if (mysql_) mysql_close(mysql_);
  // Resetting to null makes Close safe to repeat, including from the destructor after an explicit
  // Close.
  mysql_ = nullptr;
}

std::string TConnection::TlsCipher() const {
  Require();
  const char* cipher = mysql_get_ssl_cipher(mysql_);
  return cipher ? cipher : "";
}

std::string TConnection::ServerVersion() const {
  Require();
  return mysql_get_server_info(mysql_);
}

void TConnection::Require() const {
  if (!mysql_) throw EMySqlError(where_ + ": conexão MySQL fechada", 0);
}

void TConnection::Fail(const std::string& what) const {
  throw EMySqlError(where_ + ": " + what + ": " + mysql_error(mysql_), mysql_errno(mysql_));
}

void TConnection::Execute(std::string_view sql) {
  Require();
  if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) Fail("falha ao executar");
  // Any result set is fetched and freed so that the connection can take the next command.
  if (MYSQL_RES* result = mysql_store_result(mysql_)) mysql_free_result(result);
}

uint64_t TConnection::Execute(std::string_view sql, const std::vector<TParam>& params) {
  Require();
  TStatement statement(mysql_, sql, where_);
  statement.Execute(params);
  return statement.AffectedRows();
}

std::vector<TRow> TConnection::Query(std::string_view sql, const std::vector<TParam>& params) {
  Require();
  TStatement statement(mysql_, sql, where_);
  statement.Execute(params);
  return statement.FetchAll();
}

std::string TConnection::QuoteIdentifier(std::string_view name) {
  // An empty name or one holding NUL is refused.
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    throw EMySqlError("nome inválido para o MySQL", 0);
  }
  std::string quoted = "`";
  for (char c : name) {
    // A backquote is doubled, so a`b becomes `a``b`.
    if (c == '`') quoted += '`';
    quoted += c;
  }
  return quoted + "`";
}

TTransaction::~TTransaction() {
  // done_ becomes true only after Commit succeeds, so a failed COMMIT still leads to a rollback
  // here.
  if (done_) return;
  try {
    connection_.Rollback();
  } catch (const EMySqlError&) {
    // A lost connection: the server rolls the transaction back itself.
  }
}

void TTransaction::Commit() {
  connection_.Commit();
  done_ = true;
}

}  // namespace mysqldb
