#pragma once
// What TQuery's two ways of holding its rows share: a prepared statement that
// finalizes itself, the binding of the query's parameters, and the reading of
// a result column as a TValue (a DATE or DATETIME column's text as a date).

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "platform/xbase/value.h"

namespace xbase {

class TStatement {
 public:
  TStatement() = default;
  ~TStatement() { sqlite3_finalize(stmt_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  TStatement(TStatement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  TStatement& operator=(TStatement&& o) noexcept {
    std::swap(stmt_, o.stmt_);
    return *this;
  }

  // False (and the statement left empty) when `text` does not prepare.
  bool Prepare(sqlite3* db, const std::string& text);
  sqlite3_stmt* Get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Binds every parameter of `stmt` by name; raises ESqlError naming the query
// text `sql` for one the query leaves unset.
void BindParams(sqlite3_stmt* stmt, const std::map<std::string, TValue>& params,
                const std::string& sql);
// Per result column: whether the column is declared DATE or DATETIME.
std::vector<bool> DateColumns(sqlite3_stmt* stmt);
// The value of column `c` of the current result row.
TValue ColumnValue(sqlite3_stmt* stmt, int c, bool is_date);

}  // namespace xbase
