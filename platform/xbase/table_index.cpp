// TTable: its indexes — choosing the order, key searches, Locate, checks and rebuilding.
#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/table_locks.h"

namespace xbase {

// ---------------------------------------------------------------- indexes

std::vector<TTagDef> TTable::Tags() const {
  std::vector<TTagDef> out;
  for (const auto& f : indexes_) {
    if (!f.cdx) continue;
    for (const auto& t : f.cdx->Tags()) out.push_back(t.def);
  }
  return out;
}

// Switches the active order to the named tag, folded to upper ASCII; an empty name selects record
// order. A non-empty name must exist in some opened index file. When a row is current, the tag
// cursor is placed on it in the new order. Any failure while doing so restores the previous name
// before the error goes on.
void TTable::SetIndexName(const std::string& tag) {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  std::string up = UpperAscii(tag);
  if (!up.empty()) {
    bool found = false;
    std::string broken;
    for (auto& f : indexes_) {
      if (!f.cdx) {
        // Files that failed to open have no cdx; only the last one's reason is kept, to explain a
        // tag that was not found.
        broken = f.stale;
        continue;
      }
      if (f.cdx->FindTag(up)) found = true;
    }
    if (!found) {
      throw EIndexError("Tag " + up + " não encontrada nos índices da tabela " + name_ +
                        (broken.empty() ? "" : " (" + broken + ")"));
    }
  }
  std::string previous = index_name_;
  index_name_ = up;
  TCdxFile* file = nullptr;
  try {
    // With no current row there is nothing to place, but ActiveTag is still called so a stale
    // index is rejected at once.
    if (recno_ != 0 && !eof_ && !bof_) {
      if (TCdxTag* t = ActiveTag(&file)) {
        PositionCursor(*file, *t, recno_, record_.data());
      }
    } else {
      ActiveTag(&file);  // a stale or broken index fails here, not later
    }
  } catch (...) {
    index_name_ = previous;
    throw;
  }
}

// Turns search values into the tag's key bytes. A tag on one character field uses the padded text.
// A key of fields is built by writing the values into a blank row and evaluating the key there.
// Otherwise one value is encoded as a number or as text. For a character key given fewer values
// than it has parts, the key is cut to the width of the given parts and *partial is set.
std::string TTable::BuildKey(TCdxTag& tag, const std::vector<TValue>& values, bool* partial) const {
  // A tag without a parsed key has no parts, so only the single-value routes below apply.
  const auto& parts = tag.key ? tag.key->Parts() : std::vector<TExpression::TPart>{};
  *partial = false;
  // Only MACHINE order is searchable, because the key is compared as raw bytes.
  if (!tag.def.collation.empty() && tag.def.collation != "MACHINE") {
    throw EIndexError("a tag " + tag.def.name + " usa a ordem " + tag.def.collation +
                      ", que não é suportada para busca");
  }
  if (parts.size() == 1 && values.size() == 1 && parts[0].function == 0 && tag.keyType == 'C' &&
      header_.fields[parts[0].field].type == 'C') {
    // One character field: the key is the text, blank padded.
    std::string key = page_->FromUTF8(values[0].AsString());
    key.resize(tag.keyLength, ' ');
    return key;
  }
  if (!parts.empty() && values.size() <= parts.size() && tag.key) {
    // A blank row is the base, so parts with no value given evaluate as blank fields.
    std::string rec(header_.recordLength, ' ');
    for (const auto& f : header_.fields) BlankField(f, rec.data());
    size_t prefix = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const TFieldDef& f = header_.fields[parts[i].field];
      // A search key has the field's width: longer text is cut, as the key would be.
      PutFieldValue(f, rec.data(), values[i], *page_, TTextOverflow::Truncate);
      // prefix sums the widths of the parts given; e.g. a key CITY(20)+NAME(30) searched with one
      // value is cut to its first 20 bytes.
      prefix += parts[i].length;
    }
    std::string key = TCdxFile::EncodeKey(tag, tag.key->Evaluate(rec.data(), 0));
    // A numeric key is never cut: it keeps its full encoded width.
    if (values.size() < parts.size() && tag.keyType == 'C') {
      *partial = true;
      key.resize(std::min<size_t>(prefix, key.size()));
    }
    return key;
  }
  // Reached when the tag has no field parts or more values than parts; only one value can then be
  // encoded.
  if (values.size() != 1)
    throw EIndexError("a chave da tag " + tag.def.name + " não se divide em campos");
  if (tag.keyType == 'N') {
    // A date key takes the value's date number shifted by kJulianDayOfDelphiZero; zero, the blank
    // date, is left as zero.
    double n = tag.dateKey ? values[0].AsDateTime().value : values[0].AsFloat();
    if (tag.dateKey && n != 0) n += kJulianDayOfDelphiZero;
    return TCdxFile::EncodeNumber(n);
  }
  std::string key = page_->FromUTF8(values[0].AsString());
  if (key.size() < tag.keyLength) {
    key.resize(tag.keyLength, ' ');
  } else {
    key.resize(tag.keyLength);
  }
  return key;
}

