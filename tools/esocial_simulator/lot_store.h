#pragma once
// Processed lots kept out of memory. Once a lot has been processed (or its final answer
// given), the lot (its events as signed, their receipts and the answer parts already
// made) goes to one unlinked file of the temporary folder; memory keeps its place there.
// A query of the protocol reads it back, so the answer is the same document each time,
// and a long run keeps only the lots still being processed (and a receipt per event Id,
// for duplicates) in memory.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "model.h"

namespace esim {

class LotStore {
 public:
  // Throws std::runtime_error when no file can be made in the temporary folder.
  LotStore();
  ~LotStore();
  LotStore(const LotStore&) = delete;
  LotStore& operator=(const LotStore&) = delete;

  // Keeps the lot (every event finished) out of memory.
  void Put(const Lot& lot);
  bool Has(const std::string& protocol) const { return places_.count(protocol) != 0; }
  // The lot as it was put; it leaves the store (put it back once answered).
  std::optional<Lot> Take(const std::string& protocol);

 private:
  int fd_ = -1;
  long long end_ = 0;
  std::map<std::string, std::pair<long long, size_t>> places_;  // protocol -> offset, size
};

}  // namespace esim
