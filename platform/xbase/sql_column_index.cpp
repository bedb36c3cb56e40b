#include "platform/xbase/sql_column_index.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/xbase/field_codec.h"
#include "platform/xbase/table.h"
#include "platform/xbase/value.h"

namespace xbase {
namespace {

// A write this long after the file's last one gets a later change time on
// any local file system (their clocks tick every few milliseconds).
constexpr int64_t kSettledNs = 200'000'000;

bool IsNumber(const TFieldDef& f) {
  switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
      return true;
    case 'Y':
    case 'B':
      return IsBinaryNumeric(f);
    default:
      return false;
  }
}

uint64_t HashBytes(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

uint64_t HashNumber(double n) {
  if (n == 0) n = 0;  // -0 and 0 are one value
  char bytes[sizeof n];
  std::memcpy(bytes, &n, sizeof n);
  return HashBytes(std::string_view(bytes, sizeof bytes));
}

// The value SQL sees for a number field (sql_vtab.cpp's column reader); text
// that is no number keys as 0, and SQLite's own check leaves its row out.
double NumberOf(const TFieldDef& f, const char* rec) {
  const double n = FieldNumber(f, rec, false);
  if (f.type == 'I') return static_cast<double>(static_cast<sqlite3_int64>(n));
  if (f.type == 'N' && f.decimals == 0 && std::fabs(n) < 9.2e18)
    return static_cast<double>(std::llround(n));
  return n;
}

// An entry: the key folded to 32 bits above the record number, so an entry
// costs 8 bytes; a fold that collides only adds rows SQLite filters out.
uint64_t Entry(uint64_t key, uint32_t record) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(key ^ (key >> 32))) << 32) | record;
}

// The folded key of an entry.
uint32_t FoldOf(uint64_t entry) {
  return static_cast<uint32_t>(entry >> 32);
}

uint64_t KeyOfRecord(const TFieldDef& f, const char* rec) {
  if (IsNumber(f)) return HashNumber(NumberOf(f, rec));
  return HashBytes(TrimRight(RawField(f, rec)));
}

int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

bool TColumnIndex::Indexable(const TFieldDef& f) {
  if (f.IsMemo() || f.IsHidden()) return false;
  return f.type == 'C' || IsNumber(f);
}

std::optional<uint64_t> TColumnIndex::KeyOfValue(const TTable& t, const TFieldDef& f,
                                                 sqlite3_value* v) {
  const int kind = sqlite3_value_type(v);
  if (IsNumber(f)) {
    if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) return std::nullopt;
    return HashNumber(kind == SQLITE_INTEGER ? static_cast<double>(sqlite3_value_int64(v))
                                             : sqlite3_value_double(v));
  }
  if (kind != SQLITE_TEXT) return std::nullopt;
  const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return HashBytes(t.CodePage().FromUTF8(TrimRight(text ? text : "")));
}

void TColumnIndex::Build(TTable& t, int field, const TTableState& state) {
  const TFieldDef& f = t.FieldDefs()[static_cast<size_t>(field)];
  entries_.clear();
  entries_.reserve(state.records);
  std::string block;
  for (uint32_t first = 1; first <= state.records;) {
    const uint32_t read = t.ReadRawRecords(first, 4096, block);
    if (read == 0) break;
    const size_t length = block.size() / read;
    for (uint32_t i = 0; i < read; ++i) {
      const char* rec = block.data() + i * length;
      if (rec[0] != '*') entries_.push_back(Entry(KeyOfRecord(f, rec), first + i));
    }
    first += read;
  }
  std::sort(entries_.begin(), entries_.end());
  distinct_ = 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (i == 0 || FoldOf(entries_[i]) != FoldOf(entries_[i - 1])) ++distinct_;
  state_ = state;
  built_ = true;
  trusted_ = NowNs() - state.stamp.changed_ns > kSettledNs;
}

std::vector<uint32_t> TColumnIndex::Find(uint64_t key) const {
  const uint64_t first = Entry(key, 0);
  auto lo = std::lower_bound(entries_.begin(), entries_.end(), first);
  std::vector<uint32_t> records;
  for (; lo != entries_.end() && FoldOf(*lo) == FoldOf(first); ++lo)
    records.push_back(static_cast<uint32_t>(*lo));
  return records;
}

}  // namespace xbase
