// TTable: editing, appending and deleting rows (each write one journaled batch), and locks.
#include "platform/xbase/table.h"

#include <cstring>

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/redo_log.h"
#include "platform/xbase/table_locks.h"
#include "platform/xbase/write_unit.h"

namespace xbase {
// ---------------------------------------------------------------- editing

void TTable::Edit() {
  // Only a refused lock becomes ELockRefused here. TryEdit's other checks throw on their own.
  if (!TryEdit()) {
    throw ELockRefused("O registro " + std::to_string(recno_) + " da tabela " + name_ +
                       " está em uso por outro usuário");
  }
}

// Returns false only when another holder owns the row lock; every other failure throws. On
// success, record_, original_ and edit_ all take the row as re-read from disk under the lock, so
// the edit never starts from a stale buffer.
bool TTable::TryEdit() {
  RequireBrowse("Edit");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  if (recno_ == 0 || eof_ || bof_)
    throw EXBaseError("Edit na tabela " + name_ + " sem registro corrente");
  // A row locked by another table object of this connection is the
  // program's own: the edit is admitted and the lock stays with its holder.
  const bool own = dbf_.TryLock(RecordLockOffset(recno_), 1, true);
  // Borrowing is allowed only when the connection records the lock as held. lock_borrowed_ keeps
  // ReleaseRecordLock from unlocking a lock another table object owns.
  if (!own && !connection_.HoldsRecordLock(dbf_path_, recno_)) return false;
  locked_recno_ = recno_;
  lock_borrowed_ = !own;
  // Only a lock this object took is registered, which is what lets other table objects of the
  // connection borrow it.
  if (own) connection_.NoteRecordLock(dbf_path_, recno_, true);
  std::string fresh;
  // Byte 0 of a record is its deletion flag. A row deleted since it was browsed is refused, and
  // the lock is dropped before the throw.
  if (!ReadRecord(recno_, fresh) || fresh[0] == '*') {
    ReleaseRecordLock();
    throw EXBaseError("O registro " + std::to_string(recno_) + " da tabela " + name_ +
                      " foi excluído por outro usuário");
  }
  record_ = fresh;
  // original_ keeps the disk image that RowChange compares edit_ against to find the changed
  // fields.
  original_ = fresh;
  edit_ = fresh;
  memo_edits_.clear();
  state_ = TDataSetState::Edit;
  return true;
}

void TTable::Append() {
  RequireBrowse("Append");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  // Builds a blank row of recordLength spaces and then lets each field's codec blank it. No lock
  // is taken yet: WriteRow takes the header lock and picks the record number at post time.
  // original_ is cleared because RowChange never reads it for appends.
  edit_.assign(header_.recordLength, ' ');
  for (const auto& f : header_.fields) BlankField(f, edit_.data());
  original_.clear();
  memo_edits_.clear();
  state_ = TDataSetState::Insert;
}

void TTable::Cancel() {
  // Does nothing outside Edit or Insert. record_ is left untouched, so the current row's values
  // stay as they were before the edit.
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  ReleaseRecordLock();
  state_ = TDataSetState::Browse;
  memo_edits_.clear();
}

void TTable::ReleaseRecordLock() {
  // A borrowed lock belongs to another table object, so only an owned one is unlocked and
  // unregistered. Both fields reset either way.
  if (locked_recno_ != 0 && !lock_borrowed_) {
    dbf_.Unlock(RecordLockOffset(locked_recno_), 1);
    connection_.NoteRecordLock(dbf_path_, locked_recno_, false);
  }
  locked_recno_ = 0;
  lock_borrowed_ = false;
}

void TTable::Post() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) {
    throw EXBaseError("Post na tabela " + name_ + " sem edição em andamento");
  }
  // In bulk mode, inserts go to BulkAppend instead of one batch per row. Edits are still written
  // at once.
  if (bulk_ && state_ == TDataSetState::Insert) {
    BulkAppend();
    return;
  }
  WriteRow(state_ == TDataSetState::Insert);
}

