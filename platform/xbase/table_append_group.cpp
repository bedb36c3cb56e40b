// TTable: several appended rows written as one journaled batch.

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/table.h"

namespace xbase {
namespace {

// The header and write locks of the locking scheme in table.h.
constexpr uint64_t kGroupHeaderLock = 0x7FFFFFFEull;
constexpr uint64_t kGroupWriteLock = 0x7FFFFFFFull;

std::string CountBytes(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace

void TTable::BeginAppendGroup() {
  RequireBrowse("BeginAppendGroup");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  if (in_group_) throw EXBaseError("A tabela " + name_ + " já tem uma inclusão em grupo aberta");
  group_took_header_ = false;
  if (!header_locked_) {
    if (!dbf_.WaitLock(kGroupHeaderLock, 1, true, connection_.LockTimeoutMs)) {
      throw ELockRefused("A tabela " + name_ + " está bloqueada para inclusão por outro usuário");
    }
    group_took_header_ = true;
  }
  in_group_ = true;
  group_rows_.clear();
}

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

void TTable::CancelAppendGroup() {
  if (!in_group_) return;
  if (state_ == TDataSetState::Insert) Cancel();
  group_rows_.clear();
  in_group_ = false;
  if (group_took_header_) dbf_.Unlock(kGroupHeaderLock, 1);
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
  try {
    for (auto& f : indexes_) {
      if (!f.cdx || !f.stale.empty()) {
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: " + f.stale);
      }
      for (auto& t : f.cdx->Tags()) {
        if (!t.Computable()) {
          throw EIndexError(
              "A tabela " + name_ + " não pode ser gravada: a tag " + t.def.name + " do índice " +
              f.name + " usa uma expressão que esta versão não calcula (" + t.unsupported + ")");
        }
        if (t.def.unique) {
          throw EIndexError("A tabela " + name_ + " não pode ser gravada: a tag única " +
                            t.def.name + " não é mantida por esta versão");
        }
      }
    }
    if (!dbf_.WaitLock(kGroupWriteLock, 1, true, connection_.LockTimeoutMs)) {
      throw ELockRefused("A tabela " + name_ + " está ocupada por outra gravação");
    }
  } catch (...) {
    CancelAppendGroup();
    throw;
  }
  uint32_t last = 0;
  try {
    ReadHeaderCount();
    const uint32_t first = header_.recordCount + 1;
    last = header_.recordCount + static_cast<uint32_t>(group_rows_.size());
    // Every key is computed before anything is written.
    struct TInsert {
      TCdxTag* tag;
      std::string key;
      uint32_t recno;
    };
    std::vector<std::vector<TInsert>> inserts(indexes_.size());
    for (size_t i = 0; i < indexes_.size(); ++i) {
      for (auto& t : indexes_[i].cdx->Tags()) {
        for (uint32_t r = 0; r < group_rows_.size(); ++r) {
          const char* row = group_rows_[r].data();
          if (TCdxFile::RecordIncluded(t, row, first + r))
            inserts[i].push_back({&t, TCdxFile::RecordKey(t, row, first + r), first + r});
        }
      }
    }
    TWriteBatch batch;
    for (uint32_t r = 0; r < group_rows_.size(); ++r)
      batch.Add(dbf_, header_.RecordOffset(first + r), group_rows_[r]);
    TDbfHeader stamp = header_;
    StampToday(stamp);
    batch.Add(dbf_, 1,
              std::string{static_cast<char>(stamp.year), static_cast<char>(stamp.month),
                          static_cast<char>(stamp.day)});
    batch.Add(dbf_, header_.RecordOffset(last) + header_.recordLength, std::string(1, '\x1A'));
    batch.Add(dbf_, 4, CountBytes(last));
    for (size_t i = 0; i < indexes_.size(); ++i) {
      TCdxFile& cdx = *indexes_[i].cdx;
      cdx.BeginWrite(batch);
      for (auto& ins : inserts[i]) cdx.Insert(*ins.tag, ins.key, ins.recno);
      cdx.EndWrite(batch, last);
    }
    batch.Commit(JournalPath(), connection_.SyncWrites);
    header_.recordCount = last;
  } catch (...) {
    for (auto& f : indexes_) {
      if (f.cdx) f.cdx->AbortWrite();
    }
    dbf_.Unlock(kGroupWriteLock, 1);
    CancelAppendGroup();
    throw;
  }
  dbf_.Unlock(kGroupWriteLock, 1);
  record_ = group_rows_.back();
  CancelAppendGroup();
  block_count_ = 0;
  SetCurrent(last);
  TCdxFile* file = nullptr;
  if (TCdxTag* tag = ActiveTag(&file)) PositionCursor(*file, *tag, last, record_.data());
}

}  // namespace xbase