// Seeks the first row whose key begins with the key built from values, skipping deleted and
// unreadable rows. On a match that row becomes current and the cursor stays on its entry.
// Otherwise the position is kept, the cursor is invalidated and false is returned.
bool TTable::FindKey(const std::vector<TValue>& values) {
  RequireBrowse("FindKey");
  TCdxFile* file = nullptr;
  TCdxTag* tag = ActiveTag(&file);
  if (!tag) throw EIndexError("FindKey na tabela " + name_ + " sem índice ativo");
  bool partial = false;
  std::string key = BuildKey(*tag, values, &partial);
  // A partial key is sought from the first key it begins.
  std::string padded;
  // A cut (partial) key is padded with NUL, the lowest byte, so the seek lands on the first key it
  // begins; e.g. "SP" for a 20-byte key seeks "SP" plus 18 NULs.
  if (key.size() != tag->keyLength) {
    padded = key;
    padded.resize(tag->keyLength, '\0');
  }
  bool ok = file->Seek(*tag, key.size() != tag->keyLength ? padded : key, 0, cursor_);
  // Only the built key's length is compared, so a partial key matches every key starting with it.
  while (ok && cursor_.key.compare(0, key.size(), key) == 0) {
    // A first byte of '*' is the deletion mark; such rows are passed over.
    if (ReadRecord(cursor_.recno, scratch_) && scratch_[0] != '*') {
      // Swapping avoids a copy; scratch_ keeps the old row only as a buffer.
      record_.swap(scratch_);
      SetCurrent(cursor_.recno);
      return true;
    }
    ok = file->Next(*tag, cursor_);
  }
  // Not found: the current row stays current.
  cursor_.valid = false;
  return false;
}

// Lands on the first non-deleted row whose key is equal to or after the sought key, with no prefix
// check. When none follows, only eof_ is set and recno_ is kept.
bool TTable::FindNearest(const std::vector<TValue>& values) {
  RequireBrowse("FindNearest");
  TCdxFile* file = nullptr;
  TCdxTag* tag = ActiveTag(&file);
  if (!tag) throw EIndexError("FindNearest na tabela " + name_ + " sem índice ativo");
  bool partial = false;
  std::string key = BuildKey(*tag, values, &partial);
  // Padding with NUL, or cutting, gives the seek a key of exactly keyLength bytes.
  key.resize(tag->keyLength, '\0');
  bool ok = file->Seek(*tag, key, 0, cursor_);
  std::string rec;
  while (ok) {
    if (ReadRecord(cursor_.recno, rec) && rec[0] != '*') {
      record_ = rec;
      SetCurrent(cursor_.recno);
      return true;
    }
    ok = file->Next(*tag, cursor_);
  }
  eof_ = true;
  return false;
}

