#pragma once
// TTable: one DBF table of a connection, with its FPT memo and CDX indexes.
//
// Navigation follows the active tag (or record order without one); deleted
// rows are hidden everywhere. Field values cross the boundary as UTF-8 text,
// numbers and TDateTime, converted from and to the table's code page.
//
// Locking scheme (fcntl OFD byte-range locks on the DBF, at the offsets
// FoxPro uses, so the locks also meet other FoxPro-style engines on a shared
// file system):
//   record n      1 byte at 0x7FFFFFFE - n, exclusive, held from Edit (or
//                 Delete) until Post or Cancel; a refused lock raises
//                 ELockRefused (TryEdit returns false) and the row stays in
//                 browse state. Locks belong to the connection: a row that
//                 another table object of the same connection holds can be
//                 edited and posted, and its lock stays with the holder.
//   header        1 byte at 0x7FFFFFFE, exclusive, taken by Append's Post
//                 while it reads the record count and adds the row (waits up
//                 to TConnection::LockTimeoutMs); TryLockHeader lets a caller
//                 hold it.
//   whole table   0x3FFFFFFF .. 0x7FFFFFFE, exclusive: conflicts with every
//                 record and header lock; taken by Reindex.
//   write         1 byte at 0x7FFFFFFF (outside the FoxPro range), held only
//                 while one journaled batch is applied, so the physical
//                 writes of all processes (and the index pages they share)
//                 are serialized; a journal whose write byte nobody holds is
//                 left by a crash and is rolled back on open (write_batch.h).
// Readers take no locks; the index update counter makes them see whole
// writes only (cdx_file.h). Rows are read through the process's block cache
// only while it holds the write lock, and every other lock it takes drops the
// cached rows first, so a row read under a lock is the file's (file_share.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/util/code_page.h"
#include "foundation/util/date_time.h"
#include "platform/xbase/cdx_file.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/memo_file.h"
#include "platform/xbase/value.h"

namespace xbase {

class TRedoLog;
class TTable;

enum class TDataSetState { Inactive, Browse, Edit, Insert };

struct TTableOptions {
  // Index files besides the structural CDX ("FOCODFUN.CDX"); the files the
  // connection already knows for the table are added.
  std::vector<std::string> indexFiles;
  // Active tag; empty for record order.
  std::string indexName;
  bool readOnly = false;
  // Bytes of records a walk in natural order reads at once (at least one
  // record); the block is kept while the table is open and the file is not
  // written (by anyone: its stamp tells), so it is modest. A
  // table read a record at a time (the SQL layer's, which scans through
  // buffers of its own) asks for 0 and keeps no block of records.
  size_t readAhead = size_t{64} * 1024;
};

// Typed access to one field of the current row (or of the row being edited).
class TField {
 public:
  TField(TTable* table, int index) : table_(table), index_(index) {}

  const TFieldDef& Def() const;
  const std::string& Name() const { return Def().name; }

  // Text: trailing blanks removed; dates as "dd/mm/yyyy" ("" when unset);
  // numbers without padding; logicals "True"/"False"; memos their text.
  std::string AsString() const;
  // Numbers; character fields holding non-numeric text raise EConversionError.
  int64_t AsInteger() const;
  double AsFloat() const;
  // Money: the value rounded to 2 decimals.
  double AsCurrency() const;
  // Dates (character fields holding "dd/mm/yyyy" too); unset → TDateTime(0).
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  TValue Value() const;
  // The stored bytes, unconverted (for enciphered fields such as
  // CONTROLE.KV's CAMPO1); SetAsBytes stores bytes as they are.
  std::string AsBytes() const;
  // True when the field holds only blanks (or binary zero).
  bool IsEmpty() const;

  // Setters need Edit or Append; they raise EConversionError when the value
  // does not fit (numbers too wide, malformed dates, text longer than a
  // character field: a receipt or a key is never stored cut).
  void SetAsString(std::string_view text);
  // Text for display (a description, a message) cut to the field's width.
  void SetAsStringTruncated(std::string_view text);
  void SetAsInteger(int64_t v);
  void SetAsFloat(double v);
  void SetAsCurrency(double v);
  void SetAsDateTime(TDateTime v);
  void SetAsBoolean(bool v);
  void SetValue(const TValue& v);
  void SetAsBytes(std::string_view bytes);
  void Clear();

