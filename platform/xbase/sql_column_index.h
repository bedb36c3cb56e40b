#pragma once
// An in-memory equality index over one column of a table, for the SQL layer's
// lookups on columns no CDX tag keys ("where NO_REG = :x" over a staging
// table the payroll product writes without index files). It maps a hash of
// each record's value to its record number; a hash may collide, so the rows
// it yields are a superset that SQLite filters with its own comparison. An
// entry costs 8 bytes per record.
//
// The index describes the table file as it was when built (its stamp and
// record count); the virtual table rebuilds it when the file changed. An
// index built within moments of the file's last write is not trusted past
// the query it was built for: a second write in the same clock tick of the
// file system would leave the stamp unchanged.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/file_io.h"

namespace xbase {

class TTable;

// The table file's state: its stamp and the record count of its header.
struct TTableState {
  TFileStamp stamp;
  uint32_t records = 0;
  bool operator==(const TTableState&) const = default;
};

class TColumnIndex {
 public:
  // Whether the field's values can be keyed (text and numbers; not dates,
  // logicals or memos).
  static bool Indexable(const TFieldDef& f);
  // The key of a constraint's value for the field: nullopt when its kind
  // needs SQLite's own conversions (a text compared with a number column);
  // the caller scans then.
  static std::optional<uint64_t> KeyOfValue(const TTable& t, const TFieldDef& f, sqlite3_value* v);

  // Reads every record of `t` and keys field `field`.
  void Build(TTable& t, int field, const TTableState& state);
  // Whether the index answers for the table in `state`.
  bool CurrentFor(const TTableState& state) const { return built_ && trusted_ && state == state_; }
  bool Built() const { return built_; }
  // Distinct keys, for the planner's estimate.
  size_t Distinct() const { return distinct_; }
  // Record numbers whose key is `key`, in record order.
  std::vector<uint32_t> Find(uint64_t key) const;

 private:
  std::vector<uint64_t> entries_;  // folded key and record (see Entry), sorted
  TTableState state_;
  size_t distinct_ = 0;
  bool built_ = false;
  bool trusted_ = false;
};

}  // namespace xbase
