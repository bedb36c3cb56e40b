#include "platform/xbase/sql_vtab.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/connection.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/sql_column_index.h"
#include "platform/xbase/sql_dialect.h"
#include "platform/xbase/sql_engine.h"
#include "platform/xbase/table.h"

namespace xbase {
namespace {

using TVTab = TSqlTableRows;

// Bytes of records read at once by a read in order (the rows of a plain
// select as the query moves, a look-up's further rows).
constexpr size_t kReadAhead = size_t{64} * 1024;
// Bytes of records a scan reads at once.
constexpr uint32_t kScanBlock = 64 * 1024;

// idxNum of a plan: the field + 1, with this bit for an in-memory column
// index instead of a CDX tag.
constexpr int kColumnIndexPlan = 1 << 20;
// idxNum of a lookup of one record by its number (the rowid).
constexpr int kRecnoPlan = 1 << 21;
// Tables smaller than this are scanned: an index would not pay for itself.
constexpr double kColumnIndexMinRows = 64;

struct TVCursor {
  sqlite3_vtab_cursor base{};
  TVTab* vtab = nullptr;
  // Scan mode.
  std::string block;
  uint32_t block_first = 0, block_count = 0, count = 0;
  // Column index mode: the records left to visit, in order.
  bool by_column_index = false;
  std::vector<uint32_t> hits;
  size_t next_hit = 0;
  // Index mode.
  bool by_index = false;
  TCdxFile* file = nullptr;
  TCdxTag* tag = nullptr;
  TCdxFile::TCursor c;
  std::string key;
  int steps = 0;  // entries stepped past since the seek
  // Current row; `holder` keeps the block `rec` points into.
  uint32_t recno = 0;
  bool eof = true;
  std::shared_ptr<const std::string> holder;
  const char* rec = nullptr;
};

const char* DeclType(const TFieldDef& f) {
  switch (f.type) {
    case 'N':
    case 'F':
      return f.decimals == 0 && f.type == 'N' ? "INTEGER" : "REAL";
    case 'I':
      return "INTEGER";
    case 'Y':
    case 'B':
      return IsBinaryNumeric(f) ? "REAL" : "TEXT COLLATE RTRIM";
    case 'D':
      return "DATE";
    case 'T':
      return "DATETIME";
    case 'L':
      return "BOOLEAN";
    default:
      return "TEXT COLLATE RTRIM";
  }
}

int VConnect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
             char** err) {
  auto* engine = static_cast<TSqlEngine*>(aux);
  auto vt = std::make_unique<TVTab>();
  vt->engine = engine;
  vt->connection = &engine->Connection();
  std::string name = argc > 3 ? argv[3] : argv[2];
  if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"'))
    name = name.substr(1, name.size() - 2);
  vt->name = name;
  vt->vtab_name = argv[2];
  try {
    vt->Reopen();
  } catch (const std::exception& e) {
    *err = sqlite3_mprintf("%s", e.what());
    return SQLITE_ERROR;
  }
  std::string ddl = "CREATE TABLE x(";
  bool first = true;
  for (const auto& f : vt->table->FieldDefs()) {
    if (f.IsHidden()) continue;
    if (!first) ddl += ", ";
    first = false;
    ddl += QuoteIdent(f.name) + " " + DeclType(f);
  }
  ddl += ")";
  int rc = sqlite3_declare_vtab(db, ddl.c_str());
  if (rc != SQLITE_OK) return rc;
  engine->RegisterTable(vt->vtab_name, vt.get());
  *out = &vt.release()->base;
  return SQLITE_OK;
}

int VDisconnect(sqlite3_vtab* v) {
  auto* vt = reinterpret_cast<TVTab*>(v);
  if (vt->engine) vt->engine->UnregisterTable(vt->vtab_name, vt);
  delete vt;
  return SQLITE_OK;
}

int VBestIndex(sqlite3_vtab* v, sqlite3_index_info* info) {
  auto* vt = reinterpret_cast<TVTab*>(v);
  double rows = 1000;
  try {
    rows = std::max<double>(1, vt->table->RawRecordCount());
  } catch (...) {
  }
  // A record number names one record outright.
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& con = info->aConstraint[i];
    if (!con.usable || con.op != SQLITE_INDEX_CONSTRAINT_EQ || con.iColumn >= 0) continue;
    info->aConstraintUsage[i].argvIndex = 1;
    info->aConstraintUsage[i].omit = 0;
    info->idxNum = kRecnoPlan;
    info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
    info->estimatedCost = 1;
    info->estimatedRows = 1;
    return SQLITE_OK;
  }
  // A CDX tag wins; otherwise the column index expected to yield fewest rows.
  int best = -1;
  double best_rows = rows;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& con = info->aConstraint[i];
    if (!con.usable || con.op != SQLITE_INDEX_CONSTRAINT_EQ || con.iColumn < 0) continue;
    const char* coll = sqlite3_vtab_collation(info, i);
    if (coll && sqlite3_stricmp(coll, "BINARY") != 0 && sqlite3_stricmp(coll, "RTRIM") != 0)
      continue;
    int field = vt->FieldOfColumn(con.iColumn);
    if (field < 0) continue;
    TCdxFile* file = nullptr;
    TCdxTag* tag = nullptr;
    if (vt->table->FieldTag(field, &file, &tag)) {
      info->aConstraintUsage[i].argvIndex = 1;
      info->aConstraintUsage[i].omit = 0;  // SQLite re-checks with its own rules
      info->idxNum = field + 1;
      info->estimatedCost = 10 + std::log2(rows);
      info->estimatedRows = 10;
      return SQLITE_OK;
    }
    if (rows < kColumnIndexMinRows ||
        !TColumnIndex::Indexable(vt->table->FieldDefs()[static_cast<size_t>(field)]))
      continue;
    auto known = vt->column_indexes.find(field);
    const double expected = known != vt->column_indexes.end() && known->second.Built()
                                ? rows / std::max<double>(1, known->second.Distinct())
                                : rows / 10;
    // Each row found costs a read of its own; a scan reads in blocks.
    if (expected > rows / 8) continue;
    if (best < 0 || expected < best_rows) {
      best = i;
      best_rows = expected;
    }
  }
  if (best >= 0) {
    const int field = vt->FieldOfColumn(info->aConstraint[best].iColumn);
    info->aConstraintUsage[best].argvIndex = 1;
    info->aConstraintUsage[best].omit = 0;  // hashes may collide: SQLite re-checks
    info->idxNum = kColumnIndexPlan | (field + 1);
    info->estimatedCost = 20 + best_rows * 2;
    info->estimatedRows = static_cast<sqlite3_int64>(std::max<double>(1, best_rows));
    return SQLITE_OK;
  }
  info->idxNum = 0;
  info->estimatedCost = rows * 10;
  info->estimatedRows = static_cast<sqlite3_int64>(rows);
  return SQLITE_OK;
}