 private:
  void SetValue(const TValue& v, TTextOverflow overflow);

  TTable* table_;
  int index_;
};

struct TIndexProblem {
  std::string indexFile;
  std::string tag;
  std::string description;
};

class TTable {
 public:
  TTable(TConnection& connection, std::string table_name, TTableOptions options = {});
  ~TTable();
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  // ---- life cycle
  void Open();
  void Close();
  bool Active() const { return state_ != TDataSetState::Inactive; }
  TDataSetState State() const { return state_; }
  const std::string& TableName() const { return name_; }
  const std::filesystem::path& FilePath() const { return dbf_path_; }
  const TCodePage& CodePage() const { return *page_; }

  // ---- structure
  int FieldCount() const { return static_cast<int>(header_.fields.size()); }
  const std::vector<TFieldDef>& FieldDefs() const { return header_.fields; }
  std::vector<std::string> FieldNames() const;
  // -1 when the table has no such column (names compare without case).
  int FieldIndex(std::string_view name) const;
  bool HasField(std::string_view name) const { return FieldIndex(name) >= 0; }
  // Raises EXBaseError naming table and column when missing.
  TField FieldByName(std::string_view name);
  TField Fields(int index) { return TField(this, index); }

  // ---- indexes
  std::vector<TTagDef> Tags() const;
  void SetIndexName(const std::string& tag);  // "" = record order; keeps the current row
  const std::string& IndexName() const { return index_name_; }
  // Positions on the first row whose key equals the key made of `values`
  // (one value per part of the key expression, leading parts only; text
  // parts are padded, so trailing blanks do not matter). False: not found,
  // and the current row does not change.
  bool FindKey(const std::vector<TValue>& values);
  // Positions on the first row whose key is >= the key of `values`.
  bool FindNearest(const std::vector<TValue>& values);
  // Rebuilds every tag of every index file from the table.
  void Reindex();
  // Compares the indexes with the table (all keys when `full`, else counts
  // and the last row). An empty result means they agree.
  std::vector<TIndexProblem> CheckIndexes(bool full);
  // Keys (raw bytes) and record numbers of a tag in index order.
  std::vector<TIndexEntry> IndexEntries(const std::string& tag);
  // Adds tags to an index file (the structural CDX when `file` is empty),
  // rebuilding the file with its existing tags.
  void CreateIndex(const std::vector<TTagDef>& tags, const std::string& file = "");

  // ---- bulk loading
  // Rows appended (Append, the setters, Post) between BeginBulk and EndBulk are written
  // together, `rows` at a time: the records in one write, the memos, the header once and
  // every index page once, as one journaled batch, instead of a batch per row. The table
  // holds its header and write locks meanwhile, and nothing but appending may be done
  // (other calls raise EXBaseError). EndBulk writes what is pending and releases the
  // locks; Close does too. A failed batch leaves the files as the last batch left them.
  void BeginBulk(uint32_t rows = 50000);
  void EndBulk();
  bool InBulk() const { return bulk_ != nullptr; }

  // ---- navigation
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty();
  // Physical record number of the current row (0 when none).
  uint32_t RecNo() const { return recno_; }
  // Moves to a record number; false when it does not exist or is deleted.
  bool GoTo(uint32_t recno);
  // Rows in the file, deleted ones included (so "count + 1" numbering stays
  // unique even when rows were deleted).
  uint32_t RecordCount();
  // Rows that are not deleted (reads the whole table).
  uint32_t VisibleRecordCount();
  // First row, in the active order, whose columns equal the values (exact,
  // case-sensitive, trailing blanks ignored; numbers and dates by value).
  // Uses a tag whose key starts with the located columns when there is one.
  bool Locate(const std::vector<std::string>& fields, const std::vector<TValue>& values);

