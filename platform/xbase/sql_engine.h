#pragma once
// SQL over the live tables of a connection, through SQLite virtual tables.
//
// Every table a statement names becomes a virtual table (module "xbase")
// reading the DBF as it is on disk at each query: character columns are TEXT
// with the RTRIM collation (comparisons, DISTINCT, GROUP BY and ORDER BY
// ignore trailing blanks as xBase does), numbers INTEGER or REAL (0 when
// blank; a number column holding text that is no number gives that text), dates
// 'YYYY-MM-DD' text (NULL when empty), logicals 0/1, memos TEXT. An equality
// on a column that a CDX tag keys on exactly is answered through the tag.
//
// The statement text is first translated where the payroll dialect differs
// from SQLite's: CAST(... AS SQL_VARCHAR|SQL_CHAR|SQL_INTEGER|SQL_NUMERIC|
// SQL_DOUBLE|SQL_DATE), "+" between character operands as concatenation,
// carriage returns as blanks, and :name parameters matched without regard to
// case. iif() is SQLite's own. Parameters are always bound, never pasted.
// The translation is in sql_dialect.h, the virtual-table module in sql_vtab.h.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace xbase {

class TConnection;
class TSqlTableRows;
struct TSqlToken;

class TSqlEngine {
 public:
  explicit TSqlEngine(TConnection& connection);
  ~TSqlEngine();
  TSqlEngine(const TSqlEngine&) = delete;
  TSqlEngine& operator=(const TSqlEngine&) = delete;

  sqlite3* Db() const { return db_; }
  TConnection& Connection() { return connection_; }

  // The SQLite text of a statement; `params` receives the parameter names
  // (upper case, without ':') in order of first use.
  std::string Translate(const std::string& sql, std::vector<std::string>* params);
  // Creates the virtual tables for the tables a translated statement names,
  // from the folder's listing as Translate of the statement read it (called
  // right after it, so the folder is looked at once per statement).
  void EnsureTables(const std::string& translated);
  // The table file a statement's identifier names (empty when none).
  std::filesystem::path TableFile(const std::string& name);
  // A prepared statement for a translated text, kept while the engine lives,
  // reset and without bindings; nullptr when the text does not prepare. The
  // caller resets it when done; a later call may finalize it, so it is asked
  // for again rather than kept.
  sqlite3_stmt* Statement(const std::string& translated);

  // A cursor: the reads of one query, from its open to its last row (a plain
  // select's rows are read as the query moves, query_records.h). Within one
  // cursor a table's record count is read once and its records through a
  // read-ahead block, unless this process changed the table meanwhile; the
  // next cursor reads the file again, so rows another program appended or
  // wrote are seen by the next query. A statement run outside any cursor
  // reads the file at each of its table's scans, as a cursor of its own.
  uint64_t NewCursor() { return ++last_cursor_; }
  uint64_t Cursor() const { return cursor_; }
  // Runs the reads of its lifetime within `cursor`.
  class TCursorScope {
   public:
    TCursorScope(TSqlEngine& engine, uint64_t cursor) : engine_(engine), before_(engine.cursor_) {
      engine.cursor_ = cursor;
    }
    ~TCursorScope() { engine_.cursor_ = before_; }
    TCursorScope(const TCursorScope&) = delete;
    TCursorScope& operator=(const TCursorScope&) = delete;

   private:
    TSqlEngine& engine_;
    uint64_t before_;
  };

  // A look: one operation of a query (its open, a move, a look-up), which only reads.
  // Within it a table file's stamp and the folder's are asked of the file system once:
  // two looks microseconds apart tell another program's write no better than one, and
  // what was read in between is dropped at the next look outside it. Outside any look
  // each is asked again.
  class TLookScope {
   public:
    explicit TLookScope(TSqlEngine& engine) : engine_(engine) { ++engine.look_depth_; }
    ~TLookScope() {
      if (--engine_.look_depth_ == 0) ++engine_.look_;
    }
    TLookScope(const TLookScope&) = delete;
    TLookScope& operator=(const TLookScope&) = delete;

   private:
    TSqlEngine& engine_;
  };
  // The look under way; 0 outside any.
  uint64_t Look() const { return look_depth_ > 0 ? look_ : 0; }

  // Moves when what a statement's plan was chosen on changed: a table's size
  // by a power of two, a column index built. A statement kept from one query
  // to the next is prepared again then.
  uint64_t PlanGeneration() const { return plan_generation_; }
  void PlansChanged() { ++plan_generation_; }

  // The virtual tables connected, by their name in upper case (sql_vtab.h
  // registers them); null when none has that name.
  void RegisterTable(const std::string& name, TSqlTableRows* table);
  void UnregisterTable(const std::string& name, TSqlTableRows* table);
  TSqlTableRows* TableRows(const std::string& name) const;
  // Moves whenever a virtual table connects or disconnects: a pointer kept
  // from TableRows is asked for again then.
  uint64_t TablesGeneration() const { return tables_generation_; }

 private:
  // Per column name of the tables the statement names: whether it holds text in all of
  // them (a table's header is read once per engine).
  std::map<std::string, bool> CharColumns(const std::vector<TSqlToken>& tokens);
  // Reads the folder again when it changed (a table added, removed or renamed).
  void RefreshListing();
  std::filesystem::path ListedTableFile(const std::string& name) const;

  struct TTranslation {
    std::string text;
    std::vector<std::string> params;
    uint64_t generation = 0;
  };
  static constexpr size_t kCachedStatements = 512;

  TConnection& connection_;
  sqlite3* db_ = nullptr;
  std::set<std::string> created_;
  std::map<std::string, std::map<std::string, bool>> column_cache_;
  std::map<std::string, std::filesystem::path> listing_;
  std::filesystem::file_time_type listing_time_{};
  bool listed_ = false;
  uint64_t listing_look_ = 0;  // the look that last asked for the folder's stamp
  uint64_t listing_generation_ = 0;
  // By statement text, for the folder listing they were made with.
  std::map<std::string, TTranslation> translations_;
  std::map<std::string, uint64_t> ensured_;
  std::map<std::string, sqlite3_stmt*> statements_;
  std::map<std::string, TSqlTableRows*> tables_;
  uint64_t tables_generation_ = 0;
  uint64_t plan_generation_ = 0;
  uint64_t cursor_ = 0;
  uint64_t last_cursor_ = 0;
  uint64_t look_ = 1;
  int look_depth_ = 0;
  void FinalizeStatements();
};

}  // namespace xbase
