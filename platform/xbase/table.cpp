#include "platform/xbase/table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <system_error>

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"

namespace xbase {
namespace {

constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFEull;
constexpr uint64_t kWriteLockOffset = 0x7FFFFFFFull;
constexpr uint64_t kTableLockStart = 0x3FFFFFFFull;
constexpr uint64_t kTableLockLength = 0x40000000ull;
constexpr size_t kReadAhead = 256 * 1024;

uint64_t RecordLockOffset(uint32_t recno) {
  return kHeaderLockOffset - recno;
}

std::string Le32Bytes(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

bool IsNumericType(char t) {
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
}

// Writes a typed value into a field of a record buffer (not memos).
void PutValue(const TFieldDef& f, char* record, const TValue& v, const TCodePage& page) {
  if (v.IsNull()) {
    BlankField(f, record);
    return;
  }
  switch (f.type) {
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
      PutFieldNumber(f, record, v.AsFloat());
      return;
    case 'B':
      if (f.length == 8) {
        PutFieldNumber(f, record, v.AsFloat());
        return;
      }
      break;
    case 'D':
    case 'T':
      PutFieldDate(f, record, v.AsDateTime().value);
      return;
    case 'L':
      PutFieldLogic(f, record, v.AsBoolean());
      return;
    default:
      break;
  }
  PutFieldText(f, record, page.FromUtf8(v.AsString()));
}

}  // namespace

// ====================================================================== TField

const TFieldDef& TField::Def() const {
  return table_->FieldDefs()[index_];
}

std::string TField::AsString() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  const TCodePage& page = table_->CodePage();
  switch (f.type) {
    case 'N':
    case 'F':
      return std::string(Trim(RawField(f, rec)));
    case 'I':
      return std::to_string(static_cast<int64_t>(FieldNumber(f, rec, false)));
    case 'Y':
    case 'B':
      if (IsBinaryNumeric(f)) return TValue(FieldNumber(f, rec, false)).AsString();
      break;
    case 'D': {
      double d = FieldDate(f, rec, false);
      // Malformed bytes come back as they are, so a date parse of the text
      // fails loudly instead of reading as an empty date.
      if (d == 0) return page.ToUtf8(Trim(RawField(f, rec)));
      return FormatDate(TDateTime(d));
    }
    case 'T': {
      double d = FieldDate(f, rec, false);
      if (d == 0) return "";
      int h, m, s, ms;
      TDateTime(d).DecodeTime(h, m, s, ms);
      char buf[16];
      std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", h, m, s);
      return FormatDate(TDateTime(d)) + buf;
    }
    case 'L':
      if (Trim(RawField(f, rec)).empty() || rec[f.offset] == '?') return "";
      return FieldLogic(f, rec) ? "True" : "False";
    default:
      break;
  }
  if (f.IsMemo()) return page.ToUtf8(table_->ReadMemo(f));
  return page.ToUtf8(TrimRight(RawField(f, rec)));
}

int64_t TField::AsInteger() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (IsNumericType(f.type)) return static_cast<int64_t>(std::llround(FieldNumber(f, rec, true)));
  if (f.type == 'D' || f.type == 'T') return static_cast<int64_t>(FieldDate(f, rec, true));
  if (f.type == 'L') return FieldLogic(f, rec) ? 1 : 0;
  return TValue(AsString()).AsInteger();
}

double TField::AsFloat() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (IsNumericType(f.type)) return FieldNumber(f, rec, true);
  if (f.type == 'D' || f.type == 'T') return FieldDate(f, rec, true);
  if (f.type == 'L') return FieldLogic(f, rec) ? 1 : 0;
  return ParseNumber(AsString());
}

double TField::AsCurrency() const {
  return std::round(AsFloat() * 100.0) / 100.0;
}

TDateTime TField::AsDateTime() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (f.type == 'D' || f.type == 'T') return TDateTime(FieldDate(f, rec, true));
  if (IsNumericType(f.type)) return TDateTime(FieldNumber(f, rec, true));
  return ParseDate(AsString());
}

bool TField::AsBoolean() const {
  const TFieldDef& f = Def();
  if (f.type == 'L') return FieldLogic(f, table_->CurrentRecord());
  if (IsNumericType(f.type)) return AsFloat() != 0;
  return TValue(AsString()).AsBoolean();
}

TValue TField::Value() const {
  const TFieldDef& f = Def();
  if (IsEmpty() && f.type != 'C' && !f.IsMemo()) return TValue();
  switch (f.type) {
    case 'N':
    case 'F':
      if (f.decimals == 0) return TValue(AsInteger());
      return TValue(AsFloat());
    case 'I':
      return TValue(AsInteger());
    case 'Y':
    case 'B':
      if (IsBinaryNumeric(f)) return TValue(AsFloat());
      break;
    case 'D':
    case 'T':
      return TValue(AsDateTime());
    case 'L':
      return TValue::Bool(AsBoolean());
    default:
      break;
  }
  return TValue(AsString());
}

bool TField::IsEmpty() const {
  const TFieldDef& f = Def();
  const char* rec = table_->CurrentRecord();
  if (f.IsMemo()) return table_->ReadMemo(f).empty();
  std::string_view raw = RawField(f, rec);
  bool binary = IsBinaryNumeric(f) || f.type == 'T';
  for (char c : raw) {
    if (binary ? c != '\0' : (c != ' ' && c != '\0')) return false;
  }
  return true;
}

std::string TField::AsBytes() const {
  const TFieldDef& f = Def();
  if (f.IsMemo()) return table_->ReadMemo(f);
  return std::string(RawField(f, table_->CurrentRecord()));
}