int VOpen(sqlite3_vtab* v, sqlite3_vtab_cursor** out) {
  auto* c = new TVCursor();
  c->vtab = reinterpret_cast<TVTab*>(v);
  *out = &c->base;
  return SQLITE_OK;
}

int VClose(sqlite3_vtab_cursor* cur) {
  auto* c = reinterpret_cast<TVCursor*>(cur);
  TVTab* vt = c->vtab;
  delete c;
  vt->TrimBlock();
  return SQLITE_OK;
}

int SetError(sqlite3_vtab_cursor* cur, const std::exception& e) {
  sqlite3_free(cur->pVtab->zErrMsg);
  cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
  return SQLITE_ERROR;
}

// Moves a scan cursor to the first live record at or after `from`.
void ScanFrom(TVCursor* c, uint32_t from) {
  TTable& t = *c->vtab->table;
  const uint32_t reclen = std::max<uint32_t>(1, t.RecordLength());
  for (uint32_t r = from; r <= c->count; ++r) {
    if (r < c->block_first || r >= c->block_first + c->block_count) {
      c->block_count = t.ReadRawRecords(r, std::max<uint32_t>(1, kScanBlock / reclen), c->block);
      c->block_first = r;
      if (c->block_count == 0) break;
    }
    const char* p = c->block.data() + static_cast<size_t>(r - c->block_first) * reclen;
    if (p[0] != '*') {
      c->recno = r;
      c->rec = p;
      c->eof = false;
      return;
    }
  }
  c->eof = true;
}

