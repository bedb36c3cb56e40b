/*
 * Runs statements over the connection's tables through an in-memory SQLite database that has the
 * "xbase" module registered. Translate tokenizes a statement, finds its text columns from the
 * headers of the tables it names, and caches the result per text. EnsureTables then creates a temp
 * virtual table for each identifier that names a listed file. Statement caches the prepared
 * statements. RefreshListing reads the folder again only when its modification time changes, and
 * each new reading moves listing_generation_, which makes cached translations and ensured entries
 * stale. All three caches are bounded by kCachedStatements and cleared whole when full.
 */
#include "platform/xbase/sql_engine.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/xbase/connection.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/sql_dialect.h"
#include "platform/xbase/sql_vtab.h"
#include "platform/xbase/table.h"

namespace xbase {

void TSqlEngine::RefreshListing() {
  // The folder listing is kept while the folder's modification time stays
  // the same; one check per statement, not per identifier, and one per look.
  if (listed_ && Look() != 0 && listing_look_ == Look()) return;
  listing_look_ = Look();
  std::error_code ec;
  // With error codes instead of exceptions, an unreadable folder gives an empty listing rather
  // than throwing.
  auto stamp = std::filesystem::last_write_time(connection_.Folder(), ec);
  if (listed_ && stamp == listing_time_) return;
  listing_.clear();
  for (const auto& e : std::filesystem::directory_iterator(connection_.Folder(), ec)) {
    // Keys are whole upper-case file names such as "FOLHA.DBF", so look-ups ignore case.
    if (e.is_regular_file(ec)) listing_[UpperSql(e.path().filename().string())] = e.path();
  }
  listing_time_ = stamp;
  listed_ = true;
  // The generation moves on every new reading of the folder, even when the same files are found
  // again.
  ++listing_generation_;
}

std::filesystem::path TSqlEngine::TableFile(const std::string& name) {
  RefreshListing();
  return ListedTableFile(name);
}

std::filesystem::path TSqlEngine::ListedTableFile(const std::string& name) const {
  std::string up = UpperSql(name);
  // A name holding a path separator is never a table.
  if (up.find('/') != std::string::npos || up.find('\\') != std::string::npos) return {};
  auto it = listing_.find(up + ".DBF");
  // "folha" tries "FOLHA.DBF" first and falls back to a file named exactly "FOLHA". A name with a
  // dot, such as "folha.dbf", prefers the exact file name when that file exists.
  if (it == listing_.end() || up.find('.') != std::string::npos) {
    auto exact = listing_.find(up);
    if (exact != listing_.end()) it = exact;
  }
  if (it == listing_.end()) return {};
  std::string ext = UpperSql(it->second.extension().string());
  // Index and memo companion files are never tables, even when named exactly.
  if (ext == ".CDX" || ext == ".FPT" || ext == ".DBT" || ext == ".IDX" || ext == ".NTX") return {};
  return it->second;
}

TSqlEngine::TSqlEngine(TConnection& connection) : connection_(connection) {
  // A connection's tables (and so its engine) are used by one thread at a time: SQLite's
  // own locking of every call is left out.
  if (sqlite3_open_v2(":memory:", &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    throw ESqlError("Não foi possível iniciar o mecanismo SQL");
  }
  // The engine is the module's aux pointer, so VConnect can reach it and its connection.
  sqlite3_create_module(db_, "xbase", &XBaseSqlModule(), this);
}

TSqlEngine::~TSqlEngine() {
  FinalizeStatements();
  // A query's statement still open keeps the database until it is finalized,
  // after this engine: its tables no longer reach it.
  for (auto& [name, table] : tables_) table->engine = nullptr;
  tables_.clear();
  if (db_) sqlite3_close_v2(db_);
}

void TSqlEngine::FinalizeStatements() {
  for (auto& [text, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
}

void TSqlEngine::RegisterTable(const std::string& name, TSqlTableRows* table) {
  tables_[UpperSql(name)] = table;
  ++tables_generation_;
}

void TSqlEngine::UnregisterTable(const std::string& name, TSqlTableRows* table) {
  auto it = tables_.find(UpperSql(name));
  if (it != tables_.end() && it->second == table) tables_.erase(it);
  ++tables_generation_;
}

TSqlTableRows* TSqlEngine::TableRows(const std::string& name) const {
  auto it = tables_.find(UpperSql(name));
  return it == tables_.end() ? nullptr : it->second;
}

sqlite3_stmt* TSqlEngine::Statement(const std::string& translated) {
  auto it = statements_.find(translated);
  if (it != statements_.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  // A full cache finalizes every statement at once, which is why callers ask for a statement again
  // instead of keeping the pointer.
  if (statements_.size() >= kCachedStatements) FinalizeStatements();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, translated.c_str(), static_cast<int>(translated.size()), &stmt,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  statements_.emplace(translated, stmt);
  return stmt;
}

std::map<std::string, bool> TSqlEngine::CharColumns(const std::vector<TSqlToken>& tokens) {
  std::map<std::string, bool> char_columns;
  for (const auto& t : tokens) {
    if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) continue;
    // Any word or quoted identifier that names a listed file counts as a table, wherever it
    // appears in the statement.
    auto path = ListedTableFile(t.text);
    if (path.empty()) continue;
    auto cached = column_cache_.find(path.string());
    if (cached == column_cache_.end()) {
      std::map<std::string, bool> columns;
      try {
        TFile f;
        f.Open(path, false);
        for (const auto& fd : ReadDbfHeader(f).fields) {
          columns[fd.name] = fd.type == 'C' || fd.type == 'M' || fd.type == 'V';
        }
      } catch (const EXBaseError&) {
      }
      cached = column_cache_.emplace(path.string(), std::move(columns)).first;
    }
    for (const auto& [name, text] : cached->second) {
      auto it = char_columns.find(name);
      // Columns of the same name are combined with AND. If NOME is text in one table and numeric
      // in another, it maps to false and "+" beside it stays addition.
      char_columns[name] = it == char_columns.end() ? text : (it->second && text);
    }
  }
  return char_columns;
}

std::string TSqlEngine::Translate(const std::string& sql, std::vector<std::string>* params) {
  RefreshListing();
  // A run opens the same few statements for every record: their translation
  // holds while the folder's tables stay the same. Statements built with
  // their values inside would fill the cache, so it is bounded.
  auto cached = translations_.find(sql);
  if (cached != translations_.end() && cached->second.generation == listing_generation_) {
    if (params) *params = cached->second.params;
    return cached->second.text;
  }
  // A cache hit needs the current generation; otherwise the entry is rebuilt, and insert_or_assign
  // below replaces the stale one.
  if (translations_.size() >= kCachedStatements) translations_.clear();
  std::vector<TSqlToken> tokens = Tokenize(sql);
  TTranslation t;
  t.text = TranslateTokens(tokens, CharColumns(tokens), &t.params);
  t.generation = listing_generation_;
  if (params) *params = t.params;
  return translations_.insert_or_assign(sql, std::move(t)).first->second.text;
}

void TSqlEngine::EnsureTables(const std::string& translated) {
  // The listing Translate read for this statement, a moment ago.
  if (!listed_) RefreshListing();
  auto ensured = ensured_.find(translated);
  if (ensured != ensured_.end() && ensured->second == listing_generation_) return;
  std::vector<TSqlToken> tokens = Tokenize(translated);
  for (const auto& t : tokens) {
    if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) continue;
    std::string up = UpperSql(t.text);
    // created_ holds upper-case names, so each virtual table is created once per engine.
    if (created_.count(up)) continue;
    auto path = ListedTableFile(t.text);
    if (path.empty()) continue;
    std::string ddl =
        "CREATE VIRTUAL TABLE temp." + QuoteIdent(up) + " USING xbase(" + QuoteIdent(t.text) + ")";
    char* err = nullptr;
    if (sqlite3_exec(db_, ddl.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "erro";
      sqlite3_free(err);
      // Not a table after all (a column sharing a file's name): ignore.
      if (msg.find("already exists") == std::string::npos) {
        try {
          TTable probe(connection_, t.text, TTableOptions{{}, "", true});
          probe.Open();
        } catch (const ECorruptFile& e) {
          throw;
        } catch (const EXBaseError&) {
          continue;
        }
        throw ESqlError("Tabela " + t.text + " não pode ser usada em consultas: " + msg);
      }
    }
    created_.insert(up);
  }
  // When the cache is full, every entry is dropped at once rather than one at a time.
  if (ensured_.size() >= kCachedStatements) ensured_.clear();
  ensured_[translated] = listing_generation_;
}

}  // namespace xbase
