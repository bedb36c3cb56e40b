/*
 * Prepares SQLite statements, binds a query's named parameters from a map of TValues, and turns
 * result columns back into TValues. Dates cross as text both ways: a date parameter is bound as
 * year-month-day text, and a text in a column declared DATE or DATETIME becomes a date when it
 * parses.
 */
#include "platform/xbase/query_sql.h"

#include <cstdio>
#include <cstring>

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"

namespace xbase {

bool TStatement::Prepare(sqlite3* db, const std::string& text) {
  // The previous statement is finalized first, so a failed Prepare leaves the object empty rather
  // than holding an older statement.
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt_, nullptr) ==
      SQLITE_OK)
    return true;
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  return false;
}

void BindParams(sqlite3_stmt* stmt, const std::map<std::string, TValue>& params,
                const std::string& sql) {
  for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
    const char* raw = sqlite3_bind_parameter_name(stmt, i);
    // raw + 1 drops the name's prefix character, and the rest is upper-cased, so only upper-case
    // keys in `params` can match.
    std::string name = raw ? UpperAscii(std::string(raw + 1)) : "";
    auto it = params.find(name);
    if (it == params.end())
      throw ESqlError("Parâmetro " + name + " não informado na consulta: " + sql);
    const TValue& v = it->second;
    switch (v.Kind()) {
      case TValueKind::Null:
        sqlite3_bind_null(stmt, i);
        break;
      case TValueKind::Integer:
      case TValueKind::Boolean:
        sqlite3_bind_int64(stmt, i, v.AsInteger());
        break;
      case TValueKind::Float:
        sqlite3_bind_double(stmt, i, v.AsFloat());
        break;
      case TValueKind::Date: {
        TDateTime d = v.AsDateTime();
        // A zero date binds as NULL instead of as a date text.
        if (d.IsZero()) {
          sqlite3_bind_null(stmt, i);
        } else {
          int y, m, dd;
          d.DecodeDate(y, m, dd);
          char buf[16];
          std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
          // SQLITE_TRANSIENT makes SQLite copy the text, because buf ends with this case.
          sqlite3_bind_text(stmt, i, buf, -1, SQLITE_TRANSIENT);
        }
        break;
      }
      case TValueKind::Text: {
        std::string s = v.AsString();
        sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
}

std::vector<bool> DateColumns(sqlite3_stmt* stmt) {
  const int ncol = sqlite3_column_count(stmt);
  std::vector<bool> is_date(static_cast<size_t>(ncol), false);
  for (int c = 0; c < ncol; ++c) {
    const char* decl = sqlite3_column_decltype(stmt, c);
    // The declared type must match exactly and in upper case; a column without a declared type
    // gets false.
    is_date[static_cast<size_t>(c)] =
        decl && (std::strcmp(decl, "DATE") == 0 || std::strcmp(decl, "DATETIME") == 0);
  }
  return is_date;
}

TValue ColumnValue(sqlite3_stmt* stmt, int c, bool is_date) {
  switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
      return TValue(static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT:
      return TValue(sqlite3_column_double(stmt, c));
    case SQLITE_TEXT: {
      std::string_view s(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                         static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
      if (is_date) {
        try {
          // Only the first ten characters, the date part of a date-time text, are parsed; a text
          // that fails to parse stays a text.
          return TValue(ParseDate(s.substr(0, 10)));
        } catch (const EConversionError&) {
        }
      }
      return TValue(std::string(s));
    }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_column_blob(stmt, c);
      const int bytes = sqlite3_column_bytes(stmt, c);
      return TValue(blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(bytes))
                         : std::string());
    }
    default:
      return TValue();
  }
}

}  // namespace xbase
