/*
 * Reads a plain one-table select row by row from the table's records instead of keeping its rows.
 * Plain recognises such a statement from its tokens and derives its texts. One lists the matching
 * rowids (record numbers) under the statement's WHERE and ORDER BY. One reads a single row by
 * rowid. One is the FROM part. Open either starts a lazy walk of all records, when nothing filters
 * or sorts and every column maps to a field, or runs the rowid statement and stores the numbers in
 * recnos_. Decode and Find read values straight from the record through TSqlTableRows when fields
 * are mapped, and through a one-row statement otherwise. Each access to the table runs under the
 * query's own cursor (TCursorScope).
 */
#include "platform/xbase/query_records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "platform/xbase/errors.h"
#include "platform/xbase/sql_dialect.h"
#include "platform/xbase/sql_engine.h"
#include "platform/xbase/sql_vtab.h"

namespace xbase {
namespace {

using T = TSqlToken::T;

bool IsWord(const TSqlToken& t, const char* word) {
  // Words compare without case through UpperSql.
  return t.type == T::Word && UpperSql(t.text) == word;
}

bool IsSymbol(const TSqlToken& t, const char* symbol) {
  return t.type == T::Symbol && t.text == symbol;
}

// A name a column or table may have (not a word of the statement's own).
bool IsName(const TSqlToken& t) {
  // A token spelling one of these is not a name, so, for example, WHERE right after the table is
  // not taken as its alias.
  static const std::set<std::string> kReserved = {
      "SELECT",    "FROM",   "WHERE",   "ORDER", "GROUP", "HAVING", "UNION",    "EXCEPT", "LIMIT",
      "JOIN",      "INNER",  "LEFT",    "RIGHT", "FULL",  "OUTER",  "CROSS",    "ON",     "NATURAL",
      "INTERSECT", "WINDOW", "INDEXED", "NOT",   "AS",    "USING",  "DISTINCT", "ALL",    "OFFSET"};
  // A quoted identifier is a name even when it spells a reserved word.
  if (t.type == T::Quoted) return true;
  return t.type == T::Word && !kReserved.count(UpperSql(t.text));
}

std::string Text(const TSqlToken& t) {
  switch (t.type) {
    case T::Space:
      return " ";
    case T::Quoted:
      // The rejoined text keeps quoted names quoted and parameters with their colon, so the
      // derived statements bind the same parameters.
      return QuoteIdent(t.text);
    case T::Param:
      return ":" + t.text;
    default:
      return t.text;
  }
}

std::string Join(const std::vector<TSqlToken>& tokens, size_t from, size_t to) {
  std::string out;
  // Tokens are joined by single spaces, so "t.c" comes back as "t . c", which SQL reads the same.
  for (size_t i = from; i < to; ++i) out += (i > from ? " " : "") + Text(tokens[i]);
  return out;
}

// The select list is columns and stars only: "*", "c", "t.*", "t.c", by commas.
bool PlainColumns(const std::vector<TSqlToken>& list) {
  size_t i = 0;
  while (i < list.size()) {
    // Walks "item (, item)*": "a, t.*" passes; "a b" fails at b; "a," and an empty list end the
    // loop and fail.
    if (IsSymbol(list[i], "*")) {
      ++i;
    } else if (IsName(list[i])) {
      ++i;
      if (i < list.size() && IsSymbol(list[i], ".")) {
        if (i + 1 >= list.size() || !(IsName(list[i + 1]) || IsSymbol(list[i + 1], "*")))
          return false;
        i += 2;
      }
    } else {
      return false;
    }
    if (i == list.size()) return true;
    if (!IsSymbol(list[i], ",")) return false;
    ++i;
  }
  return false;
}

// What follows the table: only WHERE and ORDER BY (no grouping, compound,
// LIMIT, nor an ordinal sort key, which would name the select list's place).
bool PlainTail(const std::vector<TSqlToken>& tail) {
  int depth = 0;
  bool in_order = false;
  bool key_start = false;
  for (const TSqlToken& t : tail) {
    // Everything inside parentheses is skipped, so a LIMIT or GROUP in a subquery or function call
    // does not refuse the statement.
    if (IsSymbol(t, "(")) ++depth;
    if (IsSymbol(t, ")")) --depth;
    if (depth > 0 || IsSymbol(t, ")")) {
      key_start = false;
      continue;
    }
    static const char* const kRefused[] = {"GROUP",     "HAVING", "UNION",  "EXCEPT", "LIMIT",
                                           "INTERSECT", "WINDOW", "OFFSET", "JOIN"};
    for (const char* word : kRefused)
      if (IsWord(t, word)) return false;
    if (IsSymbol(t, ";")) return false;
    // A number that starts an ORDER BY key refuses the statement: "ORDER BY 2" or "ORDER BY a, 1".
    // "ORDER BY a + 1" is kept.
    if (in_order && key_start && t.type == T::Number) return false;
    if (IsWord(t, "ORDER")) in_order = true;
    key_start = in_order && (IsWord(t, "BY") || IsSymbol(t, ","));
  }
  // Unbalanced parentheses refuse the statement.
  return depth == 0;
}

// The statements of a plain select; nullopt for any other statement.
std::optional<TPlainSelect> PlainSelectOf(const std::string& translated) {
  std::vector<TSqlToken> tokens;
  // Spaces are dropped so that each index below steps over meaningful tokens only.
  for (TSqlToken& t : Tokenize(translated))
    if (t.type != T::Space) tokens.push_back(std::move(t));
  if (tokens.empty() || !IsWord(tokens[0], "SELECT")) return std::nullopt;
  size_t from = 1;
  while (from < tokens.size() && !IsWord(tokens[from], "FROM")) ++from;
  if (from + 1 >= tokens.size()) return std::nullopt;
  if (!PlainColumns({tokens.begin() + 1, tokens.begin() + static_cast<std::ptrdiff_t>(from)}))
    return std::nullopt;
  size_t i = from + 1;
  // Table name, optional AS, optional alias. The qualifier is the alias when one is given: "FROM
  // ES_HIST H WHERE ..." gives qualifier "H" and from "ES_HIST H".
  if (!IsName(tokens[i])) return std::nullopt;
  std::string qualifier = Text(tokens[i]);
  ++i;
  if (i < tokens.size() && IsWord(tokens[i], "AS")) ++i;
  if (i < tokens.size() && IsName(tokens[i])) qualifier = Text(tokens[i++]);
  // After the table only WHERE, ORDER or the end may follow; a comma or a JOIN refuses the
  // statement.
  if (i < tokens.size() && !IsWord(tokens[i], "WHERE") && !IsWord(tokens[i], "ORDER"))
    return std::nullopt;
  if (!PlainTail({tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.end()}))
    return std::nullopt;

  TPlainSelect plain;
  plain.qualifier = qualifier;
  const std::string table_part = Join(tokens, from + 1, i);
  plain.from = table_part;
  const std::string list = Join(tokens, 1, from);
  // Keeps the statement's WHERE and ORDER BY but selects only rowids: "SELECT * FROM T WHERE A =
  // :P ORDER BY B" gives "SELECT T.rowid FROM T WHERE A = :P ORDER BY B", and row is "SELECT *
  // FROM T WHERE T.rowid = ?1".
  plain.recnos =
      "SELECT " + qualifier + ".rowid FROM " + table_part + " " + Join(tokens, i, tokens.size());
  plain.row = "SELECT " + list + " FROM " + table_part + " WHERE " + qualifier + ".rowid = ?1";
  plain.whole = i == tokens.size();
  return plain;
}

}  // namespace

std::optional<TPlainSelect> TQueryRecords::Plain(const std::string& translated) {
  // A query opened again and again (a look-up per record) asks for the same
  // text each time: what it found is kept, for a bounded set of texts.
  thread_local std::map<std::string, std::optional<TPlainSelect>> found;
  if (auto it = found.find(translated); it != found.end()) return it->second;
  if (found.size() >= 256) found.clear();
  return found.emplace(translated, PlainSelectOf(translated)).first->second;
}

void TQueryRecords::Clear() {
  // The table pointer is used only while its tables generation is current.
  if (table_ && engine_ && tables_generation_ == engine_->TablesGeneration()) table_->TrimBlock();
  engine_ = nullptr;
  table_ = nullptr;
  cursor_ = 0;
  recnos_.clear();
  // Releases the record numbers' memory, not just their count.
  recnos_.shrink_to_fit();
  whole_ = false;
}

bool TQueryRecords::ReadColumns(TSqlEngine& engine, const TPlainSelect& plain) {
  // The column description is kept while the row text is the same.
  if (columns_.row == plain.row && !columns_.names.empty()) return true;
  columns_ = TColumns();
  // A table with a column of that name would hand over the column instead.
  if (sqlite3_stmt* all = engine.Statement("SELECT * FROM " + plain.from)) {
    for (int c = 0; c < sqlite3_column_count(all); ++c) {
      const char* name = sqlite3_column_name(all, c);
      // False makes TQuery keep the rows instead.
      if (name && UpperSql(name) == "ROWID") return false;
    }
  }
  sqlite3_stmt* row = engine.Statement(plain.row);
  if (row == nullptr) return false;
  TColumns columns;
  const int ncol = sqlite3_column_count(row);
  for (int c = 0; c < ncol; ++c) {
    const char* name = sqlite3_column_name(row, c);
    const char* decl = sqlite3_column_decltype(row, c);
    columns.names.push_back(name ? name : "");
    // Columns declared TEXT are the only ones Candidates will filter by in SQL.
    columns.is_text.push_back(decl && std::strncmp(decl, "TEXT", 4) == 0);
  }
  columns.is_date = DateColumns(row);
  // Each column's field of its table, so that a row is read from its record
  // without a statement.
  const char* table = ncol > 0 ? sqlite3_column_table_name(row, 0) : nullptr;
  // Every column must come from the first column's table and name one of its fields. An expression
  // has no origin and gives -1. Any miss empties fields and leaves table empty, so Rows returns
  // null and Read goes through statements.
  TSqlTableRows* rows = table ? engine.TableRows(table) : nullptr;
  for (int c = 0; rows && c < ncol; ++c) {
    const char* of = sqlite3_column_table_name(row, c);
    const char* origin = sqlite3_column_origin_name(row, c);
    const int field =
        of && origin && UpperSql(of) == UpperSql(table) ? rows->FieldNamed(origin) : -1;
    if (field < 0) {
      columns.fields.clear();
      break;
    }
    columns.fields.push_back(field);
  }
  if (!columns.fields.empty()) columns.table = table;
  columns.row = plain.row;
  columns_ = std::move(columns);
  return true;
}

bool TQueryRecords::Open(TSqlEngine& engine, const TPlainSelect& plain,
                         const std::map<std::string, TValue>& params, const std::string& sql) {
  Clear();
  sqlite3* db = engine.Db();
  if (!ReadColumns(engine, plain)) return false;
  // The lazy walk applies only with no WHERE or ORDER BY and fields mapped.
  if (plain.whole && !columns_.table.empty()) {
    // Every record in record order: found as the walk reaches them.
    engine_ = &engine;
    plain_ = plain;
    cursor_ = engine.NewCursor();
    if (TSqlTableRows* rows = Rows()) {
      TSqlEngine::TCursorScope cursor(engine, cursor_);
      // Begin gives the record count at this point; record numbers run from 1.
      whole_count_ = rows->Begin();
      whole_next_ = 1;
      whole_ = true;
      return true;
    }
    // No table rows to walk: start again and list the rowids through the statement instead.
    Clear();
  }
  // Cached as TQuery caches its rows statement: same text, same plan generation.
  if (!recnos_statement_ || recnos_text_ != plain.recnos ||
      recnos_plans_ != engine.PlanGeneration()) {
    recnos_text_.clear();
    if (!recnos_statement_.Prepare(db, plain.recnos)) return false;
    recnos_text_ = plain.recnos;
    recnos_plans_ = engine.PlanGeneration();
  }
  sqlite3_stmt* recnos = recnos_statement_.Get();
  sqlite3_reset(recnos);
  sqlite3_clear_bindings(recnos);
  cursor_ = engine.NewCursor();
  TSqlEngine::TCursorScope cursor(engine, cursor_);
  BindParams(recnos, params, sql);
  while (true) {
    const int rc = sqlite3_step(recnos);
    if (rc == SQLITE_DONE) break;
    // On an error the statement is reset and the partial list is dropped before the throw.
    if (rc != SQLITE_ROW) {
      const std::string msg = sqlite3_errmsg(db);
      sqlite3_reset(recnos);
      Clear();
      throw ESqlError("Erro ao executar a consulta SQL (" + msg + "): " + sql);
    }
    recnos_.push_back(static_cast<uint32_t>(sqlite3_column_int64(recnos, 0)));
  }
  sqlite3_reset(recnos);
  recnos_.shrink_to_fit();
  engine_ = &engine;
  plain_ = plain;
  return true;
}

TSqlTableRows* TQueryRecords::Rows() {
  if (!columns_.table.empty() &&
      (table_ == nullptr || tables_generation_ != engine_->TablesGeneration())) {
    table_ = engine_->TableRows(columns_.table);
    tables_generation_ = engine_->TablesGeneration();
  }
  return columns_.table.empty() ? nullptr : table_;
}

size_t TQueryRecords::Count() {
  // A pending walk is read to the end first, so the count is final.
  if (whole_) ReadsOnTo(SIZE_MAX);
  return recnos_.size();
}

bool TQueryRecords::ReadsOnTo(size_t row) {
  TSqlEngine::TCursorScope cursor(*engine_, cursor_);
  TSqlTableRows* rows = Rows();
  std::shared_ptr<const std::string> holder;
  // Stops once the asked row exists, when the records run out, or when no table rows are
  // available.
  while (rows && recnos_.size() <= row && whole_next_ <= whole_count_) {
    const char* rec = rows->Record(whole_next_, holder);
    if (rec == nullptr) break;  // the file is shorter than it was at Open
    // A first byte of '*' marks a deleted record, which is skipped.
    if (rec[0] != '*') recnos_.push_back(whole_next_);
    ++whole_next_;
  }
  // Not reaching the row means the walk is over. recnos_ then holds every live record, and later
  // calls do not walk again: Has(5) on 3 live records reads to the end and turns whole_ off.
  if (row >= recnos_.size()) {
    whole_ = false;
    recnos_.shrink_to_fit();
    return false;
  }
  return true;
}

void TQueryRecords::DropWritten() {
  TSqlEngine::TCursorScope cursor(*engine_, cursor_);
  if (TSqlTableRows* rows = Rows()) rows->DropWritten();
}

bool TQueryRecords::Read(uint32_t recno, std::vector<TValue>& out,
                         const std::vector<int>* columns) {
  TSqlEngine::TCursorScope cursor(*engine_, cursor_);
  // With a column subset, the statement names just those columns, qualified. An empty subset
  // selects 1 so the text is still a valid select.
  if (Rows() == nullptr) {
    // Columns this reader cannot name as fields: read through a statement.
    std::string text = plain_.row;
    std::vector<bool> is_date = columns_.is_date;
    if (columns) {
      text = "SELECT ";
      is_date.clear();
      for (size_t k = 0; k < columns->size(); ++k) {
        const size_t c = static_cast<size_t>((*columns)[k]);
        text += (k ? ", " : "") + plain_.qualifier + "." + QuoteIdent(columns_.names.at(c));
        is_date.push_back(columns_.is_date[c]);
      }
      if (columns->empty()) text += "1";
      text += " FROM " + plain_.from + " WHERE " + plain_.qualifier + ".rowid = ?1";
    }
    return ReadByStatement(text, recno, out, is_date);
  }
  out.clear();
  std::shared_ptr<const std::string> holder;
  const char* rec = table_->Record(recno, holder);
  // A record past the file's end or a deleted one gives false.
  if (rec == nullptr || rec[0] == '*') return false;
  try {
    if (columns) {
      for (int c : *columns)
        out.push_back(table_->Value(columns_.fields.at(static_cast<size_t>(c)), rec,
                                    columns_.is_date[static_cast<size_t>(c)]));
    } else {
      for (size_t c = 0; c < columns_.fields.size(); ++c)
        out.push_back(table_->Value(columns_.fields[c], rec, columns_.is_date[c]));
    }
  } catch (const std::exception& e) {
    // A field that fails to convert is reported with its record number.
    throw ESqlError("Erro ao ler o registro " + std::to_string(recno) + " (" + e.what() + ")");
  }
  return true;
}

bool TQueryRecords::ReadByStatement(const std::string& text, uint32_t recno,
                                    std::vector<TValue>& out, const std::vector<bool>& is_date) {
  sqlite3_stmt* stmt = engine_->Statement(text);
  if (stmt == nullptr)
    throw ESqlError("Erro ao ler o registro " + std::to_string(recno) + ": " + text);
  sqlite3_bind_int64(stmt, 1, recno);
  const int rc = sqlite3_step(stmt);
  out.clear();
  if (rc == SQLITE_ROW) {
    const int ncol = sqlite3_column_count(stmt);
    for (int c = 0; c < ncol; ++c) out.push_back(ColumnValue(stmt, c, is_date[size_t(c)]));
  }
  // The message is taken before the reset, which leaves the statement ready for the next record
  // number.
  const std::string msg =
      rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(engine_->Db());
  sqlite3_reset(stmt);
  if (!msg.empty())
    throw ESqlError("Erro ao ler o registro " + std::to_string(recno) + " (" + msg + ")");
  return rc == SQLITE_ROW;
}

void TQueryRecords::Decode(size_t row, std::vector<TValue>& out, bool justOpened) {
  // Has extends a pending walk to `row`, so at() finds it when it exists and throws when it does
  // not.
  Has(row);
  // Right after Open there is nothing read before this to drop, so the drop is skipped.
  if (!justOpened) DropWritten();
  // A record deleted or cut off since Open reads as a row of nulls, one per column.
  if (!Read(recnos_.at(row), out, nullptr)) out.assign(columns_.names.size(), TValue());
}

std::optional<std::vector<uint32_t>> TQueryRecords::Candidates(const std::vector<int>& columns,
                                                               const std::vector<TValue>& values) {
  // The SQL filter is tried only when every column is declared TEXT and every value is text.
  // Nullopt tells Find to test every row.
  if (columns.empty()) return std::nullopt;
  std::string text = "SELECT " + plain_.qualifier + ".rowid FROM " + plain_.from + " WHERE ";
  for (size_t k = 0; k < columns.size(); ++k) {
    const size_t c = static_cast<size_t>(columns[k]);
    if (!columns_.is_text[c] || values[k].Kind() != TValueKind::Text) return std::nullopt;
    text += (k ? " AND " : "") + plain_.qualifier + "." + QuoteIdent(columns_.names[c]) + " = ?" +
            std::to_string(k + 1);
  }
  TSqlEngine::TCursorScope cursor(*engine_, cursor_);
  sqlite3_stmt* stmt = engine_->Statement(text);
  if (stmt == nullptr) return std::nullopt;
  std::vector<std::string> texts;
  for (size_t k = 0; k < values.size(); ++k) {
    texts.push_back(values[k].AsString());
    sqlite3_bind_text(stmt, static_cast<int>(k + 1), texts.back().data(),
                      static_cast<int>(texts.back().size()), SQLITE_TRANSIENT);
  }
  std::vector<uint32_t> found;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    found.push_back(static_cast<uint32_t>(sqlite3_column_int64(stmt, 0)));
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) return std::nullopt;
  // Sorted so that Find can test each record number by binary search. Every candidate is still
  // checked by `matches`.
  std::sort(found.begin(), found.end());
  return found;
}

int64_t TQueryRecords::Find(const std::vector<int>& columns, const std::vector<TValue>& values,
                            TMatch matches) {
  // Count completes a pending walk, so recnos_ holds the whole result.
  Count();
  DropWritten();
  const std::optional<std::vector<uint32_t>> candidates = Candidates(columns, values);
  std::vector<TValue> cells;
  for (size_t r = 0; r < recnos_.size(); ++r) {
    if (candidates && !std::binary_search(candidates->begin(), candidates->end(), recnos_[r]))
      continue;
    // Returns the position in the result, not the record number.
    if (Read(recnos_[r], cells, &columns) && matches(cells, values)) return static_cast<int64_t>(r);
  }
  return -1;
}

}  // namespace xbase
