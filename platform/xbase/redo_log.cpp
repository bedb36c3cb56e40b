#include "platform/xbase/redo_log.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <system_error>

#include "foundation/util/process_id.h"
#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/redo_record.h"
#include "platform/xbase/write_batch.h"

namespace xbase {
namespace {

namespace fs = std::filesystem;

constexpr char kPointerMagic[8] = {'K', 'V', 'X', 'J', 'P', 'T', 'R', '1'};
constexpr uint64_t kOwnerByte = 0, kWorkByte = 1;
// A log past this size is checkpointed after its next commit: a few flushes for
// hundreds of units.
constexpr uint64_t kCheckpointBytes = 8u << 20;

TCommitCrashHook g_commit_hook;

// This process's live logs, by their path and by the tables they cover (a child of
// fork() owns none of its parent's).
struct TLogs {
  pid_t pid = 0;
  std::map<std::string, TRedoLog*> byPath;
  std::map<fs::path, TRedoLog*> byDbf;
};

TLogs& Logs() {
  static TLogs logs;
  if (const pid_t pid = CurrentProcessId(); logs.pid != pid) logs = TLogs{pid, {}, {}};
  return logs;
}

uint64_t NewSalt() {
  std::random_device rd;
  const uint64_t t =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ((static_cast<uint64_t>(rd()) << 32) ^ rd()) ^ t ^
         static_cast<uint64_t>(CurrentProcessId());
}

std::string ReadWhole(TFile& f) {
  std::string bytes(f.Size(), '\0');
  bytes.resize(f.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

std::string PointerTo(const fs::path& log) {
  std::string p(kPointerMagic, 8);
  AppendLe64(p, 0);
  const std::string target = log.string();
  AppendLe32(p, static_cast<uint32_t>(target.size()));
  p += target;
  AppendLe32(p, JournalChecksum(p, p.size()));
  return p;
}

}  // namespace

void SetCommitCrashHookForTests(TCommitCrashHook hook) {
  g_commit_hook = hook;
}

bool TRedoLog::IsLog(const std::string& bytes) {
  return HasRedoMagic(bytes);
}

TRedoLog::~TRedoLog() {
  Close();
}

TRedoLog* TRedoLog::Covering(const fs::path& dbf) {
  TLogs& logs = Logs();
  auto it = logs.byDbf.find(dbf);
  return it == logs.byDbf.end() ? nullptr : it->second;
}

void TRedoLog::Uncover(const fs::path& dbf) {
  pointers_.erase(dbf);
  durable_.erase(dbf);
  TLogs& logs = Logs();
  auto it = logs.byDbf.find(dbf);
  if (it != logs.byDbf.end() && it->second == this) logs.byDbf.erase(it);
}

void TRedoLog::Release(const fs::path& dbf) {
  auto it = pointers_.find(dbf);
  if (it == pointers_.end()) return;
  const fs::path journal = it->second;
  Checkpoint();
  Uncover(dbf);
  TFile f;
  try {
    f.Open(journal, false);
  } catch (const EXBaseError&) {
    return;
  }
  std::error_code ec;
  if (ReadWhole(f) == PointerTo(path_)) fs::remove(journal, ec);
}

void TRedoLog::Cover(const fs::path& dbf, const fs::path& journal, int timeout_ms) {
  if (pointers_.count(dbf)) return;
  // What another writer left in the journal is settled before this unit writes the table.
  if (TRedoLog* other = Covering(dbf); other && other != this) {
    if (other->Unflushed()) other->Checkpoint();
    other->Uncover(dbf);
  }
  RecoverJournal(journal, timeout_ms);
  pointers_[dbf] = fs::absolute(journal);
  Logs().byDbf[dbf] = this;
}

void TRedoLog::WriteHeader(bool sync, bool keep_length) {
  salt_ = NewSalt();
  std::string h(kRedoMagic, 8);
  AppendLe64(h, salt_);
  file_.WriteAt(0, h.data(), h.size());
  if (!keep_length) file_.Truncate(h.size());
  if (sync) file_.Sync();
  size_ = h.size();
}

void TRedoLog::OpenFile(const fs::path& first_dbf) {
  for (int n = 0; n < 100; ++n) {
    const fs::path path =
        fs::absolute(first_dbf.string() + "-redo" + (n ? "." + std::to_string(n) : ""));
    TFile f;
    f.OpenOrCreate(path);
    // A log another live program keeps, or one being recovered: the next name.
    if (!f.TryLock(kOwnerByte, 1, true) || !f.TryLock(kWorkByte, 1, true)) continue;
    // A log its owner left behind is replayed before the name is taken again.
    const std::string bytes = ReadWhole(f);
    if (IsLog(bytes)) ReplayRecords(ReadRecords(bytes));
    file_ = std::move(f);
    path_ = path;
    WriteHeader(false);  // flushed with the first record
    file_.Unlock(kWorkByte, 1);
    Logs().byPath[path_.string()] = this;
    return;
  }
  throw EXBaseError("Não foi possível criar o registro de gravação ao lado de " +
                    first_dbf.string());
}

TFile& TRedoLog::WritableFile(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return *it->second;
  auto f = std::make_unique<TFile>();
  f->Open(path, true);
  return *files_.emplace(path, std::move(f)).first->second;
}

void TRedoLog::WritePointers(bool sync) {
  const std::string pointer = PointerTo(path_);
  for (const auto& [dbf, journal] : pointers_) {
    if (durable_.count(dbf)) continue;
    TFile f;
    f.OpenOrCreate(journal);
    f.WriteAt(0, pointer.data(), pointer.size());
    if (f.Size() > pointer.size()) f.Truncate(pointer.size());
    if (sync) f.Sync();
    durable_.insert(dbf);
  }
}

void TRedoLog::Commit(const std::vector<TStagedWrite>& writes, const fs::path& first_dbf, bool sync,
                      int timeout_ms) {
  if (damaged_) {
    throw EXBaseError("O registro de gravação " + path_.string() +
                      " não pôde ser aplicado; feche o programa para recuperá-lo");
  }
  sync_ = sync;
  if (!file_.IsOpen()) OpenFile(first_dbf);
  if (!file_.WaitLock(kWorkByte, 1, true, timeout_ms))
    throw ELockRefused("O registro de gravação " + path_.string() + " está ocupado");
  working_ = true;
  struct TRelease {
    TRedoLog& log;
    ~TRelease() {
      log.working_ = false;
      log.file_.Unlock(kWorkByte, 1);
    }
  } release{*this};
  // Another writer may have checkpointed the log since (emptied under a new salt): the
  // files are then flushed, and the pointers may have been written over.
  char h[kRedoHeader];
  if (file_.ReadAt(0, h, kRedoHeader) != kRedoHeader || std::memcmp(h, kRedoMagic, 8) != 0) {
    WriteHeader(false);
    files_.clear();
    durable_.clear();
  } else if (Le64(h + 8) != salt_) {
    salt_ = Le64(h + 8);
    size_ = kRedoHeader;
    files_.clear();
    durable_.clear();
  }
  WritePointers(sync);
  // Each place with what the file holds there now: what the unit found.
  const std::string record = EncodeRecord(
      writes, salt_, [this](const std::string& path) -> TFile& { return WritableFile(path); });
  try {
    if (g_commit_hook.crash && g_commit_hook.record_bytes >= 0) {
      const size_t part = std::min<size_t>(record.size(), g_commit_hook.record_bytes);
      file_.WriteAt(size_, record.data(), part);
      g_commit_hook.crash();
    }
    file_.WriteAt(size_, record.data(), record.size());
    if (sync) file_.Sync();  // the commit point
  } catch (...) {
    try {
      file_.Truncate(size_);
    } catch (...) {
    }
    throw;
  }
  try {
    int done = 0;
    for (const TStagedWrite& w : writes) {
      if (g_commit_hook.crash && done == g_commit_hook.after_writes) g_commit_hook.crash();
      WritableFile(w.path).WriteAt(w.offset, w.bytes.data(), w.bytes.size());
      ++done;
    }
  } catch (...) {
    damaged_ = true;  // committed, not all in place: the log stays for recovery
    throw;
  }
  size_ += record.size();
  for (const TStagedWrite& w : writes) w.share->DropPending();
  if (size_ > kCheckpointBytes) Checkpoint();
}

void TRedoLog::Checkpoint() {
  if (!file_.IsOpen() || damaged_) return;
  const bool take = !working_;
  if (take && !file_.WaitLock(kWorkByte, 1, true, 3000))
    throw ELockRefused("O registro de gravação " + path_.string() + " está ocupado");
  working_ = true;
  struct TRelease {
    TRedoLog& log;
    bool take;
    ~TRelease() {
      if (!take) return;
      log.working_ = false;
      log.file_.Unlock(kWorkByte, 1);
    }
  } release{*this, take};
  if (sync_)
    for (auto& [path, f] : files_) f->Sync();
  files_.clear();
  // The records go on over the last salt's, which no reading takes for the new salt's: a
  // flush of bytes the file already holds costs the file system half of one that makes the
  // file longer (no block to allocate, no size to record).
  WriteHeader(sync_, true);
}

void TRedoLog::Close() noexcept {
  try {
    if (file_.IsOpen() && !damaged_ && file_.WaitLock(kWorkByte, 1, true, 3000)) {
      working_ = true;
      Checkpoint();
      const std::string pointer = PointerTo(path_);
      for (const auto& [dbf, journal] : pointers_) {
        TFile f;
        std::error_code ec;
        try {
          f.Open(journal, false);
        } catch (const EXBaseError&) {
          continue;
        }
        if (ReadWhole(f) == pointer) fs::remove(journal, ec);
      }
      std::error_code ec;
      fs::remove(path_, ec);
    }
  } catch (...) {
    // Left for the next writer of its tables, which replays what it holds.
  }
  TLogs& logs = Logs();
  for (auto it = logs.byDbf.begin(); it != logs.byDbf.end();)
    it = it->second == this ? logs.byDbf.erase(it) : std::next(it);
  auto it = logs.byPath.find(path_.string());
  if (it != logs.byPath.end() && it->second == this) logs.byPath.erase(it);
  pointers_.clear();
  durable_.clear();
  files_.clear();
  file_.Close();
  working_ = false;
}

bool TRedoLog::Settle(const fs::path& log, bool settle_live, int timeout_ms) {
  TLogs& logs = Logs();
  if (auto own = logs.byPath.find(fs::absolute(log).string()); own != logs.byPath.end()) {
    if (settle_live && own->second->Unflushed()) own->second->Checkpoint();
    return false;
  }
  TFile f;
  try {
    f.Open(log, true);
  } catch (const EXBaseError&) {
    return false;  // gone (its owner ended), or not ours to write: a writer of it settles it
  }
  if (settle_live) {
    if (!f.WaitLock(kWorkByte, 1, true, timeout_ms))
      throw ELockRefused("O registro de gravação " + log.string() + " está ocupado");
  } else if (!f.TryLock(kWorkByte, 1, true)) {
    return false;
  }
  const bool owner_gone = f.TryLock(kOwnerByte, 1, true);
  const std::string bytes = ReadWhole(f);
  std::vector<TRedoRecord> records = ReadRecords(bytes);
  if (owner_gone) {
    ReplayRecords(records);
    std::error_code ec;
    fs::remove(log, ec);
    return !records.empty();
  }
  if (!settle_live || records.empty()) return false;
  // A live owner's log: what it holds is made durable and the log emptied under a new
  // salt, so that nothing can replay it over what this writer is about to write.
  for (auto& [path, file] : FilesOf(records)) file.Sync();
  // The header keeps its own format's magic: its owner may be an earlier version.
  std::string h = bytes.substr(0, 8);
  AppendLe64(h, NewSalt());
  f.WriteAt(0, h.data(), h.size());
  f.Truncate(h.size());
  f.Sync();
  return false;
}

}  // namespace xbase
