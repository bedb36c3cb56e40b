#pragma once
// TFileShare: what this process holds of one file (known by device and inode), shared by
// every TFile open on it.
//
// Pending writes: a write unit's writes are held here until its commit writes them in
// place (write_unit.h). Every read of the file in this process sees them laid over the
// file, and the file's size counts them; other processes see the file as it is.
//
// Cached blocks: the files that ask for it are read in blocks kept in one cache for the
// whole process, bounded in bytes and shared by every file. The process's own writes in
// place keep the blocks current; what makes them stale is another program's write, and
// each kind of file says when that may have happened:
// - an index file's blocks are valid for one token (its update counter): its owner gives
//   the token it read at the start of each operation, and a different one drops them (the
//   process's own writes move the token with them), so only another writer's change costs
//   a read from the file again;
// - a table file has no such counter, and other programs write its rows in place under
//   their own record and header locks only. Its blocks are kept only while this process
//   holds the table's write lock (no writer using this engine comes in then), and every
//   other lock this process takes on the file (a record, the header, the whole table)
//   drops them first, so what is read under a lock is what the file holds. Letting go of
//   the write lock drops them too: a read without it reads the file, as a reader that
//   takes no lock must, and sees every other writer's latest bytes.
//
// The program runs its tables on one thread; the registry and the cache are guarded for
// the benchmarks' and tools' threads all the same.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class TFileShare {
 public:
  // The share of a file; one object per device and inode while any TFile holds it, or
  // while its blocks are kept after the last one closed (Keep). `size` and `changed_ns`
  // are the file's size and last change time (ctime) now: a kept share whose file differs
  // from when it was kept drops its blocks first.
  static std::shared_ptr<TFileShare> For(dev_t dev, ino_t ino, uint64_t size, int64_t changed_ns);
  // The last open file of `share` closes, the file being `size` bytes changed last at
  // `changed_ns`. A file whose blocks are valid for a token keeps them for the next open,
  // which checks the file is the same (its size and change time, then the token); the
  // most recently closed few files are kept so, each within the cache's bound.
  static void Keep(std::shared_ptr<TFileShare> share, uint64_t size, int64_t changed_ns);
  // Whether Keep would keep this share's blocks.
  bool Keepable() const;
  ~TFileShare();
  TFileShare(const TFileShare&) = delete;
  TFileShare& operator=(const TFileShare&) = delete;

  // ---- pending writes
  bool HasPending() const { return !pending_.empty(); }
  void Stage(uint64_t offset, std::string_view bytes);
  // Lays the pending bytes over `len` bytes read at `offset`, of which `got` came from the
  // file; returns how many bytes the read yields in all (the file's end moved by them).
  size_t Overlay(uint64_t offset, char* out, size_t len, size_t got) const;
  uint64_t PendingEnd() const { return pending_end_; }
  // Moves with every pending write (and their end): part of the file's change stamp.
  uint64_t PendingGeneration() const { return pending_generation_; }
  // Moves with every change this process makes to the file (a write in place, a pending
  // write staged or dropped): what it read of the file before may be out of date.
  uint64_t LocalChanges() const { return local_changes_.load(std::memory_order_relaxed); }
  void NoteChange() { local_changes_.fetch_add(1, std::memory_order_relaxed); }
  void DropPending();

  // ---- what the file is, for a log's replay (redo_log.h)
  // A table's rows start at `rows_start` and are `row_length` bytes each; an
  // index holds its update counter at `counter_offset`. Set by the table or
  // the index that opens the file; any other file (a memo) is plain bytes.
  struct TLayout {
    enum class TKind : uint8_t { Bytes, Table, Index };
    TKind kind = TKind::Bytes;
    uint32_t rows_start = 0;
    uint32_t row_length = 0;
  };
  void SetLayout(const TLayout& layout) { layout_ = layout; }
  TLayout Layout() const { return layout_; }

  // ---- cached blocks
  // Reads of this file go through the cache in blocks of `block` bytes (a power of two);
  // `token_offset` is where the file holds the 4-byte token (-1: none).
  void EnableCache(uint32_t block, int64_t token_offset);
  // Reads of this file go through the cache only while this process holds the lock on
  // `lock_byte` (a table's write lock); reads of more than a few blocks go to the file.
  void EnableHeldCache(uint32_t block, uint64_t lock_byte);
  bool CacheEnabled() const { return block_ != 0; }
  // Whether a read of `len` bytes now goes through the cache.
  bool Caches(size_t len) const {
    return block_ != 0 && (hold_byte_ < 0 || (holders_ > 0 && len <= 4 * size_t{block_}));
  }
  // A lock this process took or let go of on the file (a held cache's rules, above);
  // `holds` is the open file's own note that it holds the cache's lock byte. An open file
  // closed while holding it lets go of it with Unlocked(byte, 1).
  void Locked(uint64_t offset, uint64_t len, bool* holds);
  void Unlocked(uint64_t offset, uint64_t len, bool* holds);
  int64_t HoldByte() const { return hold_byte_; }
  // The token read from the file now; a different one from the blocks' drops them.
  void Validate(uint32_t token);
  // Reads through the cache; the misses are read from `fd`. Short at the file's end.
  size_t Read(int fd, uint64_t offset, char* out, size_t len);
  // The process wrote these bytes in place: the cached blocks follow.
  void Wrote(uint64_t offset, const char* bytes, size_t len);
  // Forgets every cached block of the file.
  void DropBlocks();

  // The bytes the whole process may keep in cached blocks (default 16 MB).
  static void SetCacheCapacity(size_t bytes);
  static size_t CachedBytes();

  struct TBlock;  // a cached block (file_share.cpp)

 private:
  TFileShare(dev_t dev, ino_t ino) : dev_(dev), ino_(ino) {}
  TBlock* Fill(int fd, uint64_t number);
  void Forget(TBlock* b);
  void ForgetAll();
  // The blocks by number: open addressing, linear probing (a lookup touches one or two
  // slots, where a node map chases a pointer per node).
  TBlock* Find(uint64_t number) const;
  void Insert(TBlock* b);
  void Erase(uint64_t number);

  dev_t dev_;
  ino_t ino_;
  TLayout layout_;
  std::map<uint64_t, std::string> pending_;  // by offset, none overlapping
  uint64_t pending_end_ = 0;
  uint64_t pending_generation_ = 0;
  std::atomic<uint64_t> local_changes_{0};
  uint32_t block_ = 0;
  int64_t token_offset_ = -1;
  int64_t hold_byte_ = -1;       // a held cache's lock byte (-1: not a held cache)
  std::atomic<int> holders_{0};  // this process's open files holding it
  uint32_t token_ = 0;
  bool token_known_ = false;
  struct TSlot {
    uint64_t number;
    TBlock* block;  // null: free
  };
  std::vector<TSlot> slots_;
  size_t count_ = 0;
};

}  // namespace xbase
