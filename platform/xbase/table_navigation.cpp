// TTable: reading rows and moving through them in record or index order.
#include "platform/xbase/table.h"

#include <algorithm>

#include "platform/xbase/byte_order.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"

namespace xbase {

// ---------------------------------------------------------------- reading

void TTable::ReadHeaderCount() {
  // Reads the row count from byte 4 of the table. When it changed, the file must be long enough
  // for that many rows, e.g. header 264 and rows of 100 with count 50 need 5264 bytes. The new
  // count also drops the read-ahead block.
  unsigned char b[4];
  dbf_.ReadExact(4, b, 4, "cabeçalho da tabela");
  uint32_t count = Le32(b);
  if (count != header_.recordCount) {
    uint64_t needed = header_.headerLength + static_cast<uint64_t>(count) * header_.recordLength;
    if (dbf_.Size() < needed) {
      throw ECorruptFile("Tabela " + dbf_path_.filename().string() +
                         " corrompida: o arquivo termina antes do registro " +
                         std::to_string(count) + " indicado no cabeçalho");
    }
    header_.recordCount = count;
    block_count_ = 0;
  }
}

bool TTable::ReadRecord(uint32_t recno, std::string& out) {
  if (recno < 1) return false;
  // A row past the count this table read was appended since (by another program, found
  // through an index): the count is read again.
  if (recno > header_.recordCount) ReadHeaderCount();
  // The number may still be past the count after reading it again; there is no such row then.
  if (recno > header_.recordCount) return false;
  out.resize(header_.recordLength);
  dbf_.ReadExact(header_.RecordOffset(recno), out.data(), out.size(), "registro");
  // Kept edits are laid over the row, so this table reads its own unwritten edits.
  if (!kept_.empty()) OverlayKept(recno, 1, out.data());
  return true;
}

// Returns the row from the read-ahead block, reading a new block starting at recno on a miss. The
// pointer holds until the next miss or reset. A block has readAhead / recordLength rows, at least
// one and no more than remain: with 4096 and 100, 40 rows, or 6 from row 95 of 100. Callers pass
// rows within the count.
const char* TTable::RecordPtr(uint32_t recno) {
  if (recno >= block_first_ && recno < block_first_ + block_count_) {
    return block_.data() + static_cast<size_t>(recno - block_first_) * header_.recordLength;
  }
  size_t per = std::max<size_t>(1, options_.readAhead / header_.recordLength);
  uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(per, header_.recordCount - recno + 1));
  // Stamped before it is read: a write in between makes it look written.
  block_stamp_ = dbf_.Stamp();
  block_.resize(static_cast<size_t>(count) * header_.recordLength);
  dbf_.ReadExact(header_.RecordOffset(recno), block_.data(), block_.size(), "registro");
  if (!kept_.empty()) OverlayKept(recno, count, block_.data());
  block_first_ = recno;
  block_count_ = count;
  return block_.data();
}

void TTable::SetCurrent(uint32_t recno) {
  recno_ = recno;
  eof_ = bof_ = false;
}

// Sets only one edge flag; the other is left as it was.
void TTable::ClearPosition(bool at_end) {
  if (at_end) {
    eof_ = true;
  } else {
    bof_ = true;
  }
}

// Returns the active tag and its file, or null in record order, leaving *file untouched. The found
// tag is cached under its name. A stale file throws on each call, and a name no file has throws.
TCdxTag* TTable::ActiveTag(TCdxFile** file) {
  if (index_name_.empty()) return nullptr;
  if (active_tag_ && active_name_ == index_name_) {
    RequireUsable(*active_file_);
    *file = active_file_->cdx.get();
    return active_tag_;
  }
  for (auto& f : indexes_) {
    if (!f.cdx) continue;
    if (TCdxTag* t = f.cdx->FindTag(index_name_)) {
      RequireUsable(f);
      *file = f.cdx.get();
      active_tag_ = t;
      active_file_ = &f;
      active_name_ = index_name_;
      return t;
    }
  }
  throw EIndexError("Tag " + index_name_ + " não encontrada nos índices da tabela " + name_);
}

