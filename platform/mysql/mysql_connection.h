#pragma once
// A small client for MySQL and MariaDB servers over MariaDB Connector/C.
//
//   mysqldb::TConnection db(options);           // connects (time-out, optional TLS)
//   mysqldb::TTransaction tx(db);
//   db.Execute("UPDATE t SET a = ? WHERE b = ?", {text, int64_t{7}});
//   tx.Commit();                                // otherwise rolled back on scope exit
//
// Every value travels as a bound parameter of a prepared statement; only
// identifiers are written into statement texts, through QuoteIdentifier.
// Failures raise EMySqlError with the server's or the library's message.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/util/errors.h"

struct st_mysql;

namespace mysqldb {

struct TConnectOptions {
  std::string host;  // name or address; "localhost" means the local socket
  unsigned port = 3306;
  std::string user;
  std::string password;
  std::string database;  // empty: none selected
  // PEM file of the authorities that may issue the server's certificate. When
  // set, the connection is refused unless it runs over TLS with a certificate
  // that chains to them and names `host`.
  std::string caFile;
  // Bounds connecting and each later read or write, so an unreachable or
  // silent server costs at most about this long (the library retries a read
  // once or twice more before giving up).
  unsigned timeoutSeconds = 5;
  bool compress = false;
};

class EMySqlError : public EKvError {
 public:
  EMySqlError(const std::string& message, unsigned code) : EKvError(message), code_(code) {}
  // The server's or library's error number (1062 duplicate key, 2003 cannot
  // connect, 2013 connection lost, ...); 0 for errors of this client.
  unsigned Code() const { return code_; }

 private:
  unsigned code_;
};

// A parameter or column value: SQL NULL, an integer or text (dates as
// "YYYY-MM-DD" text).
using TParam = std::variant<std::monostate, int64_t, std::string>;
using TRow = std::vector<std::optional<std::string>>;

class TConnection {
 public:
  TConnection() = default;
  explicit TConnection(const TConnectOptions& options) { Connect(options); }
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  void Connect(const TConnectOptions& options);
  void Close();
  bool Connected() const { return mysql_ != nullptr; }

  // The TLS cipher in use; empty over a plain connection.
  std::string TlsCipher() const;
  std::string ServerVersion() const;

  // A statement without parameters (DDL, SET, transaction control).
  void Execute(std::string_view sql);
  // A prepared statement with bound parameters; returns the rows it matched
  // (an UPDATE that leaves a row unchanged still counts it).
  uint64_t Execute(std::string_view sql, const std::vector<TParam>& params);
  // A prepared query; every column comes back as text (NULL as nullopt).
  std::vector<TRow> Query(std::string_view sql, const std::vector<TParam>& params = {});

  void Begin() { Execute("START TRANSACTION"); }
  void Commit() { Execute("COMMIT"); }
  void Rollback() { Execute("ROLLBACK"); }

  // `name` between backquotes, embedded backquotes doubled.
  static std::string QuoteIdentifier(std::string_view name);

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  void Require() const;

  st_mysql* mysql_ = nullptr;
  std::string where_;  // "user@host:port", for messages
};

// Starts a transaction; rolls it back when the scope ends without Commit.
class TTransaction {
 public:
  explicit TTransaction(TConnection& connection) : connection_(connection) { connection_.Begin(); }
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;

  void Commit();

 private:
  TConnection& connection_;
  bool done_ = false;
};

}  // namespace mysqldb