void TTable::Delete() {
  RequireBrowse("Delete");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  if (recno_ == 0 || eof_ || bof_)
    throw EXBaseError("Delete na tabela " + name_ + " sem registro corrente");
  // Going through Edit locks and re-reads the row, and a refused lock throws. Setting the flag
  // byte to '*' is the deletion, and deleted keeps the record number to reposition from.
  Edit();
  edit_[0] = '*';
  uint32_t deleted = recno_;
  WriteRow(false);
  // Hidden now: move on like a browse after delete does.
  if (!index_name_.empty()) {
    TCdxFile* file = nullptr;
    TCdxTag* tag = ActiveTag(&file);
    PositionCursor(*file, *tag, deleted, record_.data());
    if (!MoveIndex(true, false)) {
      eof_ = false;
      Last();
    }
  } else {
    // In natural order the cursor steps forward from the deleted record number. Running past the
    // end clears eof_ and lands on the last row instead.
    NaturalMove(deleted, true);
    if (eof_) {
      eof_ = false;
      Last();
    }
  }
}

// Says whether a tag's key or filter may change. An append touches every tag. An edit touches a
// tag when a changed field is among those the tag mentions, or when the deletion flag changed and
// the tag's key or filter expression mentions DELETED in any letter case.
bool TTable::TRowChange::Touches(const TCdxTag& t) const {
  if (append) return true;
  for (int f : t.fieldsMentioned) {
    if (fields[f]) return true;
  }
  if (deleted) {
    std::string expr = UpperAscii(t.def.keyExpression + " " + t.def.forExpression);
    if (expr.find("DELETED") != std::string::npos) return true;
  }
  return false;
}

TTable::TRowChange TTable::RowChange(bool append) const {
  // An append marks every field changed. An edit compares each field's byte range between
  // original_ and edit_, so rewriting a field with identical bytes counts as unchanged.
  TRowChange change{append, std::vector<bool>(header_.fields.size(), append), false};
  if (append) return change;
  for (size_t i = 0; i < header_.fields.size(); ++i) {
    const auto& f = header_.fields[i];
    change.fields[i] =
        std::memcmp(original_.data() + f.offset, edit_.data() + f.offset, f.length) != 0;
  }
  // True both for a delete and for a recall, since either flips the flag byte.
  change.deleted = original_[0] != edit_[0];
  return change;
}

// Runs before any lock is taken or anything is written. An index file without a loaded cdx refuses
// every write, even one that touches none of its tags. A stale file, a tag whose expression cannot
// be computed, or any unique tag refuses only when the change touches it.
void TTable::RequireWritableIndexes(const TRowChange& change) const {
  for (const auto& f : indexes_) {
    if (!f.cdx) throw EIndexError("A tabela " + name_ + " não pode ser gravada: " + f.stale);
    for (const auto& t : f.cdx->Tags()) {
      if (!change.Touches(t)) continue;
      if (!f.stale.empty())
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: " + f.stale);
      if (!t.Computable()) {
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: a tag " + t.def.name +
                          " do índice " + f.name +
                          " usa uma expressão que esta versão não calcula (" + t.unsupported + ")");
      }
      if (t.def.unique) {
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: a tag única " + t.def.name +
                          " não é mantida por esta versão");
      }
    }
  }
}

// Needs every cdx loaded, which RequireWritableIndexes has checked. The old key comes from
// disk_old, the row as on disk under the write lock, so the removal matches what the index
// actually holds. A tag whose key is unchanged, or whose filter excludes the row both before and
// after, yields no entry.
std::vector<std::vector<TTable::TKeyChange>> TTable::KeyChanges(const TRowChange& change,
                                                                uint32_t recno,
                                                                const std::string& disk_old) {
  std::vector<std::vector<TKeyChange>> changes(indexes_.size());
  for (size_t i = 0; i < indexes_.size(); ++i) {
    for (auto& t : indexes_[i].cdx->Tags()) {
      if (!change.Touches(t)) continue;
      TKeyChange k{&t, false, false, {}, {}};
      if (!change.append && TCdxFile::RecordIncluded(t, disk_old.data(), recno)) {
        k.remove = true;
        k.old_key = TCdxFile::RecordKey(t, disk_old.data(), recno);
      }
      if (TCdxFile::RecordIncluded(t, edit_.data(), recno)) {
        k.insert = true;
        k.new_key = TCdxFile::RecordKey(t, edit_.data(), recno);
      }
      if (k.remove && k.insert && k.old_key == k.new_key) continue;
      if (k.remove || k.insert) changes[i].push_back(std::move(k));
    }
  }
  return changes;
}