// Places the cursor on the row's entry, seeking its key together with its number.
void TTable::PositionCursor(TCdxFile& file, TCdxTag& tag, uint32_t recno, const char* record) {
  if (tag.key) {
    file.Seek(tag, TCdxFile::RecordKey(tag, record, recno), recno, cursor_);
    return;
  }
  // A key this engine cannot compute: find the row by walking the tag.
  for (bool ok = file.First(tag, cursor_); ok; ok = file.Next(tag, cursor_)) {
    if (cursor_.recno == recno) return;
  }
}

void TTable::RequireUsable(const TIndexFile& f) const {
  if (!f.stale.empty()) throw EIndexError(f.stale);
}

// Requires an open table in browse state; during a bulk load only Append passes.
void TTable::RequireBrowse(const char* what) const {
  if (state_ == TDataSetState::Inactive)
    throw EXBaseError("A tabela " + name_ + " não está aberta");
  if (bulk_ && std::string_view(what) != "Append") {
    throw EXBaseError(std::string(what) + ": a tabela " + name_ +
                      " está em carga em lote (use EndBulk)");
  }
  if (state_ != TDataSetState::Browse) {
    throw EXBaseError(std::string(what) + ": a tabela " + name_ +
                      " está em edição (use Post ou Cancel)");
  }
}

// Moves one non-deleted row from `from` in record order, passing over deleted rows. from 0 forward
// starts at row 1, and count+1 backward at the last row. Forward past the count reads it again
// before setting eof_; backward past row 1 sets bof_.
void TTable::NaturalMove(uint32_t from, bool forward) {
  // The rows read ahead by an earlier move are the file's only while nobody
  // wrote it since (this process or another program): a walk that does much
  // between two rows reads the next one as it is now.
  if (block_count_ > 0 && dbf_.Stamp() != block_stamp_) block_count_ = 0;
  uint32_t r = from;
  while (true) {
    if (forward) {
      ++r;
      if (r > header_.recordCount) {
        ReadHeaderCount();  // rows appended by others since
        if (r > header_.recordCount) {
          ClearPosition(true);
          return;
        }
      }
    } else {
      if (r <= 1) {
        ClearPosition(false);
        return;
      }
      --r;
    }
    const char* p = RecordPtr(r);
    if (p[0] != '*') {
      record_.assign(p, header_.recordLength);
      SetCurrent(r);
      return;
    }
  }
}

// Moves one non-deleted row in the active order, or to the first or last displayed row when
// from_edge is set. Running off the end sets eof_ forward or bof_ backward and keeps recno_.
// Callers call it only when ActiveTag returned a tag.
bool TTable::MoveIndex(bool forward, bool from_edge) {
  TCdxFile* file = nullptr;
  TCdxTag* tag = ActiveTag(&file);
  // A descending tag walks its entries backwards, so Next on it uses Prior.
  bool ascending = forward != tag->def.descending;
  bool ok;
  if (!from_edge && !cursor_.valid && recno_ != 0) {
    // Back from Eof/Bof (or a failed FindKey): start again at the current row.
    PositionCursor(*file, *tag, recno_, record_.data());
  }
  if (from_edge) {
    ok = ascending ? file->First(*tag, cursor_) : file->Last(*tag, cursor_);
  } else {
    ok = ascending ? file->Next(*tag, cursor_) : file->Prior(*tag, cursor_);
  }
  while (ok) {
    if (ReadRecord(cursor_.recno, scratch_) && scratch_[0] != '*') {
      record_.swap(scratch_);
      SetCurrent(cursor_.recno);
      return true;
    }
    ok = ascending ? file->Next(*tag, cursor_) : file->Prior(*tag, cursor_);
  }
  ClearPosition(forward);
  return false;
}

// Moves to the first row, reading the count again and dropping the read-ahead block first. An
// empty table sets both eof_ and bof_ and clears recno_.
void TTable::First() {
  RequireBrowse("First");
  ReadHeaderCount();
  block_count_ = 0;
  eof_ = bof_ = false;
  TCdxFile* file = nullptr;
  if (ActiveTag(&file)) {
    if (!MoveIndex(true, true)) eof_ = bof_ = true;
  } else {
    NaturalMove(0, true);
    if (eof_) bof_ = true;
  }
  if (eof_) recno_ = 0;
}

