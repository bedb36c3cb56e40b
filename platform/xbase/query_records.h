#pragma once
// TQueryRecords: the rows of a plain select of one table's columns ("select *
// from Funciona order by CODIGO_FUN", "select A, T.B from T where ..."), held
// as the table's record numbers in the result's order, 4 bytes a row; a row's
// values are read from the table when the query moves onto it, from the
// query's virtual table with the values its columns give a statement
// (sql_vtab.h), within the query's cursor: the record count is read once, the
// record a look-up found is not read again, and rows in record order come
// through a read-ahead block instead of a read each.
//
// A query whose rows are not one table's records (joins, computed or renamed
// columns, DISTINCT, grouping, unions, LIMIT, ordinal ORDER BY) keeps its rows
// compactly instead (query_rows.h).
//
// The record numbers are the result at Open; the values are the record's as
// the file holds it when the query moves onto it (or looks for it), so a
// record this program or another one edited or deleted after Open shows its
// new values, or every column NULL: a block read ahead is dropped once the
// file was written since (sql_vtab.h). Rows appended after Open are not in
// the result until the next Open.
//
// A select of a whole table in record order (no WHERE, no ORDER BY: "select
// CODIGO_FUN, NOME_FUN from FUNCIONA") has no pass of its own: its rows are
// the table's live records up to the count read at Open, found as the walk
// reaches them, in the read-ahead block their values are then read from, so
// the file is read once. A record deleted before the walk reaches it is left
// out; asking for the count (or a Locate) reads the rest of the walk at once.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/query_sql.h"
#include "platform/xbase/value.h"

namespace xbase {

class TSqlEngine;
struct TSqlTableRows;

// The statements a plain select is read with.
struct TPlainSelect {
  std::string recnos;     // the record numbers, in the result's order
  std::string row;        // the result's columns of one record (?1 = record number)
  std::string from;       // "table [alias]"
  std::string qualifier;  // the name the record number is asked through
  bool whole = false;     // every record in record order: nothing follows the table
};

class TQueryRecords {
 public:
  // The statements for a translated statement when it is a plain select.
  static std::optional<TPlainSelect> Plain(const std::string& translated);

  // Runs the select; false (nothing kept) when its statements do not prepare,
  // and the caller reads the rows another way. Raises ESqlError for a
  // parameter left unset or a failing step.
  bool Open(TSqlEngine& engine, const TPlainSelect& plain,
            const std::map<std::string, TValue>& params, const std::string& sql);
  void Clear();
  // Whether the result has row `row` (a whole table's walk reads on as far
  // as that row).
  bool Has(size_t row) { return row < recnos_.size() || (whole_ && ReadsOnTo(row)); }
  // The number of rows (a whole table's walk read to its end first).
  size_t Count();
  bool Empty() { return !Has(0); }
  const std::vector<std::string>& Names() const { return columns_.names; }

  // Every column of a row, read from its record now (never from a block read
  // before the file was last written). `justOpened`: the statement that
  // opened the result has just run, and a block it read is the file as the
  // open found it, so the file is not asked again whether it was written.
  void Decode(size_t row, std::vector<TValue>& out, bool justOpened = false);
  // The first row whose columns `columns` (read from its record now) satisfy
  // `matches`, or -1. Texts sought in text columns are looked up through SQL
  // first (the columns compare without trailing blanks there as here), and
  // only the rows it yields are read.
  using TMatch = bool (*)(const std::vector<TValue>& cells, const std::vector<TValue>& values);
  int64_t Find(const std::vector<int>& columns, const std::vector<TValue>& values, TMatch matches);

 private:
  // The result's columns, kept from one Open of the same statement to the next.
  struct TColumns {
    std::string row;  // the statement they were read from
    std::vector<std::string> names;
    std::vector<bool> is_text;
    std::vector<bool> is_date;
    // The virtual table the columns come from and each one's field there;
    // empty when one is not a field of it (read through statements then).
    std::string table;
    std::vector<int> fields;
  };
  bool ReadColumns(TSqlEngine& engine, const TPlainSelect& plain);
  // The virtual table the columns are fields of (null: read through
  // statements), asked for again when the engine's tables changed.
  TSqlTableRows* Rows();
  // What the query's table read ahead is dropped when the file was written
  // since: every move and look-up reads the file as it is now.
  void DropWritten();
  // Reads columns `columns` (all when null) of record `recno` into `out`;
  // false when the record is gone.
  bool Read(uint32_t recno, std::vector<TValue>& out, const std::vector<int>* columns);
  // Reads record `recno` with the cached statement `text`; false when the
  // record is gone.
  bool ReadByStatement(const std::string& text, uint32_t recno, std::vector<TValue>& out,
                       const std::vector<bool>& is_date);
  // A whole table's walk read on until row `row` is found or the table ends;
  // whether the row exists.
  bool ReadsOnTo(size_t row);
  // The sorted record numbers whose text columns equal the values; nullopt
  // when the values are not all texts over text columns.
  std::optional<std::vector<uint32_t>> Candidates(const std::vector<int>& columns,
                                                  const std::vector<TValue>& values);

  TSqlEngine* engine_ = nullptr;
  TSqlTableRows* table_ = nullptr;  // null: rows read through statements
  uint64_t tables_generation_ = 0;  // the engine's when table_ was found
  uint64_t cursor_ = 0;
  TPlainSelect plain_;
  std::vector<uint32_t> recnos_;
  // A whole table's walk not yet at its end: the count read at Open and the
  // next record to look at.
  bool whole_ = false;
  uint32_t whole_count_ = 0;
  uint32_t whole_next_ = 1;
  TColumns columns_;
  // The record numbers' statement, kept for the next Open of the same text
  // while the engine's plans stand.
  TStatement recnos_statement_;
  std::string recnos_text_;
  uint64_t recnos_plans_ = 0;
};

}  // namespace xbase
