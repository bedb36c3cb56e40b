#pragma once
// A sample installation (written by the sample-company tool) whose ES_HIST
// the mirror tests fill with history rows through the xBase engine.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"

namespace kvtest {

// Column values of a history row over those of an answered S-1200 row
// (COD_RET "201"); a DATA of "" leaves the date unset.
using THistoryRow = std::map<std::string, std::string>;

// Appends a row to an open ES_HIST, numbered after the last; returns its COD_REG.
int64_t AddHistoryRow(xbase::TTable& history, const THistoryRow& row = {});

class THistoryFixture {
 public:
  static constexpr const char* kCopyId = "07123";

  // `memoDescription`: ES_HIST keeps DESCRICAO in a memo (any length).
  explicit THistoryFixture(bool memoDescription = false);

  xbase::TTable& History() { return *history_; }
  int64_t Add(const THistoryRow& row = {}) { return AddHistoryRow(*history_, row); }
  // ST_WEB of every row in COD_REG order.
  std::vector<std::string> Marks();
  // Writes one column of the row numbered `codReg`.
  void Change(int64_t codReg, const std::string& column, const std::string& value);

 private:
  void MakeDescriptionMemo();
  void Open();

  ScratchDir root_;
  std::unique_ptr<xbase::TConnection> company_;
  std::unique_ptr<xbase::TTable> history_;
};

}  // namespace kvtest
