#include "platform/xbase/write_unit.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/kept_lock_files.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_locks.h"

namespace xbase {
namespace {

// An earlier version's unit journal: magic, unit id, then records (length, undo record,
// checksum of the undo record). A pointer: magic, id, the length and path of the unit's
// journal or redo log, checksum of all before it.
constexpr char kUnitMagic[8] = {'K', 'V', 'X', 'U', 'N', 'I', 'T', '1'};
constexpr char kPointerMagic[8] = {'K', 'V', 'X', 'J', 'P', 'T', 'R', '1'};
constexpr size_t kHeaderSize = 16;
constexpr std::string_view kJournalSuffix = "-journal";

std::string ReadWhole(const std::filesystem::path& p) {
  TFile f;
  f.Open(p, false);
  std::string bytes(f.Size(), '\0');
  bytes.resize(f.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// The complete undo records of a unit's journal, in order; a torn last one
// was never followed by its in-place writes and is left out.
std::vector<std::string> UnitRecords(const std::string& j) {
  std::vector<std::string> records;
  size_t pos = kHeaderSize;
  while (pos + 4 <= j.size()) {
    const uint32_t len = Le32(j.data() + pos);
    if (len > j.size() || pos + 8 + len > j.size()) break;
    std::string record = j.substr(pos + 4, len);
    if (Le32(j.data() + pos + 4 + len) != JournalChecksum(record, record.size())) break;
    records.push_back(std::move(record));
    pos += 8 + len;
  }
  return records;
}

bool RollBackUnit(const std::filesystem::path& journal, const std::string& j) {
  const std::vector<std::string> records = UnitRecords(j);
  for (auto it = records.rbegin(); it != records.rend(); ++it) ApplyUndoRecord(*it);
  std::error_code ec;
  std::filesystem::remove(journal, ec);
  return !records.empty();
}

enum class TPointed { Nothing, Undone, Live };

// Follows a pointer: to a redo log (settled as RecoverJournal says) or to an earlier
// version's unit journal (rolled back when still hot and its owner gone).
TPointed FollowPointer(const std::string& p, int settle_timeout_ms) {
  if (p.size() < kHeaderSize + 8) return TPointed::Nothing;
  if (Le32(p.data() + p.size() - 4) != JournalChecksum(p, p.size() - 4)) return TPointed::Nothing;
  const uint32_t len = Le32(p.data() + kHeaderSize);
  if (kHeaderSize + 4 + len + 4 != p.size()) return TPointed::Nothing;
  const std::filesystem::path target = p.substr(kHeaderSize + 4, len);
  std::string j;
  try {
    j = ReadWhole(target);
  } catch (const EXBaseError&) {
    return TPointed::Nothing;  // the unit or the log ended
  }
  if (TRedoLog::IsLog(j)) {
    if (TRedoLog::Settle(target, settle_timeout_ms >= 0, std::max(settle_timeout_ms, 0)))
      return TPointed::Undone;
    std::error_code ec;
    // A log that lives on keeps its pointers unless it was just settled for a writer.
    const bool live = std::filesystem::exists(target, ec) && settle_timeout_ms < 0;
    return live ? TPointed::Live : TPointed::Nothing;
  }
  if (j.size() <= kHeaderSize || std::memcmp(j.data(), kUnitMagic, 8) != 0)
    return TPointed::Nothing;
  const std::string main_text = target.string();
  if (main_text.size() <= kJournalSuffix.size()) return TPointed::Nothing;
  TFile dbf;
  dbf.Open(main_text.substr(0, main_text.size() - kJournalSuffix.size()), true);
  if (!dbf.TryLock(kWriteLockOffset, 1, true)) return TPointed::Nothing;
  const bool undone = RollBackUnit(target, j);
  dbf.Unlock(kWriteLockOffset, 1);
  return undone ? TPointed::Undone : TPointed::Nothing;
}

}  // namespace

bool IsUnitJournal(const std::string& bytes) {
  return bytes.size() >= 8 && (std::memcmp(bytes.data(), kUnitMagic, 8) == 0 ||
                               std::memcmp(bytes.data(), kPointerMagic, 8) == 0);
}

bool RecoverUnitJournal(const std::filesystem::path& journal, const std::string& bytes,
                        int settle_timeout_ms) {
  if (std::memcmp(bytes.data(), kUnitMagic, 8) == 0) return RollBackUnit(journal, bytes);
  TPointed pointed = TPointed::Nothing;
  try {
    pointed = FollowPointer(bytes, settle_timeout_ms);
  } catch (const ELockRefused&) {
    if (settle_timeout_ms >= 0) throw;  // a writer cannot go on
    pointed = TPointed::Live;
  } catch (const EXBaseError&) {
    // The unit's table cannot be opened for writing: a writer of it recovers the unit.
  }
  if (pointed == TPointed::Live) return false;
  std::error_code ec;
  std::filesystem::remove(journal, ec);
  return pointed == TPointed::Undone;
}

TWriteUnit::~TWriteUnit() {
  if (ended_) return;
  try {
    Rollback();
  } catch (...) {
    End();
  }
}

void TWriteUnit::Join(TConnection& connection) {
  if (ended_) throw EXBaseError("A unidade de gravação já terminou");
  if (connection.Unit() == this) return;
  if (connection.Unit() != nullptr)
    throw EXBaseError("A conexão " + connection.Folder().string() +
                      " já está em outra unidade de gravação");
  connection.SetUnit(this);
  connections_.push_back(&connection);
}

bool TWriteUnit::Sync() const {
  return std::any_of(connections_.begin(), connections_.end(),
                     [](const TConnection* c) { return c->SyncWrites; });
}

TRedoLog& TWriteUnit::Log() const {
  return connections_.front()->RedoLog();
}

void TWriteUnit::Enlist(const std::filesystem::path& dbf, const std::filesystem::path& journal,
                        int timeout_ms, const TFileShare* share) {
  if (ended_) throw EXBaseError("A unidade de gravação já terminou");
  for (const TTableInUnit& t : tables_)
    if (t.dbf == dbf) return;
  TTableInUnit table{dbf, TakeLockFile(dbf, share)};
  if (!table.lock->WaitLock(kWriteLockOffset, 1, true, timeout_ms)) {
    KeepLockFile(dbf, std::move(table.lock));
    throw ELockRefused("A tabela " + dbf.filename().string() + " está ocupada por outra gravação");
  }
  try {
    Log().Cover(dbf, journal, timeout_ms);
  } catch (...) {
    ReleaseLock(table);
    throw;
  }
  tables_.push_back(std::move(table));
}

void TWriteUnit::ReleaseLock(TTableInUnit& table) noexcept {
  if (!table.lock) return;
  try {
    table.lock->Unlock(kWriteLockOffset, 1);
  } catch (...) {
    table.lock.reset();  // closing the file lets go of its locks
    return;
  }
  KeepLockFile(table.dbf, std::move(table.lock));
}

void TWriteUnit::Apply(TWriteBatch& batch) {
  if (ended_ || tables_.empty()) throw EXBaseError("Gravação fora de uma unidade aberta");
  if (batch.Empty()) return;
  batch.Coalesce();
  batch.ForEachWrite([this](const TWriteBatch::TWrite& w) {
    staged_.push_back({w.file->SharePtr(), std::filesystem::absolute(w.file->Path()).string(),
                       w.offset, w.bytes});
    w.file->Share().Stage(w.offset, w.bytes);
  });
}

void TWriteUnit::Keep(TTable& table) {
  if (std::find(keeping_.begin(), keeping_.end(), &table) == keeping_.end())
    keeping_.push_back(&table);
}

void TWriteUnit::Forget(TTable& table) noexcept {
  keeping_.erase(std::remove(keeping_.begin(), keeping_.end(), &table), keeping_.end());
}

void TWriteUnit::WriteKeptEdits() {
  if (keeping_.empty()) return;
  // Every table's kept rows in one batch.
  TWriteBatch batch;
  for (TTable* t : keeping_) t->AddKeptEdits(batch);
  Apply(batch);
  const std::vector<TTable*> written = std::move(keeping_);
  keeping_.clear();
  for (TTable* t : written) t->KeptEditsWritten();
}

void TWriteUnit::DropKeptEdits() noexcept {
  const std::vector<TTable*> dropped = std::move(keeping_);
  keeping_.clear();
  for (TTable* t : dropped) t->DropKeptEdits();
}

void TWriteUnit::DropStaged() noexcept {
  for (const TStagedWrite& w : staged_) w.share->DropPending();
  staged_.clear();
}

void TWriteUnit::Commit() {
  if (ended_) return;
  try {
    WriteKeptEdits();
    if (!staged_.empty())
      Log().Commit(staged_, tables_.front().dbf, Sync(), connections_.front()->LockTimeoutMs);
  } catch (...) {
    DropKeptEdits();
    DropStaged();
    End();
    throw;
  }
  staged_.clear();
  End();
}

void TWriteUnit::Rollback() {
  if (ended_) return;
  DropKeptEdits();
  DropStaged();
  End();
}

void TWriteUnit::End() {
  DropKeptEdits();
  for (TConnection* c : connections_) c->SetUnit(nullptr);
  connections_.clear();
  for (TTableInUnit& t : tables_) ReleaseLock(t);
  tables_.clear();
  staged_.clear();
  ended_ = true;
}

}  // namespace xbase
