// Reading a tag: descending to a key and walking its leaves both ways, each walk
// retried when another writer changed the index meanwhile.

#include "platform/xbase/cdx_file.h"

#include <algorithm>
#include <cstring>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/cdx_page_codec.h"
#include "platform/xbase/errors.h"

namespace xbase {

using namespace cdx;

template <typename F>
auto TCdxFile::WithRetry(F&& f) -> decltype(f()) {
  for (int attempt = 0;; ++attempt) {
    Refresh();
    disk_read_ = false;
    auto result = f();
    if (writing_ || !disk_read_ || attempt >= 5) return result;
    if (ReadCounter() == counter_) return result;
    counter_known_ = false;
  }
}

std::vector<std::pair<uint32_t, int>> TCdxFile::Descend(TCdxTag& tag, const std::string& key,
                                                        uint32_t recno) {
  std::vector<std::pair<uint32_t, int>> path;
  path.reserve(8);
  uint32_t off = tag.root;
  for (int depth = 0; depth < 32; ++depth) {
    TPage& p = LoadTag(tag, off);
    auto it =
        std::lower_bound(p.entries.begin(), p.entries.end(), std::make_pair(&key, recno),
                         [](const TEntry& e, const std::pair<const std::string*, uint32_t>& k) {
                           return CompareEntry(e.key, e.recno, *k.first, k.second) < 0;
                         });
    int idx = static_cast<int>(it - p.entries.begin());
    if (p.Leaf()) {
      path.emplace_back(off, idx);
      return path;
    }
    if (p.entries.empty()) {
      throw ECorruptFile("Índice " + file_.Path().filename().string() + " corrompido: tag " +
                         tag.def.name + ", página interna vazia; reconstrua os índices");
    }
    if (idx >= static_cast<int>(p.entries.size())) idx = static_cast<int>(p.entries.size()) - 1;
    path.emplace_back(off, idx);
    off = p.entries[idx].child;
  }
  throw ECorruptFile("Índice " + file_.Path().filename().string() + " corrompido: tag " +
                     tag.def.name + " com árvore circular; reconstrua os índices");
}

bool TCdxFile::SeekInPages(TCdxTag& tag, const std::string& key, uint32_t recno, TCursor& c) {
  const uint16_t kl = tag.keyLength;
  const char trail = tag.TrailByte();
  auto corrupt = [&](uint32_t off, const char* why) {
    return ECorruptFile("Índice " + file_.Path().filename().string() + " corrompido: tag " +
                        tag.def.name + ", página " + std::to_string(off) + " " + why +
                        "; reconstrua os índices");
  };
  // Whether the entry (k, r) comes before the one sought.
  auto before = [&](const unsigned char* k, uint32_t r) {
    const int cmp = std::memcmp(k, key.data(), kl);
    return cmp < 0 || (cmp == 0 && r < recno);
  };
  unsigned char d[kPage + 8];  // 8 spare bytes: an entry's bits are read in one load
  std::memset(d + kPage, 0, 8);
  uint32_t off = tag.root;
  for (int depth = 0;; ++depth) {
    if (depth >= 32) throw corrupt(off, "numa árvore circular");
    ReadPage(off, d, tag.def.name);
    const uint16_t attr = Le16(d);
    const uint16_t n = Le16(d + 2);
    if (attr > 3) throw corrupt(off, "com atributo inválido");
    if (attr & 2) break;
    // Interior: fixed entries of key, record number and child, both big-endian.
    const size_t step = kl + 8u;
    if (n == 0) throw corrupt(off, "interna vazia");
    if (static_cast<size_t>(n) * step > kInteriorArea) throw corrupt(off, "com entradas demais");
    size_t lo = 0, hi = n;
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const unsigned char* e = d + 12 + mid * step;
      if (before(e, Be32(e + kl)))
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == n) lo = n - 1;
    const uint32_t child = Be32(d + 12 + lo * step + kl + 4);
    if (child % kPage != 0 || child == off) throw corrupt(off, "com ponteiro inválido");
    off = child;
  }
  // The leaf (and, past its end, the next non-empty one), entry by entry until the first
  // that is not before the key sought. An entry's key is its first `dup` bytes shared with
  // the previous key, its stored bytes, then `tr` trailing bytes. Once an entry was before
  // the key sought, `same` of its leading bytes equal the key sought and its next byte is
  // smaller: an entry sharing more than `same` bytes with it is before the key sought too,
  // and one sharing `dup` <= `same` bytes starts with the key sought's own first `dup`
  // bytes, so only its stored and trailing bytes are compared and no key is rebuilt. The
  // first entry of a leaf is rebuilt over trailing bytes, as its predecessor is unknown.
  const uint64_t none = 0;
  for (int hops = 0;; ++hops) {
    const uint16_t n = Le16(d + 2);
    const uint32_t right = Le32(d + 8);
    const uint32_t rmask = Le32(d + 14);
    const uint8_t dmask = d[18], tmask = d[19];
    const int rbits = d[20], dbits = d[21], hold = d[23];
    if (n > 0 && (hold == 0 || hold > 8 || static_cast<size_t>(n) * hold > kLeafArea ||
                  rbits + dbits + d[22] > hold * 8)) {
      throw corrupt(off, "com entradas inválidas");
    }
    const uint64_t imask = hold >= 8 ? ~none : (uint64_t{1} << (8 * hold)) - 1;
    const size_t fixed_end = 24 + static_cast<size_t>(n) * hold;
    size_t pos = kPage;
    int same = -1;  // none known yet
    for (uint16_t i = 0; i < n; ++i) {
      // The page buffer has 8 spare bytes past its end, so the entry's bits are one load.
      const uint64_t item = Le64(d + 24 + static_cast<size_t>(i) * hold) & imask;
      const uint32_t r = static_cast<uint32_t>(item & rmask);
      const int dup = static_cast<int>((item >> rbits) & dmask);
      const int tr = static_cast<int>((item >> (rbits + dbits)) & tmask);
      const int stored = kl - dup - tr;
      if (stored < 0 || pos < static_cast<size_t>(stored) || pos - stored < fixed_end) {
        throw corrupt(off, "com chave fora dos limites");
      }
      pos -= stored;
      const unsigned char* s = d + pos;
      if (same < 0) {
        // A leaf's first entry: rebuilt whole, compared from its first byte.
        char k[256];
        std::memset(k, trail, kl);
        std::memcpy(k + dup, s, stored);
        int j = 0;
        while (j < kl && k[j] == key[j]) ++j;
        const bool precedes =
            j < kl ? static_cast<unsigned char>(k[j]) < static_cast<unsigned char>(key[j])
                   : r < recno;
        if (hops > 0 || !precedes) {
          c.key.assign(k, kl);
        } else {
          same = j;
          continue;
        }
      } else {
        if (dup > same) continue;
        // Bytes dup.. of the entry: its stored bytes, then trailing ones.
        int j = dup;
        const int stored_end = dup + stored;
        while (j < stored_end && static_cast<char>(s[j - dup]) == key[j]) ++j;
        if (j == stored_end)
          while (j < kl && trail == key[j]) ++j;
        bool precedes;
        if (j < kl) {
          const unsigned char at = j < stored_end ? s[j - dup] : static_cast<unsigned char>(trail);
          precedes = at < static_cast<unsigned char>(key[j]);
        } else {
          precedes = r < recno;
        }
        if (precedes) {
          same = j;
          continue;
        }
        c.key.assign(key, 0, dup);
        c.key.append(reinterpret_cast<const char*>(s), stored);
        c.key.append(tr, trail);
      }
      c.page = off;
      c.index = i;
      c.recno = r;
      c.counter = counter_;
      c.valid = true;
      return true;
    }
    if (right == kNone || hops >= 1 << 20) {
      c.valid = false;
      return false;
    }
    off = right;
    ReadPage(off, d, tag.def.name);
    if (!(Le16(d) & 2)) throw corrupt(off, "com atributo inválido");
  }
}

