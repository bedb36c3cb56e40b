#pragma once
// TWriteUnit: several writes to one or more tables made durable together.
//
//   xbase::TWriteUnit unit(connection);  // more connections: unit.Join(other)
//   historico.Edit(); ...; historico.Post();
//   funciona.Edit(); ...; funciona.Post();
//   unit.Commit();                       // a unit dropped without Commit is rolled back
//
// While a unit is open, every Post, Append group and Delete of the joined
// connections' tables is written in place at once (so this process reads it
// back at once) and its undo record is appended to one journal, the unit's,
// beside the first table written ("<table file>-journal"). Every other
// table the unit writes gets a small pointer journal naming it. Each table
// the unit writes stays under the unit's write lock until the unit ends, so
// no other writer comes in between.
//
// Commit flushes the written files once each and empties the unit's journal:
// that is the commit point. The pointers stay (leading to an empty journal)
// for the next unit of the same journal, so a lot after lot of units flushes
// each pointer once; the table's next open, write or close removes it. A process
// that dies before it leaves a hot journal (or a pointer to one) that the
// next open of any of the unit's tables rolls back whole: the tables, memos
// and indexes return to their state before the unit. With SyncWrites (the
// default) each undo record is flushed before its bytes are written in
// place, so a power failure is all-or-none too.
//
// KeepRowEdits() saves the flushes of a unit that edits many rows: from then
// on an edit that changes no key, memo or deletion mark is kept by its table
// (read back at once by that table object, its record lock held) and written
// at Commit, with every table's kept edits, as one undo record flushed once
// (see table_kept_edits.cpp). Other table objects read such rows as they
// were until the commit.
//
// Rollback() (or the destructor without Commit) puts the files back at once;
// the tables' positions and cached rows may then name rows that are gone:
// close and reopen them. The connections must outlive the unit. Bulk loading
// and Reindex are refused inside a unit; creating an index is written on its
// own, outside the unit.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/file_io.h"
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
  void Commit();
  void Rollback();
  bool Open() const { return !ended_; }
  void KeepRowEdits() { keep_edits_ = true; }
  bool KeepsRowEdits() const { return keep_edits_; }

  // For the tables: takes the table's write lock for the unit (waiting up to
  // `timeout_ms`; ELockRefused when another writer keeps it) and writes its
  // pointer journal; nothing when the table is already in the unit.
  void Enlist(const std::filesystem::path& dbf, const std::filesystem::path& journal,
              int timeout_ms);
  // Journals the batch's undo record and writes it in place.
  void Apply(TWriteBatch& batch);
  // For the tables: a table holding kept edits, written at Commit (dropped
  // on Rollback); Forget when the table wrote or dropped them itself.
  void Keep(TTable& table);
  void Forget(TTable& table) noexcept;

 private:
  struct TTableInUnit {
    std::filesystem::path dbf;
    std::filesystem::path journal;
    std::unique_ptr<TFile> lock;  // holds the table's write lock for the unit
  };
  void End();
  void EmptyJournals();
  bool Sync() const;
  void WriteKeptEdits();
  void DropKeptEdits() noexcept;

  std::vector<TConnection*> connections_;
  std::vector<TTableInUnit> tables_;
  TFile journal_;  // the unit's journal, beside the first table written
  uint64_t id_ = 0;
  uint64_t journal_size_ = 0;
  std::vector<std::string> undo_;               // the undo records, in order
  std::vector<std::filesystem::path> written_;  // files to flush on commit
  std::vector<TTable*> keeping_;                // tables holding kept edits
  bool keep_edits_ = false;
  bool ended_ = false;
};

// Journal formats of a unit, for RecoverJournal.
bool IsUnitJournal(const std::string& bytes);
// Rolls back the unit the journal (or the pointer) belongs to, when its
// journal is still hot; removes the file. True when something was undone.
bool RecoverUnitJournal(const std::filesystem::path& journal, const std::string& bytes);

}  // namespace xbase