void TField::SetAsBytes(std::string_view bytes) {
  const TFieldDef& f = Def();
  char* rec = table_->EditRecord();
  if (f.IsMemo()) {
    table_->SetMemo(index_, std::string(bytes));
    return;
  }
  PutFieldText(f, rec, bytes);
}

void TField::SetAsString(std::string_view text) {
  SetValue(TValue(text));
}
void TField::SetAsInteger(int64_t v) {
  SetValue(TValue(v));
}
void TField::SetAsFloat(double v) {
  SetValue(TValue(v));
}
void TField::SetAsCurrency(double v) {
  SetValue(TValue(std::round(v * 100.0) / 100.0));
}
void TField::SetAsDateTime(TDateTime v) {
  SetValue(TValue(v));
}
void TField::SetAsBoolean(bool v) {
  SetValue(TValue::Bool(v));
}
void TField::Clear() {
  SetValue(TValue());
}

void TField::SetValue(const TValue& v) {
  const TFieldDef& f = Def();
  char* rec = table_->EditRecord();
  if (f.IsMemo()) {
    table_->SetMemo(index_, table_->CodePage().FromUtf8(v.AsString()));
    return;
  }
  try {
    PutValue(f, rec, v, table_->CodePage());
  } catch (const EConversionError& e) {
    throw EConversionError(std::string(e.what()) + " (campo " + f.name + " da tabela " +
                           table_->TableName() + ")");
  }
}

// ====================================================================== TTable

TTable::TTable(TConnection& connection, std::string table_name, TTableOptions options)
    : connection_(connection), name_(std::move(table_name)), options_(std::move(options)) {}

TTable::~TTable() {
  try {
    Close();
  } catch (...) {
  }
}

std::filesystem::path TTable::JournalPath() const {
  return dbf_path_.string() + "-journal";
}

void TTable::Recover() {
  std::error_code ec;
  if (!std::filesystem::exists(JournalPath(), ec)) return;
  TFile f;
  try {
    f.Open(dbf_path_, true);
  } catch (const EXBaseError&) {
    return;  // no write access: a writer will recover it
  }
  if (f.TryLock(kWriteLockOffset, 1, true)) {
    RecoverJournal(JournalPath());
    f.Unlock(kWriteLockOffset, 1);
  }
}

void TTable::Open() {
  if (Active()) return;
  dbf_path_ = connection_.ResolveExisting(name_, ".DBF");
  Recover();
  dbf_.Open(dbf_path_, !options_.readOnly);
  header_ = ReadDbfHeader(dbf_);
  page_ = &TCodePage::ForDriverByte(header_.codePage);
  bool has_memo = std::any_of(header_.fields.begin(), header_.fields.end(),
                              [](const TFieldDef& f) { return f.IsMemo(); });
  if (has_memo) {
    std::filesystem::path stem = dbf_path_.parent_path() / dbf_path_.stem();
    auto fpt = connection_.Resolve((stem.string() + ".FPT"), "");
    if (fpt.empty()) fpt = connection_.Resolve((stem.string() + ".DBT"), "");
    if (fpt.empty()) {
      throw ECorruptFile("Tabela " + dbf_path_.filename().string() +
                         ": arquivo de memo (.FPT) não encontrado");
    }
    memo_.Open(fpt, !options_.readOnly);
  }
  if (!options_.indexFiles.empty()) connection_.RegisterIndexFiles(name_, options_.indexFiles);
  OpenIndexes();
  state_ = TDataSetState::Browse;
  record_.assign(header_.recordLength, ' ');
  for (const auto& f : header_.fields) BlankField(f, record_.data());
  index_name_.clear();
  if (!options_.indexName.empty()) SetIndexName(options_.indexName);
  First();
}

void TTable::OpenIndexes() {
  active_tag_ = nullptr;
  active_file_ = nullptr;
  indexes_.clear();
  std::vector<std::filesystem::path> paths;
  std::filesystem::path stem = dbf_path_.parent_path() / dbf_path_.stem();
  auto structural = connection_.Resolve(stem.string() + ".CDX", "");
  if (!structural.empty()) paths.push_back(structural);
  for (const auto& name : connection_.IndexFilesOf(name_)) {
    auto p = connection_.ResolveExisting(name, ".CDX");
    if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
  }
  for (const auto& p : paths) {
    TIndexFile f;
    f.name = p.filename().string();
    f.cdx = std::make_unique<TCdxFile>();
    try {
      f.cdx->Open(p, !options_.readOnly, header_.fields, *page_);
    } catch (const ECorruptFile& e) {
      f.stale = e.what();
      f.cdx.reset();
      indexes_.push_back(std::move(f));
      continue;
    }
    if (f.cdx->StampedRecordCount() != header_.recordCount) {
      // Written by someone else since our last write, or left behind by a
      // crash: make sure it still agrees with the table.
      std::vector<TIndexProblem> problems;
      try {
        CheckCounts(f, &problems, false);
      } catch (const EXBaseError& e) {
        problems.push_back({f.name, "", e.what()});
      }
      if (!problems.empty()) {
        f.stale = "O índice " + f.name + " não confere com a tabela " +
                  dbf_path_.filename().string() + " (" + problems.front().description +
                  "); reconstrua os índices";
      }
    }
    indexes_.push_back(std::move(f));
  }
}

void TTable::Close() {
  if (!Active()) return;
  active_tag_ = nullptr;
  active_file_ = nullptr;
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) Cancel();
  CancelAppendGroup();
  if (header_locked_) UnlockHeader();
  if (table_locked_) UnlockTable();
  indexes_.clear();
  memo_ = TMemoFile();
  // The emptied journal left by writes goes with the table (under the
  // write lock, so no writer is using it).
  std::error_code ec;
  if (!options_.readOnly && std::filesystem::exists(JournalPath(), ec) &&
      dbf_.TryLock(kWriteLockOffset, 1, true)) {
    if (std::filesystem::file_size(JournalPath(), ec) == 0)
      std::filesystem::remove(JournalPath(), ec);
    dbf_.Unlock(kWriteLockOffset, 1);
  }
  dbf_.Close();
  state_ = TDataSetState::Inactive;
  block_count_ = 0;
  recno_ = 0;
  eof_ = bof_ = true;
}

