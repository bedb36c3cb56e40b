#pragma once
// TQueryRecords: the rows of a plain select of one table's columns ("select *
// from Funciona order by CODIGO_FUN", "select A, T.B from T where ..."), held
// as the table's record numbers in the result's order, 4 bytes a row; a row's
// values are read from the table when the query moves onto it, through the
// same virtual table and conversions as any query's.
//
// A query whose rows are not one table's records (joins, computed or renamed
// columns, DISTINCT, grouping, unions, LIMIT, ordinal ORDER BY) keeps its rows
// compactly instead (query_rows.h).
//
// The record numbers are the result at Open; the values are the record's as
// it is when read, so a record edited after Open shows its new values, and a
// deleted record (a row SQLite no longer yields) shows every column NULL.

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

// The statements a plain select is read with.
struct TPlainSelect {
  std::string recnos;     // the record numbers, in the result's order
  std::string row;        // the result's columns of one record (?1 = record number)
  std::string from;       // "table [alias]"
  std::string qualifier;  // the name the record number is asked through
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
  size_t Count() const { return recnos_.size(); }
  bool Empty() const { return recnos_.empty(); }
  const std::vector<std::string>& Names() const { return names_; }

  // Every column of a row, read from its record now.
  void Decode(size_t row, std::vector<TValue>& out);
  // The first row whose columns `columns` (read from its record now) satisfy
  // `matches`, or -1. Texts sought in text columns are looked up through SQL
  // first (the columns compare without trailing blanks there as here), and
  // only the rows it yields are read.
  using TMatch = bool (*)(const std::vector<TValue>& cells, const std::vector<TValue>& values);
  int64_t Find(const std::vector<int>& columns, const std::vector<TValue>& values, TMatch matches);

 private:
  // Reads record `recno` with the cached statement `text`; false when the
  // record is gone.
  bool Read(const std::string& text, uint32_t recno, std::vector<TValue>& out,
            const std::vector<bool>& is_date);
  // The sorted record numbers whose text columns equal the values; nullopt
  // when the values are not all texts over text columns.
  std::optional<std::vector<uint32_t>> Candidates(const std::vector<int>& columns,
                                                  const std::vector<TValue>& values);

  TSqlEngine* engine_ = nullptr;
  TPlainSelect plain_;
  std::vector<uint32_t> recnos_;
  std::vector<std::string> names_;
  std::vector<bool> is_text_;
  std::vector<bool> is_date_;
};

}  // namespace xbase
