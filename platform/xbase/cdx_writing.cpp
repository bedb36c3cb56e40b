// Changing a tag in a write batch: inserting and removing entries, splitting and
// joining pages, and writing the changed pages at the batch's end.

#include "platform/xbase/cdx_file.h"

#include <algorithm>
#include <cstring>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/cdx_page_codec.h"
#include "platform/xbase/errors.h"

namespace xbase {

using namespace cdx;

// The batch first stores the counter made odd at offset 8, and EndWrite stores the next even
// value, so 6 becomes 7 and then 8. Readers in WithRetry compare this field with counter_, so they
// see every batch as a change. Until EndWrite or AbortWrite clears writing_, Seek searches decoded
// pages.
void TCdxFile::BeginWrite(TWriteBatch& batch) {
  Refresh();
  writing_ = true;
  dirty_.clear();
  root_changes_.clear();
  next_page_ = 0;  // the file's end, asked for when a page is first added (most writes add none)
  batch.Add(file_, 8, Le32Bytes(counter_ | 1u));
}

uint32_t TCdxFile::Allocate() {
  // Under the write lock no other writer moves the end; this batch's own pages are added
  // to the file only when it ends, and the ones it already took are counted here.
  if (next_page_ == 0) next_page_ = (file_.Size() + kPage - 1) / kPage * kPage;
  // A file of 1500 bytes gives a first new page at 1536, so a partial last page is never
  // overwritten.
  uint64_t off = next_page_;
  next_page_ += kPage;
  // Offsets past this limit are refused so page offsets stay within the uint32_t used for
  // pointers.
  if (off > 0xFFFFF000ull)
    throw EIndexError("Índice " + file_.Path().filename().string() + " atingiu 4 GB");
  // The blank page lives only in cache_; EndWrite writes just the pages marked dirty.
  TPage p;
  p.offset = static_cast<uint32_t>(off);
  cache_[p.offset] = p;
  return p.offset;
}

void TCdxFile::FixParentKeys(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path,
                             size_t level) {
  // An interior entry carries the last key and record number of its child, so a change to a page's
  // last entry is copied into its parent. The walk climbs only while the updated entry is its
  // parent's last, since otherwise the parent's own last entry, and everything above it, stays the
  // same.
  for (size_t l = level; l > 0; --l) {
    TPage& page = LoadTag(tag, path[l].first);
    if (page.entries.empty()) return;
    TPage& parent = LoadTag(tag, path[l - 1].first);
    TEntry& e = parent.entries[path[l - 1].second];
    const TEntry& last = page.entries.back();
    // A parent entry that already matches leaves nothing above to update.
    if (e.key == last.key && e.recno == last.recno) return;
    e.key = last.key;
    e.recno = last.recno;
    MarkDirty(tag, parent);
    if (path[l - 1].second != static_cast<int>(parent.entries.size()) - 1) return;
  }
}

void TCdxFile::SplitIfNeeded(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path,
                             size_t level, bool append_hint) {
  TPage& page = LoadTag(tag, path[level].first);
  if (Fits(page, tag.keyLength, tag.TrailByte())) return;
  size_t n = page.entries.size();
  // A plain split of 9 entries keeps 4 on the old page and moves 5.
  size_t cut = n / 2;
  if (append_hint) {
    // Appends in key order: keep the left page full.
    TPage probe;
    // The probe takes the page's attributes so Fits measures it as the same kind of page.
    probe.attr = page.attr;
    cut = 0;
    for (size_t i = 0; i < n; ++i) {
      probe.entries.push_back(page.entries[i]);
      if (!Fits(probe, tag.keyLength, tag.TrailByte())) break;
      cut = i + 1;
    }
    // If even the first entry overflows, or every entry fits, the prefix search gives no usable
    // cut and halving is used instead.
    if (cut == 0 || cut == n) cut = n / 2;
  }
  uint32_t new_off = Allocate();
  TPage& fresh = cache_[new_off];
  TPage& old = cache_[path[level].first];  // references stay valid: unordered_map nodes are stable
  // Only the leaf bit (2) is kept; the root bit (1) never belongs to the new right half.
  fresh.attr = static_cast<uint16_t>(old.attr & 2);
  // Entries from cut onward move right, which keeps the order across the pair and leaves old's
  // last entry as its maximum.
  fresh.entries.assign(old.entries.begin() + static_cast<long>(cut), old.entries.end());
  old.entries.resize(cut);
  fresh.left = old.offset;
  fresh.right = old.right;
  if (old.right != kNone) {
    TPage& r = LoadTag(tag, old.right);
    r.left = new_off;
    MarkDirty(tag, r);
  }
  old.right = new_off;
  MarkDirty(tag, old);
  MarkDirty(tag, fresh);
  // When the root splits, both halves lose the root bit: a leaf root 3 becomes 2, an interior root
  // 1 becomes 0. A new interior root with one entry per half takes over, and its offset is
  // recorded for EndWrite.
  if (level == 0) {
    uint32_t root_off = Allocate();
    TPage& root = cache_[root_off];
    old.attr = static_cast<uint16_t>(old.attr & ~1u);
    fresh.attr = static_cast<uint16_t>(fresh.attr & ~1u);
    root.attr = 1;
    root.entries.push_back({old.entries.back().key, old.entries.back().recno, old.offset});
    root.entries.push_back({fresh.entries.back().key, fresh.entries.back().recno, fresh.offset});
    MarkDirty(tag, root);
    tag.root = root_off;
    // Keyed by header offset, because the root pointer is the header's first four bytes, as
    // TagHeader lays it out.
    root_changes_[tag.headerOffset] = root_off;
    return;
  }
  TPage& parent = LoadTag(tag, path[level - 1].first);
  int idx = path[level - 1].second;
  // The parent entry for the old page now carries old's new last entry, and fresh's entry goes
  // right after it so the parent stays sorted.
  parent.entries[idx].key = old.entries.back().key;
  parent.entries[idx].recno = old.entries.back().recno;
  parent.entries.insert(parent.entries.begin() + idx + 1,
                        TEntry{fresh.entries.back().key, fresh.entries.back().recno, new_off});
  MarkDirty(tag, parent);
  // Both halves may still be too full when keys compress badly.
  if (!Fits(fresh, tag.keyLength, tag.TrailByte()) || !Fits(old, tag.keyLength, tag.TrailByte())) {
    throw EIndexError("Índice " + file_.Path().filename().string() +
                      ": divisão de página falhou na tag " + tag.def.name);
  }
  // The parent gained an entry and may now overflow in turn. The recursion stops at the first
  // level that fits or at a root split.
  SplitIfNeeded(tag, path, level - 1, append_hint);
}

void TCdxFile::Insert(TCdxTag& tag, const std::string& key, uint32_t recno) {
  auto path = Descend(tag, key, recno);
  TPage& leaf = LoadTag(tag, path.back().first);
  int idx = path.back().second;
  // An entry equal in key and record number already exists, so inserting it again is a no-op.
  if (idx < static_cast<int>(leaf.entries.size()) && leaf.entries[idx].key == key &&
      leaf.entries[idx].recno == recno) {
    return;
  }
  // An entry placed past the leaf's last raises the leaf's maximum, which its parents must copy.
  // Descend clamps interior indexes to the last child, so a key above all others lands at the end
  // of the rightmost leaf.
  bool at_end = idx == static_cast<int>(leaf.entries.size());
  leaf.entries.insert(leaf.entries.begin() + idx, TEntry{key, recno, 0});
  MarkDirty(tag, leaf);
  if (at_end) FixParentKeys(tag, path, path.size() - 1);
  // The append hint is given only for the end of the rightmost leaf, as when keys arrive in order;
  // left pages are then split full.
  SplitIfNeeded(tag, path, path.size() - 1, at_end && leaf.right == kNone);
}

void TCdxFile::RemoveFromParent(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path,
                                size_t level) {
  TPage& page = LoadTag(tag, path[level].first);
  // The emptied page is unlinked from both neighbours so walks along its level skip it.
  if (page.left != kNone) {
    TPage& l = LoadTag(tag, page.left);
    l.right = page.right;
    MarkDirty(tag, l);
  }
  if (page.right != kNone) {
    TPage& r = LoadTag(tag, page.right);
    r.left = page.left;
    MarkDirty(tag, r);
  }
  TPage& parent = LoadTag(tag, path[level - 1].first);
  int idx = path[level - 1].second;
  parent.entries.erase(parent.entries.begin() + idx);
  // Marking before the attribute and link changes below is enough, because EndWrite encodes each
  // dirty page from cache_ at the batch's end.
  MarkDirty(tag, parent);
  if (parent.entries.empty()) {
    if (level - 1 == 0) {
      parent.attr = 3;  // the tree is empty again: the root becomes an empty leaf
      parent.left = parent.right = kNone;
      return;
    }
    RemoveFromParent(tag, path, level - 1);
    return;
  }
  // Erasing the parent's last entry lowers its maximum, so the entries above are updated from its
  // new last.
  if (idx == static_cast<int>(parent.entries.size())) FixParentKeys(tag, path, level - 1);
}

void TCdxFile::Remove(TCdxTag& tag, const std::string& key, uint32_t recno) {
  auto path = Descend(tag, key, recno);
  TPage* leaf = &LoadTag(tag, path.back().first);
  int idx = path.back().second;
  // An absent entry means the index and the table disagree, so the method throws rather than
  // ignoring it.
  if (idx >= static_cast<int>(leaf->entries.size()) || leaf->entries[idx].key != key ||
      leaf->entries[idx].recno != recno) {
    throw EIndexError("O índice " + file_.Path().filename().string() + " (tag " + tag.def.name +
                      ") não contém o registro " + std::to_string(recno) +
                      " e não confere com a tabela; reconstrua os índices");
  }
  leaf->entries.erase(leaf->entries.begin() + idx);
  MarkDirty(tag, *leaf);
  // A root leaf, with a path of one, stays as an empty page. Any other emptied leaf is unlinked
  // and dropped from its parent.
  if (leaf->entries.empty() && path.size() > 1) {
    RemoveFromParent(tag, path, path.size() - 1);
  } else if (!leaf->entries.empty() && idx == static_cast<int>(leaf->entries.size())) {
    FixParentKeys(tag, path, path.size() - 1);
  }
}

void TCdxFile::EndWrite(TWriteBatch& batch, uint32_t dbf_record_count) {
  // Each dirty page is encoded with the key length and trail byte of the tag recorded as its
  // owner.
  for (const auto& [off, owner] : dirty_) {
    TPage& p = cache_.at(off);
    uint16_t kl = owner->keyLength;
    char trail = owner->TrailByte();
    std::string bytes;
    if (p.Leaf()) {
      std::vector<std::pair<const std::string*, uint32_t>> e;
      for (const auto& x : p.entries) e.emplace_back(&x.key, x.recno);
      bool fits = false;
      bytes = EncodeLeaf(p.attr, p.left, p.right, e, kl, trail, &fits);
      // A leaf that still overflows throws rather than being written as the blank page EncodeLeaf
      // returns.
      if (!fits) throw EIndexError("Índice " + file_.Path().filename().string() + ": página cheia");
    } else {
      std::vector<std::tuple<const std::string*, uint32_t, uint32_t>> e;
      for (const auto& x : p.entries) e.emplace_back(&x.key, x.recno, x.child);
      bytes = EncodeInterior(p.attr, p.left, p.right, e, kl);
    }
    batch.Add(file_, off, std::move(bytes));
  }
  // Each changed root goes into the first four bytes of its tag header.
  for (const auto& [header, root] : root_changes_) batch.Add(file_, header, Le32Bytes(root));
  // A 4-byte marker followed by the table's record count goes at offset 16.
  std::string stamp = "KVX1" + Le32Bytes(dbf_record_count);
  batch.Add(file_, 16, stamp);
  // The odd value stored by BeginWrite, such as 7, is followed here by 8.
  counter_ = (counter_ | 1u) + 1u;
  batch.Add(file_, 8, Le32Bytes(counter_));
  writing_ = false;
  dirty_.clear();
  root_changes_.clear();
}

void TCdxFile::AbortWrite() {
  writing_ = false;
  dirty_.clear();
  root_changes_.clear();
  // The batch's page changes existed only in cache_, so the whole cache is dropped and pages are
  // read again. The counter is marked unknown, as WithRetry does after a change.
  cache_.clear();
  counter_known_ = false;
}

}  // namespace xbase
