#pragma once
// TRedoLog: the commit records of a connection's write units (write_unit.h).
//
// The log "<table file>-redo" lies beside the first table the connection's
// units wrote. Its header is a magic and a salt; each record after it is one
// committed unit: the salt, every place the unit wrote (file path, offset, the
// bytes it found there and its new bytes; a table's rows one by one) and a
// checksum (redo_record.h). A record whose salt or checksum does not match was
// cut while being written: it and anything after it never counted. A replay
// puts a place back only where the file still holds what the unit found there
// (or the unit's own bytes): what another program wrote since stays, and the
// rows it kept that way are named (TakeRowsNotReplayed).
//
// Every table a log holds records for has a pointer to it in its journal file
// ("<table file>-journal", the format write_unit.cpp shares with the units'
// pointers), written and flushed before the first record that covers the table,
// and left in place for the later units.
//
// Locks on the log file: byte 0, held by the owning process while it keeps the
// log (a free byte 0 means the owner is gone); byte 1, held by whoever appends,
// checkpoints or replays it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/xbase/file_io.h"

namespace xbase {

// One write of a unit, held back until its commit.
struct TStagedWrite {
  std::shared_ptr<TFileShare> share;
  std::string path;  // absolute
  uint64_t offset;
  std::string bytes;
};

// A place a log's replay left as another program had written it since the
// unit: a table's row (1-based), or other bytes of a file (`row` 0: a memo's
// blocks). Its unit's write there is lost; the program tells its user.
struct TRowNotReplayed {
  std::filesystem::path file;
  uint32_t row = 0;
  bool operator==(const TRowNotReplayed&) const = default;
};
// The places this process's replays left so since the last call, each once,
// in the order met; the list is emptied.
std::vector<TRowNotReplayed> TakeRowsNotReplayed();

// Test hook: where a unit's commit dies. `record_bytes` >= 0: after that many bytes of
// its record are written (the record then torn); `after_writes` >= 0: once the record is
// flushed, after that many of the in-place writes.
struct TCommitCrashHook {
  int record_bytes = -1;
  int after_writes = -1;
  void (*crash)() = nullptr;
};
void SetCommitCrashHookForTests(TCommitCrashHook hook);

class TRedoLog {
 public:
  TRedoLog() = default;
  ~TRedoLog();
  TRedoLog(const TRedoLog&) = delete;
  TRedoLog& operator=(const TRedoLog&) = delete;

  // For a table the caller holds the write lock of, before a unit writes it: whatever its
  // journal holds (a hot journal, another log's pointer) is settled, and the table's
  // pointer to this log is made durable at the next commit unless it already is.
  void Cover(const std::filesystem::path& dbf, const std::filesystem::path& journal,
             int timeout_ms);
  // Writes the unit's record (the pointers first), flushes it when `sync` (the commit
  // point), then writes it in place unflushed. `first_dbf` names the log when it does not
  // exist yet. The staged writes' pending bytes are dropped once they are in place.
  void Commit(const std::vector<TStagedWrite>& writes, const std::filesystem::path& first_dbf,
              bool sync, int timeout_ms);
  // Makes every file the log holds records for durable and empties the log.
  void Checkpoint();
  // Whether the log holds records whose writes are not yet flushed.
  bool Unflushed() const { return !files_.empty(); }
  // Whether the table's pointer to this log is on disk (its writes may go through the log).
  bool Durable(const std::filesystem::path& dbf) const { return durable_.count(dbf) != 0; }
  // Checkpoints, removes the pointers and the log (the connection is closing).
  void Close() noexcept;

  // The live log of this process whose pointer the table's journal holds; null when none.
  static TRedoLog* Covering(const std::filesystem::path& dbf);
  // The table's journal is about to be written over by a write of its own: the log no
  // longer counts on its pointer (checkpoint it first when it holds unflushed records).
  void Uncover(const std::filesystem::path& dbf);
  // The table's last table object is closing (its write lock held by the caller): the log
  // is checkpointed and the table's pointer removed.
  void Release(const std::filesystem::path& dbf);

  // For a writer that found `pointer` (a log's pointer) in a journal: a log whose owner is
  // gone is replayed, flushed and removed; with `settle_live`, a live one (another
  // process's, or one of this process's) is checkpointed, waiting up to `timeout_ms` for
  // its owner's commit. True when something was written back.
  static bool Settle(const std::filesystem::path& log, bool settle_live, int timeout_ms);
  static bool IsLog(const std::string& bytes);

 private:
  void OpenFile(const std::filesystem::path& first_dbf);
  // A new salt in the header; the log cut to it unless `keep_length`.
  void WriteHeader(bool sync, bool keep_length = false);
  TFile& WritableFile(const std::string& path);
  void WritePointers(bool sync);

  TFile file_;  // the log, byte 0 locked while open
  std::filesystem::path path_;
  uint64_t salt_ = 0;
  uint64_t size_ = 0;                                    // bytes in use: the header and the records
  std::map<std::string, std::unique_ptr<TFile>> files_;  // written since the last checkpoint
  std::map<std::filesystem::path, std::filesystem::path> pointers_;  // dbf -> its journal
  std::set<std::filesystem::path> durable_;  // dbfs whose pointer is on disk
  bool sync_ = true;
  bool working_ = false;  // this object holds byte 1
  bool damaged_ = false;  // a record whose in-place writes failed: left for recovery
};

}  // namespace xbase