// Makes record `recno` current; false when it is deleted or past the count.
bool ReadCurrent(TVCursor* c, uint32_t recno) {
  const char* rec = c->vtab->Record(recno, c->holder);
  if (rec == nullptr || rec[0] == '*') return false;
  c->recno = recno;
  c->rec = rec;
  c->eof = false;
  return true;
}

void ColumnIndexAdvance(TVCursor* c) {
  while (c->next_hit < c->hits.size()) {
    if (ReadCurrent(c, c->hits[c->next_hit++])) return;
  }
  c->eof = true;
}

// Starts a lookup through the column index of `field`; false when the
// table is scanned instead (a value SQLite must convert, or a table written
// since the previous query, which is indexed when it is seen unchanged).
bool StartColumnIndex(TVCursor* c, int field, sqlite3_value* v) {
  TVTab* vt = c->vtab;
  TTable& t = *vt->table;
  const TFieldDef& f = t.FieldDefs()[static_cast<size_t>(field)];
  if (sqlite3_value_type(v) == SQLITE_NULL) {
    c->by_column_index = true;  // nothing equals NULL
    c->hits.clear();
    c->next_hit = 0;
    c->eof = true;
    return true;
  }
  const std::optional<uint64_t> key = TColumnIndex::KeyOfValue(t, f, v);
  TTableState state{vt->CurrentStamp(), c->count};
  const bool unchanged = state == vt->last_state;
  vt->last_state = state;
  if (!key) return false;
  TColumnIndex& index = vt->column_indexes[field];
  if (!index.CurrentFor(state)) {
    if (!unchanged) return false;
    index.Build(t, field, state);
    vt->engine->PlansChanged();
  }
  c->by_column_index = true;
  c->hits = index.Find(*key);
  c->next_hit = 0;
  ColumnIndexAdvance(c);
  return true;
}

bool IndexStep(TVCursor* c);

void IndexAdvance(TVCursor* c, bool ok) {
  while (ok && c->c.key == c->key) {
    if (ReadCurrent(c, c->c.recno)) return;
    ok = IndexStep(c);
  }
  c->eof = true;
}

// The tag's next entry. Entries sort by key, then record: the first step seeks
// the key past the record found, searching the pages where they lie, since a
// key most often has one record and stepping decodes the whole leaf; a key
// that has more steps through them.
bool IndexStep(TVCursor* c) {
  if (c->steps++ > 0) return c->file->Next(*c->tag, c->c);
  if (c->c.recno == UINT32_MAX) return false;
  return c->file->Seek(*c->tag, c->key, c->c.recno + 1, c->c);
}

