/*
 * Runs a SQL text through the connection's engine and presents the result as a positioned row set.
 * Open translates the text. A plain select of one table goes to TQueryRecords, which keeps only
 * record numbers and reads each row from its record when the query moves onto it. Any other
 * statement goes to OpenRows, which steps a cached prepared statement and stores every row in
 * TQueryRows. The moves set row_, eof_ and bof_ and call Fetch. Cell decodes the current row into
 * current_ only when it is first read, and keeps it until current_row_ is reset. A TQueryField is
 * just a column index into its query and reads the query's current row on every call.
 */
#include "platform/xbase/query.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "foundation/util/text_utils.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/query_sql.h"
#include "platform/xbase/sql_engine.h"

namespace xbase {
namespace {

// Cell returns this by reference when there is no value to give, so it needs static storage.
const TValue kNull;

std::string Upper(std::string_view s) {
  return UpperAscii(std::string(s));
}

}  // namespace

// ---------------------------------------------------------------- TQueryField

const std::string& TQueryField::Name() const {
  return query_->FieldNames()[index_];
}
// Resolved on every call, so a field object kept across a move reads the row the query stands on
// then.
const TValue& TQueryField::Value() const {
  return query_->Cell(index_);
}
bool TQueryField::IsNull() const {
  return Value().IsNull();
}

std::string TQueryField::AsString() const {
  const TValue& v = Value();
  // Text drops its trailing blanks; every other kind uses TValue's own string form.
  if (v.Kind() == TValueKind::Text) return std::string(TrimRight(v.Text()));
  return v.AsString();
}
int64_t TQueryField::AsInteger() const {
  return Value().AsInteger();
}
double TQueryField::AsFloat() const {
  return Value().AsFloat();
}
double TQueryField::AsCurrency() const {
  // Rounds to cents: 10.126 becomes 1012.6, then 1013, then 10.13.
  return std::round(AsFloat() * 100.0) / 100.0;
}
TDateTime TQueryField::AsDateTime() const {
  return Value().AsDateTime();
}
bool TQueryField::AsBoolean() const {
  return Value().AsBoolean();
}

// ---------------------------------------------------------------- TQuery

TQuery::TQuery(TConnection& connection) : connection_(connection) {}
TQuery::~TQuery() = default;

void TQuery::SetSQL(std::string text) {
  // New text closes the old result, so rows of the previous statement cannot be read under it. The
  // parameters are kept.
  Close();
  sql_ = std::move(text);
}

TValue& TQuery::ParamByName(std::string_view name) {
  // Keys are upper-cased and lose one leading colon, so ":xCod", "XCOD" and "xcod" are one entry.
  // Indexing the map creates a null value on first use.
  std::string key = Upper(name);
  if (!key.empty() && key[0] == ':') key.erase(0, 1);
  return params_[key];
}

void TQuery::Close() {
  active_ = false;
  // The cached rows_statement_ is left alone, so the next Open of the same text can reuse it.
  rows_.Clear();
  records_.Clear();
  by_record_ = false;
  current_.clear();
  current_row_ = -1;
  names_.clear();
  row_ = 0;
  eof_ = bof_ = true;
}

void TQuery::Open() {
  TSqlEngine& engine = connection_.Sql();
  const TSqlEngine::TLookScope look(engine);
  Close();
  std::string text = engine.Translate(sql_, nullptr);
  engine.EnsureTables(text);
  // A walk over a large table holds 4 bytes a row instead of the row.
  if (const std::optional<TPlainSelect> plain = TQueryRecords::Plain(text)) {
    if (records_.Open(engine, *plain, params_, sql_)) {
      names_ = records_.Names();
      by_record_ = true;
      active_ = true;
      // Rewind(true) tells the first decode that the statement has just run.
      Rewind(true);
      return;
    }
  }
  OpenRows(text);
  active_ = true;
  First();
}

void TQuery::OpenRows(const std::string& text) {
  TSqlEngine& engine = connection_.Sql();
  sqlite3* db = engine.Db();
  // The statement's scans of a table are one cursor's (a join's inner table
  // scanned per outer row reads its count once).
  TSqlEngine::TCursorScope cursor(engine, engine.NewCursor());
  // Prepared once while its text and the engine's plans stand: a query a
  // builder opens for every record (a join) is not compiled again each time.
  if (!rows_statement_ || rows_text_ != text || rows_plans_ != engine.PlanGeneration()) {
    rows_text_.clear();
    if (!rows_statement_.Prepare(db, text))
      throw ESqlError("Erro na consulta SQL (" + std::string(sqlite3_errmsg(db)) + "): " + sql_);
    rows_text_ = text;
    rows_plans_ = engine.PlanGeneration();
  }
  sqlite3_stmt* stmt = rows_statement_.Get();
  // Resets the statement and clears its bindings on every exit, exceptions included, so the cached
  // statement is ready and keeps no parameter values.
  struct TRecomeca {
    sqlite3_stmt* stmt;
    ~TRecomeca() {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
  } recomeca{stmt};
  BindParams(stmt, params_, sql_);
  const int ncol = sqlite3_column_count(stmt);
  const std::vector<bool> is_date = DateColumns(stmt);
  for (int c = 0; c < ncol; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    names_.push_back(name ? name : "");
  }
  while (true) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      std::string msg = sqlite3_errmsg(db);
      // A failed step drops the rows and names gathered so far, so no half-filled result stays
      // behind.
      rows_.Clear();
      names_.clear();
      throw ESqlError("Erro ao executar a consulta SQL (" + msg + "): " + sql_);
    }
    rows_.BeginRow();
    for (int c = 0; c < ncol; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          rows_.AddInteger(static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
          break;
        case SQLITE_FLOAT:
          rows_.AddFloat(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_TEXT: {
          std::string_view s(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                             static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
          // A date column's text is parsed from its first 10 characters. Text that does not parse
          // is kept as text.
          if (is_date[static_cast<size_t>(c)]) {
            try {
              rows_.AddDate(ParseDate(s.substr(0, 10)));
              break;
            } catch (const EConversionError&) {
            }
          }
          rows_.AddText(s);
          break;
        }
        case SQLITE_BLOB: {
          const void* blob = sqlite3_column_blob(stmt, c);
          const int bytes = sqlite3_column_bytes(stmt, c);
          // A null blob pointer (a zero-length blob) becomes empty text.
          rows_.AddText(
              blob ? std::string_view(static_cast<const char*>(blob), static_cast<size_t>(bytes))
                   : std::string_view());
          break;
        }
        default:
          // SQLITE_NULL.
          rows_.AddNull();
          break;
      }
    }
    rows_.EndRow();
  }
}

void TQuery::DecodeCurrent(bool justOpened) const {
  // The row already decoded is reused until a move resets current_row_.
  if (current_row_ == row_) return;
  current_row_ = -1;  // a failed read leaves no row decoded
  if (by_record_) {
    records_.Decode(static_cast<size_t>(row_), current_, justOpened);
  } else {
    rows_.Decode(static_cast<size_t>(row_), current_);
  }
  current_row_ = row_;
}

void TQuery::Fetch(bool justOpened) {
  // A move reads the row again, also onto the row it stands on: what was
  // decoded before is the row as it was then.
  current_row_ = -1;
  // Only record-backed results are read at the move itself. Row-backed results are decoded lazily
  // by Cell. An empty result reads nothing.
  if (by_record_ && !records_.Empty()) DecodeCurrent(justOpened);
}

void TQuery::First() {
  const TSqlEngine::TLookScope look(connection_.Sql());
  Rewind(false);
}

void TQuery::Rewind(bool justOpened) {
  row_ = 0;
  // On an empty result, Eof and Bof are both true and the position stays at 0.
  eof_ = bof_ = IsEmpty();
  Fetch(justOpened);
}

bool TQuery::SetRecNo(int recno) {
  const TSqlEngine::TLookScope look(connection_.Sql());
  // Positions are 1-based. For records, HasRow reads only as far as the asked row.
  if (recno < 1 || !HasRow(static_cast<size_t>(recno) - 1)) return false;
  row_ = recno - 1;
  eof_ = bof_ = false;
  Fetch();
  return true;
}

void TQuery::Last() {
  const TSqlEngine::TLookScope look(connection_.Sql());
  // RecordCount on a walk over the whole table reads it to the end before the last row is known.
  row_ = IsEmpty() ? 0 : RecordCount() - 1;
  eof_ = bof_ = IsEmpty();
  Fetch();
}

void TQuery::Next() {
  const TSqlEngine::TLookScope look(connection_.Sql());
  // At the last row, Next only sets Eof. The position and the decoded values stay.
  if (!HasRow(static_cast<size_t>(row_) + 1)) {
    eof_ = true;
    return;
  }
  ++row_;
  bof_ = false;
  Fetch();
}

void TQuery::Prior() {
  const TSqlEngine::TLookScope look(connection_.Sql());
  // At the first row, Prior only sets Bof.
  if (IsEmpty() || row_ == 0) {
    bof_ = true;
    return;
  }
  --row_;
  eof_ = false;
  Fetch();
}

int TQuery::FieldIndex(std::string_view name) const {
  // An exact name wins over a suffix match: with "E.COD" and "COD", asking "cod" gives "COD". The
  // second pass lets "cod" find "E.COD".
  for (size_t i = 0; i < names_.size(); ++i) {
    if (SameTextAscii(names_[i], name)) return static_cast<int>(i);
  }
  // "alias.column" asked as "column".
  for (size_t i = 0; i < names_.size(); ++i) {
    const std::string_view n = names_[i];
    const size_t dot = n.rfind('.');
    if (dot != std::string_view::npos && SameTextAscii(n.substr(dot + 1), name))
      return static_cast<int>(i);
  }
  return -1;
}

TQueryField TQuery::FieldByName(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0)
    throw ESqlError("Campo " + std::string(name) + " não existe no resultado da consulta: " + sql_);
  return TQueryField(this, i);
}

const TValue& TQuery::Cell(int column) const {
  // Reading a closed query raises. An empty result or a column out of range yields null instead.
  if (!active_) throw ESqlError("Consulta não está aberta: " + sql_);
  if (IsEmpty() || column < 0 || column >= static_cast<int>(names_.size())) return kNull;
  DecodeCurrent();
  // A decoded row shorter than the names list yields null for the missing columns.
  if (column >= static_cast<int>(current_.size())) return kNull;
  return current_[static_cast<size_t>(column)];
}

namespace {

// Locate's comparison: numbers by value, dates by day, texts without
// trailing blanks.
bool CellsMatch(const std::vector<TValue>& cells, const std::vector<TValue>& values) {
  // Compares only as many pairs as both vectors have; extra values are ignored.
  for (size_t k = 0; k < cells.size() && k < values.size(); ++k) {
    const TValue& cell = cells[k];
    const TValue& want = values[k];
    try {
      bool same;
      if (cell.Kind() == TValueKind::Integer || cell.Kind() == TValueKind::Float) {
        // Numbers are compared as floats within 1e-9, so integer 5 matches float 5.0. A value that
        // will not convert raises EConversionError, which counts as no match.
        same = std::fabs(cell.AsFloat() - want.AsFloat()) < 1e-9;
      } else if (cell.Kind() == TValueKind::Date) {
        same = cell.AsDateTime() == want.AsDateTime();
      } else {
        // Other kinds compare their string forms without trailing blanks: "ABC  " matches "ABC".
        same = TrimRight(cell.AsString()) == TrimRight(want.AsString());
      }
      if (!same) return false;
    } catch (const EConversionError&) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool TQuery::Locate(const std::vector<std::string>& fields, const std::vector<TValue>& values) {
  const TSqlEngine::TLookScope look(connection_.Sql());
  std::vector<int> idx;
  idx.reserve(fields.size());
  for (const auto& f : fields) {
    // Called for its throw, before any index is used.
    FieldByName(f);  // raises for a field the result does not have
    idx.push_back(FieldIndex(f));
  }
  int64_t found = -1;
  if (by_record_) {
    // Record-backed results search through Find, which can narrow the records with SQL first.
    found = records_.Find(idx, values, &CellsMatch);
  } else {
    std::vector<TValue> cells(idx.size());
    for (size_t r = 0; r < rows_.Count() && found < 0; ++r) {
      for (size_t k = 0; k < idx.size(); ++k) cells[k] = rows_.Cell(r, idx[k]);
      if (CellsMatch(cells, values)) found = static_cast<int64_t>(r);
    }
  }
  if (found < 0) return false;
  row_ = static_cast<int>(found);
  eof_ = bof_ = false;
  // The found row is read again, as any move does.
  Fetch();
  return true;
}

}  // namespace xbase
