#pragma once
// Durability of writes.
//
// Every change to a table (record bytes, header, memo blocks, index pages) is
// gathered into one TWriteBatch and applied by Commit(), so a Post, Append or
// Delete touches the DBF, its FPT and every CDX as one unit:
//
//   1. The rollback journal "<table file>-journal" is written beside the
//      table: the size of every file the batch touches and the current bytes
//      of every region it will overwrite, closed by a checksum, and (in the
//      default synchronous mode) flushed to disk.
//   2. The new bytes are written in place and the files flushed.
//   3. The journal is emptied; that truncation is the commit point. The
//      empty file stays for the next write and is removed when the table
//      is closed.
//
// A process that dies between 1 and 3 leaves a journal whose owner no longer
// holds the table's write lock (see table.h). The next open finds this "hot"
// journal and rolls it back: the saved regions are written back and appended
// bytes are cut off, so the table, memo and indexes return to their state
// before the interrupted write. A journal with a bad checksum was itself torn
// before step 2 began and is simply discarded.
//
// Writers that do not journal (the payroll product, a crash of another
// engine) can still leave an index that disagrees with its table; the table
// detects that on open and Reindex() rebuilds it (see cdx_file.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/xbase/file_io.h"

namespace xbase {

class TWriteBatch {
 public:
  struct TWrite {
    TFile* file;
    uint64_t offset;
    std::string bytes;
    bool latestOnly;  // only the last write of this region matters (see Add)
  };

  void Add(TFile& file, uint64_t offset, std::string bytes) {
    writes_.push_back({&file, offset, std::move(bytes), false});
  }
  // A write whose order against the others does not matter to readers (a memo file's end
  // pointer, which only writers read): a later write of the same region replaces it.
  void AddLatestOnly(TFile& file, uint64_t offset, std::string bytes) {
    writes_.push_back({&file, offset, std::move(bytes), true});
  }
  bool Empty() const { return writes_.empty(); }
  // Joins the writes that continue one another (and drops latest-only writes a later one
  // replaces).
  void Coalesce();
  // Joins the writes and returns the batch's undo record: the size of every file it
  // touches and the bytes it will overwrite (ApplyUndoRecord).
  std::string UndoRecord();
  // Writes the batch in place, in order, without flushing (the crash hook applies).
  void WriteInPlace();
  // Hands each write, in order, to `put` (the crash hook applies as to WriteInPlace).
  template <typename F>
  void ForEachWrite(F&& put) const {
    int done = 0;
    for (const auto& w : writes_) {
      CrashPoint(done);
      put(w);
      ++done;
    }
    CrashPoint(done);
  }
  // The files the batch touches.
  std::vector<TFile*> Files() const;
  const std::vector<TWrite>& Writes() const { return writes_; }

  // Applies the batch atomically through the journal at `journal`, in the order the writes
  // were added; writes that continue one another in a file go as one.
  // `sync` flushes the journal and the files (power-loss safety); without it
  // the batch is still atomic against a crash of the process.
  void Commit(const std::filesystem::path& journal, bool sync);

 private:
  static void CrashPoint(int done);
  std::vector<TWrite> writes_;
};

// Test hook: when set, Commit() calls it after the journal is written and
// after the first `after_writes` in-place writes, to simulate a crash there.
struct TCrashHook {
  int after_writes = -1;
  void (*crash)() = nullptr;
};
void SetCrashHookForTests(TCrashHook hook);

// For a writer that has just taken the table's write lock: a journal that is
// not empty then belongs to a writer that died (a live one would hold the
// lock), whether or not this program opened the table before it died; it is
// rolled back before anything else is written (writing a new journal over it
// would keep the torn write for good). An empty journal is left in place. A
// pointer to a write unit's redo log (write_unit.h) is settled: the log is
// replayed when its owner is gone and checkpointed when it lives, waiting up
// to `timeout_ms` for its owner's commit, and the pointer goes.
bool RecoverHotJournal(const std::filesystem::path& journal, int timeout_ms);

// Rolls back a hot journal; returns true when one was found and undone.
// The caller holds the table's write lock. A unit's journal (write_unit.h)
// is rolled back whole, also when found through one of its other tables. With
// `settle_timeout_ms` < 0 (opening or closing a table) a pointer to a live redo
// log is left as it is; otherwise the log is settled as RecoverHotJournal says.
bool RecoverJournal(const std::filesystem::path& journal, int settle_timeout_ms = -1);

// Puts back the bytes and sizes an undo record saved, and flushes the files.
void ApplyUndoRecord(const std::string& record);
// The checksum journals close their records with.
uint32_t JournalChecksum(const std::string& data, size_t len);

}  // namespace xbase
