/*
 * Wraps one MySQL prepared statement. The constructor prepares the SQL on the connection. Execute
 * binds a vector of variant parameters (null, int64_t or text) and runs the statement. FetchAll
 * then stores the whole result on the client and returns each column as text. Every failure raises
 * EMySqlError, whose message starts with `where_` and which carries the server's error number (0
 * when the server gave none). AffectedRows and FetchAll read the state left by the last Execute.
 */
#include "platform/mysql/mysql_statement.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace mysqldb {

namespace {

// Lets a unique_ptr own the metadata result, so mysql_free_result runs on every exit from
// FetchAll, including the exceptions thrown by Fail.
struct TResultDeleter {
  void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};

// Columns are first read into buffers of the longest value the server
// reported; this is the least room given to one.
constexpr unsigned long kMinColumnBuffer = 64;

}  // namespace

TStatement::TStatement(MYSQL* mysql, std::string_view sql, const std::string& where)
    : where_(where) {
  // mysql_stmt_init fails only for lack of memory, so there is no statement error to report and
  // the code is 0.
  stmt_ = mysql_stmt_init(mysql);
  if (!stmt_) throw EMySqlError(where_ + ": sem memória para o comando", 0);
  if (mysql_stmt_prepare(stmt_, sql.data(), sql.size()) != 0) {
    // The destructor does not run when the constructor throws: close the handle here.
    EMySqlError erro(where_ + ": comando recusado: " + mysql_stmt_error(stmt_),
                     mysql_stmt_errno(stmt_));
    mysql_stmt_close(stmt_);
    throw erro;
  }
}

// The class cannot be copied, so each handle prepared by the constructor is closed exactly once.
TStatement::~TStatement() {
  mysql_stmt_close(stmt_);
}

// Adds the message and errno of the last failed statement call; it is [[noreturn]], so callers
// need no return path after it.
void TStatement::Fail(const std::string& what) const {
  throw EMySqlError(where_ + ": " + what + ": " + mysql_stmt_error(stmt_), mysql_stmt_errno(stmt_));
}

void TStatement::Execute(const std::vector<TParam>& params) {
  const unsigned long count = mysql_stmt_param_count(stmt_);
  // The count is checked first because mysql_stmt_bind_param reads exactly `count` MYSQL_BIND
  // entries from the array.
  if (count != params.size()) {
    throw EMySqlError(where_ + ": o comando espera " + std::to_string(count) +
                          " parâmetros e recebeu " + std::to_string(params.size()),
                      0);
  }
  // All three vectors are sized before the loop and never grow, so the pointers stored in `binds`
  // stay valid until execution. Integers are copied into `integers`, but text binds point straight
  // at the caller's strings.
  std::vector<MYSQL_BIND> binds(count);
  std::vector<long long> integers(count);
  std::vector<unsigned long> lengths(count);
  for (unsigned long i = 0; i < count; ++i) {
    MYSQL_BIND& bind = binds[i];
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            // A std::monostate parameter is sent as SQL NULL and needs no buffer.
            bind.buffer_type = MYSQL_TYPE_NULL;
          } else if constexpr (std::is_same_v<T, int64_t>) {
            integers[i] = value;
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &integers[i];
          } else {
            lengths[i] = value.size();
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = const_cast<char*>(value.data());
            bind.buffer_length = value.size();
            bind.length = &lengths[i];
          }
        },
        params[i]);
  }
  // Statements without placeholders skip the bind call entirely.
  if (count > 0 && mysql_stmt_bind_param(stmt_, binds.data()) != 0) Fail("parâmetros recusados");
  if (mysql_stmt_execute(stmt_) != 0) Fail("falha ao executar");
}

uint64_t TStatement::AffectedRows() const {
  return mysql_stmt_affected_rows(stmt_);
}

std::vector<TRow> TStatement::FetchAll() {
  std::unique_ptr<MYSQL_RES, TResultDeleter> meta(mysql_stmt_result_metadata(stmt_));
  // Null metadata means the statement produces no result set (an UPDATE, for example), so no rows
  // are returned.
  if (!meta) return {};
  // Must be set before mysql_stmt_store_result. It makes the store fill fields[i].max_length with
  // the longest value among the stored rows, so each buffer can be sized once.
  my_bool update_max_length = 1;
  mysql_stmt_attr_set(stmt_, STMT_ATTR_UPDATE_MAX_LENGTH, &update_max_length);
  if (mysql_stmt_store_result(stmt_) != 0) Fail("falha ao ler o resultado");

  const unsigned columns = mysql_num_fields(meta.get());
  const MYSQL_FIELD* fields = mysql_fetch_fields(meta.get());
  std::vector<std::string> buffers(columns);
  std::vector<unsigned long> lengths(columns);
  std::vector<my_bool> nulls(columns);
  std::vector<MYSQL_BIND> binds(columns);
  for (unsigned i = 0; i < columns; ++i) {
    // Example: a column whose longest value is 10 bytes gets 64 bytes, and one at 300 gets 300.
    buffers[i].resize(std::max(fields[i].max_length, kMinColumnBuffer));
    binds[i].buffer_type = MYSQL_TYPE_STRING;
    binds[i].buffer = buffers[i].data();
    binds[i].buffer_length = buffers[i].size();
    binds[i].length = &lengths[i];
    binds[i].is_null = &nulls[i];
  }
  if (mysql_stmt_bind_result(stmt_, binds.data()) != 0) Fail("falha ao ler o resultado");

  std::vector<TRow> rows;
  for (;;) {
    // mysql_stmt_fetch returns 0, 1 (error), MYSQL_NO_DATA or MYSQL_DATA_TRUNCATED. The last one
    // falls through as an ordinary row; each truncated column shows up as lengths[i] greater than
    // its buffer.
    const int status = mysql_stmt_fetch(stmt_);
    if (status == MYSQL_NO_DATA) break;
    if (status == 1) Fail("falha ao ler uma linha");
    TRow& row = rows.emplace_back();
    for (unsigned i = 0; i < columns; ++i) {
      if (nulls[i]) {
        row.emplace_back();
      } else if (lengths[i] <= buffers[i].size()) {
        row.emplace_back(buffers[i].substr(0, lengths[i]));
      } else {
        // Longer as text than the server's estimate (numbers): read it again whole.
        std::string whole(lengths[i], '\0');
        MYSQL_BIND bind{};
        unsigned long length = 0;
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = whole.data();
        bind.buffer_length = whole.size();
        bind.length = &length;
        // Reads column i of the current row again from offset 0 into a buffer of exactly the
        // reported length.
        if (mysql_stmt_fetch_column(stmt_, &bind, i, 0) != 0) Fail("falha ao ler uma coluna");
        row.emplace_back(std::move(whole));
      }
    }
  }
  // Releases the stored rows, so the statement can be executed again.
  mysql_stmt_free_result(stmt_);
  return rows;
}

}  // namespace mysqldb