int VFilter(sqlite3_vtab_cursor* cur, int idx_num, const char*, int argc, sqlite3_value** argv) {
  auto* c = reinterpret_cast<TVCursor*>(cur);
  try {
    TVTab* vt = c->vtab;
    if (vt->connection->IndexFilesOf(vt->name).size() != vt->index_files) vt->Reopen();
    TTable& t = *vt->table;
    c->block_count = 0;
    c->by_index = false;
    c->by_column_index = false;
    // A look-up through a tag needs no count: the tag names the records.
    const bool by_tag =
        idx_num > 0 && (idx_num & (kColumnIndexPlan | kRecnoPlan)) == 0 && argc == 1;
    if (by_tag) {
      vt->Touch();
    } else {
      c->count = vt->Begin();
    }
    if (idx_num == kRecnoPlan && argc == 1) {
      // Nothing follows the one record: the cursor yields it as a list of one.
      c->by_column_index = true;
      c->hits.clear();
      c->next_hit = 0;
      const sqlite3_int64 recno = sqlite3_value_int64(argv[0]);
      if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && recno >= 1 && recno <= c->count)
        c->hits.push_back(static_cast<uint32_t>(recno));
      ColumnIndexAdvance(c);
      return SQLITE_OK;
    }
    if ((idx_num & kColumnIndexPlan) != 0 && argc == 1) {
      if (StartColumnIndex(c, (idx_num & ~kColumnIndexPlan) - 1, argv[0])) return SQLITE_OK;
      ScanFrom(c, 1);
      return SQLITE_OK;
    }
    if (idx_num > 0 && argc == 1) {
      int field = idx_num - 1;
      if (t.FieldTag(field, &c->file, &c->tag)) {
        c->by_index = true;
        TCdxTag& tag = *c->tag;
        sqlite3_value* v = argv[0];
        if (sqlite3_value_type(v) == SQLITE_NULL) {
          c->eof = true;
          return SQLITE_OK;
        }
        if (tag.keyType == 'N') {
          double n;
          if (tag.dateKey) {
            const char* txt = reinterpret_cast<const char*>(sqlite3_value_text(v));
            try {
              n = ParseDate(txt ? txt : "").value;
            } catch (const EConversionError&) {
              c->eof = true;
              return SQLITE_OK;
            }
            if (n != 0) n += kJulianDayOfDelphiZero;
          } else {
            n = sqlite3_value_double(v);
          }
          c->key = TCdxFile::EncodeNumber(n);
        } else {
          const char* txt = reinterpret_cast<const char*>(sqlite3_value_text(v));
          std::string bytes = t.CodePage().FromUTF8(TrimRight(txt ? txt : ""));
          if (bytes.size() > tag.keyLength) {
            c->eof = true;  // longer than the column: no row can hold it
            return SQLITE_OK;
          }
          bytes.resize(tag.keyLength, ' ');
          c->key = bytes;
        }
        c->steps = 0;
        IndexAdvance(c, c->file->Seek(tag, c->key, 0, c->c));
        return SQLITE_OK;
      }
    }
    // The tag is gone (its index no longer agrees with the table): a scan.
    if (by_tag) c->count = vt->Begin();
    ScanFrom(c, 1);
  } catch (const std::exception& e) {
    return SetError(cur, e);
  }
  return SQLITE_OK;
}

int VNext(sqlite3_vtab_cursor* cur) {
  auto* c = reinterpret_cast<TVCursor*>(cur);
  try {
    if (c->by_column_index) {
      ColumnIndexAdvance(c);
    } else if (c->by_index) {
      IndexAdvance(c, IndexStep(c));
    } else {
      ScanFrom(c, c->recno + 1);
    }
  } catch (const std::exception& e) {
    return SetError(cur, e);
  }
  return SQLITE_OK;
}

int VEof(sqlite3_vtab_cursor* cur) {
  return reinterpret_cast<TVCursor*>(cur)->eof ? 1 : 0;
}

// The value of field `f` (number `field`) of record `rec` as SQLite's kinds,
// handed to `out` (Null, Integer, Real, Text). Raises for a value it cannot read.
template <class TOut>
void ReadColumn(const TTable& t, int field, const char* rec, TOut& out) {
  const TFieldDef& f = t.FieldDefs()[static_cast<size_t>(field)];
  switch (f.type) {
    case 'N':
    case 'F': {
      // Text that is no number comes back as stored, as the table's own
      // reading gives it: a reader asking for a number then learns it is
      // none, instead of reading a 0 nobody wrote. A blank reads 0.
      double n;
      try {
        n = FieldNumber(f, rec, true);
      } catch (const EConversionError&) {
        out.Text(t.CodePage().ToUTF8(Trim(RawField(f, rec))));
        return;
      }
      if (f.type == 'N' && f.decimals == 0 && std::fabs(n) < 9.2e18) {
        out.Integer(static_cast<int64_t>(std::llround(n)));
      } else {
        out.Real(n);
      }
      return;
    }
    case 'I':
      out.Integer(static_cast<int64_t>(FieldNumber(f, rec, false)));
      return;
    case 'Y':
    case 'B':
      if (IsBinaryNumeric(f)) {
        out.Real(FieldNumber(f, rec, false));
        return;
      }
      break;
    case 'D':
    case 'T': {
      double d = FieldDate(f, rec, false);
      if (d == 0) {
        out.Null();
        return;
      }
      int y, m, dd;
      TDateTime(d).DecodeDate(y, m, dd);
      if (out.Date(y, m, dd)) return;
      char buf[32];
      if (f.type == 'D') {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
      } else {
        int h, mi, sec, ms;
        TDateTime(d).DecodeTime(h, mi, sec, ms);
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, dd, h, mi, sec);
      }
      out.Text(std::string(buf));
      return;
    }
    case 'L':
      out.Integer(FieldLogic(f, rec) ? 1 : 0);
      return;
    default:
      break;
  }
  // A memo's text is read from the block the record names.
  out.Text(f.IsMemo() ? t.CodePage().ToUTF8(t.RawMemo(field, rec))
                      : t.CodePage().ToUTF8(TrimRight(RawField(f, rec))));
}