  // ---- editing
  void Edit();     // raises ELockRefused when another user holds the row
  bool TryEdit();  // the same, answering false instead
  void Append();   // a blank row in memory until Post
  void Post();     // writes the row and every index in one journaled batch
  void Cancel();
  void Delete();  // marks the current row deleted and moves to the next one

  // ---- grouped appends
  // Rows appended between BeginAppendGroup and CommitAppendGroup are written
  // together, as one journaled write: after a crash the table and its
  // indexes hold all of them or none. Each row is made with Append, its
  // fields set, and ended with QueueAppend (instead of Post); it is not
  // visible before the commit. The header lock is held from Begin to Commit
  // or Cancel (waiting up to TConnection::LockTimeoutMs), so no other writer
  // appends in between and numbers taken from the table stay free. Memo
  // fields cannot be set in a group. After the commit the table is on the
  // last row written.
  void BeginAppendGroup();
  void QueueAppend();
  void CommitAppendGroup();
  void CancelAppendGroup();
  bool InAppendGroup() const { return in_group_; }

  // ---- locks
  bool TryLockHeader();
  void UnlockHeader();
  bool TryLockTable();
  void UnlockTable();
  // Whether another holder has the record lock of `recno`.
  bool IsRecordLocked(uint32_t recno);

  // ---- creation
  struct TCreateOptions {
    std::string codePage = "CP850";
    // 0: choose (0x30 Visual FoxPro when a field needs it, else 0xF5 with
    // memos, else 0x03).
    uint8_t version = 0;
    uint16_t memoBlockSize = 64;
    // Use the name as the file name even without an extension
    // ("ES1210PA"); otherwise ".DBF" is added to a name without one.
    bool exactFileName = false;
  };
  static void Create(TConnection& connection, const std::string& table_name,
                     std::vector<TFieldDef> fields, const TCreateOptions& options);

  // ---- raw access for the SQL layer (no navigation state is touched)
  uint32_t RawRecordCount();
  // The table file's size and change time, to tell whether it was written.
  TFileStamp RawFileStamp() const { return dbf_.Stamp(); }
  // Reads `count` records from `first` into `out`; returns how many were read.
  uint32_t ReadRawRecords(uint32_t first, uint32_t count, std::string& out);
  uint32_t RecordLength() const { return header_.recordLength; }
  // Moves with every change this process made to the table file (sql_vtab.h).
  uint64_t RawLocalChanges() const;
  // The memo bytes of memo field `field` of the record `record` (as read).
  std::string RawMemo(int field, const char* record) const;
  // A usable tag whose key is exactly the field (no FOR clause, MACHINE
  // order, index agreeing with the table); false when there is none.
  bool FieldTag(int field, TCdxFile** file, TCdxTag** tag);
  size_t IndexFileCount() const { return indexes_.size(); }

  // Row edits kept for the write unit (write_unit.h, KeepRowEdits): the unit writes them
  // at its commit with one journal record for every table, or drops them on rollback.
  bool HasKeptEdits() const { return !kept_.empty(); }
  void AddKeptEdits(TWriteBatch& batch);
  void KeptEditsWritten() noexcept;
  void DropKeptEdits() noexcept;

  // Internal, used by TField.
  const char* CurrentRecord() const;
  char* EditRecord();
  std::string ReadMemo(const TFieldDef& f) const;
  void SetMemo(int field, std::string bytes);

 private:
  struct TIndexFile {
    std::string name;
    std::unique_ptr<TCdxFile> cdx;
    std::string stale;  // why it disagrees with the table; empty when fine
  };
  std::vector<std::string> rebuild_;  // index files to rebuild once open

