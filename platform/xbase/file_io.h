#pragma once
// Thin POSIX file wrapper: whole-buffer positioned reads and writes, fsync,
// and fcntl OFD byte-range locks (owned by the open file description, so two
// opens in one process contend exactly like two processes do).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xbase/file_share.h"

namespace xbase {

// What changes when a file is written: its size and its last change time
// (nanoseconds since the epoch), and this process's pending writes to it
// (file_share.h). Equal stamps mean no write in between, unless both writes
// fell within one tick of the file system's clock.
struct TFileStamp {
  uint64_t size = 0;
  int64_t changed_ns = 0;
  uint64_t pending = 0;
  bool operator==(const TFileStamp&) const = default;
};

class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  TFile(TFile&& other) noexcept;
  TFile& operator=(TFile&& other) noexcept;

  // Opens an existing file; throws EXBaseError with the path on failure.
  void Open(const std::filesystem::path& path, bool writable);
  // Creates (or truncates) a file for writing.
  void Create(const std::filesystem::path& path);
  // Opens a file for writing, creating it empty when missing.
  void OpenOrCreate(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  bool Writable() const { return writable_; }
  const std::filesystem::path& Path() const { return path_; }

  // The size counts this process's pending writes.
  uint64_t Size() const;
  TFileStamp Stamp() const;
  // Reads up to len bytes; returns the count actually read (short at EOF).
  // Pending writes are laid over what the file holds; a file whose share caches blocks
  // is read through the cache.
  size_t ReadAt(uint64_t offset, void* buffer, size_t len) const;
  // Reads up to len bytes as the file holds them now, past the cache and any pending
  // writes (what another process would read).
  size_t ReadUncached(uint64_t offset, void* buffer, size_t len) const {
    return ReadFromFile(offset, static_cast<char*>(buffer), len);
  }
  // Reads up to len bytes as this process found them in the file: its cached blocks where
  // it keeps them now (what it read of the file and wrote in place), else the file; without
  // pending writes.
  size_t ReadFound(uint64_t offset, void* buffer, size_t len) const;
  // Reads exactly len bytes or throws ECorruptFile naming `what`.
  void ReadExact(uint64_t offset, void* buffer, size_t len, const char* what) const;
  void WriteAt(uint64_t offset, const void* buffer, size_t len);
  void Truncate(uint64_t size);
  // What this process holds of the file (pending writes, cached blocks).
  TFileShare& Share() const { return *share_; }
  const std::shared_ptr<TFileShare>& SharePtr() const { return share_; }
  // Maps the first `len` bytes read-only and shared, so values other
  // processes write there are seen without a system call; unmapped on close.
  const unsigned char* MapPrefix(size_t len);
  void Sync();

  // Byte-range locks. Try* return false when another holder refuses it;
  // Wait* block up to timeout_ms (polling) and then return false.
  bool TryLock(uint64_t offset, uint64_t len, bool exclusive);
  bool WaitLock(uint64_t offset, uint64_t len, bool exclusive, int timeout_ms);
  void Unlock(uint64_t offset, uint64_t len);
  // Whether another open file description (this process's or another's) holds a lock
  // on some byte of the range.
  bool LockedByOthers(uint64_t offset, uint64_t len) const;

 private:
  void Attach();
  size_t ReadFromFile(uint64_t offset, char* out, size_t len) const;

  int fd_ = -1;
  std::shared_ptr<TFileShare> share_;
  void* map_ = nullptr;
  size_t map_len_ = 0;
  bool writable_ = false;
  bool holds_cache_lock_ = false;  // holds the lock its share's cache is kept under
  std::filesystem::path path_;
};

}  // namespace xbase