// Compares one field of a raw row with a value by the field's type. A blank text matches a blank
// numeric field. Numbers match within 1e-9. Dates and date-times match on the whole day, so times
// are ignored. Other fields compare the code-page text with trailing spaces trimmed, so "ANA"
// matches "ANA   ". A value that cannot be converted matches nothing.
bool TTable::ValueEquals(int field, const TValue& v, const char* record) const {
  const TFieldDef& f = header_.fields[field];
  try {
    if (IsNumericFieldType(f.type)) {
      if (v.Kind() == TValueKind::Text && Trim(v.AsString()).empty())
        return Trim(RawField(f, record)).empty();
      return std::fabs(FieldNumber(f, record, false) - v.AsFloat()) < 1e-9;
    }
    if (f.type == 'D' || f.type == 'T') {
      return std::floor(FieldDate(f, record, false)) == std::floor(v.AsDateTime().value);
    }
    if (f.type == 'L') return FieldLogic(f, record) == v.AsBoolean();
  } catch (const EConversionError&) {
    return false;
  }
  std::string want = page_->FromUTF8(v.AsString());
  return TrimRight(RawField(f, record)) == TrimRight(want);
}

// A deleted row never matches; otherwise every listed field must equal its value. fields and
// values are taken index by index and must be the same length.
bool TTable::RowMatches(const char* record, const std::vector<int>& fields,
                        const std::vector<TValue>& values) const {
  if (record[0] == '*') return false;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (!ValueEquals(fields[k], values[k], record)) return false;
  }
  return true;
}

// Picks the tag that best narrows a Locate. Only tags of usable files qualify: computable,
// unfiltered, in MACHINE order and with a parsed key, since a FOR filter would leave rows out. n
// counts the leading key parts that are located fields; e.g. for NAME and CITY, CITY+NAME gives 2,
// CITY+AGE gives 1 and AGE+CITY is skipped.
TTable::TLocateTag TTable::LocateTag(const std::vector<int>& fields) {
  TLocateTag best;
  for (auto& f : indexes_) {
    if (!f.cdx || !f.stale.empty()) continue;
    for (auto& t : f.cdx->Tags()) {
      if (!t.Computable() || !t.def.forExpression.empty() || !t.key) continue;
      if (!t.def.collation.empty() && t.def.collation != "MACHINE") continue;
      const auto& parts = t.key->Parts();
      size_t n = 0;
      while (n < parts.size() &&
             std::find(fields.begin(), fields.end(), parts[n].field) != fields.end())
        ++n;
      if (n == 0) continue;
      // A numeric key cannot be cut to a prefix, so all its parts must be located fields.
      if (t.keyType == 'N' && n != parts.size()) continue;
      // The most parts wins; at a tie the active tag is preferred, so the walk is already in
      // display order.
      if (n > best.parts || (n == best.parts && t.def.name == index_name_)) {
        best.tag = &t;
        best.file = f.cdx.get();
        best.parts = n;
      }
    }
  }
  return best;
}

