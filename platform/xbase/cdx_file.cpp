#include "platform/xbase/cdx_file.h"

#include <endian.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/value.h"

namespace xbase {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr size_t kPage = 512;
constexpr size_t kLeafArea = 488;      // bytes 24..511 of a leaf
constexpr size_t kInteriorArea = 500;  // bytes 12..511 of an interior page

int BitsFor(uint64_t v) {
  int b = 0;
  while (b < 64 && (v >> b) != 0) ++b;
  return std::max(b, 1);
}

int CompareEntry(const std::string& ak, uint32_t ar, const std::string& bk, uint32_t br) {
  int c = ak.compare(bk);
  if (c != 0) return c < 0 ? -1 : 1;
  return ar < br ? -1 : ar > br ? 1 : 0;
}

struct TLeafLayout {
  int cbits = 0, rbits = 0, hold = 0;
  std::vector<int> dup, trail;
  size_t used = 0;
};

TLeafLayout Layout(const std::vector<std::pair<const std::string*, uint32_t>>& e,
                   uint16_t key_length, char trail) {
  TLeafLayout l;
  l.cbits = BitsFor(key_length);
  uint32_t maxrec = 1;
  for (const auto& x : e) maxrec = std::max(maxrec, x.second);
  l.hold = (BitsFor(maxrec) + 2 * l.cbits + 7) / 8;
  l.rbits = l.hold * 8 - 2 * l.cbits;
  if (l.rbits > 32) {
    l.rbits = 32;
    l.hold = (32 + 2 * l.cbits + 7) / 8;
  }
  int prev_trail = key_length;
  const std::string* prev = nullptr;
  for (const auto& x : e) {
    const std::string& k = *x.first;
    int t = 0;
    while (t < key_length && k[key_length - 1 - t] == trail) ++t;
    int d = 0;
    if (prev) {
      int limit = std::min(key_length - prev_trail, key_length - t);
      while (d < limit && (*prev)[d] == k[d]) ++d;
    }
    l.dup.push_back(d);
    l.trail.push_back(t);
    l.used += l.hold + (key_length - d - t);
    prev = &k;
    prev_trail = t;
  }
  return l;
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
  PutLe16(&out[12], static_cast<uint16_t>(kLeafArea - l.used));
  PutLe32(&out[14], l.rbits >= 32 ? 0xFFFFFFFFu : ((1u << l.rbits) - 1));
  out[18] = static_cast<char>((1 << l.cbits) - 1);
  out[19] = static_cast<char>((1 << l.cbits) - 1);
  out[20] = static_cast<char>(l.rbits);
  out[21] = static_cast<char>(l.cbits);
  out[22] = static_cast<char>(l.cbits);
  out[23] = static_cast<char>(l.hold);
  size_t p = kPage;
  for (size_t i = 0; i < e.size(); ++i) {
    uint64_t item = static_cast<uint64_t>(e[i].second) |
                    (static_cast<uint64_t>(l.dup[i]) << l.rbits) |
                    (static_cast<uint64_t>(l.trail[i]) << (l.rbits + l.cbits));
    for (int b = 0; b < l.hold; ++b)
      out[24 + i * l.hold + b] = static_cast<char>((item >> (8 * b)) & 0xFF);
    size_t stored = key_length - l.dup[i] - l.trail[i];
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
    std::memcpy(&out[p], k->data(), key_length);
    PutBe32(&out[p + key_length], r);
    PutBe32(&out[p + key_length + 4], c);
    p += key_length + 8;
  }
  return out;
}

size_t InteriorCapacity(uint16_t key_length) {
  return kInteriorArea / (key_length + 8u);
}

std::string TagHeader(const TTagDef& def, uint32_t root, uint16_t key_length, uint8_t options) {
  std::string h(1024, '\0');
  PutLe32(&h[0], root);
  PutLe32(&h[4], kNone);
  PutLe16(&h[12], key_length);
  h[14] = static_cast<char>(options);
  h[15] = 1;
  std::string coll = def.collation == "MACHINE" ? "" : def.collation;
  std::memcpy(&h[490], coll.data(), std::min<size_t>(coll.size(), 12));
  PutLe16(&h[502], def.descending ? 1 : 0);
  uint16_t klen = static_cast<uint16_t>(def.keyExpression.size() + 1);
  uint16_t flen = static_cast<uint16_t>(def.forExpression.size() + 1);
  PutLe16(&h[504], static_cast<uint16_t>(klen + flen));
  PutLe16(&h[506], flen);
  PutLe16(&h[510], klen);
  std::string pool =
      def.keyExpression + std::string(1, '\0') + def.forExpression + std::string(1, '\0');
  if (pool.size() > 512) throw EIndexError("expressão de índice longa demais na tag " + def.name);
  std::memcpy(&h[512], pool.data(), pool.size());
  return h;
}

}  // namespace