// Memo fields are written first and their new block numbers stored into edit_, so the queued
// record carries the new pointers. old_block from disk_old is passed to memo_.Write, while an
// append has no old block. Without an open memo file the pointer is set to 0.
void TTable::AddRowWrites(TWriteBatch& batch, bool append, uint32_t recno,
                          const std::string& disk_old, bool ends_file) {
  uint32_t next_free = 0;
  for (const auto& [field, bytes] : memo_edits_) {
    const TFieldDef& f = header_.fields[field];
    bool binary = header_.BinaryMemoPointers(f);
    uint32_t old_block = append ? 0 : FieldMemoBlock(f, disk_old.data(), binary);
    uint32_t block = memo_.IsOpen() ? memo_.Write(batch, old_block, bytes, next_free) : 0;
    PutFieldMemoBlock(f, edit_.data(), block, binary);
  }
  // The record and, after the last one appended, the end-of-file mark: one
  // write. Then the header's date and count, after the records: of the rows
  // a batch appends, only the last row's count is written (the batch joins
  // the date and count into one write).
  if (append && ends_file) {
    // A row appended at the end of the file goes out together with the 0x1A end-of-file byte as
    // one write.
    std::string bytes;
    bytes.reserve(edit_.size() + 1);
    bytes = edit_;
    bytes += '\x1A';
    batch.Add(dbf_, header_.RecordOffset(recno), std::move(bytes));
  } else {
    batch.Add(dbf_, header_.RecordOffset(recno), edit_);
  }
  // Works on a copy so header_ itself is not changed. Bytes 1 to 3 of the header hold year, month
  // and day, and offset 4 holds the count. The new count is recno, because appended rows are
  // numbered count + 1.
  TDbfHeader stamp = header_;
  StampToday(stamp);
  std::string date = {static_cast<char>(stamp.year), static_cast<char>(stamp.month),
                      static_cast<char>(stamp.day)};
  batch.AddLatestOnly(dbf_, 1, date);
  if (append) batch.AddLatestOnly(dbf_, 4, Le32Bytes(recno));
}

// An edit skips index files with no key changes. An append opens and closes every index file with
// the new count, even when every tag's filter excludes the row. Remove comes before Insert, so a
// changed key moves.
void TTable::AddIndexWrites(TWriteBatch& batch, std::vector<std::vector<TKeyChange>>& changes,
                            bool append, uint32_t recno, uint32_t new_count) {
  for (size_t i = 0; i < indexes_.size(); ++i) {
    if (changes[i].empty() && !append) continue;
    TCdxFile& cdx = *indexes_[i].cdx;
    cdx.BeginWrite(batch);
    for (auto& k : changes[i]) {
      if (k.remove) cdx.Remove(*k.tag, k.old_key, recno);
      if (k.insert) cdx.Insert(*k.tag, k.new_key, recno);
    }
    cdx.EndWrite(batch, new_count);
  }
}

