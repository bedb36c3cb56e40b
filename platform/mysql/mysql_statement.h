#pragma once
// One prepared statement of a connection (internal to the client): binds the
// parameters, runs it and reads every column of the result as text.

#include <mysql.h>

#include <string_view>
#include <vector>

#include "platform/mysql/mysql_connection.h"

namespace mysqldb {

class TStatement {
 public:
  // Raises EMySqlError when the server refuses the text; `where` prefixes messages.
  TStatement(MYSQL* mysql, std::string_view sql, const std::string& where);
  ~TStatement();
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  // Binds `params` (their storage must outlive the call) and executes.
  void Execute(const std::vector<TParam>& params);
  uint64_t AffectedRows() const;
  // The rows of the executed query.
  std::vector<TRow> FetchAll();

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  MYSQL_STMT* stmt_ = nullptr;
  const std::string& where_;
};

}  // namespace mysqldb