// Seeks the key prefix built from the located values of the tag's covered parts, then tests each
// row under it against all fields, because the key may be cut or padded. With the tag active, the
// first match is the answer. Otherwise the matches are gathered and the first in the active order,
// or the lowest number in record order, becomes current.
bool TTable::LocateByTag(const TLocateTag& by, const std::vector<int>& fields,
                         const std::vector<TValue>& values) {
  TCdxFile* active_file = nullptr;
  TCdxTag* active = ActiveTag(&active_file);
  std::vector<TValue> key_values;
  for (size_t p = 0; p < by.parts; ++p) {
    int field = by.tag->key->Parts()[p].field;
    // LocateTag counted only parts that are located fields, so the find always succeeds.
    size_t k = static_cast<size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
    key_values.push_back(values[k]);
  }
  bool partial = false;
  std::string key;
  try {
    key = BuildKey(*by.tag, key_values, &partial);
  } catch (const EConversionError&) {
    return false;  // a value that cannot be stored in the column matches no row
  }
  std::string probe = key;
  // Padded with NUL so the seek starts at the first key beginning with the prefix.
  probe.resize(by.tag->keyLength, '\0');
  TCdxFile::TCursor c;
  bool ok = by.file->Seek(*by.tag, probe, 0, c);
  std::vector<uint32_t> found;
  std::string rec, lowest;  // the row read last; the matching row of the lowest number
  while (ok && c.key.compare(0, key.size(), key) == 0) {
    if (ReadRecord(c.recno, rec) && RowMatches(rec.data(), fields, values)) {
      if (active == by.tag) {  // already in the active order: the row just read is the one
        record_.swap(rec);
        cursor_ = c;
        SetCurrent(c.recno);
        return true;
      }
      found.push_back(c.recno);
      // front keeps the lowest number and lowest its row: found {7} then 3 gives {7,3}, and the
      // swap makes it {3,7} with row 3 kept.
      if (found.size() == 1 || c.recno < found.front()) {  // the lowest number stays first
        std::swap(found.front(), found.back());
        lowest.swap(rec);
      }
    }
    ok = by.file->Next(*by.tag, c);
  }
  if (found.empty()) return false;
  if (!active) {  // record order: the lowest number, landed on as it was read
    record_.swap(lowest);
    SetCurrent(found.front());
    return true;
  }
  // GoTo reads the row again and places the active cursor on it.
  return GoTo(FirstInActiveOrder(found));
}

// Returns the number among recnos that comes first in the active order, comparing each row's
// current key and then its number. With one number that number is returned; in record order, or
// for a tag with no parsed key, the lowest.
uint32_t TTable::FirstInActiveOrder(const std::vector<uint32_t>& recnos) {
  TCdxFile* active_file = nullptr;
  TCdxTag* active = ActiveTag(&active_file);
  uint32_t pick = recnos.front();
  if (recnos.size() == 1) return pick;
  if (!active || !active->key) return *std::min_element(recnos.begin(), recnos.end());
  std::string best_key;
  std::string rec;
  for (uint32_t r : recnos) {
    ReadRecord(r, rec);
    std::string k = TCdxFile::RecordKey(*active, rec.data(), r);
    if (best_key.empty() || std::make_pair(k, r) < std::make_pair(best_key, pick)) {
      best_key = k;
      pick = r;
    }
  }
  return pick;
}

// Finds the first matching row by reading every row. In record order the rows are read from the
// read-ahead block. In the active order the tag is walked from its first displayed entry, Last
// then Prior for a descending tag, so the first match is the one shown first.
bool TTable::LocateByScan(const std::vector<int>& fields, const std::vector<TValue>& values) {
  TCdxFile* active_file = nullptr;
  TCdxTag* active = ActiveTag(&active_file);
  if (!active) {
    ReadHeaderCount();  // rows appended by others since
    for (uint32_t r = 1; r <= header_.recordCount; ++r) {
      const char* p = RecordPtr(r);
      if (RowMatches(p, fields, values)) {
        record_.assign(p, header_.recordLength);
        SetCurrent(r);
        return true;
      }
    }
    return false;
  }
  TCdxFile::TCursor c;
  bool ascending = !active->def.descending;
  bool ok = ascending ? active_file->First(*active, c) : active_file->Last(*active, c);
  std::string rec;
  while (ok) {
    if (ReadRecord(c.recno, rec) && RowMatches(rec.data(), fields, values)) {
      record_ = rec;
      cursor_ = c;
      SetCurrent(c.recno);
      return true;
    }
    ok = ascending ? active_file->Next(*active, c) : active_file->Prior(*active, c);
  }
  return false;
}

