// TTable: opening and closing, structure, and the creation of a table.
#include "platform/xbase/table.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_share.h"
#include "platform/xbase/redo_log.h"
#include "platform/xbase/table_locks.h"

namespace xbase {

TTable::TTable(TConnection& connection, std::string table_name, TTableOptions options)
    : connection_(connection), name_(std::move(table_name)), options_(std::move(options)) {}

TTable::~TTable() {
  try {
    Close();
  } catch (...) {
  }
}

namespace {

// Table objects open for writing in this process, per table file.
std::map<std::filesystem::path, int>& WritableOpens() {
  static std::map<std::filesystem::path, int> opens;
  return opens;
}

}  // namespace

int TTable::NoteWritableOpen(const std::filesystem::path& dbf, bool opened) {
  auto& opens = WritableOpens();
  int& n = opens[dbf];
  n += opened ? 1 : -1;
  const int left = n;
  if (left <= 0) opens.erase(dbf);
  return left;
}

std::filesystem::path TTable::JournalPath() const {
  return dbf_path_.string() + "-journal";
}

void TTable::Recover() {
  // A table this process's own log covers has nothing to recover.
  if (TRedoLog::Covering(dbf_path_)) return;
  {
    TFile journal;
    try {
      journal.Open(JournalPath(), false);
    } catch (const EXBaseError&) {
      return;  // none
    }
  }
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
  // Rows are read through the process's block cache while it holds the table's write
  // lock, and from the file otherwise (file_share.h).
  dbf_.Share().EnableHeldCache(kTableBlock, kWriteLockOffset);
  if (!options_.readOnly) NoteWritableOpen(dbf_path_, true);
  header_ = ReadDbfHeader(dbf_);
  dbf_.Share().SetLayout(
      {TFileShare::TLayout::TKind::Table, header_.headerLength, header_.recordLength});
  page_ = &TCodePage::ForDriverByte(header_.codePage);
  field_index_.clear();
  for (size_t i = 0; i < header_.fields.size(); ++i)
    field_index_.emplace(header_.fields[i].name, static_cast<int>(i));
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
  RebuildAbandonedIndexes();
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
    f.cdx->SetWriterCheck([this] {
      return dbf_.LockedByOthers(kWriteLockOffset, 1) || dbf_.LockedByOthers(kHeaderLockOffset, 1);
    });
    if (f.cdx->AbandonedWrite()) {
      RecoverAbandonedIndex(f);
    } else if (f.cdx->StampedRecordCount() != header_.recordCount) {
      // Written by someone else since our last write, or left behind by a
      // crash: make sure it still agrees with the table.
      f.stale = Disagreement(f, false, "");
    }
    indexes_.push_back(std::move(f));
  }
}

std::string TTable::Disagreement(TIndexFile& f, bool full, const std::string& why) {
  std::vector<TIndexProblem> problems;
  try {
    CheckCounts(f, &problems, full);
  } catch (const EXBaseError& e) {
    problems.push_back({f.name, "", e.what()});
  }
  if (problems.empty()) return {};
  return "O índice " + f.name + why + " não confere com a tabela " + dbf_path_.filename().string() +
         " (" + problems.front().description + "); reconstrua os índices";
}

void TTable::RecoverAbandonedIndex(TIndexFile& f) {
  f.stale = Disagreement(f, true, " ficou com uma gravação interrompida e");
  if (!f.stale.empty()) {
    // Rebuilt once the table is open; until then (or when it cannot be) never used.
    if (!options_.readOnly) rebuild_.push_back(f.name);
    return;
  }
  // It agrees: its counter is settled, unless someone started writing meanwhile.
  if (options_.readOnly || !dbf_.TryLock(kWriteLockOffset, 1, true)) return;
  try {
    if (f.cdx->AbandonedWrite()) f.cdx->SettleCounter(connection_.SyncWrites);
  } catch (...) {
    dbf_.Unlock(kWriteLockOffset, 1);
    throw;
  }
  dbf_.Unlock(kWriteLockOffset, 1);
}

void TTable::RebuildAbandonedIndexes() {
  std::vector<std::string> files;
  files.swap(rebuild_);
  for (const std::string& file : files) {
    try {
      CreateIndex({}, file);
    } catch (const ELockRefused&) {
      // In use by others: it stays set aside with its reason until rebuilt.
    }
  }
}

void TTable::Close() {
  if (!Active()) return;
  if (bulk_) {
    if (state_ == TDataSetState::Insert) Cancel();
    EndBulk();
  }
  active_tag_ = nullptr;
  active_file_ = nullptr;
  if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) Cancel();
  CancelAppendGroup();
  // Edits kept for the unit are written into it before the files close.
  try {
    FlushKeptEdits();
  } catch (...) {
    DropKeptEdits();
    throw;
  }
  if (header_locked_) UnlockHeader();
  if (table_locked_) UnlockTable();
  indexes_.clear();
  memo_ = TMemoFile();
  // The emptied journal left by writes goes with the table (under the
  // write lock, so no writer is using it). A pointer of this process's own log
  // stays for its next units while another table object of the file is open;
  // the last one to close has the log checkpointed and the pointer removed.
  std::error_code ec;
  const bool last = !options_.readOnly && NoteWritableOpen(dbf_path_, false) == 0;
  TRedoLog* log = options_.readOnly ? nullptr : TRedoLog::Covering(dbf_path_);
  if (log && last && !connection_.Unit() && dbf_.TryLock(kWriteLockOffset, 1, true)) {
    try {
      log->Release(dbf_path_);
    } catch (const std::exception&) {
      // The pointer stays: the log's next checkpoint or recovery settles it.
    }
    dbf_.Unlock(kWriteLockOffset, 1);
  } else if (!options_.readOnly && !log && std::filesystem::exists(JournalPath(), ec) &&
             dbf_.TryLock(kWriteLockOffset, 1, true)) {
    if (std::filesystem::file_size(JournalPath(), ec) == 0) {
      std::filesystem::remove(JournalPath(), ec);
    } else if (!ec) {
      // A pointer a write unit left: it goes too when what it leads to ended (a hot
      // journal or a log whose owner is gone is recovered, as the next open would).
      try {
        RecoverJournal(JournalPath());
      } catch (const std::exception&) {
        // Left for the next open.
      }
    }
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
  auto it = field_index_.find(up);
  return it == field_index_.end() ? -1 : it->second;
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

std::string TTable::RawMemo(int field, const char* record) const {
  const TFieldDef& f = header_.fields.at(static_cast<size_t>(field));
  uint32_t block = FieldMemoBlock(f, record, header_.BinaryMemoPointers(f));
  if (block == 0 || !memo_.IsOpen()) return "";
  return memo_.Read(block);
}

uint64_t TTable::RawLocalChanges() const {
  return dbf_.SharePtr() ? dbf_.Share().LocalChanges() : 0;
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
