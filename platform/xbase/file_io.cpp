/*
 * Wraps a POSIX descriptor with positional reads and writes, byte-range locks and an optional
 * read-only memory map. Each open attaches a TFileShare found by device and inode. The share can
 * serve cached reads, lays pending bytes over what the file holds, is told of every write,
 * truncation and lock, and may keep its pages after the last close for the next open. Open, Create
 * or OpenOrCreate must run before other calls, and each of them first closes any current file.
 * Locks are open-file-description locks, so two TFile objects on the same file conflict even
 * within one process.
 */
#include "platform/xbase/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "platform/xbase/errors.h"

namespace xbase {
namespace {

std::string ErrnoText() {
  return std::strerror(errno);
}

// ctime moves with every write and cannot be set back by utimes().
int64_t ChangedNs(const struct stat& st) {
  // Seconds and nanoseconds are combined into one nanosecond count that serves as the change stamp
  // in Attach, Close and Stamp.
  return static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

}  // namespace

TFile::~TFile() {
  Close();
}

// The source is left with fd -1, no map and no cache lock, so its destructor releases nothing that
// now belongs to this object.
TFile::TFile(TFile&& other) noexcept
    : fd_(other.fd_),
      share_(std::move(other.share_)),
      map_(other.map_),
      map_len_(other.map_len_),
      writable_(other.writable_),
      holds_cache_lock_(other.holds_cache_lock_),
      path_(std::move(other.path_)) {
  other.fd_ = -1;
  other.map_ = nullptr;
  other.holds_cache_lock_ = false;
}

TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    // Releases this object's own file, map and locks before it takes over the other's.
    Close();
    fd_ = other.fd_;
    share_ = std::move(other.share_);
    map_ = other.map_;
    map_len_ = other.map_len_;
    writable_ = other.writable_;
    holds_cache_lock_ = other.holds_cache_lock_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
    other.map_ = nullptr;
    other.holds_cache_lock_ = false;
  }
  return *this;
}

void TFile::Open(const std::filesystem::path& path, bool writable) {
  Close();
  fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd_ < 0) {
    throw EXBaseError("Não foi possível abrir o arquivo " + path.string() + ": " + ErrnoText());
  }
  writable_ = writable;
  path_ = path;
  // Runs only after fd_ and path_ are set, because it uses both, and on an fstat failure it closes
  // the descriptor before throwing.
  Attach();
}

void TFile::Attach() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const std::string why = ErrnoText();
    Close();
    throw EXBaseError("Falha ao ler o tamanho de " + path_.string() + ": " + why);
  }
  share_ = TFileShare::For(st.st_dev, st.st_ino, static_cast<uint64_t>(st.st_size), ChangedNs(st));
}

void TFile::Create(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    throw EXBaseError("Não foi possível criar o arquivo " + path.string() + ": " + ErrnoText());
  }
  writable_ = true;
  path_ = path;
  Attach();
  // O_TRUNC has emptied the file, so any blocks the share cached from an earlier open of the same
  // inode are stale.
  share_->DropBlocks();  // emptied
}

void TFile::OpenOrCreate(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    throw EXBaseError("Não foi possível criar o arquivo " + path.string() + ": " + ErrnoText());
  }
  writable_ = true;
  path_ = path;
  Attach();
}

void TFile::Close() {
  if (map_) ::munmap(map_, map_len_);
  map_ = nullptr;
  // A cache lock that is still noted as held is reported released at the share's hold byte before
  // the share is dropped.
  if (holds_cache_lock_)
    share_->Unlocked(static_cast<uint64_t>(share_->HoldByte()), 1, &holds_cache_lock_);
  if (fd_ >= 0) {
    // The last open file of an index keeps its pages for the next open (file_share.h).
    struct stat st {};
    try {
      // The pages are kept only when this object holds the last reference, the share allows it and
      // fstat succeeds. A memory failure means they are not kept, and Close, which the destructor
      // calls, does not throw for it.
      if (share_ && share_.use_count() == 1 && share_->Keepable() && ::fstat(fd_, &st) == 0)
        TFileShare::Keep(std::move(share_), static_cast<uint64_t>(st.st_size), ChangedNs(st));
    } catch (const std::bad_alloc&) {
      // Not kept: the next open reads the file.
    }
    ::close(fd_);
  }
  fd_ = -1;
  share_.reset();
}

uint64_t TFile::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw EXBaseError("Falha ao ler o tamanho de " + path_.string());
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // Pending bytes can reach beyond the file's end: a 1000-byte file with pending data ending at
  // 1200 reports 1200.
  return share_ && share_->HasPending() ? std::max(size, share_->PendingEnd()) : size;
}

