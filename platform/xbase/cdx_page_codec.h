#pragma once
// The page and header layouts of the CDX index file, shared by the parts of the
// engine that read, change and build it: 512-byte pages, leaf pages with
// compressed keys (duplicate and trailing bytes counted in each entry's bits),
// interior pages with full keys and big-endian pointers, 1024-byte tag headers.
// Internal to platform/xbase.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/xbase/cdx_file.h"

namespace xbase::cdx {

inline constexpr uint32_t kNone = 0xFFFFFFFF;
inline constexpr size_t kPage = 512;
inline constexpr size_t kLeafArea = 488;      // bytes 24..511 of a leaf
inline constexpr size_t kInteriorArea = 500;  // bytes 12..511 of an interior page

// Entries are ordered by key, then by record number.
int CompareEntry(const std::string& ak, uint32_t ar, const std::string& bk, uint32_t br);

// How a leaf stores its entries: bits of the record number and of the duplicate and
// trailing counts, bytes of each entry's fixed part, and the bytes it uses in all.
struct TLeafLayout {
  int cbits = 0, rbits = 0, hold = 0;
  std::vector<int> dup, trail;
  size_t used = 0;
};

using TLeafEntries = std::vector<std::pair<const std::string*, uint32_t>>;
using TInteriorEntries = std::vector<std::tuple<const std::string*, uint32_t, uint32_t>>;

// Bits that hold `v` (at least one).
inline int BitsFor(uint64_t v) {
  int b = 0;
  while (b < 64 && (v >> b) != 0) ++b;
  return std::max(b, 1);
}

// The layout of `n` leaf entries, the i-th with key `key(i)` and record number
// `recno(i)`. Each entry's counts are kept only `with_counts`: a check that a page
// fits, made at every insert, needs the bytes used alone.
template <class Key, class Recno>
TLeafLayout LeafLayout(size_t n, Key key, Recno recno, uint16_t key_length, char trail,
                       bool with_counts) {
  TLeafLayout l;
  l.cbits = BitsFor(key_length);
  uint32_t maxrec = 1;
  for (size_t i = 0; i < n; ++i) maxrec = std::max<uint32_t>(maxrec, recno(i));
  l.hold = (BitsFor(maxrec) + 2 * l.cbits + 7) / 8;
  l.rbits = l.hold * 8 - 2 * l.cbits;
  if (l.rbits > 32) {
    l.rbits = 32;
    l.hold = (32 + 2 * l.cbits + 7) / 8;
  }
  if (with_counts) {
    l.dup.reserve(n);
    l.trail.reserve(n);
  }
  int prev_trail = key_length;
  const std::string* prev = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const std::string& k = key(i);
    int t = 0;
    while (t < key_length && k[key_length - 1 - t] == trail) ++t;
    int d = 0;
    if (prev) {
      int limit = std::min(key_length - prev_trail, key_length - t);
      while (d < limit && (*prev)[d] == k[d]) ++d;
    }
    if (with_counts) {
      l.dup.push_back(d);
      l.trail.push_back(t);
    }
    l.used += l.hold + (key_length - d - t);
    prev = &k;
    prev_trail = t;
  }
  return l;
}

TLeafLayout Layout(const TLeafEntries& e, uint16_t key_length, char trail);
// The bytes the entries take in a leaf (as Layout counts them).
size_t LeafBytesUsed(const TLeafEntries& e, uint16_t key_length, char trail);
// The page's bytes; `*fits` is false (and the bytes blank) when the entries need more room.
std::string EncodeLeaf(uint16_t attr, uint32_t left, uint32_t right, const TLeafEntries& e,
                       uint16_t key_length, char trail, bool* fits);
std::string EncodeInterior(uint16_t attr, uint32_t left, uint32_t right, const TInteriorEntries& e,
                           uint16_t key_length);
size_t InteriorCapacity(uint16_t key_length);
std::string TagHeader(const TTagDef& def, uint32_t root, uint16_t key_length, uint8_t options);

}  // namespace xbase::cdx