// Makes current the first row, in the active order, whose named fields all equal the values. Field
// names are resolved first, and an unknown name throws. Returns false, keeping the position, when
// no row matches.
bool TTable::Locate(const std::vector<std::string>& fields, const std::vector<TValue>& values) {
  RequireBrowse("Locate");
  if (fields.size() != values.size() || fields.empty()) {
    throw EXBaseError("Locate na tabela " + name_ + ": campos e valores não correspondem");
  }
  std::vector<int> idx;
  for (const auto& name : fields) {
    int i = FieldIndex(name);
    if (i < 0)
      throw EXBaseError("Campo " + name + " não encontrado na tabela " +
                        dbf_path_.filename().string());
    idx.push_back(i);
  }
  // Dropping the read-ahead block makes the scan read rows as they are now.
  block_count_ = 0;
  // A tag whose key begins with located columns narrows the search. The rows an
  // index names are read as they are now (ReadRecord reads the count again for a
  // row past it): only a walk in record order needs the count first.
  TLocateTag by = LocateTag(idx);
  return by.tag ? LocateByTag(by, idx, values) : LocateByScan(idx, values);
}

// Returns the entries of the tag from the first opened file that has it.
std::vector<TIndexEntry> TTable::IndexEntries(const std::string& tag) {
  std::string up = UpperAscii(tag);
  for (auto& f : indexes_) {
    if (!f.cdx) continue;
    if (TCdxTag* t = f.cdx->FindTag(up)) return f.cdx->Entries(*t);
  }
  throw EIndexError("Tag " + up + " não encontrada nos índices da tabela " + name_);
}

// Checks each tag of one file against the table's rows. Counts are always compared. A full check
// also compares every (key, number) pair. A quick check only seeks the last row's key. Every
// problem is added to out.
void TTable::CheckCounts(TIndexFile& f, std::vector<TIndexProblem>* out, bool full) {
  auto& tags = f.cdx->Tags();
  std::vector<std::vector<TIndexEntry>> expected(tags.size());
  std::vector<uint64_t> counts(tags.size(), 0);
  // Without a full check or a FOR filter, each tag is expected to hold one key per row, so no scan
  // is needed.
  bool need_scan = full;
  for (const auto& t : tags) need_scan |= !t.def.forExpression.empty();
  uint32_t n = header_.recordCount;
  if (need_scan) {
    for (uint32_t r = 1; r <= n; ++r) {
      const char* p = RecordPtr(r);
      for (size_t t = 0; t < tags.size(); ++t) {
        if (!tags[t].Computable()) continue;
        if (!TCdxFile::RecordIncluded(tags[t], p, r)) continue;
        ++counts[t];
        if (full) expected[t].push_back({TCdxFile::RecordKey(tags[t], p, r), r});
      }
    }
  } else {
    for (size_t t = 0; t < tags.size(); ++t) counts[t] = n;
  }
  for (size_t t = 0; t < tags.size(); ++t) {
    TCdxTag& tag = tags[t];
    // A filtered tag that cannot be computed has no known count (it stays zero), so it is skipped.
    if (!tag.Computable() && !tag.def.forExpression.empty()) continue;
    std::vector<TIndexEntry> have = f.cdx->Entries(tag);
    if (have.size() != counts[t]) {
      out->push_back({f.name, tag.def.name,
                      "tag " + tag.def.name + " tem " + std::to_string(have.size()) +
                          " chaves para " + std::to_string(counts[t]) + " registros"});
      // With counts that differ, the pairwise comparison below would run past one of the lists.
      continue;
    }
    if (full && tag.Computable()) {
      // Sorted by key then number, the same order SortedEntries builds tags in; only the first
      // differing entry is reported.
      std::sort(expected[t].begin(), expected[t].end(),
                [](const TIndexEntry& a, const TIndexEntry& b) {
                  return std::tie(a.key, a.recno) < std::tie(b.key, b.recno);
                });
      for (size_t i = 0; i < have.size(); ++i) {
        if (have[i].key != expected[t][i].key || have[i].recno != expected[t][i].recno) {
          out->push_back({f.name, tag.def.name,
                          "tag " + tag.def.name + " com chave errada para o registro " +
                              std::to_string(expected[t][i].recno)});
          break;
        }
      }
    } else if (!full && tag.Computable() && n > 0) {
      // The last row is where an interrupted append shows.
      const char* p = RecordPtr(n);
      if (TCdxFile::RecordIncluded(tag, p, n)) {
        std::string key = TCdxFile::RecordKey(tag, p, n);
        TCdxFile::TCursor c;
        // The seek is given the row number as well, and must land on exactly this key and row.
        if (!f.cdx->Seek(tag, key, n, c) || c.key != key || c.recno != n) {
          out->push_back({f.name, tag.def.name,
                          "tag " + tag.def.name + " sem a chave do registro " + std::to_string(n)});
        }
      }
    }
  }
}

