// Building a whole index file from sorted entries: leaves filled in order, interior
// levels over them, tag headers and the tag directory.

#include "platform/xbase/cdx_file.h"

#include <algorithm>
#include <cstring>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/cdx_page_codec.h"
#include "platform/xbase/errors.h"

namespace xbase {

using namespace cdx;

std::string TCdxFile::BuildImage(const std::vector<std::pair<TTagDef, uint16_t>>& tags,
                                 const std::vector<char>& key_types,
                                 const std::vector<std::vector<TIndexEntry>>& entries,
                                 uint32_t counter, uint32_t dbf_record_count) {
  // The image starts as the 1024-byte file header plus one page at 1024, which is kept for the tag
  // directory's root leaf and filled in at the end.
  std::string img(1024 + kPage, '\0');
  // File header (tag directory).
  PutLe32(&img[0], 1024);
  PutLe32(&img[4], kNone);
  // The counter is stored even, so readers see the new file as a finished write.
  PutLe32(&img[8], counter & ~1u);
  // Bytes 16-23 hold the "KVX1" stamp and the DBF record count that StampedRecordCount reads back.
  std::memcpy(&img[16], "KVX1", 4);
  PutLe32(&img[20], dbf_record_count);
  PutLe16(&img[12], 10);
  img[14] = static_cast<char>(0xE0);
  img[15] = 1;
  PutLe16(&img[504], 2);
  PutLe16(&img[506], 1);
  PutLe16(&img[510], 1);

  std::vector<std::string> names;
  std::vector<uint32_t> header_offsets;
  // Appends one tag's tree to `img` and returns its root offset. `kl` is the key length and
  // `trail` is the padding byte that compression strips.
  auto append_pages = [&](const std::vector<TIndexEntry>& es, uint16_t kl, char trail) -> uint32_t {
    // Leaves packed full, then interior levels bottom-up.
    std::vector<std::pair<size_t, size_t>> ranges;  // [begin, end) per leaf
    size_t i = 0;
    // The `ranges.empty()` clause makes an empty tag still get one empty leaf; the break at the
    // end stops that case after the single pass.
    while (i < es.size() || ranges.empty()) {
      size_t begin = i;
      std::vector<std::pair<const std::string*, uint32_t>> e;
      while (i < es.size()) {
        e.emplace_back(&es[i].key, es[i].recno);
        // Leaves are packed greedily: entries are added until the compressed size exceeds
        // kLeafArea, and the last one is then taken back out.
        if (LeafBytesUsed(e, kl, trail) > kLeafArea) {
          e.pop_back();
          break;
        }
        ++i;
      }
      // If not even one entry fits on an empty leaf, the tag cannot be stored at all.
      if (i == begin && i < es.size())
        throw EIndexError("chave longa demais para uma página de índice");
      ranges.emplace_back(begin, i);
      if (es.empty()) break;
    }
    uint32_t first = static_cast<uint32_t>(img.size());
    struct TChild {
      const std::string* key;
      uint32_t recno;
      uint32_t offset;
    };
    std::vector<TChild> level;
    for (size_t r = 0; r < ranges.size(); ++r) {
      // Leaves go at consecutive page offsets, so each leaf's left and right neighbours are simply
      // off ∓ kPage, and the chain ends in kNone.
      uint32_t off = first + static_cast<uint32_t>(r * kPage);
      std::vector<std::pair<const std::string*, uint32_t>> e;
      for (size_t k = ranges[r].first; k < ranges[r].second; ++k)
        e.emplace_back(&es[k].key, es[k].recno);
      // A lone leaf is also the root (attribute 3). Otherwise it is a plain leaf (2), just as
      // interior pages use 1 for the root and 0 otherwise.
      uint16_t attr = ranges.size() == 1 ? 3 : 2;
      bool fits = false;
      img += EncodeLeaf(attr, r == 0 ? kNone : off - kPage,
                        r + 1 == ranges.size() ? kNone : off + kPage, e, kl, trail, &fits);
      static const std::string empty_key;
      // Each page passes its last key and record number up to its parent, because interior keys
      // are the last key of their child. The empty leaf of an empty tag passes an empty key
      // instead.
      if (ranges[r].second > ranges[r].first) {
        level.push_back({&es[ranges[r].second - 1].key, es[ranges[r].second - 1].recno, off});
      } else {
        level.push_back({&empty_key, 0, off});
      }
    }
    while (level.size() > 1) {
      size_t cap = InteriorCapacity(kl);
      // The level is spread evenly rather than filling pages. Example: 130 children with cap 50
      // give pages = 3 and per = 44, so the pages hold 44, 44 and 42.
      size_t pages = (level.size() + cap - 1) / cap;
      size_t per = (level.size() + pages - 1) / pages;
      uint32_t base = static_cast<uint32_t>(img.size());
      std::vector<TChild> up;
      for (size_t p = 0; p < pages; ++p) {
        size_t b = p * per, e = std::min(level.size(), b + per);
        std::vector<std::tuple<const std::string*, uint32_t, uint32_t>> items;
        for (size_t k = b; k < e; ++k)
          items.emplace_back(level[k].key, level[k].recno, level[k].offset);
        uint32_t off = base + static_cast<uint32_t>(p * kPage);
        uint16_t attr = pages == 1 ? 1 : 0;
        img += EncodeInterior(attr, p == 0 ? kNone : off - kPage,
                              p + 1 == pages ? kNone : off + kPage, items, kl);
        up.push_back({level[e - 1].key, level[e - 1].recno, off});
      }
      level = std::move(up);
    }
    // The loop ends when a level has a single page; that page is the root (or, with one leaf, the
    // leaf itself).
    return level.front().offset;
  };

  for (size_t t = 0; t < tags.size(); ++t) {
    const auto& [def, kl] = tags[t];
    uint32_t header = static_cast<uint32_t>(img.size());
    // The tag's 1024-byte header is reserved ahead of its pages and overwritten once the root
    // offset is known.
    img.append(1024, '\0');
    // Numeric keys are padded with NULs; all other keys, logical ones included, are padded with
    // blanks.
    char trail = key_types[t] == 'N' ? '\0' : ' ';
    uint32_t root = append_pages(entries[t], kl, trail);
    // 0x60 sets the compact and compound bits, 1 marks a unique tag and 8 a tag with a FOR clause.
    uint8_t options = 0x60 | (def.unique ? 1 : 0) | (def.forExpression.empty() ? 0 : 8);
    std::string h = TagHeader(def, root, kl, options);
    img.replace(header, 1024, h);
    names.push_back(def.name);
    header_offsets.push_back(header);
  }
  // Directory root leaf at 1024, names sorted.
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The directory is a single leaf with names in byte order. Each name is padded to 10 blanks, and
  // the record-number slot holds the offset of that tag's header.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
  std::vector<std::string> keys;
  keys.reserve(order.size());
  for (size_t i : order) {
    std::string k = names[i];
    k.resize(10, ' ');
    keys.push_back(k);
  }
  std::vector<std::pair<const std::string*, uint32_t>> e;
  for (size_t i = 0; i < order.size(); ++i) e.emplace_back(&keys[i], header_offsets[order[i]]);
  bool fits = false;
  std::string dir = EncodeLeaf(3, kNone, kNone, e, 10, ' ', &fits);
  // The whole directory must fit on one leaf at 1024; a file with too many tags is refused instead
  // of getting a deeper directory tree.
  if (!fits) throw EIndexError("tags demais em um arquivo de índice");
  img.replace(1024, kPage, dir);
  return img;
}

}  // namespace xbase