void TTable::Last() {
  RequireBrowse("Last");
  ReadHeaderCount();
  block_count_ = 0;
  eof_ = bof_ = false;
  TCdxFile* file = nullptr;
  if (ActiveTag(&file)) {
    if (!MoveIndex(false, true)) eof_ = bof_ = true;
  } else {
    NaturalMove(header_.recordCount + 1, false);
    if (bof_) eof_ = true;
  }
  if (bof_ && eof_) recno_ = 0;
}

// At eof_, or with no current row, only eof_ is set and nothing moves.
void TTable::Next() {
  RequireBrowse("Next");
  if (eof_ || recno_ == 0) {
    eof_ = true;
    return;
  }
  bof_ = false;
  TCdxFile* file = nullptr;
  if (ActiveTag(&file)) {
    MoveIndex(true, false);
  } else {
    NaturalMove(recno_, true);
  }
}

void TTable::Prior() {
  RequireBrowse("Prior");
  if (bof_ || recno_ == 0) {
    bof_ = true;
    return;
  }
  eof_ = false;
  TCdxFile* file = nullptr;
  if (ActiveTag(&file)) {
    MoveIndex(false, false);
  } else {
    NaturalMove(recno_, false);
  }
}

// With no current row this calls First, which moves the table.
bool TTable::IsEmpty() {
  RequireBrowse("IsEmpty");
  if (recno_ != 0) return false;
  First();
  return eof_;
}

// Makes row recno current when it exists and is not deleted; otherwise returns false with the
// position unchanged.
bool TTable::GoTo(uint32_t recno) {
  RequireBrowse("GoTo");
  // ReadRecord reads the count again for a row past the one this table knows.
  std::string rec;
  if (!ReadRecord(recno, rec) || rec[0] == '*') return false;
  record_ = rec;
  SetCurrent(recno);
  TCdxFile* file = nullptr;
  if (TCdxTag* tag = ActiveTag(&file)) {
    PositionCursor(*file, *tag, recno, record_.data());
  }
  return true;
}

uint32_t TTable::RecordCount() {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  ReadHeaderCount();
  return header_.recordCount;
}

// Counts the rows not marked deleted, reading every row through the read-ahead block.
uint32_t TTable::VisibleRecordCount() {
  ReadHeaderCount();
  uint32_t n = 0;
  for (uint32_t r = 1; r <= header_.recordCount; ++r) {
    if (RecordPtr(r)[0] != '*') ++n;
  }
  return n;
}

uint32_t TTable::RawRecordCount() {
  ReadHeaderCount();
  return header_.recordCount;
}

// Copies up to count raw rows starting at first, deleted ones included, with kept edits laid over
// them. It uses the count this table last read and returns how many rows were copied, 0 when first
// is out of range.
uint32_t TTable::ReadRawRecords(uint32_t first, uint32_t count, std::string& out) {
  if (first < 1 || first > header_.recordCount) return 0;
  count = static_cast<uint32_t>(std::min<uint64_t>(count, header_.recordCount - first + 1));
  out.resize(static_cast<size_t>(count) * header_.recordLength);
  dbf_.ReadExact(header_.RecordOffset(first), out.data(), out.size(), "registro");
  if (!kept_.empty()) OverlayKept(first, count, out.data());
  return count;
}

// Finds the first usable tag whose key is the single field, with the same conditions as LocateTag:
// usable file, computable, unfiltered, MACHINE order.
bool TTable::FieldTag(int field, TCdxFile** file, TCdxTag** tag) {
  for (auto& f : indexes_) {
    if (!f.cdx || !f.stale.empty()) continue;
    for (auto& t : f.cdx->Tags()) {
      if (!t.Computable() || !t.key || !t.def.forExpression.empty()) continue;
      if (!t.def.collation.empty() && t.def.collation != "MACHINE") continue;
      if (t.key->SingleField() != field) continue;
      *file = f.cdx.get();
      *tag = &t;
      return true;
    }
  }
  return false;
}

}  // namespace xbase