// The steps run in this order: find the changes and check the indexes, then take the header lock
// for an append, then the write lock, then re-read the count, compute the keys, and keep or write.
// A header lock already held through TryLockHeader is neither taken nor released here. On failure,
// index writes are aborted, locks are released in reverse order and the state stays Edit or
// Insert, so the caller can retry or Cancel.
void TTable::WriteRow(bool append) {
  // Which fields changed decides which tags need new keys.
  const TRowChange change = RowChange(append);
  RequireWritableIndexes(change);
  bool took_header = false;
  if (append && !header_locked_) {
    if (!dbf_.WaitLock(kHeaderLockOffset, 1, true, connection_.LockTimeoutMs)) {
      throw ELockRefused("A tabela " + name_ + " está bloqueada para inclusão por outro usuário");
    }
    took_header = true;
  }
  const TWriteUnit* unit = connection_.Unit();
  // Only edits, never appends, can be kept, and only under a unit whose KeepsRowEdits is set.
  // KeepableEdit makes the final call from the key changes. A kept edit keeps its record lock.
  const bool may_keep = !append && unit && unit->KeepsRowEdits();
  try {
    LockForWrite(may_keep);
  } catch (...) {
    if (took_header) dbf_.Unlock(kHeaderLockOffset, 1);
    throw;
  }
  uint32_t recno = recno_;
  bool kept = false;
  try {
    // The count is re-read under the write lock, so appends by other processes are seen. With a
    // count of 41, the new row becomes 42 and 42 is written as the count.
    ReadHeaderCount();
    if (append) recno = header_.recordCount + 1;
    std::string disk_old;
    // disk_old is read fresh rather than taken from original_, so the index removals and memo
    // reuse match the bytes actually on disk.
    if (!append) ReadRecord(recno, disk_old);
    // Keys are computed before anything is written, so an evaluation error
    // leaves every file untouched.
    std::vector<std::vector<TKeyChange>> changes = KeyChanges(change, recno, disk_old);
    kept = may_keep && KeepableEdit(append, changes);
    if (kept) {
      KeepEdit(recno);
    } else {
      // A write the unit applies now is made over the kept rows, never under them.
      FlushKeptEdits();
      WriteRowBatch(append, recno, disk_old, changes);
    }
  } catch (...) {
    // Every loaded cdx is aborted, since any of them may have begun a write before the failure.
    for (auto& f : indexes_) {
      if (f.cdx) f.cdx->AbortWrite();
    }
    UnlockForWrite();
    if (took_header) dbf_.Unlock(kHeaderLockOffset, 1);
    throw;
  }
  UnlockForWrite();
  if (took_header) dbf_.Unlock(kHeaderLockOffset, 1);
  block_count_ = 0;
  if (!kept) ReleaseRecordLock();
  memo_edits_.clear();
  state_ = TDataSetState::Browse;
  // record_ takes the written bytes, memo pointers included, and the cursor moves to recno, which
  // is the new number after an append.
  record_ = edit_;
  SetCurrent(recno);
  TCdxFile* file = nullptr;
  if (record_[0] != '*') {
    if (TCdxTag* tag = ActiveTag(&file)) {
      PositionCursor(*file, *tag, recno, record_.data());
    }
  }
}

void TTable::WriteRowBatch(bool append, uint32_t recno, const std::string& disk_old,
                           std::vector<std::vector<TKeyChange>>& changes) {
  TWriteBatch batch;
  AddRowWrites(batch, append, recno, disk_old);
  // For an edit, the count is the one just re-read. header_.recordCount changes only after
  // CommitBatch succeeds, so a failed commit leaves it as it was.
  uint32_t new_count = append ? recno : header_.recordCount;
  AddIndexWrites(batch, changes, append, recno, new_count);
  CommitBatch(batch);
  header_.recordCount = new_count;
}

// ---------------------------------------------------------------- locks

void TTable::LockForWrite(bool keep_kept) {
  // Under a unit, the table is enlisted with its journal path, timeout and shared file handle, and
  // the unit owns the write lock. When keep_kept is false, earlier kept edits are flushed before
  // this write.
  if (TWriteUnit* unit = connection_.Unit()) {
    unit->Enlist(dbf_path_, JournalPath(), connection_.LockTimeoutMs, dbf_.SharePtr().get());
    if (!keep_kept) FlushKeptEdits();
    return;
  }
  if (!dbf_.WaitLock(kWriteLockOffset, 1, true, connection_.LockTimeoutMs))
    throw ELockRefused("A tabela " + name_ + " está ocupada por outra gravação");
  try {
    // A table this process's log covers (its pointer on disk) is written through the log,
    // as a unit of its own: one flush, and its order kept against the log's records.
    TRedoLog* log = TRedoLog::Covering(dbf_path_);
    // A durable covering log makes CommitBatch route through via_log_. Otherwise the table writes
    // through its own journal. Any failure here releases the write lock before rethrowing.
    if (log && log->Durable(dbf_path_))
      via_log_ = log;
    else
      PrepareSoleWrite();
  } catch (...) {
    dbf_.Unlock(kWriteLockOffset, 1);
    throw;
  }
}