// Checks every index file after reading the count again. A file that failed to open is reported
// with its reason. An error while checking one file becomes a problem for that file and the next
// is still checked. An empty result means nothing was found.
std::vector<TIndexProblem> TTable::CheckIndexes(bool full) {
  RequireBrowse("CheckIndexes");
  ReadHeaderCount();
  block_count_ = 0;
  std::vector<TIndexProblem> out;
  for (auto& f : indexes_) {
    if (!f.cdx) {
      out.push_back({f.name, "", f.stale});
      continue;
    }
    try {
      if (f.cdx->AbandonedWrite())
        out.push_back({f.name, "",
                       "o índice " + f.name +
                           " tem uma gravação interrompida (contador de alterações ímpar sem "
                           "gravação em curso)"});
      CheckCounts(f, &out, full);
    } catch (const EXBaseError& e) {
      out.push_back({f.name, "", e.what()});
    }
  }
  return out;
}

void TTable::Reindex() {
  RequireNoUnit("A reconstrução dos índices");
  // "*" rebuilds every index file with the tags it already has.
  CreateIndex({}, "*");
}

// Lists the files to rebuild and their tag definitions. "*" gives one job per index file with its
// current tags, and a file that failed to open stops the whole rebuild. Otherwise there is one
// job: the structural file named after the table in its folder when file is empty, else the
// connection's path for file. Its current tags are kept, and new tags replace those of the same
// name or are added.
std::vector<TTable::TIndexJob> TTable::IndexJobs(const std::vector<TTagDef>& new_tags,
                                                 const std::string& file) {
  std::vector<TIndexJob> jobs;
  if (file == "*") {
    for (auto& f : indexes_) {
      TIndexJob j;
      j.path = f.cdx ? f.cdx->Path() : connection_.ResolveExisting(f.name, ".CDX");
      if (!f.cdx)
        throw EIndexError(f.stale + " — recrie o arquivo com CreateIndex informando as tags");
      for (const auto& t : f.cdx->Tags()) j.defs.push_back(t.def);
      jobs.push_back(std::move(j));
    }
    return jobs;
  }
  std::filesystem::path stem = dbf_path_.parent_path() / dbf_path_.stem();
  TIndexJob j;
  j.structural = file.empty();
  j.path = j.structural ? stem.string() + ".CDX" : connection_.PathFor(file, ".CDX").string();
  auto existing = connection_.Resolve(j.path.filename().string(), "");
  // A file the connection already finds is used at its found path, so the open file's tags are
  // matched below.
  if (!existing.empty()) j.path = existing;
  for (auto& f : indexes_) {
    if (f.cdx && f.cdx->Path() == j.path) {
      for (const auto& t : f.cdx->Tags()) j.defs.push_back(t.def);
    }
  }
  for (auto t : new_tags) {
    t.name = UpperAscii(t.name);
    // Tag names must be 1 to 10 characters after folding.
    if (t.name.empty() || t.name.size() > 10)
      throw EIndexError("nome de tag inválido: '" + t.name + "'");
    auto same = std::find_if(j.defs.begin(), j.defs.end(),
                             [&](const TTagDef& d) { return d.name == t.name; });
    if (same != j.defs.end()) {
      *same = t;
    } else {
      j.defs.push_back(t);
    }
  }
  jobs.push_back(std::move(j));
  return jobs;
}

