#pragma once
// The ES_HIST side of the mirror: the rows waiting to be copied (a return
// code stored, ST_WEB not "S") and their mark once the server holds them.
// Both leave the table on the row it was on, so the caller's position (the
// pending-protocol prompt reads it) survives an export.

#include <cstdint>
#include <span>
#include <vector>

#include "app/mysql_mirror/mirror_table.h"
#include "platform/mysql/mysql_connection.h"
#include "platform/xbase/table.h"

namespace mirror {

struct THistoryColumn {
  const TMirrorColumn* mirror;
  int field;  // in ES_HIST
};

struct TPendingRow {
  uint32_t recno = 0;
  int64_t codReg = 0;
  std::vector<mysqldb::TParam> values;  // one per THistoryColumn, in their order
};

class THistoryRows {
 public:
  // `history` is ES_HIST, open and not being edited.
  explicit THistoryRows(xbase::TTable& history);

  // The mirror columns ES_HIST has (matched by name), in the mirror's order.
  const std::vector<THistoryColumn>& Columns() const { return columns_; }

  std::vector<TPendingRow> Pending();
  // ST_WEB := "S" on each row; a row held by another user stays unmarked and
  // is copied again (over its own mirror row) next time. Returns the rows marked.
  size_t MarkCopied(std::span<const TPendingRow> rows);

 private:
  mysqldb::TParam Read(const THistoryColumn& column);

  xbase::TTable& history_;
  std::vector<THistoryColumn> columns_;
  int codReg_ = -1;
  int codRet_ = -1;
  int stWeb_ = -1;
};

}  // namespace mirror