// Before writing through its own journal, the table has any covering log checkpointed and dropped
// from coverage. It then rolls back any hot journal a crashed write left behind, while holding the
// write lock.
void TTable::PrepareSoleWrite() {
  if (TRedoLog* log = TRedoLog::Covering(dbf_path_)) {
    log->Checkpoint();
    log->Uncover(dbf_path_);
  }
  RecoverHotJournal(JournalPath(), connection_.LockTimeoutMs);
}

void TTable::UnlockForWrite() {
  // Cleared on every write, so the next LockForWrite chooses the path again.
  via_log_ = nullptr;
  // A unit keeps the lock until it ends.
  if (!connection_.Unit()) dbf_.Unlock(kWriteLockOffset, 1);
}

void TTable::CommitBatch(TWriteBatch& batch) {
  // Three paths. A unit applies the batch itself. A covering log receives coalesced writes
  // carrying absolute paths and shared handles. Otherwise the batch commits through the table's
  // own undo journal.
  if (TWriteUnit* unit = connection_.Unit()) {
    unit->Apply(batch);
  } else if (via_log_) {
    batch.Coalesce();
    std::vector<TStagedWrite> writes;
    batch.ForEachWrite([&](const TWriteBatch::TWrite& w) {
      writes.push_back({w.file->SharePtr(), std::filesystem::absolute(w.file->Path()).string(),
                        w.offset, w.bytes});
    });
    via_log_->Commit(writes, dbf_path_, connection_.SyncWrites, connection_.LockTimeoutMs);
  } else {
    batch.Commit(JournalPath(), connection_.SyncWrites);
  }
}

void TTable::RequireNoUnit(const char* what) const {
  // Throws when a write unit is active. what names the operation in the message.
  if (connection_.Unit())
    throw EXBaseError(std::string(what) + " da tabela " + name_ +
                      " não pode ser feito dentro de uma unidade de gravação");
}

// Returns true at once if the lock is already held. While it is held, a series of appends skips
// taking and releasing the header lock in WriteRow.
bool TTable::TryLockHeader() {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  if (header_locked_) return true;
  header_locked_ = dbf_.TryLock(kHeaderLockOffset, 1, true);
  return header_locked_;
}

void TTable::UnlockHeader() {
  if (header_locked_) dbf_.Unlock(kHeaderLockOffset, 1);
  header_locked_ = false;
}

bool TTable::TryLockTable() {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  if (table_locked_) return true;
  // Our own record lock would not conflict with this description; others' do.
  table_locked_ = dbf_.TryLock(kTableLockStart, kTableLockLength, true);
  return table_locked_;
}

void TTable::UnlockTable() {
  if (table_locked_) {
    // The TryLock results that follow are not checked. They re-take the record lock this object
    // owns and the header lock, if held.
    dbf_.Unlock(kTableLockStart, kTableLockLength);
    // Unlocking the range also dropped our own record/header locks in it.
    if (locked_recno_ != 0 && !lock_borrowed_)
      dbf_.TryLock(RecordLockOffset(locked_recno_), 1, true);
    if (header_locked_) dbf_.TryLock(kHeaderLockOffset, 1, true);
  }
  table_locked_ = false;
}

// Reports whether someone else holds the row. This object's own row, a held table lock, or a lock
// held by the connection count as not locked. Otherwise it probes with TryLock and unlocks at
// once.
bool TTable::IsRecordLocked(uint32_t recno) {
  if (recno == locked_recno_) return false;
  if (table_locked_) return false;
  if (connection_.HoldsRecordLock(dbf_path_, recno)) return false;
  if (dbf_.TryLock(RecordLockOffset(recno), 1, true)) {
    dbf_.Unlock(RecordLockOffset(recno), 1);
    return false;
  }
  return true;
}

}  // namespace xbase