// Builds a tag from its definition by parsing the key and any FOR filter against the table's
// fields. The key's type and width come from evaluating it on a blank row: text keeps its length,
// logic takes 1, and anything else is numeric with 8 bytes, flagged when it is a date. E.g.
// UPPER(NAME) on a 30-character field gives C, 30.
TCdxTag TTable::CompileTag(const TTagDef& d) const {
  TCdxTag t;
  t.def = d;
  t.key = TExpression::Parse(d.keyExpression, header_.fields, *page_);
  if (!d.forExpression.empty())
    t.filter = TExpression::Parse(d.forExpression, header_.fields, *page_);
  if (!d.collation.empty() && d.collation != "MACHINE") {
    throw EIndexError("a ordem " + d.collation + " da tag " + d.name + " não é suportada");
  }
  // The key's type and length are those of the key of a blank row.
  std::string blank(header_.recordLength, ' ');
  for (const auto& f : header_.fields) BlankField(f, blank.data());
  TExprValue v = t.key->Evaluate(blank.data(), 0);
  t.keyType = v.type == TExprValue::TType::Char    ? 'C'
              : v.type == TExprValue::TType::Logic ? 'L'
                                                   : 'N';
  t.dateKey = v.type == TExprValue::TType::Date;
  t.keyLength = static_cast<uint16_t>(t.keyType == 'N' ? 8 : t.keyType == 'L' ? 1 : v.s.size());
  // Widths outside 1..240 are rejected.
  if (t.keyLength == 0 || t.keyLength > 240) {
    throw EIndexError("a chave da tag " + d.name + " tem tamanho inválido (" +
                      std::to_string(t.keyLength) + ")");
  }
  return t;
}

// Reads every row once, collecting the key of each included row for each tag, then sorts each tag
// by key and number. A unique tag keeps only the first, lowest-numbered, row per key: A/5, A/2,
// B/1 sort to A/2, A/5, B/1 and keep A/2, B/1.
std::vector<std::vector<TIndexEntry>> TTable::SortedEntries(const std::vector<TCdxTag>& tags) {
  std::vector<std::vector<TIndexEntry>> entries(tags.size());
  for (uint32_t r = 1; r <= header_.recordCount; ++r) {
    const char* p = RecordPtr(r);
    for (size_t t = 0; t < tags.size(); ++t) {
      if (TCdxFile::RecordIncluded(tags[t], p, r))
        entries[t].push_back({TCdxFile::RecordKey(tags[t], p, r), r});
    }
  }
  for (size_t t = 0; t < tags.size(); ++t) {
    auto& e = entries[t];
    std::sort(e.begin(), e.end(), [](const TIndexEntry& a, const TIndexEntry& b) {
      return std::tie(a.key, a.recno) < std::tie(b.key, b.recno);
    });
    if (tags[t].def.unique) {
      e.erase(
          std::unique(e.begin(), e.end(),
                      [](const TIndexEntry& a, const TIndexEntry& b) { return a.key == b.key; }),
          e.end());
    }
  }
  return entries;
}

