#include "platform/xbase/redo_record.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"

namespace xbase {

const char kRedoMagic[8] = {'K', 'V', 'X', 'R', 'E', 'D', 'O', '2'};
const char kRedoMagicV1[8] = {'K', 'V', 'X', 'R', 'E', 'D', 'O', '1'};

bool HasRedoMagic(const std::string& bytes) {
  return bytes.size() >= 8 && (std::memcmp(bytes.data(), kRedoMagic, 8) == 0 ||
                               std::memcmp(bytes.data(), kRedoMagicV1, 8) == 0);
}

namespace {

using TKind = TFileShare::TLayout::TKind;

uint32_t Fnv(const char* p, size_t n, uint32_t h = 2166136261u) {
  for (size_t i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(p[i]);
    h *= 16777619u;
  }
  return h;
}

// The places not put back, each once, until taken.
struct TNotReplayed {
  std::mutex mutex;
  std::vector<TRowNotReplayed> places;
};
TNotReplayed& NotReplayed() {
  static TNotReplayed n;
  return n;
}

void NoteNotReplayed(const std::string& file, uint32_t row) {
  TNotReplayed& n = NotReplayed();
  std::lock_guard<std::mutex> lock(n.mutex);
  const TRowNotReplayed place{file, row};
  if (std::find(n.places.begin(), n.places.end(), place) == n.places.end())
    n.places.push_back(place);
}

// The extents of one file's writes grouped where they overlap (writes that
// only touch stay apart: two rows written one after the other are two
// places), by offset.
std::map<uint64_t, uint64_t> Extents(const std::vector<const TStagedWrite*>& writes) {
  std::map<uint64_t, uint64_t> extents;  // offset -> end
  for (const TStagedWrite* w : writes) {
    uint64_t start = w->offset, end = w->offset + w->bytes.size();
    auto it = extents.upper_bound(start);
    if (it != extents.begin()) --it;
    while (it != extents.end() && it->first < end) {
      if (it->second > w->offset) {
        start = std::min(start, it->first);
        end = std::max(end, it->second);
        it = extents.erase(it);
      } else {
        ++it;
      }
    }
    extents.emplace(start, end);
  }
  return extents;
}

// An extent cut at the rows of a table: the header's part, then one place per
// row (with its number).
std::vector<TRedoPlace> CutAtRows(uint32_t file, uint64_t start, uint64_t end,
                                  const TFileShare::TLayout& layout) {
  std::vector<TRedoPlace> places;
  const bool rows = layout.kind == TKind::Table && layout.row_length > 0;
  for (uint64_t here = start; here < end;) {
    uint64_t len = end - here;
    uint32_t row = 0;
    if (rows && here < layout.rows_start) {
      len = std::min<uint64_t>(len, layout.rows_start - here);
    } else if (rows) {
      const uint64_t into = here - layout.rows_start;
      row = static_cast<uint32_t>(into / layout.row_length + 1);
      len = std::min<uint64_t>(len, layout.row_length - into % layout.row_length);
    }
    TRedoPlace& p = places.emplace_back();
    p.file = file;
    p.offset = here;
    p.length = static_cast<uint32_t>(len);
    p.row = row;
    here += len;
  }
  return places;
}

// The writes of the file that fall in the place, clipped to it, in order.
void TakeParts(TRedoPlace& p, const std::vector<const TStagedWrite*>& writes) {
  const uint64_t end = p.offset + p.length;
  for (const TStagedWrite* w : writes) {
    const uint64_t from = std::max(p.offset, w->offset);
    const uint64_t to = std::min<uint64_t>(end, w->offset + w->bytes.size());
    if (from >= to) continue;
    p.parts.push_back(
        {static_cast<uint32_t>(from - p.offset), w->bytes.substr(from - w->offset, to - from)});
  }
}

// What a place of the file holds now, against what the unit found and wrote.
enum class TState { InPlace, Found, Changed };

TState StateOf(const std::string& now, const TRedoPlace& p, const std::string& final_bytes) {
  if (now == final_bytes) return TState::InPlace;
  for (size_t i = 0; i < p.length; ++i) {
    const bool had = i < p.before.size();
    if (i >= now.size()) {
      if (had) return TState::Changed;  // the file was cut short since
      continue;                         // still past its end, as the unit found it
    }
    if (had && now[i] == p.before[i]) continue;  // as the unit found it
    bool own = false;                            // a byte the unit wrote there reached the disk
    for (const TRedoPlace::TPart& part : p.parts)
      own = own ||
            (i >= part.at && i < part.at + part.bytes.size() && part.bytes[i - part.at] == now[i]);
    if (!own) return TState::Changed;
  }
  return TState::Found;
}

// A row's places are named when they are more than the end mark a table
// keeps after its last row.
bool Nameable(const std::string& final_bytes) {
  return final_bytes.size() > 1 || final_bytes[0] != '\x1A';
}

std::string ReadNow(TFile& f, const TRedoPlace& p) {
  std::string now(p.length, '\0');
  now.resize(f.ReadUncached(p.offset, now.data(), now.size()));
  return now;
}

// An index the unit wrote, while something of the unit was not put back: its
// counter made odd, as an interrupted write leaves it.
void MarkIndexForCheck(TFile& f) {
  unsigned char c[4];
  if (f.ReadUncached(8, c, 4) != 4) return;
  const uint32_t counter = Le32(c);
  if ((counter & 1) == 0) f.WriteAt(8, Le32Bytes(counter + 1).data(), 4);
}

void ReplayRecord(const TRedoRecord& r, std::map<std::string, TFile>& files) {
  auto file_of = [&](const TRedoPlace& p) -> TFile* {
    auto it = files.find(r.files[p.file].path);
    return it == files.end() ? nullptr : &it->second;
  };
  std::vector<std::string> finals;
  for (const TRedoPlace& p : r.places) finals.push_back(p.Final());
  if (!r.conditional) {
    for (size_t i = 0; i < r.places.size(); ++i)
      if (TFile* f = file_of(r.places[i]))
        f->WriteAt(r.places[i].offset, finals[i].data(), finals[i].size());
    return;
  }
  std::vector<TState> states(r.places.size(), TState::InPlace);
  // A row goes back whole or not at all.
  std::map<std::pair<uint32_t, uint32_t>, bool> row_changed;
  for (size_t i = 0; i < r.places.size(); ++i) {
    const TRedoPlace& p = r.places[i];
    TFile* f = file_of(p);
    if (f == nullptr) continue;
    states[i] = StateOf(ReadNow(*f, p), p, finals[i]);
    bool& changed = row_changed[{p.file, p.row}];
    if (p.row != 0) changed = changed || states[i] == TState::Changed;
  }
  bool skipped = false;
  std::set<std::pair<uint32_t, uint32_t>> named;
  for (size_t i = 0; i < r.places.size(); ++i) {
    const TRedoPlace& p = r.places[i];
    TFile* f = file_of(p);
    if (f == nullptr) continue;
    const TRedoFile& rf = r.files[p.file];
    const bool changed = p.row != 0 ? row_changed[{p.file, p.row}] : states[i] == TState::Changed;
    if (!changed) {
      if (states[i] != TState::InPlace) f->WriteAt(p.offset, finals[i].data(), finals[i].size());
      continue;
    }
    // A table's own header (its date, its count) is the other program's now.
    if (rf.layout.kind == TKind::Table && p.row == 0) continue;
    skipped = true;
    if (rf.layout.kind == TKind::Index) continue;
    if (p.row == 0 || Nameable(finals[i])) named.insert({p.file, p.row});
  }
  for (const auto& [file, row] : named) NoteNotReplayed(r.files[file].path, row);
  if (!skipped) return;
  for (const TRedoFile& rf : r.files) {
    auto it = files.find(rf.path);
    if (rf.layout.kind == TKind::Index && it != files.end()) MarkIndexForCheck(it->second);
  }
}

// Reads the body of a record of either format, checked against its length.
bool ParseBody(const char* body, size_t len, bool v2, TRedoRecord& r) {
  size_t at = 0;
  auto u32 = [&](uint32_t& v) {
    if (at + 4 > len) return false;
    v = Le32(body + at);
    at += 4;
    return true;
  };
  auto u64 = [&](uint64_t& v) {
    if (at + 8 > len) return false;
    v = Le64(body + at);
    at += 8;
    return true;
  };
  auto bytes = [&](std::string& out) {
    uint32_t n = 0;
    if (!u32(n) || at + n > len) return false;
    out.assign(body + at, n);
    at += n;
    return true;
  };
  r.conditional = v2;
  uint32_t nfiles = 0, nplaces = 0;
  if (!u32(nfiles)) return false;
  for (uint32_t i = 0; i < nfiles; ++i) {
    TRedoFile& f = r.files.emplace_back();
    if (!bytes(f.path)) return false;
    if (v2) {
      uint32_t kind = 0;
      if (!u32(kind) || kind > 2 || !u32(f.layout.rows_start) || !u32(f.layout.row_length))
        return false;
      f.layout.kind = static_cast<TKind>(kind);
    }
  }
  if (!u32(nplaces)) return false;
  for (uint32_t i = 0; i < nplaces; ++i) {
    TRedoPlace& p = r.places.emplace_back();
    if (!u32(p.file) || p.file >= nfiles || !u64(p.offset)) return false;
    if (!v2) {
      // The first format: one write, replayed as it is.
      std::string b;
      if (!bytes(b) || b.empty()) return false;
      p.length = static_cast<uint32_t>(b.size());
      p.parts.push_back({0, std::move(b)});
      continue;
    }
    uint32_t nparts = 0;
    if (!u32(p.length) || p.length == 0 || !u32(p.row) || !bytes(p.before) ||
        p.before.size() > p.length || !u32(nparts))
      return false;
    for (uint32_t k = 0; k < nparts; ++k) {
      TRedoPlace::TPart part;
      if (!u32(part.at) || !bytes(part.bytes) || uint64_t{part.at} + part.bytes.size() > p.length)
        return false;
      p.parts.push_back(std::move(part));
    }
  }
  return at == len;
}

}  // namespace

std::vector<TRowNotReplayed> TakeRowsNotReplayed() {
  TNotReplayed& n = NotReplayed();
  std::lock_guard<std::mutex> lock(n.mutex);
  std::vector<TRowNotReplayed> places;
  places.swap(n.places);
  return places;
}

std::string TRedoPlace::Final() const {
  std::string out = before;
  out.resize(length, '\0');
  for (const TPart& part : parts) out.replace(part.at, part.bytes.size(), part.bytes);
  return out;
}

// record := body length (4), salt (8), body, checksum of salt and body (4)
// body := file count (4), per file its path (4 + n), kind (4: bytes, table, index),
//         rows' start and length (4 + 4); place count (4), per place the file's index
//         (4), offset (8), length (4), row (4), the bytes found there (4 + n), and its
//         writes (4), each at (4) with its bytes (4 + n)
// (the first format's body: per file its path; per write the file's index, offset
// and bytes)
std::string EncodeRecord(const std::vector<TStagedWrite>& writes, uint64_t salt,
                         const std::function<TFile&(const std::string&)>& file) {
  std::vector<std::string> paths;
  std::map<std::string, std::vector<const TStagedWrite*>> by_path;
  std::map<std::string, TFileShare::TLayout> layouts;
  for (const TStagedWrite& w : writes) {
    if (!by_path.count(w.path)) paths.push_back(w.path);
    by_path[w.path].push_back(&w);
    layouts[w.path] = w.share->Layout();
  }
  std::vector<TRedoPlace> places;
  size_t body = 4 + 4;  // file and place counts
  std::string found;
  for (uint32_t i = 0; i < paths.size(); ++i) {
    TFile& f = file(paths[i]);
    const std::vector<const TStagedWrite*>& ws = by_path[paths[i]];
    body += 4 + paths[i].size() + 12;
    for (const auto& [start, end] : Extents(ws)) {
      // One read for the extent's places (its rows lie one after the other), of the bytes
      // the unit found there: what it read under its locks, kept by the file's cache.
      found.resize(end - start);
      found.resize(f.ReadFound(start, found.data(), found.size()));
      for (TRedoPlace& p : CutAtRows(i, start, end, layouts[paths[i]])) {
        TakeParts(p, ws);
        const uint64_t into = p.offset - start;
        if (into < found.size()) p.before.assign(found, into, p.length);
        body += 4 + 8 + 4 + 4 + 4 + p.before.size() + 4;
        for (const TRedoPlace::TPart& part : p.parts) body += 4 + 4 + part.bytes.size();
        places.push_back(std::move(p));
      }
    }
  }
  std::string r;
  r.reserve(4 + 8 + body + 4);
  AppendLe32(r, 0);
  AppendLe64(r, salt);
  AppendLe32(r, static_cast<uint32_t>(paths.size()));
  for (const std::string& path : paths) {
    AppendLe32(r, static_cast<uint32_t>(path.size()));
    r += path;
    const TFileShare::TLayout& l = layouts[path];
    AppendLe32(r, static_cast<uint32_t>(l.kind));
    AppendLe32(r, l.rows_start);
    AppendLe32(r, l.row_length);
  }
  AppendLe32(r, static_cast<uint32_t>(places.size()));
  for (const TRedoPlace& p : places) {
    AppendLe32(r, p.file);
    AppendLe64(r, p.offset);
    AppendLe32(r, p.length);
    AppendLe32(r, p.row);
    AppendLe32(r, static_cast<uint32_t>(p.before.size()));
    r += p.before;
    AppendLe32(r, static_cast<uint32_t>(p.parts.size()));
    for (const TRedoPlace::TPart& part : p.parts) {
      AppendLe32(r, part.at);
      AppendLe32(r, static_cast<uint32_t>(part.bytes.size()));
      r += part.bytes;
    }
  }
  PutLe32(r.data(), static_cast<uint32_t>(r.size() - 12));
  AppendLe32(r, Fnv(r.data() + 4, r.size() - 4));
  return r;
}

std::vector<TRedoRecord> ReadRecords(const std::string& log) {
  std::vector<TRedoRecord> records;
  if (log.size() < kRedoHeader || !HasRedoMagic(log)) return records;
  const bool v2 = std::memcmp(log.data(), kRedoMagic, 8) == 0;
  const uint64_t salt = Le64(log.data() + 8);
  size_t pos = kRedoHeader;
  while (pos + 16 <= log.size()) {
    const uint64_t len = Le32(log.data() + pos);
    if (pos + 16 + len > log.size() || Le64(log.data() + pos + 4) != salt) break;
    const char* body = log.data() + pos + 12;
    if (Le32(body + len) != Fnv(log.data() + pos + 4, 8 + len)) break;
    TRedoRecord r;
    if (!ParseBody(body, len, v2, r)) break;
    records.push_back(std::move(r));
    pos += 16 + len;
  }
  return records;
}

std::map<std::string, TFile> FilesOf(const std::vector<TRedoRecord>& records) {
  std::map<std::string, TFile> files;
  for (const TRedoRecord& r : records) {
    for (const TRedoFile& rf : r.files) {
      if (files.count(rf.path)) continue;
      TFile f;
      try {
        f.Open(rf.path, true);
      } catch (const EXBaseError&) {
        continue;
      }
      files.emplace(rf.path, std::move(f));
    }
  }
  return files;
}

void ReplayRecords(const std::vector<TRedoRecord>& records) {
  std::map<std::string, TFile> files = FilesOf(records);
  for (const TRedoRecord& r : records) ReplayRecord(r, files);
  for (auto& [path, f] : files) f.Sync();
}

}  // namespace xbase
