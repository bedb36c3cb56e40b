// TTable: bulk loading, many appended rows written as one journaled batch.
#include <algorithm>
#include <cstring>

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_locks.h"

namespace xbase {

// Worked through: 50000 rows of 200 bytes give 10,000,000 bytes, which is under the 16 MiB cap;
// rows of 1000 bytes are capped at 16,777,216. The outer max keeps room for at least one record,
// and with no bulk under way the size is one record.
size_t TTable::BulkBytes() const {
  // At most 16 MB of rows per batch, so a big load never holds the table in memory.
  constexpr size_t kMaxBytes = size_t{16} << 20;
  size_t rows = bulk_ ? bulk_->rowsPerBatch : 0;
  return std::min<size_t>(std::max<size_t>(rows, 1) * header_.recordLength,
                          std::max<size_t>(kMaxBytes, header_.recordLength));
}

void TTable::BeginBulk(uint32_t rows) {
  RequireNoUnit("A carga em massa");
  RequireBrowse("BeginBulk");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  // The indexes are checked once, since every row of the load is an append.
  RequireWritableIndexes(RowChange(true));
  auto bulk = std::make_unique<TBulk>();
  // A request for 0 rows per batch is treated as 1.
  bulk->rowsPerBatch = rows == 0 ? 1 : rows;
  if (!header_locked_) {
    if (!dbf_.WaitLock(kHeaderLockOffset, 1, true, connection_.LockTimeoutMs))
      throw ELockRefused("A tabela " + name_ + " está bloqueada para inclusão por outro usuário");
    bulk->tookHeader = true;
  }
  // The header lock is taken before the write lock; when the write lock is refused, the header
  // lock is released only if this call took it.
  if (!dbf_.WaitLock(kWriteLockOffset, 1, true, connection_.LockTimeoutMs)) {
    if (bulk->tookHeader) dbf_.Unlock(kHeaderLockOffset, 1);
    throw ELockRefused("A tabela " + name_ + " está ocupada por outra gravação");
  }
  try {
    PrepareSoleWrite();
    // The record count is read under both locks, so the first pending row is numbered count + 1
    // and keeps that number.
    ReadHeaderCount();
  } catch (...) {
    dbf_.Unlock(kWriteLockOffset, 1);
    if (bulk->tookHeader) dbf_.Unlock(kHeaderLockOffset, 1);
    throw;
  }
  bulk->firstRecno = header_.recordCount + 1;
  bulk_ = std::move(bulk);
  bulk_->records.reserve(BulkBytes());
}

void TTable::BulkAppend() {
  TBulk& b = *bulk_;
  // The record number follows from the bytes already pending: with firstRecno 101 and 3 rows
  // pending, the next row is 104.
  const uint32_t recno =
      b.firstRecno + static_cast<uint32_t>(b.records.size() / header_.recordLength);
  // Keys first: a row whose key cannot be computed adds nothing.
  std::vector<std::vector<TKeyChange>> changes = KeyChanges(RowChange(true), recno, {});
  // BeginWrite is called on every index once per batch, at its first row.
  if (!b.indexesOpen) {
    for (auto& f : indexes_) f.cdx->BeginWrite(b.batch);
    b.indexesOpen = true;
  }
  for (const auto& [field, bytes] : memo_edits_) {
    const TFieldDef& f = header_.fields[field];
    // memoNextFree carries the memo file's end between the rows of one batch; without an open memo
    // file, block 0 is stored in the field.
    uint32_t block = memo_.IsOpen() ? memo_.Write(b.batch, 0, bytes, b.memoNextFree) : 0;
    PutFieldMemoBlock(f, edit_.data(), block, header_.BinaryMemoPointers(f));
  }
  for (size_t i = 0; i < indexes_.size(); ++i) {
    for (auto& k : changes[i])
      if (k.insert) indexes_[i].cdx->Insert(*k.tag, k.new_key, recno);
  }
  b.records += edit_;
  memo_edits_.clear();
  state_ = TDataSetState::Browse;
  record_ = edit_;
  recno_ = recno;
  eof_ = bof_ = false;
  // A flush happens when the batch reaches rowsPerBatch rows or when one more row would pass
  // BulkBytes.
  if (b.records.size() / header_.recordLength >= b.rowsPerBatch ||
      b.records.size() + header_.recordLength > BulkBytes())
    FlushBulk(true);
}

void TTable::FlushBulk(bool more) {
  TBulk& b = *bulk_;
  const uint32_t rows = static_cast<uint32_t>(b.records.size() / header_.recordLength);
  // Every write of the batch goes through one journaled commit: the pending records in a single
  // block, the end-of-file mark after row `count`, the count at offset 4, today's date at offsets
  // 1 to 3, and each index closed with the new count.
  if (rows == 0 && b.batch.Empty()) return;
  const uint32_t count = b.firstRecno - 1 + rows;
  try {
    b.batch.Add(dbf_, header_.RecordOffset(b.firstRecno), std::move(b.records));
    b.batch.Add(dbf_, header_.RecordOffset(count + 1), std::string(1, '\x1A'));
    b.batch.Add(dbf_, 4, Le32Bytes(count));
    TDbfHeader stamp = header_;
    StampToday(stamp);
    b.batch.Add(dbf_, 1,
                {static_cast<char>(stamp.year), static_cast<char>(stamp.month),
                 static_cast<char>(stamp.day)});
    for (auto& f : indexes_) {
      // The indexes are opened here when no row of this batch opened them.
      if (!b.indexesOpen) f.cdx->BeginWrite(b.batch);
      f.cdx->EndWrite(b.batch, count);
    }
    b.batch.Commit(JournalPath(), connection_.SyncWrites);
  } catch (...) {
    // A failed batch ends the whole bulk load: the index writes are aborted, both locks released
    // and the pending rows dropped.
    AbortBulk();
    throw;
  }
  // After the commit, the next batch starts at count + 1, the memo end is read again and the
  // read-ahead block is dropped.
  header_.recordCount = count;
  block_count_ = 0;
  b.records.clear();
  b.firstRecno = count + 1;
  b.memoNextFree = 0;
  b.indexesOpen = false;
  if (more) b.records.reserve(BulkBytes());
}

void TTable::AbortBulk() {
  for (auto& f : indexes_) {
    if (f.cdx) f.cdx->AbortWrite();
  }
  dbf_.Unlock(kWriteLockOffset, 1);
  if (bulk_->tookHeader) dbf_.Unlock(kHeaderLockOffset, 1);
  bulk_.reset();
}

void TTable::EndBulk() {
  if (!bulk_) return;
  // A row still in Insert would be left out of the final batch, so EndBulk refuses to run until it
  // is posted or cancelled.
  if (state_ == TDataSetState::Insert)
    throw EXBaseError("EndBulk: a tabela " + name_ + " está em edição (use Post ou Cancel)");
  FlushBulk(false);
  dbf_.Unlock(kWriteLockOffset, 1);
  if (bulk_->tookHeader) dbf_.Unlock(kHeaderLockOffset, 1);
  bulk_.reset();
  // The current row is now on disk: position it as a browse does.
  if (recno_ != 0) SetCurrent(recno_);
}

}  // namespace xbase