// Compiles one job's tags, builds the whole index file image from the sorted entries and queues it
// at offset 0 in the batch. The file is opened, or created when absent, and kept in files so the
// batch can write it at commit.
void TTable::AddIndexImage(const TIndexJob& j, TWriteBatch& batch,
                           std::vector<std::unique_ptr<TFile>>& files) {
  std::vector<TCdxTag> compiled;
  for (const auto& d : j.defs) compiled.push_back(CompileTag(d));
  std::vector<std::vector<TIndexEntry>> entries = SortedEntries(compiled);
  std::vector<std::pair<TTagDef, uint16_t>> defs;
  std::vector<char> types;
  for (const auto& t : compiled) {
    defs.emplace_back(t.def, t.keyLength);
    types.push_back(t.keyType);
  }
  auto target = std::make_unique<TFile>();
  uint32_t counter = 0;
  std::error_code ec;
  if (std::filesystem::exists(j.path, ec)) {
    target->Open(j.path, true);
    unsigned char b[4] = {0, 0, 0, 0};
    target->ReadAt(8, b, 4);
    // The change counter at byte 8 goes up by two, so it changes while keeping its parity.
    counter = Le32(b) + 2;
  } else {
    target->Create(j.path);
  }
  std::string image = TCdxFile::BuildImage(defs, types, entries, counter, header_.recordCount);
  // Keep the file at least as long: other processes may hold it open.
  if (image.size() < target->Size()) image.resize(target->Size(), '\0');
  batch.Add(*target, 0, std::move(image));
  // A structural file sets bit 0x01 of the table flags once, written at byte 28 of the table in
  // the same batch.
  if (j.structural && !(header_.tableFlags & 0x01)) {
    header_.tableFlags |= 0x01;
    batch.Add(dbf_, 28, std::string(1, static_cast<char>(header_.tableFlags)));
  }
  files.push_back(std::move(target));
  // Other files are registered with the connection by file name.
  if (!j.structural) connection_.RegisterIndexFiles(name_, {j.path.filename().string()});
}

// Rebuilds index files as one journaled batch. The table lock is taken unless already held, and
// dropped on every way out by the guard. The jobs are listed before the write lock is waited for.
// Under the write lock the count is read again and all images are built, then committed. The write
// lock is released on both paths. The indexes are then reopened and the current row is placed in
// the rebuilt order.
void TTable::CreateIndex(const std::vector<TTagDef>& new_tags, const std::string& file) {
  RequireBrowse("Reindex");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  // A lock already held by the caller is left for the caller to release.
  const bool own_table_lock = !table_locked_;
  if (own_table_lock && !TryLockTable()) {
    throw ELockRefused("Não foi possível reindexar a tabela " + name_ +
                       ": ela está em uso por outro usuário");
  }
  // The table lock taken here is released on every way out.
  struct TTableLockRelease {
    TTable* table;
    void Now() {
      if (table) table->UnlockTable();
      table = nullptr;
    }
    ~TTableLockRelease() { Now(); }
  } release{own_table_lock ? this : nullptr};

  std::vector<TIndexJob> jobs = IndexJobs(new_tags, file);
  if (!dbf_.WaitLock(kWriteLockOffset, 1, true, connection_.LockTimeoutMs))
    throw ELockRefused("Tabela " + name_ + " ocupada por outra gravação");
  try {
    PrepareSoleWrite();
    ReadHeaderCount();
    block_count_ = 0;
    TWriteBatch batch;
    std::vector<std::unique_ptr<TFile>> fresh_files;
    for (const auto& j : jobs) AddIndexImage(j, batch, fresh_files);
    for (auto& f : indexes_) {
      if (f.cdx) f.cdx->AbortWrite();
    }
    batch.Commit(JournalPath(), connection_.SyncWrites);
  } catch (...) {
    dbf_.Unlock(kWriteLockOffset, 1);
    throw;
  }
  dbf_.Unlock(kWriteLockOffset, 1);
  // The table lock is released before the indexes are reopened.
  release.Now();
  OpenIndexes();
  // SetIndexName places the cursor on the current row in the rebuilt tag.
  if (recno_ != 0 && !eof_ && !bof_) SetIndexName(index_name_);
}

}  // namespace xbase
