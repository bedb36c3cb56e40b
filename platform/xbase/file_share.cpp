#include "platform/xbase/file_share.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"

namespace xbase {

struct TFileShare::TBlock {
  TFileShare* owner;
  uint64_t number;
  uint32_t valid;   // bytes read; fewer than the block at the file's end
  bool referenced;  // read since it last came round to be let go of
  TBlock* newer;
  TBlock* older;
  char* Data() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

struct TRegistry {
  std::mutex mutex;
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<TFileShare>> shares;
  // Cached blocks of every file in the order they were read or last spared, newest first.
  // A hit only marks its block referenced (touching no other block); the block at the
  // oldest end is let go of when room is needed unless it is marked, in which case it is
  // unmarked and moved to the newest end (a second chance, as a clock hand gives).
  TFileShare::TBlock* newest = nullptr;
  TFileShare::TBlock* oldest = nullptr;
  size_t bytes = 0;
  size_t capacity = 16u << 20;
  // Shares whose last open file closed, kept with their blocks and the file's size and
  // change time then; the oldest goes when there are more than kKeptFiles.
  struct TKept {
    std::shared_ptr<TFileShare> share;
    uint64_t size;
    int64_t changed_ns;
    uint64_t order;
  };
  std::map<std::pair<dev_t, ino_t>, TKept> kept;
  uint64_t keptOrder = 0;
};

constexpr size_t kKeptFiles = 32;

TRegistry& Registry() {
  static TRegistry* r = new TRegistry;  // outlives every share, also at exit
  return *r;
}

void Unlink(TRegistry& r, TFileShare::TBlock* b) {
  (b->newer ? b->newer->older : r.newest) = b->older;
  (b->older ? b->older->newer : r.oldest) = b->newer;
  b->newer = b->older = nullptr;
}

size_t Slot(uint64_t number, size_t mask) {
  return static_cast<size_t>((number * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

void PushNewest(TRegistry& r, TFileShare::TBlock* b) {
  b->older = r.newest;
  b->newer = nullptr;
  if (r.newest) r.newest->newer = b;
  r.newest = b;
  if (!r.oldest) r.oldest = b;
}

}  // namespace

std::shared_ptr<TFileShare> TFileShare::For(dev_t dev, ino_t ino, uint64_t size,
                                            int64_t changed_ns) {
  TRegistry& r = Registry();
  std::shared_ptr<TFileShare> kept;  // let go of after the registry's lock
  std::lock_guard<std::mutex> g(r.mutex);
  if (auto k = r.kept.find({dev, ino}); k != r.kept.end()) {
    kept = std::move(k->second.share);
    // Written since, or another file on the same inode: what was kept is not its bytes.
    if (k->second.size != size || k->second.changed_ns != changed_ns) kept->ForgetAll();
    r.kept.erase(k);
  }
  std::weak_ptr<TFileShare>& slot = r.shares[{dev, ino}];
  if (auto share = slot.lock()) return share;
  std::shared_ptr<TFileShare> share(new TFileShare(dev, ino));
  slot = share;
  return share;
}

bool TFileShare::Keepable() const {
  std::lock_guard<std::mutex> g(Registry().mutex);
  return block_ != 0 && hold_byte_ < 0 && token_offset_ >= 0 && token_known_ && count_ > 0 &&
         pending_.empty();
}

void TFileShare::Keep(std::shared_ptr<TFileShare> share, uint64_t size, int64_t changed_ns) {
  TRegistry& r = Registry();
  std::vector<std::shared_ptr<TFileShare>> gone;  // let go of after the registry's lock
  gone.push_back(std::move(share));
  std::lock_guard<std::mutex> g(r.mutex);
  TFileShare* s = gone.back().get();
  r.kept[{s->dev_, s->ino_}] =
      TRegistry::TKept{std::move(gone.back()), size, changed_ns, ++r.keptOrder};
  while (r.kept.size() > kKeptFiles) {
    auto oldest = r.kept.begin();
    for (auto it = r.kept.begin(); it != r.kept.end(); ++it)
      if (it->second.order < oldest->second.order) oldest = it;
    gone.push_back(std::move(oldest->second.share));
    r.kept.erase(oldest);
  }
}

TFileShare::~TFileShare() {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  ForgetAll();
  auto it = r.shares.find({dev_, ino_});
  if (it != r.shares.end() && it->second.expired()) r.shares.erase(it);
}

// ---------------------------------------------------------------- pending writes

void TFileShare::Stage(uint64_t offset, std::string_view bytes) {
  if (bytes.empty()) return;
  uint64_t start = offset, end = offset + bytes.size();
  // The pending runs this write touches or continues are joined into one.
  auto first = pending_.upper_bound(start);
  if (first != pending_.begin()) {
    auto prev = std::prev(first);
    if (prev->first + prev->second.size() >= start) first = prev;
  }
  auto last = first;
  while (last != pending_.end() && last->first <= end) ++last;
  if (first != last) {
    start = std::min(start, first->first);
    auto back = std::prev(last);
    end = std::max(end, back->first + back->second.size());
  }
  std::string joined(end - start, '\0');
  for (auto it = first; it != last; ++it)
    std::memcpy(joined.data() + (it->first - start), it->second.data(), it->second.size());
  std::memcpy(joined.data() + (offset - start), bytes.data(), bytes.size());
  pending_.erase(first, last);
  pending_.emplace(start, std::move(joined));
  pending_end_ = std::max(pending_end_, end);
  ++pending_generation_;
  local_changes_.fetch_add(1, std::memory_order_relaxed);
}

size_t TFileShare::Overlay(uint64_t offset, char* out, size_t len, size_t got) const {
  size_t total = got;
  if (pending_end_ > offset)
    total = std::max<size_t>(got, std::min<uint64_t>(len, pending_end_ - offset));
  // Between the file's end and a pending write the file would read as zeros.
  if (total > got) std::memset(out + got, 0, total - got);
  const uint64_t end = offset + total;
  auto it = pending_.upper_bound(offset);
  if (it != pending_.begin()) --it;
  for (; it != pending_.end() && it->first < end; ++it) {
    const uint64_t from = std::max(offset, it->first);
    const uint64_t to = std::min<uint64_t>(end, it->first + it->second.size());
    if (from >= to) continue;
    std::memcpy(out + (from - offset), it->second.data() + (from - it->first), to - from);
  }
  return total;
}

void TFileShare::DropPending() {
  if (pending_.empty()) return;
  pending_.clear();
  pending_end_ = 0;
  ++pending_generation_;
  local_changes_.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- cached blocks

void TFileShare::SetCacheCapacity(size_t bytes) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  r.capacity = bytes;
}

size_t TFileShare::CachedBytes() {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  return r.bytes;
}

void TFileShare::EnableCache(uint32_t block, int64_t token_offset) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  if (block_ == block && token_offset_ == token_offset && hold_byte_ < 0) return;
  ForgetAll();
  block_ = block;
  token_offset_ = token_offset;
  token_known_ = false;
  hold_byte_ = -1;
}

void TFileShare::EnableHeldCache(uint32_t block, uint64_t lock_byte) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  if (block_ == block && hold_byte_ == static_cast<int64_t>(lock_byte)) return;
  ForgetAll();
  block_ = block;
  token_offset_ = -1;
  token_known_ = false;
  hold_byte_ = static_cast<int64_t>(lock_byte);
}

void TFileShare::Locked(uint64_t offset, uint64_t len, bool* holds) {
  if (hold_byte_ < 0) return;
  std::lock_guard<std::mutex> g(Registry().mutex);
  const auto byte = static_cast<uint64_t>(hold_byte_);
  if (offset <= byte && byte - offset < len) {
    if (*holds) return;
    *holds = true;
    ++holders_;
  }
  // A lock taken is where another program's writes under its own locks become visible.
  ForgetAll();
}

void TFileShare::Unlocked(uint64_t offset, uint64_t len, bool* holds) {
  if (hold_byte_ < 0 || !*holds) return;
  const auto byte = static_cast<uint64_t>(hold_byte_);
  if (offset > byte || byte - offset >= len) return;
  std::lock_guard<std::mutex> g(Registry().mutex);
  *holds = false;
  if (--holders_ == 0) ForgetAll();
}

TFileShare::TBlock* TFileShare::Find(uint64_t number) const {
  if (count_ == 0) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Slot(number, mask);; i = (i + 1) & mask) {
    const TSlot& s = slots_[i];
    if (!s.block || s.number == number) return s.block;
  }
}

void TFileShare::Insert(TBlock* b) {
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<TSlot> old(std::max<size_t>(64, slots_.size() * 2), TSlot{0, nullptr});
    old.swap(slots_);
    count_ = 0;
    for (const TSlot& x : old)
      if (x.block) Insert(x.block);
  }
  const size_t mask = slots_.size() - 1;
  size_t i = Slot(b->number, mask);
  while (slots_[i].block) i = (i + 1) & mask;
  slots_[i] = {b->number, b};
  ++count_;
}