std::vector<std::string> TTable::FieldNames() const {
  std::vector<std::string> out;
  for (const auto& f : header_.fields) {
    if (!f.IsHidden()) out.push_back(f.name);
  }
  return out;
}

int TTable::FieldIndex(std::string_view name) const {
  std::string up = UpperAscii(std::string(Trim(name)));
  for (size_t i = 0; i < header_.fields.size(); ++i) {
    if (header_.fields[i].name == up) return static_cast<int>(i);
  }
  return -1;
}

TField TTable::FieldByName(std::string_view name) {
  int i = FieldIndex(name);
  if (i < 0) {
    throw EXBaseError("Campo " + std::string(name) + " não encontrado na tabela " +
                      dbf_path_.filename().string());
  }
  return TField(this, i);
}

const char* TTable::CurrentRecord() const {
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return edit_.data();
  return record_.data();
}

char* TTable::EditRecord() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) {
    throw EXBaseError("A tabela " + name_ + " não está em edição");
  }
  return edit_.data();
}

std::string TTable::ReadMemo(const TFieldDef& f) const {
  int idx = static_cast<int>(&f - header_.fields.data());
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) {
    for (const auto& [field, bytes] : memo_edits_) {
      if (field == idx) return bytes;
    }
  }
  uint32_t block = FieldMemoBlock(f, CurrentRecord(), header_.BinaryMemoPointers(f));
  if (block == 0 || !memo_.IsOpen()) return "";
  return memo_.Read(block);
}

void TTable::SetMemo(int field, std::string bytes) {
  EditRecord();
  for (auto& [f, b] : memo_edits_) {
    if (f == field) {
      b = std::move(bytes);
      return;
    }
  }
  memo_edits_.emplace_back(field, std::move(bytes));
}

// ---------------------------------------------------------------- reading

void TTable::ReadHeaderCount() {
  unsigned char b[4];
  dbf_.ReadExact(4, b, 4, "cabeçalho da tabela");
  uint32_t count = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                   (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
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
  if (recno < 1 || recno > header_.recordCount) return false;
  out.resize(header_.recordLength);
  dbf_.ReadExact(header_.RecordOffset(recno), out.data(), out.size(), "registro");
  return true;
}

const char* TTable::RecordPtr(uint32_t recno) {
  if (recno >= block_first_ && recno < block_first_ + block_count_) {
    return block_.data() + static_cast<size_t>(recno - block_first_) * header_.recordLength;
  }
  size_t per = std::max<size_t>(1, kReadAhead / header_.recordLength);
  uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(per, header_.recordCount - recno + 1));
  block_.resize(static_cast<size_t>(count) * header_.recordLength);
  dbf_.ReadExact(header_.RecordOffset(recno), block_.data(), block_.size(), "registro");
  block_first_ = recno;
  block_count_ = count;
  return block_.data();
}

void TTable::SetCurrent(uint32_t recno) {
  recno_ = recno;
  eof_ = bof_ = false;
}

void TTable::ClearPosition(bool at_end) {
  if (at_end) {
    eof_ = true;
  } else {
    bof_ = true;
  }
}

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

void TTable::RequireBrowse(const char* what) const {
  if (state_ == TDataSetState::Inactive)
    throw EXBaseError("A tabela " + name_ + " não está aberta");
  if (state_ != TDataSetState::Browse) {
    throw EXBaseError(std::string(what) + ": a tabela " + name_ +
                      " está em edição (use Post ou Cancel)");
  }
}

