// TTable: several appended rows written as one journaled batch.

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_locks.h"

namespace xbase {

// Takes the header lock only when this table object does not hold it yet (for example after
// TryLockHeader), waiting up to TConnection::LockTimeoutMs, and records in group_took_header_
// whether it took it, so that ending the group releases only a lock the group itself took.
void TTable::BeginAppendGroup() {
  RequireBrowse("BeginAppendGroup");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  if (in_group_) throw EXBaseError("A tabela " + name_ + " já tem uma inclusão em grupo aberta");
  group_took_header_ = false;
  if (!header_locked_) {
    if (!dbf_.WaitLock(kHeaderLockOffset, 1, true, connection_.LockTimeoutMs)) {
      throw ELockRefused("A tabela " + name_ + " está bloqueada para inclusão por outro usuário");
    }
    group_took_header_ = true;
  }
  in_group_ = true;
  group_rows_.clear();
}

// Queues only the record bytes held in edit_ and returns to Browse without writing anything, which
// is why memo edits are refused here: a queued row carries no memo data.
void TTable::QueueAppend() {
  if (!in_group_ || state_ != TDataSetState::Insert) {
    throw EXBaseError("QueueAppend na tabela " + name_ + " fora de uma inclusão em grupo");
  }
  if (!memo_edits_.empty()) {
    throw EXBaseError("A tabela " + name_ + " não grava campos memo numa inclusão em grupo");
  }
  group_rows_.push_back(edit_);
  state_ = TDataSetState::Browse;
}

// Does nothing when no group is open; any queued rows are dropped, and a header lock held before
// BeginAppendGroup stays held.
void TTable::CancelAppendGroup() {
  if (!in_group_) return;
  if (state_ == TDataSetState::Insert) Cancel();
  group_rows_.clear();
  in_group_ = false;
  if (group_took_header_) dbf_.Unlock(kHeaderLockOffset, 1);
  group_took_header_ = false;
}

void TTable::CommitAppendGroup() {
  if (!in_group_) throw EXBaseError("CommitAppendGroup na tabela " + name_ + " sem grupo aberto");
  if (state_ == TDataSetState::Insert) {
    throw EXBaseError("A tabela " + name_ + " tem uma linha em inclusão sem QueueAppend");
  }
  if (group_rows_.empty()) {
    CancelAppendGroup();
    return;
  }
  // A single RowChange(true) serves every queued row, because each of them is an append.
  const TRowChange change = RowChange(true);
  try {
    RequireWritableIndexes(change);
    LockForWrite();
  } catch (...) {
    // A refused write lock or an index that cannot be written ends the group, so its header lock
    // does not stay held.
    CancelAppendGroup();
    throw;
  }
  uint32_t last = 0;
  try {
    // The record count is read again under the write lock: with 10 rows on file and 3 queued, the
    // rows become 11, 12 and 13, and only row 13 gets the end-of-file mark.
    ReadHeaderCount();
    const uint32_t first = header_.recordCount + 1;
    last = header_.recordCount + static_cast<uint32_t>(group_rows_.size());
    // Every key is computed before anything is written; the rows go into one
    // batch, and each index gets all of its new keys in one write.
    TWriteBatch batch;
    std::vector<std::vector<std::vector<TKeyChange>>> changes;
    for (uint32_t r = 0; r < group_rows_.size(); ++r) {
      // KeyChanges and AddRowWrites read the row from edit_, so each queued row is loaded into it
      // in turn.
      edit_ = group_rows_[r];
      changes.push_back(KeyChanges(change, first + r, {}));
      AddRowWrites(batch, true, first + r, {}, first + r == last);
    }
    for (size_t i = 0; i < indexes_.size(); ++i) {
      TCdxFile& cdx = *indexes_[i].cdx;
      cdx.BeginWrite(batch);
      for (uint32_t r = 0; r < group_rows_.size(); ++r) {
        for (auto& k : changes[r][i]) cdx.Insert(*k.tag, k.new_key, first + r);
      }
      cdx.EndWrite(batch, last);
    }
    CommitBatch(batch);
    header_.recordCount = last;
  } catch (...) {
    for (auto& f : indexes_) {
      if (f.cdx) f.cdx->AbortWrite();
    }
    UnlockForWrite();
    CancelAppendGroup();
    throw;
  }
  UnlockForWrite();
  record_ = group_rows_.back();
  CancelAppendGroup();
  // The file has grown, so the natural-order read-ahead block is dropped before moving to the last
  // row and placing the cursor of the active tag on it.
  block_count_ = 0;
  SetCurrent(last);
  TCdxFile* file = nullptr;
  if (TCdxTag* tag = ActiveTag(&file)) PositionCursor(*file, *tag, last, record_.data());
}

}  // namespace xbase