  void Recover();
  // Counts the table objects open for writing on the file; how many are left.
  static int NoteWritableOpen(const std::filesystem::path& dbf, bool opened);
  void OpenIndexes();
  // An index whose last writer died mid-write: checked in full, its counter settled when
  // it agrees with the table, otherwise queued for RebuildAbandonedIndexes.
  void RecoverAbandonedIndex(TIndexFile& f);
  void RebuildAbandonedIndexes();
  // Why the index disagrees with the table (all keys when `full`), "" when it agrees;
  // `why` goes after the file's name.
  std::string Disagreement(TIndexFile& f, bool full, const std::string& why);
  void ReadHeaderCount();
  bool ReadRecord(uint32_t recno, std::string& out);
  const char* RecordPtr(uint32_t recno);  // cached natural-order read
  void SetCurrent(uint32_t recno);        // loads the record, updates state
  void ClearPosition(bool at_end);
  TCdxTag* ActiveTag(TCdxFile** file);
  void RequireUsable(const TIndexFile& f) const;
  void PositionCursor(TCdxFile& file, TCdxTag& tag, uint32_t recno, const char* record);
  bool MoveIndex(bool forward, bool from_edge);
  void NaturalMove(uint32_t from, bool forward);
  void RequireBrowse(const char* what) const;
  std::string BuildKey(TCdxTag& tag, const std::vector<TValue>& values, bool* partial) const;
  void WriteRow(bool append);
  // The table's write lock for one write (a unit's, held until it ends), and
  // the write's batch committed alone or journaled into the unit. Edits the
  // table keeps for its unit are written first unless `keep_kept`.
  void LockForWrite(bool keep_kept = false);
  void UnlockForWrite();
  // For a write of its own (not through a log), under the write lock: a log of this
  // process covering the table is checkpointed, and a hot journal or another log's
  // pointer settled.
  void PrepareSoleWrite();
  void CommitBatch(TWriteBatch& batch);
  void RequireNoUnit(const char* what) const;
  // Bulk loading (table_bulk.cpp): the pending rows and their writes.
  struct TBulk {
    uint32_t rowsPerBatch = 0;
    TWriteBatch batch;          // memos and index pages of the pending rows
    std::string records;        // the pending rows, in order
    uint32_t firstRecno = 0;    // record number of the first pending row
    uint32_t memoNextFree = 0;  // memo end pointer carried between rows (0: read it)
    bool indexesOpen = false;   // BeginWrite done on every index for this batch
    bool tookHeader = false;
  };
  void BulkAppend();
  void FlushBulk(bool more);
  void AbortBulk();
  size_t BulkBytes() const;  // bytes of rows one batch holds

  // WriteRow (table_write.cpp): what changed in the row, so which tags need new keys.
  struct TRowChange {
    bool append = false;
    std::vector<bool> fields;  // per field: its bytes changed
    bool deleted = false;      // the deletion mark changed
    bool Touches(const TCdxTag& tag) const;
  };
  // One tag's key change for the row.
  struct TKeyChange {
    TCdxTag* tag;
    bool remove, insert;
    std::string old_key, new_key;
  };
  TRowChange RowChange(bool append) const;
  // Refuses a write that would leave an index behind (stale, uncomputable or unique tag).
  void RequireWritableIndexes(const TRowChange& change) const;
  // Per index file, the key changes of the row (`disk_old` the row as stored).
  std::vector<std::vector<TKeyChange>> KeyChanges(const TRowChange& change, uint32_t recno,
                                                  const std::string& disk_old);
  // The row, its memos, the header's date and, for an append, the count and end mark.
  // `ends_file`: an appended row that is the file's last (the end-of-file mark follows it).
  void AddRowWrites(TWriteBatch& batch, bool append, uint32_t recno, const std::string& disk_old,
                    bool ends_file = true);
  void AddIndexWrites(TWriteBatch& batch, std::vector<std::vector<TKeyChange>>& changes,
                      bool append, uint32_t recno, uint32_t new_count);
  // The row's batch, written alone or into the unit.
  void WriteRowBatch(bool append, uint32_t recno, const std::string& disk_old,
                     std::vector<std::vector<TKeyChange>>& changes);
  void ReleaseRecordLock();
  // Kept row edits (table_kept_edits.cpp): an edit of the unit that changes no key, no
  // memo and no deletion mark is kept in memory, its record lock held, until the unit
  // writes it; this table's reads see it at once.
  struct TKeptEdit {
    uint32_t recno;
    std::string row;
    int locks;  // record locks of the row this table holds for it
  };
  bool KeepableEdit(bool append, const std::vector<std::vector<TKeyChange>>& changes) const;
  void KeepEdit(uint32_t recno);
  void FlushKeptEdits();
  void ReleaseKeptLocks() noexcept;
  // Puts the kept rows over `count` rows read from `first`.
  void OverlayKept(uint32_t first, uint32_t count, char* rows) const;
  bool ValueEquals(int field, const TValue& v, const char* record) const;

