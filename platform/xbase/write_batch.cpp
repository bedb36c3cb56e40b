/*
 * Makes a batch of byte writes across several files take effect all or nothing, using an undo
 * journal. Commit records each touched file's prior size and the bytes each write will overwrite.
 * It seals that record with a magic prefix, FNV checksum and end tag, writes it to the journal and
 * applies the writes in place. Emptying the journal is the commit point. RecoverJournal reads a
 * leftover journal: an intact one is rolled back by ApplyUndoRecord, a torn one is discarded, and
 * unit journals go to RecoverUnitJournal.
 */
#include "platform/xbase/write_batch.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>
#include <tuple>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/write_unit.h"

namespace xbase {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'X', 'J', 'R', 'N', 'L', '1'};
constexpr char kEnd[4] = {'E', 'N', 'D', '!'};

TCrashHook g_hook;

// 32-bit FNV-1a over the first len bytes. The same function seals and checks the journal, through
// JournalChecksum too.
uint32_t Fnv(const std::string& data, size_t len) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < len; ++i) {
    h ^= static_cast<unsigned char>(data[i]);
    h *= 16777619u;
  }
  return h;
}

// Each of U32, U64 and Bytes reads little-endian data at the current position and advances it. Has
// reports whether n more bytes remain.
class TReader {
 public:
  TReader(const std::string& d, size_t pos) : d_(d), pos_(pos) {}
  bool Has(size_t n) const { return pos_ + n <= d_.size(); }
  uint32_t U32() {
    uint32_t v = Le32(d_.data() + pos_);
    pos_ += 4;
    return v;
  }
  uint64_t U64() {
    uint64_t v = Le64(d_.data() + pos_);
    pos_ += 8;
    return v;
  }
  std::string Bytes(size_t n) {
    std::string s = d_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  const std::string& d_;
  size_t pos_;
};

// Drops the latest-only writes that a later write of the same region replaces, and joins
// writes that follow one another in the list and in their file.
std::vector<TWriteBatch::TWrite> CoalesceWrites(std::vector<TWriteBatch::TWrite> writes) {
  // Maps each (file, offset, length) to the index of its last write. A latest-only write survives
  // only if no later write has exactly the same region. For example, the header date queued by
  // each of several appended rows keeps only the final one.
  std::map<std::tuple<TFile*, uint64_t, size_t>, size_t> last;
  for (size_t i = 0; i < writes.size(); ++i)
    last[{writes[i].file, writes[i].offset, writes[i].bytes.size()}] = i;
  std::vector<TWriteBatch::TWrite> out;
  out.reserve(writes.size());
  for (size_t i = 0; i < writes.size(); ++i) {
    TWriteBatch::TWrite& w = writes[i];
    if (w.latestOnly && last[{w.file, w.offset, w.bytes.size()}] != i) continue;
    // A kept write that starts exactly where the previous kept write ends, in the same file, is
    // appended to it. A record followed by its end-of-file byte becomes one write.
    if (!out.empty() && out.back().file == w.file &&
        out.back().offset + out.back().bytes.size() == w.offset) {
      out.back().bytes += w.bytes;
      continue;
    }
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace

void SetCrashHookForTests(TCrashHook hook) {
  g_hook = hook;
}

void TWriteBatch::Coalesce() {
  writes_ = CoalesceWrites(std::move(writes_));
}

// Test hook: fires the configured crash callback when the number of completed writes equals
// after_writes.
void TWriteBatch::CrashPoint(int done) {
  if (g_hook.crash && done == g_hook.after_writes) g_hook.crash();
}

// Layout: file count; then for each file, the path length, absolute path and size before the
// batch; then the write count; then for each write, the file index, offset, saved length and saved
// bytes. Coalescing first makes the saved regions match exactly what WriteInPlace will write.
std::string TWriteBatch::UndoRecord() {
  Coalesce();
  // Files touched, with their size before the batch.
  const std::vector<TFile*> files = Files();
  std::map<TFile*, uint32_t> index;
  for (uint32_t i = 0; i < files.size(); ++i) index[files[i]] = i;
  std::string j;
  AppendLe32(j, static_cast<uint32_t>(files.size()));
  std::vector<uint64_t> sizes;
  for (TFile* f : files) {
    std::string path = std::filesystem::absolute(f->Path()).string();
    AppendLe32(j, static_cast<uint32_t>(path.size()));
    j += path;
    sizes.push_back(f->Size());
    AppendLe64(j, sizes.back());
  }
  AppendLe32(j, static_cast<uint32_t>(writes_.size()));
  for (const auto& w : writes_) {
    uint32_t fi = index[w.file];
    uint64_t size = sizes[fi];
    // Only bytes that existed before the batch need saving; the rest is cut
    // off by the size restore.
    uint64_t keep = w.offset >= size ? 0 : std::min<uint64_t>(w.bytes.size(), size - w.offset);
    std::string before(keep, '\0');
    if (keep) w.file->ReadAt(w.offset, before.data(), keep);
    AppendLe32(j, fi);
    AppendLe64(j, w.offset);
    AppendLe32(j, static_cast<uint32_t>(keep));
    j += before;
  }
  return j;
}

std::vector<TFile*> TWriteBatch::Files() const {
  std::vector<TFile*> files;
  for (const auto& w : writes_)
    if (std::find(files.begin(), files.end(), w.file) == files.end()) files.push_back(w.file);
  return files;
}

void TWriteBatch::WriteInPlace() {
  ForEachWrite([](const TWrite& w) { w.file->WriteAt(w.offset, w.bytes.data(), w.bytes.size()); });
}

void TWriteBatch::Commit(const std::filesystem::path& journal, bool sync) {
  // An empty batch returns without touching the journal.
  if (writes_.empty()) return;
  std::string j(kMagic, 8);
  j += UndoRecord();
  AppendLe32(j, Fnv(j, j.size()));
  j.append(kEnd, 4);

  // The journal file stays between writes (emptied, not deleted): creating
  // and deleting a file per write costs more than the write itself.
  TFile jf;
  jf.OpenOrCreate(journal);
  jf.WriteAt(0, j.data(), j.size());
  // Cuts off any longer leftover content so the checksum and end tag are the file's last bytes.
  if (jf.Size() > j.size()) jf.Truncate(j.size());
  // The journal is synced before any in-place write, so a crash mid-write finds a complete journal
  // to roll back.
  if (sync) jf.Sync();

  WriteInPlace();
  if (sync) {
    for (TFile* f : Files()) f->Sync();
  }
  // Emptying the journal is the commit point.
  jf.Truncate(0);
  if (sync) jf.Sync();
  writes_.clear();
}

bool RecoverHotJournal(const std::filesystem::path& journal, int timeout_ms) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(journal, ec);
  // A missing or empty journal returns false without being opened.
  return !ec && size > 0 && RecoverJournal(journal, timeout_ms);
}

bool RecoverJournal(const std::filesystem::path& journal, int settle_timeout_ms) {
  std::error_code ec;
  std::string j;
  {
    TFile jf;
    try {
      jf.Open(journal, false);
    } catch (const EXBaseError&) {
      return false;  // none
    }
    j.resize(jf.Size());
    j.resize(jf.ReadAt(0, j.data(), j.size()));
  }
  if (j.empty()) {
    std::filesystem::remove(journal, ec);
    return false;
  }
  if (IsUnitJournal(j)) return RecoverUnitJournal(journal, j, settle_timeout_ms);
  // Needs at least 16 bytes: 8 of magic, then 4 of checksum and 4 of end tag. The checksum covers
  // everything before the last 8 bytes.
  bool valid = j.size() >= 16 && std::memcmp(j.data(), kMagic, 8) == 0 &&
               std::memcmp(j.data() + j.size() - 4, kEnd, 4) == 0;
  if (valid) {
    uint32_t stored = Le32(j.data() + j.size() - 8);
    valid = stored == Fnv(j, j.size() - 8);
  }
  if (!valid) {
    // Torn while being written: nothing was changed in place yet.
    std::filesystem::remove(journal, ec);
    return false;
  }
  // The undo record lies between the magic and the checksum. Returns true only when a rollback was
  // applied.
  ApplyUndoRecord(j.substr(8, j.size() - 16));
  std::filesystem::remove(journal, ec);
  return true;
}

void ApplyUndoRecord(const std::string& record) {
  TReader r(record, 0);
  uint32_t nfiles = r.U32();
  std::vector<TFile> files(nfiles);
  std::vector<uint64_t> sizes(nfiles);
  for (uint32_t i = 0; i < nfiles; ++i) {
    uint32_t len = r.U32();
    std::filesystem::path p = r.Bytes(len);
    sizes[i] = r.U64();
    files[i].Open(p, true);
  }
  uint32_t nwrites = r.U32();
  struct TUndo {
    uint32_t file;
    uint64_t offset;
    std::string bytes;
  };
  std::vector<TUndo> undo;
  for (uint32_t i = 0; i < nwrites; ++i) {
    TUndo u;
    u.file = r.U32();
    u.offset = r.U64();
    uint32_t len = r.U32();
    u.bytes = r.Bytes(len);
    undo.push_back(std::move(u));
  }
  // Restores in reverse order, so where writes overlapped, the earliest saved bytes, the true
  // pre-batch content, land last. Truncating to the saved sizes then removes appended bytes, and
  // each file is synced.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    if (!it->bytes.empty()) files[it->file].WriteAt(it->offset, it->bytes.data(), it->bytes.size());
  }
  for (uint32_t i = 0; i < nfiles; ++i) {
    files[i].Truncate(sizes[i]);
    files[i].Sync();
  }
}

uint32_t JournalChecksum(const std::string& data, size_t len) {
  return Fnv(data, len);
}

}  // namespace xbase