std::string EncodeLeafForTests(const std::vector<TIndexEntry>& entries, uint16_t key_length,
                               char trail) {
  std::vector<std::pair<const std::string*, uint32_t>> e;
  for (const auto& x : entries) e.emplace_back(&x.key, x.recno);
  bool fits = false;
  return EncodeLeaf(3, kNone, kNone, e, key_length, trail, &fits);
}

// ---------------------------------------------------------------- keys

std::string TCdxFile::EncodeNumber(double v) {
  if (v == 0) v = 0;  // -0 sorts as 0
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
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
      if (v.type == TT::Date && n != 0) n += kJulianDayOfDelphiZero;
      k = EncodeNumber(n);
      break;
    }
    case TT::Logic:
      k = v.b ? "T" : "F";
      break;
  }
  k.resize(tag.keyLength, tag.TrailByte());
  return k;
}

std::string TCdxFile::RecordKey(const TCdxTag& tag, const char* record, uint32_t recno) {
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
  return v.type == TExprValue::TType::Logic && v.b;
}

// ---------------------------------------------------------------- open

TCdxTag* TCdxFile::FindTag(const std::string& name) {
  std::string up = UpperAscii(name);
  for (auto& t : tags_) {
    if (t.def.name == up) return &t;
  }
  return nullptr;
}

uint32_t TCdxFile::ReadCounter() {
  if (header_map_) {
    uint32_t v =
        __atomic_load_n(reinterpret_cast<const uint32_t*>(header_map_ + 8), __ATOMIC_ACQUIRE);
    return le32toh(v);
  }
  unsigned char b[4];
  file_.ReadExact(8, b, 4, "cabeçalho do índice");
  return Le32(b);
}

bool TCdxFile::AbandonedWrite() {
  if ((ReadCounter() & 1) == 0 || !writer_active_ || writer_active_()) return false;
  uint32_t c = ReadCounter();
  if ((c & 1) == 0) return false;
  abandoned_counter_ = c;
  return true;
}

void TCdxFile::SettleCounter(bool sync) {
  uint32_t c = ReadCounter();
  if ((c & 1) == 0) return;
  file_.WriteAt(8, Le32Bytes(c + 1).data(), 4);
  if (sync) file_.Sync();
  counter_known_ = false;
  abandoned_counter_ = 0;
}

int64_t TCdxFile::StampedRecordCount() {
  unsigned char b[8];
  file_.ReadExact(16, b, 8, "cabeçalho do índice");
  if (std::memcmp(b, "KVX1", 4) != 0) return -1;
  return Le32(b + 4);
}

