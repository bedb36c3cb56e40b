#pragma once
// TQueryRows: a query's result rows kept compactly. A row of TValues costs
// about 56 bytes per column plus the heap of its longer texts; a company's
// employee query has over a hundred columns, mostly short or blank-padded
// texts, so a materialised result grew by several kB per employee. Here a
// row is one run of bytes in a large block: per column a kind byte and its
// payload (a short text without trailing blanks as its bytes, its length in
// the kind byte; another text as its length, its bytes without the trailing
// blanks and the count of those blanks), so every value reads back exactly
// as it was added.
//
//   TQueryRows rows;
//   rows.BeginRow(); rows.AddText("ANA  "); rows.AddInteger(7); rows.EndRow();
//   std::vector<TValue> row;
//   rows.Decode(0, row);            // {"ANA  ", 7}
//   TValue v = rows.Cell(0, 1);     // 7

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/xbase/value.h"

namespace xbase {

class TQueryRows {
 public:
  void Clear();
  size_t Count() const { return starts_.size(); }
  bool Empty() const { return starts_.empty(); }

  // Appends one row, column by column.
  void BeginRow();
  void AddNull();
  void AddInteger(int64_t v);
  void AddFloat(double v);
  void AddDate(TDateTime v);
  void AddText(std::string_view v);
  void Add(const TValue& v);
  void EndRow();

  // Every column of a row, in order (replaces `out`'s contents).
  void Decode(size_t row, std::vector<TValue>& out) const;
  // One column of a row (Null past the row's last column).
  TValue Cell(size_t row, int column) const;

 private:
  const unsigned char* RowBytes(size_t row) const;
  const unsigned char* RowEnd(size_t row) const;

  // Rows are written into blocks of this size (a longer row gets a block of
  // its own), so the store never copies what it holds as it grows.
  static constexpr size_t kBlock = size_t{64} * 1024;
  struct TBlock {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    size_t used = 0;
  };
  std::vector<TBlock> blocks_;
  // Where each row starts: block number in the high 24 bits, offset in the rest.
  std::vector<uint64_t> starts_;
  std::vector<unsigned char> pending_;  // the row being added
};

}  // namespace xbase
