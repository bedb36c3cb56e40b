/*
 * Turns in-memory index entries and tag definitions into the exact bytes of CDX pages and tag
 * headers. A leaf is encoded by first running its entries through LeafLayout, which picks the bit
 * widths and each entry's duplicate and trailing counts. Each entry's fixed bits are then packed
 * from byte 24 upward, and its stored key bytes from the page end downward. Interior pages hold
 * full keys with big-endian record numbers and children. EncodeLeaf reports through `fits` when
 * the entries overflow the 488-byte area instead of throwing.
 */
#include "platform/xbase/cdx_page_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"

namespace xbase::cdx {

// Keys compare as unsigned bytes the way std::string::compare does, so a key that is a prefix of
// another sorts first. Equal keys fall back to record number, and the result is reduced to -1, 0
// or 1.
int CompareEntry(const std::string& ak, uint32_t ar, const std::string& bk, uint32_t br) {
  int c = ak.compare(bk);
  if (c != 0) return c < 0 ? -1 : 1;
  return ar < br ? -1 : ar > br ? 1 : 0;
}

namespace {

// Adapts the pointer-and-record pairs to LeafLayout's accessor callbacks. Keys are read through
// the pointers, so the strings must outlive the call.
TLeafLayout LayoutOf(const TLeafEntries& e, uint16_t key_length, char trail, bool with_counts) {
  return LeafLayout(
      e.size(), [&e](size_t i) -> const std::string& { return *e[i].first; },
      [&e](size_t i) { return e[i].second; }, key_length, trail, with_counts);
}

}  // namespace

TLeafLayout Layout(const TLeafEntries& e, uint16_t key_length, char trail) {
  return LayoutOf(e, key_length, trail, true);
}

size_t LeafBytesUsed(const TLeafEntries& e, uint16_t key_length, char trail) {
  // Asks for no per-entry counts, since only the byte total is read.
  return LayoutOf(e, key_length, trail, false).used;
}

std::string EncodeLeaf(uint16_t attr, uint32_t left, uint32_t right,
                       const std::vector<std::pair<const std::string*, uint32_t>>& e,
                       uint16_t key_length, char trail, bool* fits) {
  TLeafLayout l = Layout(e, key_length, trail);
  *fits = l.used <= kLeafArea;
  std::string out(kPage, '\0');
  if (!*fits) return out;
  PutLe16(&out[0], attr);
  PutLe16(&out[2], static_cast<uint16_t>(e.size()));
  PutLe32(&out[4], left);
  PutLe32(&out[8], right);
  // Free bytes left in the leaf area: entries using 300 bytes leave 188.
  PutLe16(&out[12], static_cast<uint16_t>(kLeafArea - l.used));
  // Shifting 1u by 32 is undefined, so a 32-bit record field gets the full mask directly. With
  // rbits 20 the mask is 0x000FFFFF.
  PutLe32(&out[14], l.rbits >= 32 ? 0xFFFFFFFFu : ((1u << l.rbits) - 1));
  // With key_length 10, cbits is 4, so both count masks are 15.
  out[18] = static_cast<char>((1 << l.cbits) - 1);
  out[19] = static_cast<char>((1 << l.cbits) - 1);
  out[20] = static_cast<char>(l.rbits);
  out[21] = static_cast<char>(l.cbits);
  out[22] = static_cast<char>(l.cbits);
  out[23] = static_cast<char>(l.hold);
  size_t p = kPage;
  for (size_t i = 0; i < e.size(); ++i) {
    // Each fixed part packs the record number lowest, then the duplicate count, then the trailing
    // count, written little-endian in `hold` bytes.
    uint64_t item = static_cast<uint64_t>(e[i].second) |
                    (static_cast<uint64_t>(l.dup[i]) << l.rbits) |
                    (static_cast<uint64_t>(l.trail[i]) << (l.rbits + l.cbits));
    for (int b = 0; b < l.hold; ++b)
      out[24 + i * l.hold + b] = static_cast<char>((item >> (8 * b)) & 0xFF);
    // Key "ABCD" padded to 10 with 6 trail bytes, after a key sharing "AB", stores 10 - 2 - 6 = 2
    // bytes, "CD".
    size_t stored = key_length - l.dup[i] - l.trail[i];
    // Key bytes fill downward from the page end, so the first entry's bytes sit last in the page.
    // They cannot reach the fixed parts because an overflowing layout returned above.
    p -= stored;
    std::memcpy(&out[p], e[i].first->data() + l.dup[i], stored);
  }
  return out;
}

std::string EncodeInterior(uint16_t attr, uint32_t left, uint32_t right,
                           const std::vector<std::tuple<const std::string*, uint32_t, uint32_t>>& e,
                           uint16_t key_length) {
  std::string out(kPage, '\0');
  PutLe16(&out[0], attr);
  PutLe16(&out[2], static_cast<uint16_t>(e.size()));
  PutLe32(&out[4], left);
  PutLe32(&out[8], right);
  size_t p = 12;
  for (const auto& [k, r, c] : e) {
    // Copies exactly key_length bytes, so every key must be at least that long.
    std::memcpy(&out[p], k->data(), key_length);
    PutBe32(&out[p + key_length], r);
    PutBe32(&out[p + key_length + 4], c);
    p += key_length + 8;
  }
  return out;
}

size_t InteriorCapacity(uint16_t key_length) {
  // Key length 10 gives 500 / 18 = 27 entries.
  return kInteriorArea / (key_length + 8u);
}

std::string TagHeader(const TTagDef& def, uint32_t root, uint16_t key_length, uint8_t options) {
  std::string h(1024, '\0');
  PutLe32(&h[0], root);
  PutLe32(&h[4], kNone);
  PutLe16(&h[12], key_length);
  h[14] = static_cast<char>(options);
  h[15] = 1;
  // A MACHINE collation leaves the 12-byte name field zero-filled; other names are cut to 12
  // bytes.
  std::string coll = def.collation == "MACHINE" ? "" : def.collation;
  std::memcpy(&h[490], coll.data(), std::min<size_t>(coll.size(), 12));
  PutLe16(&h[502], def.descending ? 1 : 0);
  // Each length counts the expression's terminating NUL. Key "UPPER(NAME)" gives 12, an empty
  // filter gives 1, and the total stored at 504 is 13.
  uint16_t klen = static_cast<uint16_t>(def.keyExpression.size() + 1);
  uint16_t flen = static_cast<uint16_t>(def.forExpression.size() + 1);
  PutLe16(&h[504], static_cast<uint16_t>(klen + flen));
  PutLe16(&h[506], flen);
  PutLe16(&h[510], klen);
  std::string pool =
      def.keyExpression + std::string(1, '\0') + def.forExpression + std::string(1, '\0');
  // The pool is limited to the header's last 512 bytes, so longer expressions are refused rather
  // than cut.
  if (pool.size() > 512) throw EIndexError("expressão de índice longa demais na tag " + def.name);
  std::memcpy(&h[512], pool.data(), pool.size());
  return h;
}

}  // namespace xbase::cdx