bool TCdxFile::Seek(TCdxTag& tag, const std::string& key, uint32_t recno, TCursor& c) {
  // A writer in the middle of a batch searches its own decoded pages.
  if (!writing_ && key.size() == tag.keyLength && tag.keyLength < 256) {
    return WithRetry([&]() { return SeekInPages(tag, key, recno, c); });
  }
  return WithRetry([&]() {
    auto path = Descend(tag, key, recno);
    c.page = path.back().first;
    c.index = path.back().second;
    c.counter = counter_;
    TPage* p = &LoadTag(tag, c.page);
    // Past the end of this leaf: the successor is in the next non-empty leaf.
    while (c.index >= static_cast<int>(p->entries.size())) {
      if (p->right == kNone) {
        c.valid = false;
        return false;
      }
      c.page = p->right;
      c.index = 0;
      p = &LoadTag(tag, c.page);
    }
    c.key = p->entries[c.index].key;
    c.recno = p->entries[c.index].recno;
    c.valid = true;
    return true;
  });
}

bool TCdxFile::First(TCdxTag& tag, TCursor& c) {
  return Seek(tag, std::string(tag.keyLength, '\0'), 0, c);
}

bool TCdxFile::Last(TCdxTag& tag, TCursor& c) {
  return WithRetry([&]() {
    uint32_t off = tag.root;
    for (int depth = 0; depth < 32; ++depth) {
      TPage& p = LoadTag(tag, off);
      if (p.Leaf()) break;
      if (p.entries.empty()) break;
      off = p.entries.back().child;
    }
    TPage* p = &LoadTag(tag, off);
    while (p->entries.empty()) {
      if (p->left == kNone) {
        c.valid = false;
        return false;
      }
      p = &LoadTag(tag, p->left);
    }
    c.page = p->offset;
    c.index = static_cast<int>(p->entries.size()) - 1;
    c.key = p->entries.back().key;
    c.recno = p->entries.back().recno;
    c.counter = counter_;
    c.valid = true;
    return true;
  });
}

