#include "platform/xbase/redo_log.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <system_error>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/write_batch.h"

namespace xbase {
namespace {

namespace fs = std::filesystem;

constexpr char kLogMagic[8] = {'K', 'V', 'X', 'R', 'E', 'D', 'O', '1'};
constexpr char kPointerMagic[8] = {'K', 'V', 'X', 'J', 'P', 'T', 'R', '1'};
constexpr size_t kHeader = 16;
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
  if (logs.pid != ::getpid()) logs = TLogs{::getpid(), {}, {}};
  return logs;
}

uint64_t NewSalt() {
  std::random_device rd;
  const uint64_t t =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ((static_cast<uint64_t>(rd()) << 32) ^ rd()) ^ t ^ static_cast<uint64_t>(::getpid());
}

uint32_t Fnv(const char* p, size_t n, uint32_t h = 2166136261u) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 16777619u;
  }
  return h;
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

struct TRecordWrite {
  uint32_t file;
  uint64_t offset;
  std::string bytes;
};
struct TRecord {
  std::vector<std::string> files;
  std::vector<TRecordWrite> writes;
};

// record := body length (4), salt (8), body, checksum of salt and body (4)
// body := file count (4), per file its path (4 + n); write count (4), per write the
//         file's index (4), offset (8) and bytes (4 + n)
std::string EncodeRecord(const std::vector<TStagedWrite>& writes, uint64_t salt) {
  std::vector<const std::string*> files;
  std::map<std::string, uint32_t> index;
  for (const auto& w : writes) {
    if (index.emplace(w.path, static_cast<uint32_t>(files.size())).second) files.push_back(&w.path);
  }
  std::string r;
  AppendLe32(r, 0);
  AppendLe64(r, salt);
  AppendLe32(r, static_cast<uint32_t>(files.size()));
  for (const std::string* f : files) {
    AppendLe32(r, static_cast<uint32_t>(f->size()));
    r += *f;
  }
  AppendLe32(r, static_cast<uint32_t>(writes.size()));
  for (const auto& w : writes) {
    AppendLe32(r, index[w.path]);
    AppendLe64(r, w.offset);
    AppendLe32(r, static_cast<uint32_t>(w.bytes.size()));
    r += w.bytes;
  }
  PutLe32(r.data(), static_cast<uint32_t>(r.size() - 12));
  AppendLe32(r, Fnv(r.data() + 4, r.size() - 4));
  return r;
}

// The body of a record, checked against its length as it is read.
bool ParseBody(const char* body, size_t len, TRecord& r) {
  size_t at = 0;
  auto u32 = [&](uint32_t& v) {
    if (at + 4 > len) return false;
    v = Le32(body + at);
    at += 4;
    return true;
  };
  auto bytes = [&](uint32_t n, std::string& out) {
    if (at + n > len) return false;
    out.assign(body + at, n);
    at += n;
    return true;
  };
  uint32_t nfiles = 0, nwrites = 0, n = 0;
  if (!u32(nfiles)) return false;
  for (uint32_t i = 0; i < nfiles; ++i) {
    r.files.emplace_back();
    if (!u32(n) || !bytes(n, r.files.back())) return false;
  }
  if (!u32(nwrites)) return false;
  for (uint32_t i = 0; i < nwrites; ++i) {
    TRecordWrite w;
    if (!u32(w.file) || w.file >= nfiles || at + 8 > len) return false;
    w.offset = Le64(body + at);
    at += 8;
    if (!u32(n) || !bytes(n, w.bytes)) return false;
    r.writes.push_back(std::move(w));
  }
  return at == len;
}

// The log's whole records, in order; the first torn or foreign one ends them.
std::vector<TRecord> ReadRecords(const std::string& log) {
  std::vector<TRecord> records;
  if (log.size() < kHeader || std::memcmp(log.data(), kLogMagic, 8) != 0) return records;
  const uint64_t salt = Le64(log.data() + 8);
  size_t pos = kHeader;
  while (pos + 16 <= log.size()) {
    const uint64_t len = Le32(log.data() + pos);
    if (pos + 16 + len > log.size() || Le64(log.data() + pos + 4) != salt) break;
    const char* body = log.data() + pos + 12;
    if (Le32(body + len) != Fnv(log.data() + pos + 4, 8 + len)) break;
    TRecord r;
    if (!ParseBody(body, len, r)) break;
    records.push_back(std::move(r));
    pos += 16 + len;
  }
  return records;
}

// Every file the records name, opened for writing (a file gone since is skipped).
std::map<std::string, TFile> FilesOf(const std::vector<TRecord>& records) {
  std::map<std::string, TFile> files;
  for (const TRecord& r : records) {
    for (const std::string& p : r.files) {
      if (files.count(p)) continue;
      TFile f;
      try {
        f.Open(p, true);
      } catch (const EXBaseError&) {
        continue;
      }
      files.emplace(p, std::move(f));
    }
  }
  return files;
}

// Writes every record in place again, in order, and flushes the files.
void Replay(const std::vector<TRecord>& records) {
  std::map<std::string, TFile> files = FilesOf(records);
  for (const TRecord& r : records) {
    for (const TRecordWrite& w : r.writes) {
      auto it = files.find(r.files[w.file]);
      if (it != files.end()) it->second.WriteAt(w.offset, w.bytes.data(), w.bytes.size());
    }
  }
  for (auto& [path, f] : files) f.Sync();
}

}  // namespace

void SetCommitCrashHookForTests(TCommitCrashHook hook) {
  g_commit_hook = hook;
}

bool TRedoLog::IsLog(const std::string& bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kLogMagic, 8) == 0;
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

void TRedoLog::WriteHeader(bool sync) {
  salt_ = NewSalt();
  std::string h(kLogMagic, 8);
  AppendLe64(h, salt_);
  file_.WriteAt(0, h.data(), h.size());
  file_.Truncate(h.size());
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
    if (IsLog(bytes)) Replay(ReadRecords(bytes));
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
  char h[kHeader];
  if (file_.ReadAt(0, h, kHeader) != kHeader || std::memcmp(h, kLogMagic, 8) != 0) {
    WriteHeader(false);
    files_.clear();
    durable_.clear();
  } else if (Le64(h + 8) != salt_) {
    salt_ = Le64(h + 8);
    size_ = kHeader;
    files_.clear();
    durable_.clear();
  }
  WritePointers(sync);
  const std::string record = EncodeRecord(writes, salt_);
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
  WriteHeader(sync_);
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
  std::vector<TRecord> records = ReadRecords(bytes);
  if (owner_gone) {
    Replay(records);
    std::error_code ec;
    fs::remove(log, ec);
    return !records.empty();
  }
  if (!settle_live || records.empty()) return false;
  // A live owner's log: what it holds is made durable and the log emptied under a new
  // salt, so that nothing can replay it over what this writer is about to write.
  for (auto& [path, file] : FilesOf(records)) file.Sync();
  std::string h(kLogMagic, 8);
  AppendLe64(h, NewSalt());
  f.WriteAt(0, h.data(), h.size());
  f.Truncate(h.size());
  f.Sync();
  return false;
}

}  // namespace xbase
