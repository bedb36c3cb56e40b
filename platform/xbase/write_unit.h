#pragma once
// TWriteUnit: several writes to one or more tables made durable together.
//
//   xbase::TWriteUnit unit(connection);  // more connections: unit.Join(other)
//   historico.Edit(); ...; historico.Post();
//   funciona.Edit(); ...; funciona.Post();
//   unit.Commit();                       // a unit dropped without Commit is rolled back
//
// While a unit is open, every Post, Append group and Delete of the joined
// connections' tables is held back as a pending write (file_share.h): every
// table object of this process reads it at once, other processes see the
// tables as they were. Each table the unit writes stays under the unit's
// write lock until the unit ends, so no other writer comes in between.
//
// Commit is one record in the redo log (redo_log.h): for every place the unit
// wrote, the bytes it found there and its new bytes, closed by a checksum,
// appended to the log and flushed once. That flush is the commit point. The writes then go in
// place, not flushed: the log holds them until a checkpoint flushes the files they went to and
// empties it (when it grows past a few megabytes, when the connection closes, or when another
// writer needs one of its tables). The log belongs to the unit's first connection and serves all
// its units; it lies beside the first table they wrote ("<table file>-redo"), and every table it
// covers holds a pointer to it ("<table file>-journal"), made durable before the first record that
// covers the table and kept for the later units, so a lot after lot of units flushes once each.
//
// Recovery: a log whose owner is gone is replayed by the next program that
// writes or opens any table it covers: every whole record is written in place
// again, in order, the files are flushed and the log removed. A record cut
// while being written (its checksum fails) never counted, and nothing of its
// unit had been written in place. So a process killed anywhere leaves each
// unit whole or absent, and with SyncWrites (the default) so does a power
// failure. Without SyncWrites nothing is flushed: whole or absent against a
// crash of the process only. A writer of this engine that needs a table
// another live log covers first has that log checkpointed (waiting for its
// owner's commit), or replays a dead one first. A program that does not know
// the log (the payroll product) may write a covered row after the unit's
// owner died and before the replay: the replay puts a row back only where it
// still holds what the unit found there (or the unit's own bytes), leaves the
// other program's row as it wrote it and names it (redo_record.h,
// TakeRowsNotReplayed), so that the program can tell its user.
//
// What it costs: a unit's commit is one flush (the log's record); the
// pointer of a table is flushed once, the first time a log covers it; a
// checkpoint flushes each file the log wrote to and then the log's header
// (a few files once per few megabytes, or when the connection closes). A
// single write outside any unit under a live log is one flush as well.
// Nothing here ever syncs a whole file system. Files outside the tables are
// not in the log: what the program saves beside them (a lot's event files,
// the exchanges with the service) is written unflushed and kept recoverable
// by the program itself: a lot's record, written and flushed before the lot
// leaves, holds its signed documents and writes their files again after a
// crash (app/core/registro_lote.h), so a lot costs three flushes: its record, its
// answer with its history rows, its query's answers.
//
// KeepRowEdits() lets a unit that edits many rows keep each plain edit (no
// key, memo or deletion mark changed) in the table that made it (read back at
// once by that table object, its record lock held) until Commit, which stages
// every table's kept edits together (see table_kept_edits.cpp). Other table
// objects read such rows as they were until the commit.
//
// Rollback() (or the destructor without Commit) drops the pending writes: the
// files were never touched. The tables' positions and cached rows may then
// name rows that are gone: close and reopen them. The connections must
// outlive the unit. Bulk loading and Reindex are refused inside a unit;
// creating an index is written on its own, outside the unit. A single write
// outside any unit keeps its own undo journal (write_batch.h), unless a log of
// this process covers its table: it then goes through that log as a unit of
// its own (one flush), after the log's records.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/file_io.h"
#include "platform/xbase/redo_log.h"
#include "platform/xbase/write_batch.h"

namespace xbase {

class TConnection;
class TTable;

class TWriteUnit {
 public:
  TWriteUnit() = default;
  explicit TWriteUnit(TConnection& connection) { Join(connection); }
  ~TWriteUnit();
  TWriteUnit(const TWriteUnit&) = delete;
  TWriteUnit& operator=(const TWriteUnit&) = delete;

  // The connection's table writes join the unit until it ends. A connection
  // already in another open unit raises EXBaseError.
  void Join(TConnection& connection);
  // Writes the unit's commit record and then its writes in place. A failure
  // before the record is flushed rolls the unit back and raises.
  void Commit();
  void Rollback();
  bool Open() const { return !ended_; }
  void KeepRowEdits() { keep_edits_ = true; }
  bool KeepsRowEdits() const { return keep_edits_; }

  // For the tables: takes the table's write lock for the unit (waiting up to
  // `timeout_ms`; ELockRefused when another writer keeps it) and settles its
  // journal for the unit's log; nothing when the table is already in the unit.
  // `share` is the file the table has open: the lock is taken through a file
  // kept from an earlier unit only when it is that one (kept_lock_files.h).
  void Enlist(const std::filesystem::path& dbf, const std::filesystem::path& journal,
              int timeout_ms, const TFileShare* share);
  // Holds the batch's writes back until the commit (the crash hook applies).
  void Apply(TWriteBatch& batch);
  // For the tables: a table holding kept edits, written at Commit (dropped
  // on Rollback); Forget when the table wrote or dropped them itself.
  void Keep(TTable& table);
  void Forget(TTable& table) noexcept;

 private:
  struct TTableInUnit {
    std::filesystem::path dbf;
    std::unique_ptr<TFile> lock;  // holds the table's write lock for the unit
  };
  void End();
  // Lets go of the table's write lock and keeps its file for a later unit.
  static void ReleaseLock(TTableInUnit& table) noexcept;
  bool Sync() const;
  TRedoLog& Log() const;
  void DropStaged() noexcept;
  void WriteKeptEdits();
  void DropKeptEdits() noexcept;

  std::vector<TConnection*> connections_;
  std::vector<TTableInUnit> tables_;
  std::vector<TStagedWrite> staged_;  // the unit's writes, in order
  std::vector<TTable*> keeping_;      // tables holding kept edits
  bool keep_edits_ = false;
  bool ended_ = false;
};

// Journal formats of units (a log's pointer; the unit journals of earlier
// versions), for RecoverJournal.
bool IsUnitJournal(const std::string& bytes);
// Settles what the journal (or the pointer) leads to: an earlier version's unit
// journal still hot is rolled back, a redo log as RecoverJournal says. The file
// is removed unless it points to a live log that is left as it is. True when
// something was written back.
bool RecoverUnitJournal(const std::filesystem::path& journal, const std::string& bytes,
                        int settle_timeout_ms);

}  // namespace xbase