  // Locate (table_index.cpp): the tag whose key begins with the most located columns.
  struct TLocateTag {
    TCdxFile* file = nullptr;
    TCdxTag* tag = nullptr;
    size_t parts = 0;  // leading key parts that are located columns
  };
  bool RowMatches(const char* record, const std::vector<int>& fields,
                  const std::vector<TValue>& values) const;
  TLocateTag LocateTag(const std::vector<int>& fields);
  bool LocateByTag(const TLocateTag& by, const std::vector<int>& fields,
                   const std::vector<TValue>& values);
  bool LocateByScan(const std::vector<int>& fields, const std::vector<TValue>& values);
  // Of rows found through another tag, the first in the active order.
  uint32_t FirstInActiveOrder(const std::vector<uint32_t>& recnos);

  // CreateIndex (table_index.cpp): one index file to rebuild and the tags it will hold.
  struct TIndexJob {
    std::filesystem::path path;
    std::vector<TTagDef> defs;
    bool structural = false;
  };
  std::vector<TIndexJob> IndexJobs(const std::vector<TTagDef>& new_tags, const std::string& file);
  TCdxTag CompileTag(const TTagDef& def) const;
  // Every row's key of each tag, in key order (one per key for a unique tag).
  std::vector<std::vector<TIndexEntry>> SortedEntries(const std::vector<TCdxTag>& tags);
  // Adds the rebuilt image of the job's file to `batch`; the file stays open in `files`.
  void AddIndexImage(const TIndexJob& job, TWriteBatch& batch,
                     std::vector<std::unique_ptr<TFile>>& files);
  void CheckCounts(TIndexFile& f, std::vector<TIndexProblem>* out, bool full);
  std::filesystem::path JournalPath() const;

  TConnection& connection_;
  std::string name_;
  TTableOptions options_;
  std::filesystem::path dbf_path_;
  TFile dbf_;
  TMemoFile memo_;
  TDbfHeader header_;
  const TCodePage* page_ = nullptr;
  std::vector<TIndexFile> indexes_;
  std::string index_name_;
  TCdxTag* active_tag_ = nullptr;  // cache of the tag named index_name_
  TIndexFile* active_file_ = nullptr;
  std::string active_name_;

  std::unique_ptr<TBulk> bulk_;
  std::unordered_map<std::string, int> field_index_;  // upper-case name → field

  TDataSetState state_ = TDataSetState::Inactive;
  uint32_t recno_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  std::string record_;    // current row
  std::string scratch_;   // read buffer swapped with record_
  std::string edit_;      // row being edited or appended
  std::string original_;  // row as it was when Edit began
  std::vector<std::pair<int, std::string>> memo_edits_;
  uint32_t locked_recno_ = 0;
  bool lock_borrowed_ = false;  // the lock of locked_recno_ is held by a sibling
  bool header_locked_ = false;
  bool table_locked_ = false;
  TCdxFile::TCursor cursor_;
  // Grouped appends: the rows queued and whether the group took the header
  // lock itself.
  bool in_group_ = false;
  bool group_took_header_ = false;
  std::vector<std::string> group_rows_;
  std::vector<TKeptEdit> kept_;
  TRedoLog* via_log_ = nullptr;  // the log the write under way goes through (LockForWrite)

  // Natural-order read-ahead, and the file's stamp when it was read (a move
  // drops a block read before the file was last written).
  std::string block_;
  uint32_t block_first_ = 0;
  uint32_t block_count_ = 0;
  TFileStamp block_stamp_;
};

}  // namespace xbase