void TFileShare::Erase(uint64_t number) {
  const size_t mask = slots_.size() - 1;
  size_t i = Slot(number, mask);
  while (slots_[i].block && slots_[i].number != number) i = (i + 1) & mask;
  if (!slots_[i].block) return;
  slots_[i].block = nullptr;
  --count_;
  // Entries after the hole that could sit in it move back, so every probe still finds them.
  for (size_t j = (i + 1) & mask; slots_[j].block; j = (j + 1) & mask) {
    const size_t home = Slot(slots_[j].number, mask);
    if (((j - home) & mask) >= ((j - i) & mask)) {
      slots_[i] = slots_[j];
      slots_[j].block = nullptr;
      i = j;
    }
  }
}

void TFileShare::Forget(TBlock* b) {
  Unlink(Registry(), b);
  Registry().bytes -= block_;
  Erase(b->number);
  ::operator delete(b);
  if (count_ == 0) std::vector<TSlot>().swap(slots_);  // a kept share may hold none for long
}

void TFileShare::ForgetAll() {
  if (count_ == 0) return;
  TRegistry& r = Registry();
  for (TSlot& s : slots_) {
    if (!s.block) continue;
    Unlink(r, s.block);
    r.bytes -= block_;
    ::operator delete(s.block);
    s.block = nullptr;
  }
  count_ = 0;
}

