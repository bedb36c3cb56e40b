#include "platform/xbase/write_unit.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <system_error>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_locks.h"

namespace xbase {
namespace {

// The unit's journal: magic, unit id, then records (length, undo record,
// checksum of the undo record). A pointer: magic, unit id, the length and
// path of the unit's journal, checksum of all before it.
constexpr char kUnitMagic[8] = {'K', 'V', 'X', 'U', 'N', 'I', 'T', '1'};
constexpr char kPointerMagic[8] = {'K', 'V', 'X', 'J', 'P', 'T', 'R', '1'};
constexpr size_t kHeaderSize = 16;
constexpr std::string_view kJournalSuffix = "-journal";

std::string Header(const char (&magic)[8], uint64_t id) {
  std::string h(magic, 8);
  AppendLe64(h, id);
  return h;
}

// The pointers this process wrote and flushed: one still holding the same
// bytes needs no new write nor flush for a later unit.
std::set<std::string>& DurablePointers() {
  static std::set<std::string> paths;
  return paths;
}

uint64_t NewId() {
  std::random_device rd;
  const uint64_t t =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ((static_cast<uint64_t>(rd()) << 32) ^ rd()) ^ t ^ static_cast<uint64_t>(::getpid());
}

std::string ReadWhole(const std::filesystem::path& p) {
  TFile f;
  f.Open(p, false);
  std::string bytes(f.Size(), '\0');
  bytes.resize(f.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

void WriteWhole(const std::filesystem::path& p, const std::string& bytes, bool sync) {
  TFile f;
  f.OpenOrCreate(p);
  f.WriteAt(0, bytes.data(), bytes.size());
  if (f.Size() > bytes.size()) f.Truncate(bytes.size());
  if (sync) f.Sync();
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

bool FollowPointer(const std::string& p) {
  if (p.size() < kHeaderSize + 8) return false;
  if (Le32(p.data() + p.size() - 4) != JournalChecksum(p, p.size() - 4)) return false;
  const uint32_t len = Le32(p.data() + kHeaderSize);
  if (kHeaderSize + 4 + len + 4 != p.size()) return false;
  const std::filesystem::path main = p.substr(kHeaderSize + 4, len);
  std::error_code ec;
  if (!std::filesystem::exists(main, ec)) return false;  // the unit ended
  const std::string j = ReadWhole(main);
  // Emptied (committed): nothing to undo. A pointer outlives its unit and
  // serves the next units of the same journal, so whichever unit the journal
  // now holds is rolled back when its owner is gone (checked below), as the
  // open of its own table would.
  if (j.size() <= kHeaderSize || std::memcmp(j.data(), kUnitMagic, 8) != 0) return false;
  const std::string main_text = main.string();
  if (main_text.size() <= kJournalSuffix.size()) return false;
  TFile dbf;
  dbf.Open(main_text.substr(0, main_text.size() - kJournalSuffix.size()), true);
  if (!dbf.TryLock(kWriteLockOffset, 1, true)) return false;
  const bool undone = RollBackUnit(main, j);
  dbf.Unlock(kWriteLockOffset, 1);
  return undone;
}

}  // namespace

bool IsUnitJournal(const std::string& bytes) {
  return bytes.size() >= 8 && (std::memcmp(bytes.data(), kUnitMagic, 8) == 0 ||
                               std::memcmp(bytes.data(), kPointerMagic, 8) == 0);
}

bool RecoverUnitJournal(const std::filesystem::path& journal, const std::string& bytes) {
  if (std::memcmp(bytes.data(), kUnitMagic, 8) == 0) return RollBackUnit(journal, bytes);
  bool undone = false;
  try {
    undone = FollowPointer(bytes);
  } catch (const EXBaseError&) {
    // The unit's table cannot be opened for writing: a writer of it recovers the unit.
  }
  std::error_code ec;
  std::filesystem::remove(journal, ec);
  return undone;
}

TWriteUnit::~TWriteUnit() {
  if (ended_) return;
  try {
    Rollback();
  } catch (...) {
    End();  // the journal stays hot: the next open of its table rolls it back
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

void TWriteUnit::Enlist(const std::filesystem::path& dbf, const std::filesystem::path& journal,
                        int timeout_ms) {
  if (ended_) throw EXBaseError("A unidade de gravação já terminou");
  for (const TTableInUnit& t : tables_)
    if (t.dbf == dbf) return;
  auto lock = std::make_unique<TFile>();
  lock->Open(dbf, true);
  if (!lock->WaitLock(kWriteLockOffset, 1, true, timeout_ms))
    throw ELockRefused("A tabela " + dbf.filename().string() + " está ocupada por outra gravação");
  const std::filesystem::path absolute = std::filesystem::absolute(journal);
  std::string pointer;
  if (!tables_.empty()) {
    pointer = Header(kPointerMagic, 0);
    const std::string main = journal_.Path().string();
    AppendLe32(pointer, static_cast<uint32_t>(main.size()));
    pointer += main;
    AppendLe32(pointer, JournalChecksum(pointer, pointer.size()));
  }
  // The pointer an earlier unit of this journal left (flushed by this
  // process) already leads here: it is this unit's, nothing to recover.
  const bool pointer_durable = !pointer.empty() &&
                               (!Sync() || DurablePointers().count(absolute.string()) > 0) &&
                               std::filesystem::exists(absolute) && ReadWhole(absolute) == pointer;
  if (!pointer_durable) RecoverHotJournal(absolute);  // `lock` is released if this raises
  if (tables_.empty()) {
    id_ = NewId();
    journal_.OpenOrCreate(absolute);
    const std::string h = Header(kUnitMagic, id_);
    journal_.WriteAt(0, h.data(), h.size());
    journal_.Truncate(h.size());
    // Flushed with the first undo record: a header alone undoes nothing.
    journal_size_ = h.size();
  } else if (!pointer_durable) {
    DurablePointers().erase(absolute.string());
    WriteWhole(absolute, pointer, Sync());
    if (Sync()) DurablePointers().insert(absolute.string());
  }
  tables_.push_back({dbf, absolute, std::move(lock)});
}

void TWriteUnit::Apply(TWriteBatch& batch) {
  if (ended_ || tables_.empty()) throw EXBaseError("Gravação fora de uma unidade aberta");
  if (batch.Empty()) return;
  std::string undo = batch.UndoRecord();
  std::string record;
  AppendLe32(record, static_cast<uint32_t>(undo.size()));
  record += undo;
  AppendLe32(record, JournalChecksum(undo, undo.size()));
  journal_.WriteAt(journal_size_, record.data(), record.size());
  journal_size_ += record.size();
  // The undo record is on disk before any byte it covers is overwritten.
  if (Sync()) journal_.Sync();
  undo_.push_back(std::move(undo));
  for (TFile* f : batch.Files()) {
    if (std::find(written_.begin(), written_.end(), f->Path()) == written_.end())
      written_.push_back(f->Path());
  }
  batch.WriteInPlace();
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
  // Every table's kept rows in one batch: one undo record, one flush of the journal.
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

void TWriteUnit::Commit() {
  if (ended_) return;
  WriteKeptEdits();
  if (!tables_.empty()) {
    if (Sync()) {
      for (const auto& path : written_) {
        TFile f;
        f.Open(path, false);
        f.Sync();
      }
    }
    EmptyJournals();  // the commit point
  }
  End();
}

void TWriteUnit::Rollback() {
  if (ended_) return;
  DropKeptEdits();
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) ApplyUndoRecord(*it);
  if (!tables_.empty()) EmptyJournals();
  End();
}

void TWriteUnit::EmptyJournals() {
  // Emptying the unit's journal ends it. The pointers beside its other
  // tables then lead to an empty journal and stay for the next unit of the
  // same journal, which finds them durable and flushes none of them again; a
  // later open or write of their table removes them.
  journal_.Truncate(0);
  if (Sync()) journal_.Sync();
}

void TWriteUnit::End() {
  DropKeptEdits();
  for (TConnection* c : connections_) c->SetUnit(nullptr);
  connections_.clear();
  tables_.clear();  // closing the lock files releases the write locks
  journal_.Close();
  undo_.clear();
  written_.clear();
  ended_ = true;
}

}  // namespace xbase
