/*
 * Reads and marks ES_HIST for the mirror. The constructor resolves every field index once. Pending
 * snapshots each waiting row's record number, COD_REG and mirror values. MarkCopied later uses the
 * record number and COD_REG to find that same row again before it writes ST_WEB.
 */
#include "app/mysql_mirror/history_rows.h"

#include "foundation/util/date_utils.h"
#include "platform/xbase/errors.h"

namespace mirror {

namespace {

// Puts the table back on the row it was on when the scope ends.
class TKeepPosition {
 public:
  explicit TKeepPosition(xbase::TTable& table) : table_(table), recno_(table.RecNo()) {}
  ~TKeepPosition() {
    try {
      // A record number of 0 means the table had no current row; a record that can no longer be
      // reached also falls back to the last row.
      if (recno_ == 0 || !table_.GoTo(recno_)) table_.Last();
    } catch (const xbase::EXBaseError&) {
      // Nowhere better to go; the caller positions the table again.
    }
  }
  TKeepPosition(const TKeepPosition&) = delete;
  TKeepPosition& operator=(const TKeepPosition&) = delete;

 private:
  xbase::TTable& table_;
  uint32_t recno_;
};

// The column's position; raises naming the table and column when it is missing.
int RequiredField(xbase::TTable& table, std::string_view name) {
  // The result is discarded: the call is made only for the error it raises.
  table.FieldByName(name);
  return table.FieldIndex(name);
}

}  // namespace

THistoryRows::THistoryRows(xbase::TTable& history) : history_(history) {
  codReg_ = RequiredField(history_, "COD_REG");
  codRet_ = RequiredField(history_, "COD_RET");
  stWeb_ = RequiredField(history_, "ST_WEB");
  // Only History columns that ES_HIST actually has are kept; a missing one is skipped, unlike the
  // three required above.
  for (const TMirrorColumn& column : MirrorColumns()) {
    if (column.source != TMirrorSource::History) continue;
    const int field = history_.FieldIndex(column.name);
    if (field >= 0) columns_.push_back({&column, field});
  }
}

mysqldb::TParam THistoryRows::Read(const THistoryColumn& column) {
  xbase::TField field = history_.Fields(column.field);
  switch (column.mirror->kind) {
    case TMirrorKind::Integer:
      // An empty number is sent as 0, and a zero date as NULL, which fits DATA's "DATE NULL".
      return field.IsEmpty() ? int64_t{0} : field.AsInteger();
    case TMirrorKind::Date: {
      const TDateTime date = field.AsDateTime();
      if (date.IsZero()) return std::monostate{};
      return FormatDateMask(date, "YYYY-MM-DD");
    }
    case TMirrorKind::Text:
      break;
  }
  return field.AsString();
}

std::vector<TPendingRow> THistoryRows::Pending() {
  TKeepPosition keep(history_);
  std::vector<TPendingRow> rows;
  for (history_.First(); !history_.Eof(); history_.Next()) {
    // An empty COD_RET means the row has no return yet, so it is not copied.
    if (history_.Fields(codRet_).AsString().empty()) continue;
    if (history_.Fields(stWeb_).AsString() == "S") continue;
    TPendingRow& row = rows.emplace_back();
    row.recno = history_.RecNo();
    row.codReg = history_.Fields(codReg_).AsInteger();
    for (const THistoryColumn& column : columns_) row.values.push_back(Read(column));
  }
  return rows;
}

size_t THistoryRows::MarkCopied(std::span<const TPendingRow> rows) {
  TKeepPosition keep(history_);
  size_t marked = 0;
  for (const TPendingRow& row : rows) {
    if (!history_.GoTo(row.recno)) continue;
    // A record number can point at another row once the table has changed, so COD_REG must still
    // match before the row is marked.
    if (history_.Fields(codReg_).AsInteger() != row.codReg) continue;
    // A row locked elsewhere is left unmarked and is not counted.
    if (!history_.TryEdit()) continue;
    try {
      history_.Fields(stWeb_).SetAsString("S");
      history_.Post();
    } catch (...) {
      // Leaves edit mode before the error propagates, so the table is not left half edited.
      history_.Cancel();
      throw;
    }
    ++marked;
  }
  return marked;
}

}  // namespace mirror
