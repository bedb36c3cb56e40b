// Reading a tag: descending to a key and walking its leaves both ways, each walk
// retried when another writer changed the index meanwhile.

#include "platform/xbase/cdx_file.h"

#include <algorithm>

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

bool TCdxFile::Seek(TCdxTag& tag, const std::string& key, uint32_t recno, TCursor& c) {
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