// A column's value handed to SQLite.
struct TSqliteResult {
  sqlite3_context* ctx;
  // Dates go as their text.
  bool Date(int, int, int) { return false; }
  void Null() { sqlite3_result_null(ctx); }
  void Integer(int64_t v) { sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v)); }
  void Real(double v) { sqlite3_result_double(ctx, v); }
  void Text(const std::string& v) {
    sqlite3_result_text(ctx, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
};

// A column's value as TQuery reads a result column (query_sql.h, ColumnValue).
struct TQueryValue {
  bool is_date;
  TValue value;
  // A date column's value is the date its text names (its time left out), as
  // the text would be read back: taken without writing it.
  bool Date(int y, int m, int d) {
    if (!is_date || y < 1 || y > 9999 || !TDateTime::IsValidDate(y, m, d)) return false;
    value = TValue(TDateTime::FromDate(y, m, d));
    return true;
  }
  void Null() { value = TValue(); }
  void Integer(int64_t v) { value = TValue(v); }
  void Real(double v) { value = TValue(v); }
  void Text(std::string v) {
    if (is_date) {
      try {
        value = TValue(ParseDate(std::string_view(v).substr(0, 10)));
        return;
      } catch (const EConversionError&) {
      }
    }
    value = TValue(std::move(v));
  }
};

int VColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int column) {
  auto* c = reinterpret_cast<TVCursor*>(cur);
  const int field = c->vtab->FieldOfColumn(column);
  if (field < 0) {
    sqlite3_result_null(ctx);
    return SQLITE_OK;
  }
  try {
    TSqliteResult out{ctx};
    ReadColumn(*c->vtab->table, field, c->rec, out);
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
  return SQLITE_OK;
}

int VRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
  *rowid = reinterpret_cast<TVCursor*>(cur)->recno;
  return SQLITE_OK;
}

sqlite3_module MakeModule() {
  sqlite3_module m{};
  m.iVersion = 1;
  m.xCreate = VConnect;
  m.xConnect = VConnect;
  m.xBestIndex = VBestIndex;
  m.xDisconnect = VDisconnect;
  m.xDestroy = VDisconnect;
  m.xOpen = VOpen;
  m.xClose = VClose;
  m.xFilter = VFilter;
  m.xNext = VNext;
  m.xEof = VEof;
  m.xColumn = VColumn;
  m.xRowid = VRowid;
  return m;
}

}  // namespace

TSqlTableRows::TSqlTableRows() = default;
TSqlTableRows::~TSqlTableRows() = default;

void TSqlTableRows::Reopen() {
  // Scans read through the cursors' buffers and the read-ahead below; the
  // table itself reads one record at a time (a memo's), so it keeps no block.
  table = std::make_unique<TTable>(*connection, name, TTableOptions{{}, "", true, 0});
  table->Open();
  index_files = connection->IndexFilesOf(name).size();
  column_indexes.clear();
  last_state = {};
  counted_ = false;
  block_.reset();
  block_count_ = 0;
}

void TSqlTableRows::Refresh(bool always) {
  const uint64_t cursor = engine->Cursor();
  const uint64_t changes = table->RawLocalChanges();
  if (!always && cursor == read_cursor_ && changes == read_changes_) return;
  read_cursor_ = cursor;
  read_changes_ = changes;
  counted_ = false;
  block_count_ = 0;
  ahead_ = 1;
}

