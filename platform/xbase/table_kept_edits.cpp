// TTable: row edits kept in memory for the write unit and written at its commit.
//
// A unit that edits many rows (the answer of a lot: a history row per event,
// a payroll row written back, often the same row more than once) can keep each
// plain edit (no key, memo or deletion mark changed) in the table that made
// it and have the unit take them all at its commit as one batch, each row
// once. Until then the table's own reads see the kept rows, its indexes need
// no change, and the rows' record locks stay held, so no other user edits a
// row whose new content is not yet on disk. Other table objects (and other
// programs) read the rows as they were until the commit, as they would read
// an uncommitted row that another program holds.

#include <algorithm>

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_locks.h"
#include "platform/xbase/write_unit.h"

namespace xbase {

bool TTable::KeepableEdit(bool append, const std::vector<std::vector<TKeyChange>>& changes) const {
  const TWriteUnit* unit = connection_.Unit();
  if (append || !unit || !unit->KeepsRowEdits() || !memo_edits_.empty() || bulk_) return false;
  if (original_.empty() || original_[0] != edit_[0]) return false;
  return std::all_of(changes.begin(), changes.end(), [](const auto& c) { return c.empty(); });
}

void TTable::KeepEdit(uint32_t recno) {
  auto it = std::find_if(kept_.begin(), kept_.end(),
                         [recno](const TKeptEdit& k) { return k.recno == recno; });
  if (it == kept_.end()) {
    kept_.push_back({recno, edit_, 0});
    it = kept_.end() - 1;
    connection_.Unit()->Keep(*this);
  } else {
    it->row = edit_;
  }
  // The row's lock passes to the kept edit (a borrowed one stays with its holder).
  if (locked_recno_ == recno && !lock_borrowed_) ++it->locks;
  locked_recno_ = 0;
  lock_borrowed_ = false;
}

void TTable::AddKeptEdits(TWriteBatch& batch) {
  if (kept_.empty()) return;
  for (const TKeptEdit& k : kept_) batch.Add(dbf_, header_.RecordOffset(k.recno), k.row);
  TDbfHeader stamp = header_;
  StampToday(stamp);
  batch.Add(dbf_, 1,
            {static_cast<char>(stamp.year), static_cast<char>(stamp.month),
             static_cast<char>(stamp.day)});
}

void TTable::KeptEditsWritten() noexcept {
  ReleaseKeptLocks();
  kept_.clear();
  block_count_ = 0;  // the read-ahead block holds the kept rows laid over it
}

void TTable::DropKeptEdits() noexcept {
  if (kept_.empty()) return;
  if (TWriteUnit* unit = connection_.Unit()) unit->Forget(*this);
  KeptEditsWritten();  // the same letting go, with nothing written
}

void TTable::ReleaseKeptLocks() noexcept {
  for (const TKeptEdit& k : kept_) {
    if (k.locks == 0) continue;
    for (int i = 0; i < k.locks; ++i) connection_.NoteRecordLock(dbf_path_, k.recno, false);
    try {
      dbf_.Unlock(RecordLockOffset(k.recno), 1);
    } catch (...) {
      // Closing the file releases it all the same.
    }
  }
}

void TTable::FlushKeptEdits() {
  if (kept_.empty()) return;
  TWriteUnit* unit = connection_.Unit();
  if (!unit) throw EXBaseError("A tabela " + name_ + " tem edições fora de uma unidade aberta");
  TWriteBatch batch;
  AddKeptEdits(batch);
  unit->Apply(batch);
  unit->Forget(*this);
  KeptEditsWritten();
}

void TTable::OverlayKept(uint32_t first, uint32_t count, char* rows) const {
  for (const TKeptEdit& k : kept_) {
    if (k.recno < first || k.recno - first >= count) continue;
    std::copy(k.row.begin(), k.row.end(),
              rows + static_cast<size_t>(k.recno - first) * header_.recordLength);
  }
}

}  // namespace xbase