TFileStamp TFile::Stamp() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw EXBaseError("Falha ao ler o tamanho de " + path_.string());
  const int64_t changed = ChangedNs(st);
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (share_ && share_->HasPending()) size = std::max(size, share_->PendingEnd());
  // Without a share the generation is 0, so the stamp then rests on size and change time alone.
  return {size, changed, share_ ? share_->PendingGeneration() : 0};
}

size_t TFile::ReadAt(uint64_t offset, void* buffer, size_t len) const {
  // Pending bytes are laid over what was read, and Overlay returns the new count, which can go
  // past the file's real end.
  size_t done = ReadFound(offset, buffer, len);
  if (share_ && share_->HasPending())
    done = share_->Overlay(offset, static_cast<char*>(buffer), len, done);
  return done;
}

size_t TFile::ReadFound(uint64_t offset, void* buffer, size_t len) const {
  auto* out = static_cast<char*>(buffer);
  // The share decides from the length alone whether a read goes through its cache.
  return share_ && share_->Caches(len) ? share_->Read(fd_, offset, out, len)
                                       : ReadFromFile(offset, out, len);
}

size_t TFile::ReadFromFile(uint64_t offset, char* out, size_t len) const {
  size_t done = 0;
  while (done < len) {
    ssize_t n = ::pread(fd_, out + done, len - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EXBaseError("Falha de leitura em " + path_.string() + ": " + ErrnoText());
    }
    // At end of file the loop stops and returns a short count, which ReadExact turns into
    // ECorruptFile.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void TFile::ReadExact(uint64_t offset, void* buffer, size_t len, const char* what) const {
  if (ReadAt(offset, buffer, len) != len) {
    throw ECorruptFile("Arquivo " + path_.string() + " corrompido: " + what + " incompleto(a)");
  }
}

void TFile::WriteAt(uint64_t offset, const void* buffer, size_t len) {
  size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < len) {
    ssize_t n = ::pwrite(fd_, in + done, len - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EXBaseError("Falha de gravação em " + path_.string() + ": " + ErrnoText());
    }
    done += static_cast<size_t>(n);
  }
  // The share is told only after every byte has reached the file, so a failed write leaves its
  // cache untouched.
  if (share_) share_->Wrote(offset, in, len);
}

void TFile::Truncate(uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    throw EXBaseError("Falha ao ajustar o tamanho de " + path_.string() + ": " + ErrnoText());
  }
  if (share_) {
    // After a resize, all cached blocks are dropped and the change is noted, since any of them may
    // now be past the end or different.
    share_->DropBlocks();
    share_->NoteChange();
  }
}

const unsigned char* TFile::MapPrefix(size_t len) {
  // The map is made only once, so later calls return it whatever `len` they pass. A failed map
  // returns null instead of throwing.
  if (map_) return static_cast<const unsigned char*>(map_);
  void* p = ::mmap(nullptr, len, PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) return nullptr;
  map_ = p;
  map_len_ = len;
  return static_cast<const unsigned char*>(map_);
}

void TFile::Sync() {
  if (fd_ >= 0 && ::fdatasync(fd_) != 0) {
    throw EXBaseError("Falha ao gravar em disco " + path_.string() + ": " + ErrnoText());
  }
}

bool TFile::TryLock(uint64_t offset, uint64_t len, bool exclusive) {
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  // A read-only descriptor cannot hold a write lock; such opens never write.
  if (exclusive && !writable_) fl.l_type = F_RDLCK;
  while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    // A conflicting lock held through another descriptor is reported as false instead of as an
    // error.
    if (errno == EAGAIN || errno == EACCES) return false;
    throw EXBaseError("Falha ao bloquear " + path_.string() + ": " + ErrnoText());
  }
  if (share_) share_->Locked(offset, len, &holds_cache_lock_);
  return true;
}

bool TFile::WaitLock(uint64_t offset, uint64_t len, bool exclusive, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // The pause doubles from 200 µs while it is under 20 ms, so sleeps top out at 25.6 ms. A timeout
  // of 0 makes exactly one attempt.
  auto pause = std::chrono::microseconds(200);
  while (!TryLock(offset, len, exclusive)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
  return true;
}

bool TFile::LockedByOthers(uint64_t offset, uint64_t len) const {
  struct flock fl {};
  // Locks held by this same descriptor do not conflict, so they are not reported here.
  fl.l_type = F_WRLCK;  // conflicts with a lock of either kind
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  while (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) {
    if (errno == EINTR) continue;
    throw EXBaseError("Falha ao consultar bloqueios de " + path_.string() + ": " + ErrnoText());
  }
  return fl.l_type != F_UNLCK;
}

void TFile::Unlock(uint64_t offset, uint64_t len) {
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(len);
  // Only EINTR is retried, and the share is told the range is released either way.
  while (::fcntl(fd_, F_OFD_SETLK, &fl) != 0 && errno == EINTR) {
  }
  if (share_) share_->Unlocked(offset, len, &holds_cache_lock_);
}

}  // namespace xbase
