/*
 * Reads FoxPro compound indexes and turns values into their sortable key bytes. Open checks the
 * 1024-byte header, walks the tag directory, and parses each tag's header and expressions into
 * `tags_`. It also learns each key's kind by evaluating the key on a blank record. Before each
 * operation, Refresh waits out a writer holding the update counter odd. If the counter changed
 * since it was last seen, Refresh drops the decoded pages and re-reads every tag root. Load
 * decodes one 512-byte page (compressed leaf or full-key interior) into `cache_`. The returned
 * reference stays valid until the cache is cleared.
 */
#include "platform/xbase/cdx_file.h"

#include <endian.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/cdx_page_codec.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/value.h"

namespace xbase {

using namespace cdx;

std::string EncodeLeafForTests(const std::vector<TIndexEntry>& entries, uint16_t key_length,
                               char trail) {
  std::vector<std::pair<const std::string*, uint32_t>> e;
  for (const auto& x : entries) e.emplace_back(&x.key, x.recno);
  bool fits = false;
  // Encodes the entries as a lone root leaf with no siblings, the form a one-page tag has.
  return EncodeLeaf(3, kNone, kNone, e, key_length, trail, &fits);
}

// ---------------------------------------------------------------- keys

std::string TCdxFile::EncodeNumber(double v) {
  // -0.0 compares equal to 0, so this turns it into +0.0 and both give the same key.
  if (v == 0) v = 0;  // -0 sorts as 0
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  // Positive values get the sign bit set and negative ones have every bit inverted, so the
  // big-endian bytes sort as the numbers do. Example: 1.0 (0x3FF0…) becomes 0xBFF0…, while -1.0
  // (0xBFF0…) becomes 0x400F… and sorts below it.
  if (v >= 0) {
    bits |= 0x8000000000000000ull;
  } else {
    bits = ~bits;
  }
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
  return out;
}

std::string TCdxFile::EncodeKey(const TCdxTag& tag, const TExprValue& v) {
  using TT = TExprValue::TType;
  std::string k;
  switch (v.type) {
    case TT::Char:
      if (tag.keyType != 'C')
        throw EIndexError("chave de texto para a tag numérica " + tag.def.name);
      k = v.s;
      break;
    case TT::Num:
    case TT::Date: {
      if (tag.keyType != 'N')
        throw EIndexError("chave numérica para a tag de texto " + tag.def.name);
      double n = v.n;
      // A date of 0 (empty) stays 0; any other date is shifted by kJulianDayOfDelphiZero before
      // being encoded.
      if (v.type == TT::Date && n != 0) n += kJulianDayOfDelphiZero;
      k = EncodeNumber(n);
      break;
    }
    case TT::Logic:
      // Logical values are not checked against the tag's key type.
      k = v.b ? "T" : "F";
      break;
  }
  // The key is padded or cut to the key length with the tag's trail byte. Example: "ABC" for a
  // 10-byte character tag becomes "ABC" followed by 7 blanks.
  k.resize(tag.keyLength, tag.TrailByte());
  return k;
}

std::string TCdxFile::RecordKey(const TCdxTag& tag, const char* record, uint32_t recno) {
  // A null `key` means Open could not parse or evaluate the expression, and `unsupported` holds
  // the reason.
  if (!tag.key) {
    throw EIndexError("a tag " + tag.def.name + " tem expressão não suportada (" + tag.unsupported +
                      "); a chave não pode ser calculada");
  }
  return EncodeKey(tag, tag.key->Evaluate(record, recno));
}

bool TCdxFile::RecordIncluded(const TCdxTag& tag, const char* record, uint32_t recno) {
  if (tag.def.forExpression.empty()) return true;
  if (!tag.filter) {
    throw EIndexError("a condição FOR da tag " + tag.def.name +
                      " não é suportada: " + tag.def.forExpression);
  }
  TExprValue v = tag.filter->Evaluate(record, recno);
  // A FOR clause that yields anything other than a logical value excludes the record.
  return v.type == TExprValue::TType::Logic && v.b;
}

// ---------------------------------------------------------------- open

TCdxTag* TCdxFile::FindTag(const std::string& name) {
  // Names are stored upper-cased by Open, so ASCII case is ignored. The returned pointer points
  // into `tags_`, which the next Open rebuilds.
  std::string up = UpperAscii(name);
  for (auto& t : tags_) {
    if (t.def.name == up) return &t;
  }
  return nullptr;
}

uint32_t TCdxFile::CleanCounter() {
  if (header_map_) {
    // An acquire load of the mapped header bytes 8-11, stored little-endian. Without a map, the
    // same 4 bytes are read from the file.
    uint32_t v =
        __atomic_load_n(reinterpret_cast<const uint32_t*>(header_map_ + 8), __ATOMIC_ACQUIRE);
    return le32toh(v);
  }
  unsigned char b[4];
  file_.ReadExact(8, b, 4, "cabeçalho do índice");
  return Le32(b);
}

uint32_t TCdxFile::ReadCounter() {
  // A write unit's pending writes move the counter this process sees.
  if (header_map_ && !file_.Share().HasPending()) return CleanCounter();
  unsigned char b[4];
  file_.ReadExact(8, b, 4, "cabeçalho do índice");
  return Le32(b);
}

bool TCdxFile::AbandonedWrite() {
  // Only an odd counter with a writer check that reports no writer counts. The counter is then
  // read again, because a writer may have finished between the first read and the check.
  if ((ReadCounter() & 1) == 0 || !writer_active_ || writer_active_()) return false;
  uint32_t c = ReadCounter();
  if ((c & 1) == 0) return false;
  // Refresh stops waiting once it meets this value.
  abandoned_counter_ = c;
  return true;
}

void TCdxFile::SettleCounter(bool sync) {
  uint32_t c = ReadCounter();
  if ((c & 1) == 0) return;
  // Raising the odd value by one makes it even. Clearing counter_known_ makes the next Refresh
  // drop cached pages and re-read the roots.
  file_.WriteAt(8, Le32Bytes(c + 1).data(), 4);
  if (sync) file_.Sync();
  counter_known_ = false;
  abandoned_counter_ = 0;
}

int64_t TCdxFile::StampedRecordCount() {
  unsigned char b[8];
  file_.ReadExact(16, b, 8, "cabeçalho do índice");
  // Returns -1 when the stamp is missing, for example in a file written by another program;
  // otherwise the count is the LE32 at 20.
  if (std::memcmp(b, "KVX1", 4) != 0) return -1;
  return Le32(b + 4);
}

void TCdxFile::Open(const std::filesystem::path& path, bool writable,
                    const std::vector<TFieldDef>& fields, const TCodePage& page) {
  file_.Open(path, writable);
  // Pages are read through the process's block cache, kept while the counter stays.
  file_.Share().EnableCache(kPage, 8);
  file_.Share().SetLayout({TFileShare::TLayout::TKind::Index, 0, 0});
  // Blocks another TFile of the process kept are good only while the counter
  // stays: checked before the header is read through them (another program
  // may have written the file since).
  {
    unsigned char c[4];
    // If the 4 bytes cannot be read, nothing is validated here and the short header is rejected a
    // few lines below.
    if (file_.ReadUncached(8, c, 4) == 4) file_.Share().Validate(Le32(c));
  }
  cache_.clear();
  counter_known_ = false;
  tags_.clear();
  const std::string fname = path.filename().string();
  auto corrupt = [&](const std::string& why) {
    return ECorruptFile("Índice " + fname + " corrompido: " + why);
  };
  uint64_t size = file_.Size();
  unsigned char h[1024];
  if (file_.ReadAt(0, h, 1024) != 1024) throw corrupt("cabeçalho incompleto");
  uint32_t root = Le32(h);
  uint16_t dir_key = Le16(h + 12);
  // The directory root must be page-aligned and lie inside the file, and its key length must be 1
  // to 240.
  if (root % kPage != 0 || root + kPage > size || dir_key == 0 || dir_key > 240) {
    throw corrupt("cabeçalho inválido");
  }
  // Walk the tag directory.
  std::vector<std::pair<std::string, uint32_t>> dir;
  {
    uint32_t off = root;
    // First follows each interior page's first child down to the leftmost leaf, for at most 64
    // levels. Then it walks the leaf chain rightwards for at most 1024 pages, so a looping chain
    // cannot hang Open.
    for (int guard = 0; guard < 64; ++guard) {
      TPage& p = Load(off, dir_key, ' ', "(diretório)");
      if (p.Leaf()) break;
      if (p.entries.empty()) throw corrupt("diretório de tags vazio");
      off = p.entries.front().child;
    }
    for (int guard = 0; off != kNone && guard < 1024; ++guard) {
      TPage& p = Load(off, dir_key, ' ', "(diretório)");
      if (!p.Leaf()) throw corrupt("diretório de tags inválido");
      // Directory keys are tag names padded with blanks; the record-number slot holds the offset
      // of the tag's header.
      for (const auto& e : p.entries) dir.emplace_back(std::string(TrimRight(e.key)), e.recno);
      off = p.right;
    }
  }
  for (const auto& [name, offset] : dir) {
    if (offset % kPage != 0 || offset + 1024 > size)
      throw corrupt("tag " + name + " fora do arquivo");
    unsigned char th[1024];
    file_.ReadExact(offset, th, 1024, "cabeçalho de tag");
    TCdxTag tag;
    tag.def.name = UpperAscii(name);
    tag.headerOffset = offset;
    tag.root = Le32(th);
    tag.keyLength = Le16(th + 12);
    tag.options = th[14];
    if (tag.root % kPage != 0 || tag.root + kPage > size || tag.keyLength == 0 ||
        tag.keyLength > 240) {
      throw corrupt("tag " + name + " com cabeçalho inválido");
    }
    tag.def.unique = (tag.options & 1) != 0;
    tag.def.descending = Le16(th + 502) != 0;
    std::string coll(reinterpret_cast<const char*>(th + 490), 12);
    tag.def.collation = std::string(TrimRight(coll.substr(0, coll.find('\0'))));
    // Expressions are stored from byte 512 as key, NUL, FOR, NUL. Example: "UPPER(NOME)\0ATIVO\0"
    // gives key "UPPER(NOME)" and FOR "ATIVO"; with no NUL at all, the whole pool is the key.
    std::string pool(reinterpret_cast<const char*>(th + 512), 512);
    size_t z = pool.find('\0');
    tag.def.keyExpression = std::string(Trim(pool.substr(0, z)));
    if (z != std::string::npos) {
      size_t z2 = pool.find('\0', z + 1);
      tag.def.forExpression =
          std::string(Trim(pool.substr(z + 1, z2 == std::string::npos ? z2 : z2 - z - 1)));
    }
    tag.fieldsMentioned =
        FieldsMentioned(tag.def.keyExpression + " " + tag.def.forExpression, fields);
    try {
      tag.key = TExpression::Parse(tag.def.keyExpression, fields, page);
      if (!tag.def.forExpression.empty())
        tag.filter = TExpression::Parse(tag.def.forExpression, fields, page);
    } catch (const EIndexError& e) {
      tag.unsupported = e.what();
    }
    // A collation other than MACHINE marks the tag unsupported but keeps its compiled key.
    if (!tag.def.collation.empty() && tag.def.collation != "MACHINE") {
      tag.unsupported = "ordem " + tag.def.collation;
    }
    if (tag.key) {
      std::string blank;
      // Blank record: the result type tells the key kind.
      size_t reclen = 1;
      // The blank record is as long as the furthest field end (at least 1 byte). It is filled with
      // blanks, then each field is given its blank value.
      for (const auto& f : fields) reclen = std::max<size_t>(reclen, f.offset + f.length);
      blank.assign(reclen, ' ');
      for (const auto& f : fields) BlankField(f, blank.data());
      try {
        TExprValue v = tag.key->Evaluate(blank.data(), 0);
        // Char results give 'C' and Logic results 'L'; numbers and dates both give 'N'. dateKey
        // records which of the two it was.
        tag.keyType = v.type == TExprValue::TType::Char    ? 'C'
                      : v.type == TExprValue::TType::Logic ? 'L'
                                                           : 'N';
        tag.dateKey = v.type == TExprValue::TType::Date;
        // Numeric keys are 8-byte doubles, so any other key length makes the tag unsupported.
        if (tag.keyType == 'N' && tag.keyLength != 8)
          tag.unsupported = "chave numérica de tamanho inválido";
      } catch (const EIndexError& e) {
        tag.unsupported = e.what();
        tag.key.reset();
      }
    }
    tags_.push_back(std::move(tag));
  }
  // Drops the directory pages decoded above, so they do not sit in the page cache.
  cache_.clear();
  // The update counter is read on every operation: map it.
  header_map_ = file_.MapPrefix(1024);
  file_.Share().Validate(CleanCounter());
  counter_ = ReadCounter();
  counter_known_ = true;
}

// ---------------------------------------------------------------- pages

void TCdxFile::Refresh() {
  // While this process is writing, its cached pages hold changes not yet written, so they must not
  // be dropped.
  if (writing_) return;
  // Between operations no decoded page is in use: a cache grown past its
  // bound (a long walk, or a writer appending row after row) starts again, so
  // a large index costs a bounded amount of memory. The pages' bytes stay in
  // the block cache while no other writer changed the file.
  if (cache_.size() > kCachedPages) cache_.clear();
  uint32_t c = ReadCounter();
  // Waits at most 2000 passes of 1 ms while the counter is odd and is not a known abandoned value.
  // After that it goes on with whatever value it last read.
  for (int i = 0; (c & 1) != 0 && c != abandoned_counter_ && i < 2000; ++i) {
    // A writer is between its two counter updates, unless none is at work.
    if (writer_active_ && !writer_active_()) {
      c = ReadCounter();  // it may have just finished
      if ((c & 1) != 0) abandoned_counter_ = c;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c = ReadCounter();
  }
  // The process's block cache is checked against the counter as other processes see it.
  file_.Share().Validate(CleanCounter());
  // On a changed counter, every decoded page may be stale. The roots are re-read from the LE32 at
  // each tag header, because a split can move a root.
  if (!counter_known_ || c != counter_) {
    cache_.clear();
    // Another writer may have split a root: re-read every tag's root.
    for (auto& t : tags_) {
      unsigned char b[4];
      file_.ReadExact(t.headerOffset, b, 4, "cabeçalho de tag");
      uint32_t root = Le32(b);
      if (root % kPage != 0) {
        throw ECorruptFile("Índice " + file_.Path().filename().string() + " corrompido: tag " +
                           t.def.name + " com raiz inválida");
      }
      t.root = root;
    }
    counter_ = c;
    counter_known_ = true;
  }
}

TCdxFile::TPage& TCdxFile::Load(uint32_t offset, uint16_t key_length, char trail,
                                const std::string& tag_name) {
  auto it = cache_.find(offset);
  // Pages are stored in a node-based map, so the returned reference survives later insertions and
  // is invalidated only by clear.
  if (it != cache_.end()) return it->second;
  const std::string fname = file_.Path().filename().string();
  auto corrupt = [&](const std::string& why) {
    return ECorruptFile("Índice " + fname + " corrompido: tag " + tag_name + ", página " +
                        std::to_string(offset) + " " + why + "; reconstrua os índices");
  };
  unsigned char d[kPage];
  ReadPage(offset, d, tag_name);
  TPage p;
  p.offset = offset;
  p.attr = Le16(d);
  uint16_t n = Le16(d + 2);
  p.left = Le32(d + 4);
  p.right = Le32(d + 8);
  if (p.attr > 3) throw corrupt("com atributo inválido");
  if (p.Leaf()) {
    uint32_t rmask = Le32(d + 14);
    uint8_t dmask = d[18], tmask = d[19];
    int rbits = d[20], dbits = d[21], tbits = d[22], hold = d[23];
    // `hold` is the byte width of each entry's bit field. A page with entries needs a width of 1
    // to 8 bytes, the entries must fit in the leaf area, and the three bit counts must fit in the
    // width.
    if (n > 0 && (hold == 0 || hold > 8 || static_cast<size_t>(n) * hold > kLeafArea ||
                  rbits + dbits + tbits > hold * 8)) {
      throw corrupt("com entradas inválidas");
    }
    size_t pos = kPage;
    std::string prev(key_length, trail);
    for (uint16_t i = 0; i < n; ++i) {
      uint64_t item = 0;
      // Each entry's bit field is read little-endian from 24 + i·hold, then split into record
      // number, duplicate count and trailing count using the masks and bit widths.
      for (int b = 0; b < hold; ++b) item |= static_cast<uint64_t>(d[24 + i * hold + b]) << (8 * b);
      TEntry e;
      e.recno = static_cast<uint32_t>(item & rmask);
      int dup = static_cast<int>((item >> rbits) & dmask);
      int tr = static_cast<int>((item >> (rbits + dbits)) & tmask);
      // Only the bytes between the shared prefix and the trailing padding are stored. Example: key
      // length 10, previous key "SILVA     ", dup 3 and tr 2 give 5 stored bytes "VEIRA", so the
      // key is "SILVEIRA  ".
      int stored = key_length - dup - tr;
      // Stored bytes are taken backwards from the page end and must not run into the entry area
      // that ends at 24 + n·hold.
      if (stored < 0 || pos < static_cast<size_t>(stored) ||
          pos - stored < 24 + static_cast<size_t>(n) * hold) {
        throw corrupt("com chave fora dos limites");
      }
      pos -= stored;
      e.key = prev.substr(0, dup);
      e.key.append(reinterpret_cast<const char*>(d + pos), stored);
      e.key.append(tr, trail);
      prev = e.key;
      p.entries.push_back(std::move(e));
    }
  } else {
    // Each interior entry is the full key followed by two BE32 values, record number and child
    // offset, starting at byte 12.
    if (static_cast<size_t>(n) * (key_length + 8) > kInteriorArea)
      throw corrupt("com entradas demais");
    size_t pos = 12;
    for (uint16_t i = 0; i < n; ++i) {
      TEntry e;
      e.key.assign(reinterpret_cast<const char*>(d + pos), key_length);
      e.recno = Be32(d + pos + key_length);
      e.child = Be32(d + pos + key_length + 4);
      // A child must be page-aligned and must not point back at its own page.
      if (e.child % kPage != 0 || e.child == offset) throw corrupt("com ponteiro inválido");
      p.entries.push_back(std::move(e));
      pos += key_length + 8;
    }
  }
  return cache_.emplace(offset, std::move(p)).first->second;
}

void TCdxFile::ReadPage(uint32_t offset, unsigned char* d, const std::string& tag_name) {
  // Rejects offsets that are not on a page boundary and pages that end past the end of the file.
  if (offset % kPage != 0 || file_.ReadAt(offset, d, kPage) != kPage) {
    throw ECorruptFile("Índice " + file_.Path().filename().string() + " corrompido: tag " +
                       tag_name + ", página " + std::to_string(offset) +
                       (offset % kPage != 0 ? " desalinhada" : " fora do arquivo") +
                       "; reconstrua os índices");
  }
  disk_read_ = true;
}

bool TCdxFile::Fits(const TPage& page, uint16_t key_length, char trail) const {
  // Interior pages are bounded by their entry count. Leaves are bounded by the compressed size of
  // their entries, measured against kLeafArea.
  if (!page.Leaf()) return page.entries.size() <= InteriorCapacity(key_length);
  const std::vector<TEntry>& e = page.entries;
  return LeafLayout(
             e.size(), [&e](size_t i) -> const std::string& { return e[i].key; },
             [&e](size_t i) { return e[i].recno; }, key_length, trail, false)
             .used <= kLeafArea;
}

}  // namespace xbase