bool TCdxFile::Next(TCdxTag& tag, TCursor& c) {
  if (!c.valid) return false;
  Refresh();
  if (c.counter != counter_) {
    std::string key = c.key;
    uint32_t recno = c.recno;
    if (!Seek(tag, key, recno, c)) return false;
    if (c.key != key || c.recno != recno) return true;  // the old entry went away
  }
  return WithRetry([&]() {
    TPage* p = &LoadTag(tag, c.page);
    ++c.index;
    while (c.index >= static_cast<int>(p->entries.size())) {
      if (p->right == kNone) {
        c.valid = false;
        return false;
      }
      p = &LoadTag(tag, p->right);
      c.page = p->offset;
      c.index = 0;
    }
    c.key = p->entries[c.index].key;
    c.recno = p->entries[c.index].recno;
    c.counter = counter_;
    return true;
  });
}

bool TCdxFile::Prior(TCdxTag& tag, TCursor& c) {
  if (!c.valid) return false;
  Refresh();
  if (c.counter != counter_) {
    std::string key = c.key;
    uint32_t recno = c.recno;
    if (!Seek(tag, key, recno, c)) {
      if (!Last(tag, c)) return false;
      return true;
    }
  }
  return WithRetry([&]() {
    TPage* p = &LoadTag(tag, c.page);
    --c.index;
    while (c.index < 0) {
      if (p->left == kNone) {
        c.valid = false;
        return false;
      }
      p = &LoadTag(tag, p->left);
      c.page = p->offset;
      c.index = static_cast<int>(p->entries.size()) - 1;
    }
    c.key = p->entries[c.index].key;
    c.recno = p->entries[c.index].recno;
    c.counter = counter_;
    return true;
  });
}

std::vector<TIndexEntry> TCdxFile::Entries(TCdxTag& tag) {
  std::vector<TIndexEntry> out;
  TCursor c;
  for (bool ok = First(tag, c); ok; ok = Next(tag, c)) out.push_back({c.key, c.recno});
  return out;
}

}  // namespace xbase