void TCdxFile::Open(const std::filesystem::path& path, bool writable,
                    const std::vector<TFieldDef>& fields, const TCodePage& page) {
  file_.Open(path, writable);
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
  if (root % kPage != 0 || root + kPage > size || dir_key == 0 || dir_key > 240) {
    throw corrupt("cabeçalho inválido");
  }
  // Walk the tag directory.
  std::vector<std::pair<std::string, uint32_t>> dir;
  {
    uint32_t off = root;
    for (int guard = 0; guard < 64; ++guard) {
      TPage& p = Load(off, dir_key, ' ', "(diretório)");
      if (p.Leaf()) break;
      if (p.entries.empty()) throw corrupt("diretório de tags vazio");
      off = p.entries.front().child;
    }
    for (int guard = 0; off != kNone && guard < 1024; ++guard) {
      TPage& p = Load(off, dir_key, ' ', "(diretório)");
      if (!p.Leaf()) throw corrupt("diretório de tags inválido");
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
    if (!tag.def.collation.empty() && tag.def.collation != "MACHINE") {
      tag.unsupported = "ordem " + tag.def.collation;
    }
    if (tag.key) {
      std::string blank;
      // Blank record: the result type tells the key kind.
      size_t reclen = 1;
      for (const auto& f : fields) reclen = std::max<size_t>(reclen, f.offset + f.length);
      blank.assign(reclen, ' ');
      for (const auto& f : fields) BlankField(f, blank.data());
      try {
        TExprValue v = tag.key->Evaluate(blank.data(), 0);
        tag.keyType = v.type == TExprValue::TType::Char    ? 'C'
                      : v.type == TExprValue::TType::Logic ? 'L'
                                                           : 'N';
        tag.dateKey = v.type == TExprValue::TType::Date;
        if (tag.keyType == 'N' && tag.keyLength != 8)
          tag.unsupported = "chave numérica de tamanho inválido";
      } catch (const EIndexError& e) {
        tag.unsupported = e.what();
        tag.key.reset();
      }
    }
    tags_.push_back(std::move(tag));
  }
  cache_.clear();
  // The update counter is read on every operation: map it.
  header_map_ = file_.MapPrefix(1024);
  counter_ = ReadCounter();
  counter_known_ = true;
}

// ---------------------------------------------------------------- pages

void TCdxFile::Refresh() {
  if (writing_) return;
  uint32_t c = ReadCounter();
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

TCdxFile::TPage& TCdxFile::Load(uint32_t offset, uint16_t key_length, char trail,
                                const std::string& tag_name) {
  auto it = cache_.find(offset);
  if (it != cache_.end()) return it->second;
  const std::string fname = file_.Path().filename().string();
  auto corrupt = [&](const std::string& why) {
    return ECorruptFile("Índice " + fname + " corrompido: tag " + tag_name + ", página " +
                        std::to_string(offset) + " " + why + "; reconstrua os índices");
  };
  if (offset % kPage != 0) throw corrupt("desalinhada");
  unsigned char d[kPage];
  if (file_.ReadAt(offset, d, kPage) != kPage) throw corrupt("fora do arquivo");
  disk_read_ = true;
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
    if (n > 0 && (hold == 0 || hold > 8 || static_cast<size_t>(n) * hold > kLeafArea ||
                  rbits + dbits + tbits > hold * 8)) {
      throw corrupt("com entradas inválidas");
    }
    size_t pos = kPage;
    std::string prev(key_length, trail);
    for (uint16_t i = 0; i < n; ++i) {
      uint64_t item = 0;
      for (int b = 0; b < hold; ++b) item |= static_cast<uint64_t>(d[24 + i * hold + b]) << (8 * b);
      TEntry e;
      e.recno = static_cast<uint32_t>(item & rmask);
      int dup = static_cast<int>((item >> rbits) & dmask);
      int tr = static_cast<int>((item >> (rbits + dbits)) & tmask);
      int stored = key_length - dup - tr;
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
    if (static_cast<size_t>(n) * (key_length + 8) > kInteriorArea)
      throw corrupt("com entradas demais");
    size_t pos = 12;
    for (uint16_t i = 0; i < n; ++i) {
      TEntry e;
      e.key.assign(reinterpret_cast<const char*>(d + pos), key_length);
      e.recno = Be32(d + pos + key_length);
      e.child = Be32(d + pos + key_length + 4);
      if (e.child % kPage != 0 || e.child == offset) throw corrupt("com ponteiro inválido");
      p.entries.push_back(std::move(e));
      pos += key_length + 8;
    }
  }
  return cache_.emplace(offset, std::move(p)).first->second;
}

bool TCdxFile::Fits(const TPage& page, uint16_t key_length, char trail) const {
  if (!page.Leaf()) return page.entries.size() <= InteriorCapacity(key_length);
  std::vector<std::pair<const std::string*, uint32_t>> e;
  e.reserve(page.entries.size());
  for (const auto& x : page.entries) e.emplace_back(&x.key, x.recno);
  return Layout(e, key_length, trail).used <= kLeafArea;
}

// ---------------------------------------------------------------- reading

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

// ---------------------------------------------------------------- writing

void TCdxFile::BeginWrite(TWriteBatch& batch) {
  Refresh();
  writing_ = true;
  dirty_.clear();
  root_changes_.clear();
  next_page_ = (file_.Size() + kPage - 1) / kPage * kPage;
  batch.Add(file_, 8, Le32Bytes(counter_ | 1u));
}

uint32_t TCdxFile::Allocate() {
  uint64_t off = next_page_;
  next_page_ += kPage;
  if (off > 0xFFFFF000ull)
    throw EIndexError("Índice " + file_.Path().filename().string() + " atingiu 4 GB");
  TPage p;
  p.offset = static_cast<uint32_t>(off);
  cache_[p.offset] = p;
  return p.offset;
}

void TCdxFile::FixParentKeys(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path,
                             size_t level) {
  for (size_t l = level; l > 0; --l) {
    TPage& page = LoadTag(tag, path[l].first);
    if (page.entries.empty()) return;
    TPage& parent = LoadTag(tag, path[l - 1].first);
    TEntry& e = parent.entries[path[l - 1].second];
    const TEntry& last = page.entries.back();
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
  size_t cut = n / 2;
  if (append_hint) {
    // Appends in key order: keep the left page full.
    TPage probe;
    probe.attr = page.attr;
    cut = 0;
    for (size_t i = 0; i < n; ++i) {
      probe.entries.push_back(page.entries[i]);
      if (!Fits(probe, tag.keyLength, tag.TrailByte())) break;
      cut = i + 1;
    }
    if (cut == 0 || cut == n) cut = n / 2;
  }
  uint32_t new_off = Allocate();
  TPage& fresh = cache_[new_off];
  TPage& old = cache_[path[level].first];  // references stay valid: unordered_map nodes are stable
  fresh.attr = static_cast<uint16_t>(old.attr & 2);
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
    root_changes_[tag.headerOffset] = root_off;
    return;
  }
  TPage& parent = LoadTag(tag, path[level - 1].first);
  int idx = path[level - 1].second;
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
  SplitIfNeeded(tag, path, level - 1, append_hint);
}

void TCdxFile::Insert(TCdxTag& tag, const std::string& key, uint32_t recno) {
  auto path = Descend(tag, key, recno);
  TPage& leaf = LoadTag(tag, path.back().first);
  int idx = path.back().second;
  if (idx < static_cast<int>(leaf.entries.size()) && leaf.entries[idx].key == key &&
      leaf.entries[idx].recno == recno) {
    return;
  }
  bool at_end = idx == static_cast<int>(leaf.entries.size());
  leaf.entries.insert(leaf.entries.begin() + idx, TEntry{key, recno, 0});
  MarkDirty(tag, leaf);
  if (at_end) FixParentKeys(tag, path, path.size() - 1);
  SplitIfNeeded(tag, path, path.size() - 1, at_end && leaf.right == kNone);
}

void TCdxFile::RemoveFromParent(TCdxTag& tag, std::vector<std::pair<uint32_t, int>>& path,
                                size_t level) {
  TPage& page = LoadTag(tag, path[level].first);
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
  if (idx == static_cast<int>(parent.entries.size())) FixParentKeys(tag, path, level - 1);
}

void TCdxFile::Remove(TCdxTag& tag, const std::string& key, uint32_t recno) {
  auto path = Descend(tag, key, recno);
  TPage* leaf = &LoadTag(tag, path.back().first);
  int idx = path.back().second;
  if (idx >= static_cast<int>(leaf->entries.size()) || leaf->entries[idx].key != key ||
      leaf->entries[idx].recno != recno) {
    throw EIndexError("O índice " + file_.Path().filename().string() + " (tag " + tag.def.name +
                      ") não contém o registro " + std::to_string(recno) +
                      " e não confere com a tabela; reconstrua os índices");
  }
  leaf->entries.erase(leaf->entries.begin() + idx);
  MarkDirty(tag, *leaf);
  if (leaf->entries.empty() && path.size() > 1) {
    RemoveFromParent(tag, path, path.size() - 1);
  } else if (!leaf->entries.empty() && idx == static_cast<int>(leaf->entries.size())) {
    FixParentKeys(tag, path, path.size() - 1);
  }
}

void TCdxFile::EndWrite(TWriteBatch& batch, uint32_t dbf_record_count) {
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
      if (!fits) throw EIndexError("Índice " + file_.Path().filename().string() + ": página cheia");
    } else {
      std::vector<std::tuple<const std::string*, uint32_t, uint32_t>> e;
      for (const auto& x : p.entries) e.emplace_back(&x.key, x.recno, x.child);
      bytes = EncodeInterior(p.attr, p.left, p.right, e, kl);
    }
    batch.Add(file_, off, std::move(bytes));
  }
  for (const auto& [header, root] : root_changes_) batch.Add(file_, header, Le32Bytes(root));
  std::string stamp = "KVX1" + Le32Bytes(dbf_record_count);
  batch.Add(file_, 16, stamp);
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
  cache_.clear();
  counter_known_ = false;
}