TFileStamp TSqlTableRows::CurrentStamp() {
  const uint64_t look = engine->Look();
  const uint64_t changes = table->RawLocalChanges();
  if (look != 0 && look == stamp_look_ && changes == stamp_changes_) return stamp_;
  stamp_ = table->RawFileStamp();
  stamp_look_ = look;
  stamp_changes_ = changes;
  return stamp_;
}

void TSqlTableRows::ReadCount() {
  count_ = table->RawRecordCount();
  counted_ = true;
  const int size_class = static_cast<int>(std::bit_width(count_));
  if (size_class != size_class_) {
    size_class_ = size_class;
    engine->PlansChanged();
  }
}

void TSqlTableRows::DropWritten() {
  if (block_count_ == 0 || CurrentStamp() == block_stamp_) return;
  block_count_ = 0;
  ahead_ = 1;
  counted_ = false;
}

void TSqlTableRows::Touch() {
  Refresh(engine->Cursor() == 0);
  DropWritten();
}

uint32_t TSqlTableRows::Begin() {
  Touch();
  if (!counted_) ReadCount();
  return count_;
}

const char* TSqlTableRows::Record(uint32_t recno, std::shared_ptr<const std::string>& holder) {
  Refresh(false);
  // Rows are only ever appended: a record within the count read before is
  // there, and one past it (found through an index) has the count read again.
  if (recno > count_ && !counted_) ReadCount();
  if (recno < 1 || recno > count_) return nullptr;
  const size_t reclen = table->RecordLength();
  if (block_count_ == 0 || recno < block_first_ || recno >= block_first_ + block_count_) {
    // A record right after the block read before goes on in order: read ahead
    // more of them each time; any other is read alone.
    const uint32_t most = static_cast<uint32_t>(std::max<size_t>(1, kReadAhead / reclen));
    const bool seguinte = block_count_ > 0 && recno == block_first_ + block_count_;
    ahead_ = seguinte ? std::min(most, std::max<uint32_t>(2, ahead_ * 4)) : 1;
    // A block a cursor still shows is left to it.
    if (!block_ || block_.use_count() > 1) block_ = std::make_shared<std::string>();
    // Stamped before it is read: a write in between makes it look written.
    block_stamp_ = CurrentStamp();
    try {
      block_count_ = table->ReadRawRecords(recno, std::min(ahead_, count_ - recno + 1), *block_);
    } catch (const ECorruptFile&) {
      // A table another program rewrote shorter since the count was read.
      if (counted_) throw;
      block_count_ = 0;
      ReadCount();
      if (recno > count_) return nullptr;
      block_count_ = table->ReadRawRecords(recno, std::min(ahead_, count_ - recno + 1), *block_);
    }
    block_first_ = recno;
    if (block_count_ == 0) return nullptr;
  }
  holder = block_;
  return block_->data() + static_cast<size_t>(recno - block_first_) * reclen;
}

void TSqlTableRows::TrimBlock() {
  constexpr size_t kKept = 8 * 1024;
  if (block_ && block_->capacity() > kKept) {
    block_.reset();
    block_count_ = 0;
    ahead_ = 1;
  }
}

int TSqlTableRows::FieldOfColumn(int column) const {
  int seen = -1;
  const auto& defs = table->FieldDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].IsHidden()) continue;
    if (++seen == column) return static_cast<int>(i);
  }
  return -1;
}

int TSqlTableRows::FieldNamed(std::string_view column_name) const {
  // The table's own look-up by name; a hidden field (the null flags) is no
  // column of the virtual table.
  const int field = table->FieldIndex(column_name);
  return field >= 0 && !table->FieldDefs()[static_cast<size_t>(field)].IsHidden() ? field : -1;
}

TValue TSqlTableRows::Value(int field, const char* rec, bool is_date) const {
  TQueryValue out{is_date, TValue()};
  ReadColumn(*table, field, rec, out);
  return std::move(out.value);
}

const sqlite3_module& XBaseSqlModule() {
  static const sqlite3_module kModule = MakeModule();
  return kModule;
}

}  // namespace xbase
