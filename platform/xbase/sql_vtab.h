#pragma once
// The SQLite virtual-table module "xbase": each virtual table reads one DBF of the
// engine's connection as it is on disk at each query (see sql_engine.h for the column
// types), answering an equality on a column through a CDX tag that keys on it exactly.
//
// Reads follow the engine's cursors (TSqlEngine::NewCursor): within one, the record count
// is read once and records in order come through a read-ahead block, so a record that a
// statement of the cursor read (the one a look-up found) is not read again when the query
// moves onto it. No block outlives a write to the file the engine can see: this process's
// own, or another program's, which changes the file's size or change time (TFileStamp);
// each statement and each move of a query looks, and reads the file again. The rows of a
// plain select are read through the same table outside any statement (query_records.h),
// with the values a statement gives for its columns.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xbase/file_io.h"
#include "platform/xbase/sql_column_index.h"
#include "platform/xbase/value.h"

namespace xbase {

class TConnection;
class TSqlEngine;
class TTable;

// The module; its client data is the TSqlEngine whose connection the tables open on.
const sqlite3_module& XBaseSqlModule();

// One connected virtual table: its table, open read-only, and what reading it keeps.
struct TSqlTableRows {
  sqlite3_vtab base{};  // first: SQLite hands this back
  TSqlEngine* engine = nullptr;
  TConnection* connection = nullptr;
  std::string vtab_name;  // the name statements use
  std::string name;       // the table's
  std::unique_ptr<TTable> table;
  size_t index_files = 0;
  // Equality indexes of columns without a tag, by field; and the table's
  // state at the previous query, so a table written between every query is
  // scanned as before instead of indexed each time.
  std::map<int, TColumnIndex> column_indexes;
  TTableState last_state;

  TSqlTableRows();
  ~TSqlTableRows();
  TSqlTableRows(const TSqlTableRows&) = delete;
  TSqlTableRows& operator=(const TSqlTableRows&) = delete;

  void Reopen();
  // The record count for the engine's cursor: read from the file once per
  // cursor, and again when this process changed the file since (outside any
  // cursor, at every call).
  uint32_t Begin();
  // Starts reading the table for the engine's cursor without its count (a
  // look-up through a tag): what a previous cursor read is dropped, and so is
  // a block read before the file was written (DropWritten).
  void Touch();
  // Drops the read-ahead block (and the count) when the file was written
  // since the block was read, by this process or another program: the next
  // record is read from the file. One look at the file's stamp; a query calls
  // it at each move, a statement at each scan.
  void DropWritten();
  // The table file's stamp now: asked of the file once per look of the engine
  // (TSqlEngine::TLookScope) while this process does not change the file, else
  // at each call.
  TFileStamp CurrentStamp();
  // Record `recno` as the engine's cursor reads it, within the count Begin
  // gave (null past it); `holder` keeps its bytes while the caller uses them.
  // Records asked for in order are read ahead in blocks; one asked for alone
  // is read alone.
  const char* Record(uint32_t recno, std::shared_ptr<const std::string>& holder);
  // Lets go of a read-ahead block larger than a few records (a scan's), once
  // the query that read it is done.
  void TrimBlock();
  // The field of the visible column `column`, or of the column named `name`
  // (letter case ignored); -1 when none.
  int FieldOfColumn(int column) const;
  int FieldNamed(std::string_view column_name) const;
  // The value a statement's result column gives for the field of record
  // `rec`, read as TQuery reads one: a DATE or DATETIME column's
  // text (`is_date`) as a date. Raises what the column's reading raises.
  TValue Value(int field, const char* rec, bool is_date) const;

 private:
  // Drops what the previous cursor read (its block; its count stands as a
  // least count) when the engine's cursor or this process's changes to the
  // file moved since; `always` for a new statement outside any cursor.
  void Refresh(bool always);
  void ReadCount();

  uint64_t stamp_look_ = 0;
  uint64_t stamp_changes_ = 0;
  TFileStamp stamp_;  // CurrentStamp's, for the look and local changes above
  uint64_t read_cursor_ = 0;
  uint64_t read_changes_ = 0;
  bool counted_ = false;
  uint32_t count_ = 0;
  std::shared_ptr<std::string> block_;
  uint32_t block_first_ = 0;
  uint32_t block_count_ = 0;
  uint32_t ahead_ = 1;
  TFileStamp block_stamp_;  // the file's stamp when the block was read
  int size_class_ = -1;     // the count's bit width, for the plans (TSqlEngine::PlanGeneration)
};

}  // namespace xbase