// ---------------------------------------------------------------- building

std::string TCdxFile::BuildImage(const std::vector<std::pair<TTagDef, uint16_t>>& tags,
                                 const std::vector<char>& key_types,
                                 const std::vector<std::vector<TIndexEntry>>& entries,
                                 uint32_t counter, uint32_t dbf_record_count) {
  std::string img(1024 + kPage, '\0');
  // File header (tag directory).
  PutLe32(&img[0], 1024);
  PutLe32(&img[4], kNone);
  PutLe32(&img[8], counter & ~1u);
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
  auto append_pages = [&](const std::vector<TIndexEntry>& es, uint16_t kl, char trail) -> uint32_t {
    // Leaves packed full, then interior levels bottom-up.
    std::vector<std::pair<size_t, size_t>> ranges;  // [begin, end) per leaf
    size_t i = 0;
    while (i < es.size() || ranges.empty()) {
      size_t begin = i;
      std::vector<std::pair<const std::string*, uint32_t>> e;
      while (i < es.size()) {
        e.emplace_back(&es[i].key, es[i].recno);
        if (Layout(e, kl, trail).used > kLeafArea) {
          e.pop_back();
          break;
        }
        ++i;
      }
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
      uint32_t off = first + static_cast<uint32_t>(r * kPage);
      std::vector<std::pair<const std::string*, uint32_t>> e;
      for (size_t k = ranges[r].first; k < ranges[r].second; ++k)
        e.emplace_back(&es[k].key, es[k].recno);
      uint16_t attr = ranges.size() == 1 ? 3 : 2;
      bool fits = false;
      img += EncodeLeaf(attr, r == 0 ? kNone : off - kPage,
                        r + 1 == ranges.size() ? kNone : off + kPage, e, kl, trail, &fits);
      static const std::string empty_key;
      if (ranges[r].second > ranges[r].first) {
        level.push_back({&es[ranges[r].second - 1].key, es[ranges[r].second - 1].recno, off});
      } else {
        level.push_back({&empty_key, 0, off});
      }
    }
    while (level.size() > 1) {
      size_t cap = InteriorCapacity(kl);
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
    return level.front().offset;
  };

  for (size_t t = 0; t < tags.size(); ++t) {
    const auto& [def, kl] = tags[t];
    uint32_t header = static_cast<uint32_t>(img.size());
    img.append(1024, '\0');
    char trail = key_types[t] == 'N' ? '\0' : ' ';
    uint32_t root = append_pages(entries[t], kl, trail);
    uint8_t options = 0x60 | (def.unique ? 1 : 0) | (def.forExpression.empty() ? 0 : 8);
    std::string h = TagHeader(def, root, kl, options);
    img.replace(header, 1024, h);
    names.push_back(def.name);
    header_offsets.push_back(header);
  }
  // Directory root leaf at 1024, names sorted.
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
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
  if (!fits) throw EIndexError("tags demais em um arquivo de índice");
  img.replace(1024, kPage, dir);
  return img;
}

}  // namespace xbase
