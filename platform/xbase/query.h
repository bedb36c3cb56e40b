#pragma once
// TQuery: a parameterised SQL statement over a connection's tables whose
// result is read as a row set (First/Next/Prior/Last/Eof, typed getters,
// Locate), the way the data module and the builders walk their queries.
//
//   TQuery q(connection);
//   q.SetSQL("select * from ES_HIST WHERE PROTOCOLO = :xCodPROTOCOLO");
//   q.ParamByName("xCodPROTOCOLO") = TValue(protocol);
//   q.Open();
//   for (q.First(); !q.Eof(); q.Next()) use(q.FieldByName("COD_REG").AsInteger());
//
// Open runs the statement and keeps its rows: a plain select of one table's
// columns as the record numbers, each row's values read from its record each
// time the query moves onto it (query_records.h: a Locate or a First onto the
// row it already stands on reads it again, as the file holds it now), any
// other compactly (query_rows.h). Opening again re-reads the tables. A value
// read from the current row stays valid until the query moves. See
// sql_engine.h for the dialect.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/date_time.h"
#include "platform/xbase/query_records.h"
#include "platform/xbase/query_rows.h"
#include "platform/xbase/value.h"

namespace xbase {

class TConnection;
class TQuery;

class TQueryField {
 public:
  TQueryField(const TQuery* query, int index) : query_(query), index_(index) {}
  const std::string& Name() const;
  // Text (NULL → ""; dates "dd/mm/yyyy"; trailing blanks removed).
  std::string AsString() const;
  // Raise EConversionError for text that is not a number / date.
  int64_t AsInteger() const;
  double AsFloat() const;
  double AsCurrency() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  bool IsNull() const;
  const TValue& Value() const;

 private:
  const TQuery* query_;
  int index_;
};

class TQuery {
 public:
  explicit TQuery(TConnection& connection);
  ~TQuery();

  void SetSQL(std::string text);
  const std::string& SQL() const { return sql_; }
  // The value of a parameter (created on first use; names without case).
  TValue& ParamByName(std::string_view name);
  void ClearParams() { params_.clear(); }

  // Runs the statement; raises ESqlError with SQLite's message and the text
  // for a statement that does not prepare, or a parameter left unset.
  void Open();
  void Close();
  bool Active() const { return active_; }

  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecordCount() const { return static_cast<int>(Count()); }
  bool IsEmpty() const { return !HasRow(0); }
  // 1-based position of the current row (0 when none).
  int RecNo() const { return IsEmpty() ? 0 : row_ + 1; }
  // Makes the row at a 1-based position current; false (and no move) when
  // there is no such row.
  bool SetRecNo(int recno);

  int FieldCount() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& FieldNames() const { return names_; }
  int FieldIndex(std::string_view name) const;
  // Raises ESqlError naming the column when the result has no such column.
  TQueryField FieldByName(std::string_view name) const;
  TQueryField Fields(int index) const { return TQueryField(this, index); }
  // First row whose columns equal the values (trailing blanks ignored).
  bool Locate(const std::vector<std::string>& fields, const std::vector<TValue>& values);

  const TValue& Cell(int column) const;
  // Whether the rows are read from the table's records as the query moves.
  bool ReadsRecords() const { return by_record_; }

 private:
  size_t Count() const { return by_record_ ? records_.Count() : rows_.Count(); }
  // Whether the result has row `row`, read no further than needed to tell.
  bool HasRow(size_t row) const { return by_record_ ? records_.Has(row) : row < rows_.Count(); }
  // Runs the statement keeping its rows compactly.
  void OpenRows(const std::string& text);
  // Decodes the current row into current_ unless it is there already
  // (`justOpened`: TQueryRecords::Decode).
  void DecodeCurrent(bool justOpened = false) const;
  // Reads the current row anew at once when the query reads records (so a
  // value stays as read until the next move, and every move reads it again).
  void Fetch(bool justOpened = false);
  // The first row, as First(); `justOpened` right after the statement ran.
  void Rewind(bool justOpened);
  TConnection& connection_;
  std::string sql_;
  std::map<std::string, TValue> params_;
  std::vector<std::string> names_;
  TQueryRows rows_;
  // The statement of the rows kept compactly, kept for the next Open of the
  // same text while the engine's plans stand.
  TStatement rows_statement_;
  std::string rows_text_;
  uint64_t rows_plans_ = 0;
  mutable TQueryRecords records_;
  bool by_record_ = false;
  int row_ = 0;
  // The current row's values, decoded when first read after a move.
  mutable std::vector<TValue> current_;
  mutable int current_row_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  bool active_ = false;
};

}  // namespace xbase