void TTable::NaturalMove(uint32_t from, bool forward) {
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

bool TTable::MoveIndex(bool forward, bool from_edge) {
  TCdxFile* file = nullptr;
  TCdxTag* tag = ActiveTag(&file);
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

bool TTable::IsEmpty() {
  RequireBrowse("IsEmpty");
  if (recno_ != 0) return false;
  First();
  return eof_;
}

bool TTable::GoTo(uint32_t recno) {
  RequireBrowse("GoTo");
  ReadHeaderCount();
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

uint32_t TTable::ReadRawRecords(uint32_t first, uint32_t count, std::string& out) {
  if (first < 1 || first > header_.recordCount) return 0;
  count = static_cast<uint32_t>(std::min<uint64_t>(count, header_.recordCount - first + 1));
  out.resize(static_cast<size_t>(count) * header_.recordLength);
  dbf_.ReadExact(header_.RecordOffset(first), out.data(), out.size(), "registro");
  return count;
}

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

// ---------------------------------------------------------------- indexes

std::vector<TTagDef> TTable::Tags() const {
  std::vector<TTagDef> out;
  for (const auto& f : indexes_) {
    if (!f.cdx) continue;
    for (const auto& t : f.cdx->Tags()) out.push_back(t.def);
  }
  return out;
}

void TTable::SetIndexName(const std::string& tag) {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  std::string up = UpperAscii(tag);
  if (!up.empty()) {
    bool found = false;
    std::string broken;
    for (auto& f : indexes_) {
      if (!f.cdx) {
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

std::string TTable::BuildKey(TCdxTag& tag, const std::vector<TValue>& values, bool* partial) const {
  const auto& parts = tag.key ? tag.key->Parts() : std::vector<TExpression::TPart>{};
  *partial = false;
  if (!tag.def.collation.empty() && tag.def.collation != "MACHINE") {
    throw EIndexError("a tag " + tag.def.name + " usa a ordem " + tag.def.collation +
                      ", que não é suportada para busca");
  }
  if (parts.size() == 1 && values.size() == 1 && parts[0].function == 0 && tag.keyType == 'C' &&
      header_.fields[parts[0].field].type == 'C') {
    // One character field: the key is the text, blank padded.
    std::string key = page_->FromUtf8(values[0].AsString());
    key.resize(tag.keyLength, ' ');
    return key;
  }
  if (!parts.empty() && values.size() <= parts.size() && tag.key) {
    std::string rec(header_.recordLength, ' ');
    for (const auto& f : header_.fields) BlankField(f, rec.data());
    size_t prefix = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const TFieldDef& f = header_.fields[parts[i].field];
      PutValue(f, rec.data(), values[i], *page_);
      prefix += parts[i].length;
    }
    std::string key = TCdxFile::EncodeKey(tag, tag.key->Evaluate(rec.data(), 0));
    if (values.size() < parts.size() && tag.keyType == 'C') {
      *partial = true;
      key.resize(std::min<size_t>(prefix, key.size()));
    }
    return key;
  }
  if (values.size() != 1)
    throw EIndexError("a chave da tag " + tag.def.name + " não se divide em campos");
  if (tag.keyType == 'N') {
    double n = tag.dateKey ? values[0].AsDateTime().value : values[0].AsFloat();
    if (tag.dateKey && n != 0) n += kJulianDayOfDelphiZero;
    return TCdxFile::EncodeNumber(n);
  }
  std::string key = page_->FromUtf8(values[0].AsString());
  if (key.size() < tag.keyLength) {
    key.resize(tag.keyLength, ' ');
  } else {
    key.resize(tag.keyLength);
  }
  return key;
}

bool TTable::FindKey(const std::vector<TValue>& values) {
  RequireBrowse("FindKey");
  TCdxFile* file = nullptr;
  TCdxTag* tag = ActiveTag(&file);
  if (!tag) throw EIndexError("FindKey na tabela " + name_ + " sem índice ativo");
  bool partial = false;
  std::string key = BuildKey(*tag, values, &partial);
  std::string probe = key;
  probe.resize(tag->keyLength, '\0');
  bool ok = file->Seek(*tag, probe, 0, cursor_);
  while (ok && cursor_.key.compare(0, key.size(), key) == 0) {
    if (ReadRecord(cursor_.recno, scratch_) && scratch_[0] != '*') {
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

bool TTable::FindNearest(const std::vector<TValue>& values) {
  RequireBrowse("FindNearest");
  TCdxFile* file = nullptr;
  TCdxTag* tag = ActiveTag(&file);
  if (!tag) throw EIndexError("FindNearest na tabela " + name_ + " sem índice ativo");
  bool partial = false;
  std::string key = BuildKey(*tag, values, &partial);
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

bool TTable::ValueEquals(int field, const TValue& v, const char* record) const {
  const TFieldDef& f = header_.fields[field];
  try {
    if (IsNumericType(f.type)) {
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
  std::string want = page_->FromUtf8(v.AsString());
  return TrimRight(RawField(f, record)) == TrimRight(want);
}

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
  ReadHeaderCount();
  block_count_ = 0;
  auto matches = [&](const char* rec) {
    if (rec[0] == '*') return false;
    for (size_t k = 0; k < idx.size(); ++k) {
      if (!ValueEquals(idx[k], values[k], rec)) return false;
    }
    return true;
  };
  // A tag whose key begins with located columns narrows the search.
  TCdxFile* best_file = nullptr;
  TCdxTag* best = nullptr;
  size_t best_parts = 0;
  for (auto& f : indexes_) {
    if (!f.cdx || !f.stale.empty()) continue;
    for (auto& t : f.cdx->Tags()) {
      if (!t.Computable() || !t.def.forExpression.empty() || !t.key) continue;
      if (!t.def.collation.empty() && t.def.collation != "MACHINE") continue;
      const auto& parts = t.key->Parts();
      size_t n = 0;
      while (n < parts.size() && std::find(idx.begin(), idx.end(), parts[n].field) != idx.end())
        ++n;
      if (n == 0) continue;
      if (t.keyType == 'N' && n != parts.size()) continue;
      bool better = n > best_parts || (n == best_parts && t.def.name == index_name_);
      if (better) {
        best = &t;
        best_file = f.cdx.get();
        best_parts = n;
      }
    }
  }
  TCdxFile* active_file = nullptr;
  TCdxTag* active = ActiveTag(&active_file);
  if (best) {
    std::vector<TValue> key_values;
    for (size_t p = 0; p < best_parts; ++p) {
      int field = best->key->Parts()[p].field;
      size_t k = static_cast<size_t>(std::find(idx.begin(), idx.end(), field) - idx.begin());
      key_values.push_back(values[k]);
    }
    bool partial = false;
    std::string key;
    try {
      key = BuildKey(*best, key_values, &partial);
    } catch (const EConversionError&) {
      return false;  // a value that cannot be stored in the column matches no row
    }
    std::string probe = key;
    probe.resize(best->keyLength, '\0');
    TCdxFile::TCursor c;
    bool ok = best_file->Seek(*best, probe, 0, c);
    std::vector<uint32_t> found;
    std::string rec;
    while (ok && c.key.compare(0, key.size(), key) == 0) {
      if (ReadRecord(c.recno, rec) && matches(rec.data())) {
        found.push_back(c.recno);
        if (active == best) break;  // already in the active order
      }
      ok = best_file->Next(*best, c);
    }
    if (found.empty()) return false;
    uint32_t pick = found.front();
    if (active != best && found.size() > 1) {
      if (!active || !active->key) {
        pick = *std::min_element(found.begin(), found.end());
      } else {
        std::string best_key;
        for (uint32_t r : found) {
          ReadRecord(r, rec);
          std::string k = TCdxFile::RecordKey(*active, rec.data(), r);
          if (best_key.empty() || std::make_pair(k, r) < std::make_pair(best_key, pick)) {
            best_key = k;
            pick = r;
          }
        }
      }
    }
    return GoTo(pick);
  }
  // No usable tag: scan in the active order.
  if (!active) {
    for (uint32_t r = 1; r <= header_.recordCount; ++r) {
      const char* p = RecordPtr(r);
      if (matches(p)) {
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
    if (ReadRecord(c.recno, rec) && matches(rec.data())) {
      record_ = rec;
      cursor_ = c;
      SetCurrent(c.recno);
      return true;
    }
    ok = ascending ? active_file->Next(*active, c) : active_file->Prior(*active, c);
  }
  return false;
}

std::vector<TIndexEntry> TTable::IndexEntries(const std::string& tag) {
  std::string up = UpperAscii(tag);
  for (auto& f : indexes_) {
    if (!f.cdx) continue;
    if (TCdxTag* t = f.cdx->FindTag(up)) return f.cdx->Entries(*t);
  }
  throw EIndexError("Tag " + up + " não encontrada nos índices da tabela " + name_);
}

void TTable::CheckCounts(TIndexFile& f, std::vector<TIndexProblem>* out, bool full) {
  auto& tags = f.cdx->Tags();
  std::vector<std::vector<TIndexEntry>> expected(tags.size());
  std::vector<uint64_t> counts(tags.size(), 0);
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
    if (!tag.Computable() && !tag.def.forExpression.empty()) continue;
    std::vector<TIndexEntry> have = f.cdx->Entries(tag);
    if (have.size() != counts[t]) {
      out->push_back({f.name, tag.def.name,
                      "tag " + tag.def.name + " tem " + std::to_string(have.size()) +
                          " chaves para " + std::to_string(counts[t]) + " registros"});
      continue;
    }
    if (full && tag.Computable()) {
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
        if (!f.cdx->Seek(tag, key, n, c) || c.key != key || c.recno != n) {
          out->push_back({f.name, tag.def.name,
                          "tag " + tag.def.name + " sem a chave do registro " + std::to_string(n)});
        }
      }
    }
  }
}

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
      CheckCounts(f, &out, full);
    } catch (const EXBaseError& e) {
      out.push_back({f.name, "", e.what()});
    }
  }
  return out;
}

void TTable::Reindex() {
  CreateIndex({}, "*");
}

void TTable::CreateIndex(const std::vector<TTagDef>& new_tags, const std::string& file) {
  RequireBrowse("Reindex");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  bool own_table_lock = !table_locked_;
  if (own_table_lock && !TryLockTable()) {
    throw ELockRefused("Não foi possível reindexar a tabela " + name_ +
                       ": ela está em uso por outro usuário");
  }
  struct TJob {
    std::filesystem::path path;
    std::vector<TTagDef> defs;
    bool structural = false;
  };
  std::vector<TJob> jobs;
  std::filesystem::path stem = dbf_path_.parent_path() / dbf_path_.stem();
  if (file == "*") {
    for (auto& f : indexes_) {
      TJob j;
      j.path = f.cdx ? f.cdx->Path() : connection_.ResolveExisting(f.name, ".CDX");
      if (!f.cdx) {
        if (own_table_lock) UnlockTable();
        throw EIndexError(f.stale + " — recrie o arquivo com CreateIndex informando as tags");
      }
      for (const auto& t : f.cdx->Tags()) j.defs.push_back(t.def);
      jobs.push_back(std::move(j));
    }
  } else {
    TJob j;
    j.structural = file.empty();
    j.path = j.structural ? stem.string() + ".CDX" : connection_.PathFor(file, ".CDX").string();
    auto existing = connection_.Resolve(j.path.filename().string(), "");
    if (!existing.empty()) j.path = existing;
    for (auto& f : indexes_) {
      if (f.cdx && f.cdx->Path() == j.path) {
        for (const auto& t : f.cdx->Tags()) j.defs.push_back(t.def);
      }
    }
    for (auto t : new_tags) {
      t.name = UpperAscii(t.name);
      if (t.name.empty() || t.name.size() > 10) {
        if (own_table_lock) UnlockTable();
        throw EIndexError("nome de tag inválido: '" + t.name + "'");
      }
      auto same = std::find_if(j.defs.begin(), j.defs.end(),
                               [&](const TTagDef& d) { return d.name == t.name; });
      if (same != j.defs.end()) {
        *same = t;
      } else {
        j.defs.push_back(t);
      }
    }
    jobs.push_back(std::move(j));
  }
  if (!dbf_.WaitLock(kWriteLockOffset, 1, true, connection_.LockTimeoutMs)) {
    if (own_table_lock) UnlockTable();
    throw ELockRefused("Tabela " + name_ + " ocupada por outra gravação");
  }
  try {
    ReadHeaderCount();
    block_count_ = 0;
    TWriteBatch batch;
    std::vector<std::unique_ptr<TFile>> fresh_files;
    for (auto& j : jobs) {
      std::vector<std::pair<TTagDef, uint16_t>> defs;
      std::vector<char> types;
      std::vector<std::vector<TIndexEntry>> entries;
      std::vector<TCdxTag> compiled;
      for (const auto& d : j.defs) {
        TCdxTag t;
        t.def = d;
        t.key = TExpression::Parse(d.keyExpression, header_.fields, *page_);
        if (!d.forExpression.empty())
          t.filter = TExpression::Parse(d.forExpression, header_.fields, *page_);
        if (!d.collation.empty() && d.collation != "MACHINE") {
          throw EIndexError("a ordem " + d.collation + " da tag " + d.name + " não é suportada");
        }
        std::string blank(header_.recordLength, ' ');
        for (const auto& f : header_.fields) BlankField(f, blank.data());
        TExprValue v = t.key->Evaluate(blank.data(), 0);
        t.keyType = v.type == TExprValue::TType::Char    ? 'C'
                    : v.type == TExprValue::TType::Logic ? 'L'
                                                         : 'N';
        t.dateKey = v.type == TExprValue::TType::Date;
        t.keyLength = static_cast<uint16_t>(t.keyType == 'N'   ? 8
                                            : t.keyType == 'L' ? 1
                                                               : v.s.size());
        if (t.keyLength == 0 || t.keyLength > 240) {
          throw EIndexError("a chave da tag " + d.name + " tem tamanho inválido (" +
                            std::to_string(t.keyLength) + ")");
        }
        compiled.push_back(std::move(t));
      }
      entries.resize(compiled.size());
      for (uint32_t r = 1; r <= header_.recordCount; ++r) {
        const char* p = RecordPtr(r);
        for (size_t t = 0; t < compiled.size(); ++t) {
          if (TCdxFile::RecordIncluded(compiled[t], p, r)) {
            entries[t].push_back({TCdxFile::RecordKey(compiled[t], p, r), r});
          }
        }
      }
      for (size_t t = 0; t < compiled.size(); ++t) {
        auto& e = entries[t];
        std::sort(e.begin(), e.end(), [](const TIndexEntry& a, const TIndexEntry& b) {
          return std::tie(a.key, a.recno) < std::tie(b.key, b.recno);
        });
        if (compiled[t].def.unique) {
          e.erase(std::unique(
                      e.begin(), e.end(),
                      [](const TIndexEntry& a, const TIndexEntry& b) { return a.key == b.key; }),
                  e.end());
        }
        defs.emplace_back(compiled[t].def, compiled[t].keyLength);
        types.push_back(compiled[t].keyType);
      }
      auto target = std::make_unique<TFile>();
      uint32_t counter = 0;
      std::error_code ec;
      if (std::filesystem::exists(j.path, ec)) {
        target->Open(j.path, true);
        unsigned char b[4] = {0, 0, 0, 0};
        target->ReadAt(8, b, 4);
        counter = (static_cast<uint32_t>(b[0]) | (b[1] << 8) | (b[2] << 16) |
                   (static_cast<uint32_t>(b[3]) << 24)) +
                  2;
      } else {
        target->Create(j.path);
      }
      std::string image = TCdxFile::BuildImage(defs, types, entries, counter, header_.recordCount);
      // Keep the file at least as long: other processes may hold it open.
      if (image.size() < target->Size()) image.resize(target->Size(), '\0');
      batch.Add(*target, 0, std::move(image));
      if (j.structural && !(header_.tableFlags & 0x01)) {
        header_.tableFlags |= 0x01;
        batch.Add(dbf_, 28, std::string(1, static_cast<char>(header_.tableFlags)));
      }
      fresh_files.push_back(std::move(target));
      if (!j.structural) connection_.RegisterIndexFiles(name_, {j.path.filename().string()});
    }
    for (auto& f : indexes_) {
      if (f.cdx) f.cdx->AbortWrite();
    }
    batch.Commit(JournalPath(), connection_.SyncWrites);
  } catch (...) {
    dbf_.Unlock(kWriteLockOffset, 1);
    if (own_table_lock) UnlockTable();
    throw;
  }
  dbf_.Unlock(kWriteLockOffset, 1);
  if (own_table_lock) UnlockTable();
  OpenIndexes();
  if (recno_ != 0 && !eof_ && !bof_) SetIndexName(index_name_);
}

// ---------------------------------------------------------------- editing

void TTable::Edit() {
  if (!TryEdit()) {
    throw ELockRefused("O registro " + std::to_string(recno_) + " da tabela " + name_ +
                       " está em uso por outro usuário");
  }
}

bool TTable::TryEdit() {
  RequireBrowse("Edit");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  if (recno_ == 0 || eof_ || bof_)
    throw EXBaseError("Edit na tabela " + name_ + " sem registro corrente");
  // A row locked by another table object of this connection is the
  // program's own: the edit is admitted and the lock stays with its holder.
  const bool own = dbf_.TryLock(RecordLockOffset(recno_), 1, true);
  if (!own && !connection_.HoldsRecordLock(dbf_path_, recno_)) return false;
  locked_recno_ = recno_;
  lock_borrowed_ = !own;
  if (own) connection_.NoteRecordLock(dbf_path_, recno_, true);
  std::string fresh;
  if (!ReadRecord(recno_, fresh) || fresh[0] == '*') {
    ReleaseRecordLock();
    throw EXBaseError("O registro " + std::to_string(recno_) + " da tabela " + name_ +
                      " foi excluído por outro usuário");
  }
  record_ = fresh;
  original_ = fresh;
  edit_ = fresh;
  memo_edits_.clear();
  state_ = TDataSetState::Edit;
  return true;
}

void TTable::Append() {
  RequireBrowse("Append");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  edit_.assign(header_.recordLength, ' ');
  for (const auto& f : header_.fields) BlankField(f, edit_.data());
  original_.clear();
  memo_edits_.clear();
  state_ = TDataSetState::Insert;
}

void TTable::Cancel() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
  ReleaseRecordLock();
  state_ = TDataSetState::Browse;
  memo_edits_.clear();
}

void TTable::ReleaseRecordLock() {
  if (locked_recno_ != 0 && !lock_borrowed_) {
    dbf_.Unlock(RecordLockOffset(locked_recno_), 1);
    connection_.NoteRecordLock(dbf_path_, locked_recno_, false);
  }
  locked_recno_ = 0;
  lock_borrowed_ = false;
}

void TTable::Post() {
  if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) {
    throw EXBaseError("Post na tabela " + name_ + " sem edição em andamento");
  }
  WriteRow(state_ == TDataSetState::Insert);
}

void TTable::Delete() {
  RequireBrowse("Delete");
  if (options_.readOnly)
    throw EXBaseError("A tabela " + name_ + " foi aberta somente para leitura");
  if (recno_ == 0 || eof_ || bof_)
    throw EXBaseError("Delete na tabela " + name_ + " sem registro corrente");
  Edit();
  edit_[0] = '*';
  uint32_t deleted = recno_;
  WriteRow(false);
  // Hidden now: move on like a browse after delete does.
  if (!index_name_.empty()) {
    TCdxFile* file = nullptr;
    TCdxTag* tag = ActiveTag(&file);
    PositionCursor(*file, *tag, deleted, record_.data());
    if (!MoveIndex(true, false)) {
      eof_ = false;
      Last();
    }
  } else {
    NaturalMove(deleted, true);
    if (eof_) {
      eof_ = false;
      Last();
    }
  }
}

void TTable::WriteRow(bool append) {
  // Which fields changed decides which tags need new keys.
  std::vector<bool> changed(header_.fields.size(), append);
  bool deleted_changed = false;
  if (!append) {
    for (size_t i = 0; i < header_.fields.size(); ++i) {
      const auto& f = header_.fields[i];
      changed[i] = std::memcmp(original_.data() + f.offset, edit_.data() + f.offset, f.length) != 0;
    }
    deleted_changed = original_[0] != edit_[0];
  }
  struct TAction {
    TCdxTag* tag;
    bool remove, insert;
    std::string old_key, new_key;
  };
  std::vector<std::vector<TAction>> actions(indexes_.size());
  auto relevant = [&](const TCdxTag& t) {
    if (append) return true;
    for (int f : t.fieldsMentioned) {
      if (changed[f]) return true;
    }
    if (deleted_changed) {
      std::string expr = UpperAscii(t.def.keyExpression + " " + t.def.forExpression);
      if (expr.find("DELETED") != std::string::npos) return true;
    }
    return false;
  };
  for (size_t i = 0; i < indexes_.size(); ++i) {
    auto& f = indexes_[i];
    if (!f.cdx) {
      throw EIndexError("A tabela " + name_ + " não pode ser gravada: " + f.stale);
    }
    for (auto& t : f.cdx->Tags()) {
      if (!relevant(t)) continue;
      if (!f.stale.empty())
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: " + f.stale);
      if (!t.Computable()) {
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: a tag " + t.def.name +
                          " do índice " + f.name +
                          " usa uma expressão que esta versão não calcula (" + t.unsupported + ")");
      }
      if (t.def.unique) {
        throw EIndexError("A tabela " + name_ + " não pode ser gravada: a tag única " + t.def.name +
                          " não é mantida por esta versão");
      }
    }
  }
  bool took_header = false;
  if (append && !header_locked_) {
    if (!dbf_.WaitLock(kHeaderLockOffset, 1, true, connection_.LockTimeoutMs)) {
      throw ELockRefused("A tabela " + name_ + " está bloqueada para inclusão por outro usuário");
    }
    took_header = true;
  }
  if (!dbf_.WaitLock(kWriteLockOffset, 1, true, connection_.LockTimeoutMs)) {
    if (took_header) dbf_.Unlock(kHeaderLockOffset, 1);
    throw ELockRefused("A tabela " + name_ + " está ocupada por outra gravação");
  }
  uint32_t recno = recno_;
  try {
    ReadHeaderCount();
    if (append) recno = header_.recordCount + 1;
    std::string disk_old;
    if (!append) ReadRecord(recno, disk_old);
    // Keys are computed before anything is written, so an evaluation error
    // leaves every file untouched.
    for (size_t i = 0; i < indexes_.size(); ++i) {
      for (auto& t : indexes_[i].cdx->Tags()) {
        if (!relevant(t)) continue;
        TAction a{&t, false, false, {}, {}};
        if (!append && TCdxFile::RecordIncluded(t, disk_old.data(), recno)) {
          a.remove = true;
          a.old_key = TCdxFile::RecordKey(t, disk_old.data(), recno);
        }
        if (TCdxFile::RecordIncluded(t, edit_.data(), recno)) {
          a.insert = true;
          a.new_key = TCdxFile::RecordKey(t, edit_.data(), recno);
        }
        if (a.remove && a.insert && a.old_key == a.new_key) continue;
        if (a.remove || a.insert) actions[i].push_back(std::move(a));
      }
    }
    TWriteBatch batch;
    uint32_t next_free = 0;
    for (const auto& [field, bytes] : memo_edits_) {
      const TFieldDef& f = header_.fields[field];
      bool binary = header_.BinaryMemoPointers(f);
      uint32_t old_block = append ? 0 : FieldMemoBlock(f, disk_old.data(), binary);
      uint32_t block = memo_.IsOpen() ? memo_.Write(batch, old_block, bytes, next_free) : 0;
      PutFieldMemoBlock(f, edit_.data(), block, binary);
    }
    batch.Add(dbf_, header_.RecordOffset(recno), edit_);
    TDbfHeader stamp = header_;
    StampToday(stamp);
    std::string date = {static_cast<char>(stamp.year), static_cast<char>(stamp.month),
                        static_cast<char>(stamp.day)};
    batch.Add(dbf_, 1, date);
    if (append) {
      batch.Add(dbf_, header_.RecordOffset(recno) + header_.recordLength, std::string(1, '\x1A'));
      batch.Add(dbf_, 4, Le32Bytes(recno));
    }
    uint32_t new_count = append ? recno : header_.recordCount;
    for (size_t i = 0; i < indexes_.size(); ++i) {
      if (actions[i].empty() && !append) continue;
      TCdxFile& cdx = *indexes_[i].cdx;
      cdx.BeginWrite(batch);
      for (auto& a : actions[i]) {
        if (a.remove) cdx.Remove(*a.tag, a.old_key, recno);
        if (a.insert) cdx.Insert(*a.tag, a.new_key, recno);
      }
      cdx.EndWrite(batch, new_count);
    }
    batch.Commit(JournalPath(), connection_.SyncWrites);
    header_.recordCount = new_count;
  } catch (...) {
    for (auto& f : indexes_) {
      if (f.cdx) f.cdx->AbortWrite();
    }
    dbf_.Unlock(kWriteLockOffset, 1);
    if (took_header) dbf_.Unlock(kHeaderLockOffset, 1);
    throw;
  }
  dbf_.Unlock(kWriteLockOffset, 1);
  if (took_header) dbf_.Unlock(kHeaderLockOffset, 1);
  block_count_ = 0;
  ReleaseRecordLock();
  memo_edits_.clear();
  state_ = TDataSetState::Browse;
  record_ = edit_;
  SetCurrent(recno);
  TCdxFile* file = nullptr;
  if (record_[0] != '*') {
    if (TCdxTag* tag = ActiveTag(&file)) {
      PositionCursor(*file, *tag, recno, record_.data());
    }
  }
}

// ---------------------------------------------------------------- locks

bool TTable::TryLockHeader() {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  if (header_locked_) return true;
  header_locked_ = dbf_.TryLock(kHeaderLockOffset, 1, true);
  return header_locked_;
}

void TTable::UnlockHeader() {
  if (header_locked_) dbf_.Unlock(kHeaderLockOffset, 1);
  header_locked_ = false;
}

bool TTable::TryLockTable() {
  if (!Active()) throw EXBaseError("A tabela " + name_ + " não está aberta");
  if (table_locked_) return true;
  // Our own record lock would not conflict with this description; others' do.
  table_locked_ = dbf_.TryLock(kTableLockStart, kTableLockLength, true);
  return table_locked_;
}

void TTable::UnlockTable() {
  if (table_locked_) {
    dbf_.Unlock(kTableLockStart, kTableLockLength);
    // Unlocking the range also dropped our own record/header locks in it.
    if (locked_recno_ != 0 && !lock_borrowed_)
      dbf_.TryLock(RecordLockOffset(locked_recno_), 1, true);
    if (header_locked_) dbf_.TryLock(kHeaderLockOffset, 1, true);
  }
  table_locked_ = false;
}

bool TTable::IsRecordLocked(uint32_t recno) {
  if (recno == locked_recno_) return false;
  if (table_locked_) return false;
  if (connection_.HoldsRecordLock(dbf_path_, recno)) return false;
  if (dbf_.TryLock(RecordLockOffset(recno), 1, true)) {
    dbf_.Unlock(RecordLockOffset(recno), 1);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- creation

void TTable::Create(TConnection& connection, const std::string& table_name,
                    std::vector<TFieldDef> fields, const TCreateOptions& options) {
  if (!connection.Resolve(table_name, options.exactFileName ? "" : ".DBF").empty()) {
    throw EXBaseError("A tabela " + table_name + " já existe na pasta " +
                      connection.Folder().string());
  }
  if (fields.empty())
    throw EXBaseError("A tabela " + table_name + " precisa de pelo menos um campo");
  TDbfHeader h;
  bool vfp = false, memo = false;
  std::set<std::string> names;
  for (auto& f : fields) {
    f.name = UpperAscii(f.name);
    if (f.name.empty() || f.name.size() > 10 || !names.insert(f.name).second) {
      throw EXBaseError("Nome de campo inválido ou repetido: '" + f.name + "'");
    }
    switch (f.type) {
      case 'I':
        f.length = 4;
        vfp = true;
        break;
      case 'Y':
      case 'T':
        f.length = 8;
        vfp = true;
        break;
      case 'B':
        f.length = 8;
        vfp = true;
        break;
      case 'D':
        f.length = 8;
        break;
      case 'L':
        f.length = 1;
        break;
      case 'M':
        memo = true;
        break;
      case 'C':
        if (f.length == 0 || f.length > 254)
          throw EXBaseError("Tamanho inválido do campo " + f.name);
        break;
      case 'N':
      case 'F':
        if (f.length == 0 || f.length > 20 || f.decimals >= f.length) {
          throw EXBaseError("Tamanho inválido do campo " + f.name);
        }
        break;
      default:
        throw EXBaseError("Tipo de campo não suportado na criação: " + std::string(1, f.type));
    }
  }
  h.version = options.version ? options.version : vfp ? 0x30 : memo ? 0xF5 : 0x03;
  for (auto& f : fields) {
    if (f.type == 'M') f.length = h.IsVisualFoxPro() ? 4 : 10;
  }
  h.fields = std::move(fields);
  h.codePage = TCodePage::ByName(options.codePage).DriverByte();
  h.tableFlags = memo && h.IsVisualFoxPro() ? 0x02 : 0;
  StampToday(h);
  std::string bytes = BuildDbfHeader(h);
  bytes.push_back('\x1A');
  std::filesystem::path path = connection.PathFor(table_name, options.exactFileName ? "" : ".DBF");
  TFile f;
  f.Create(path);
  f.WriteAt(0, bytes.data(), bytes.size());
  if (connection.SyncWrites) f.Sync();
  if (memo)
    TMemoFile::Create((path.parent_path() / path.stem()).string() + ".FPT", options.memoBlockSize);
}

}  // namespace xbase