void TFileShare::DropBlocks() {
  std::lock_guard<std::mutex> g(Registry().mutex);
  ForgetAll();
}

void TFileShare::Validate(uint32_t token) {
  if (token_known_ && token == token_) return;
  DropBlocks();
  token_ = token;
  token_known_ = true;
}

TFileShare::TBlock* TFileShare::Fill(int fd, uint64_t number) {
  auto* b = static_cast<TBlock*>(::operator new(sizeof(TBlock) + block_));
  *b = TBlock{this, number, 0, false, nullptr, nullptr};
  size_t done = 0;
  while (done < block_) {
    ssize_t n =
        ::pread(fd, b->Data() + done, block_ - done, static_cast<off_t>(number * block_ + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::operator delete(b);
      throw EXBaseError(std::string("Falha de leitura: ") + std::strerror(e));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  b->valid = static_cast<uint32_t>(done);
  TRegistry& r = Registry();
  while (r.oldest && r.bytes + block_ > r.capacity) {
    TBlock* old = r.oldest;
    if (old->referenced) {
      old->referenced = false;
      Unlink(r, old);
      PushNewest(r, old);
    } else {
      old->owner->Forget(old);
    }
  }
  Insert(b);
  PushNewest(r, b);
  r.bytes += block_;
  return b;
}

size_t TFileShare::Read(int fd, uint64_t offset, char* out, size_t len) {
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  size_t done = 0;
  while (done < len) {
    const uint64_t at = offset + done;
    const uint64_t number = at / block_;
    const uint32_t within = static_cast<uint32_t>(at % block_);
    TBlock* b = Find(number);
    if (b)
      b->referenced = true;
    else
      b = Fill(fd, number);
    if (b->valid <= within) break;
    const size_t n = std::min<size_t>(len - done, b->valid - within);
    std::memcpy(out + done, b->Data() + within, n);
    done += n;
    if (b->valid < block_) break;  // the file ends in this block
  }
  return done;
}

void TFileShare::Wrote(uint64_t offset, const char* bytes, size_t len) {
  local_changes_.fetch_add(1, std::memory_order_relaxed);
  if (!block_ || len == 0) return;
  TRegistry& r = Registry();
  std::lock_guard<std::mutex> g(r.mutex);
  if (token_offset_ >= 0) {
    const uint64_t t = static_cast<uint64_t>(token_offset_);
    if (offset <= t && offset + len >= t + 4) {
      token_ = Le32(bytes + (t - offset));
    } else if (offset < t + 4 && offset + len > t) {
      token_known_ = false;  // half a token: the next operation reads the file again
    }
  }
  for (uint64_t number = offset / block_; number * block_ < offset + len; ++number) {
    TBlock* b = Find(number);
    if (!b) continue;
    const uint64_t base = number * block_;
    const uint64_t from = std::max(offset, base);
    const uint64_t to = std::min<uint64_t>(offset + len, base + block_);
    if (from - base > b->valid) {
      Forget(b);  // a hole between what was read and what was written
      continue;
    }
    std::memcpy(b->Data() + (from - base), bytes + (from - offset), to - from);
    b->valid = std::max<uint32_t>(b->valid, static_cast<uint32_t>(to - base));
  }
}

}  // namespace xbase
