#include "platform/xbase/sql_vtab.h"

#include <cmath>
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

struct TVTab {
  sqlite3_vtab base{};
  TConnection* connection = nullptr;
  std::string name;
  std::unique_ptr<TTable> table;
  size_t index_files = 0;
  // Equality indexes of columns without a tag, by field; and the table's
  // state at the previous query, so a table written between every query is
  // scanned as before instead of indexed each time.
  std::map<int, TColumnIndex> column_indexes;
  TTableState last_state;

  void Reopen() {
    // Scans read through the cursors' buffers; the table itself reads one
    // record at a time (a memo's), so it keeps no block of records.
    table = std::make_unique<TTable>(*connection, name, TTableOptions{{}, "", true, 0});
    table->Open();
    index_files = connection->IndexFilesOf(name).size();
    column_indexes.clear();
    last_state = {};
  }
};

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
  // Current row.
  uint32_t recno = 0;
  bool eof = true;
  std::string record;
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
  vt->connection = &engine->Connection();
  std::string name = argc > 3 ? argv[3] : argv[2];
  if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"'))
    name = name.substr(1, name.size() - 2);
  vt->name = name;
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
  *out = &vt.release()->base;
  return SQLITE_OK;
}

int VDisconnect(sqlite3_vtab* v) {
  delete reinterpret_cast<TVTab*>(v);
  return SQLITE_OK;
}

// Visible column i → field index.
int FieldOfColumn(TTable& t, int column) {
  int seen = -1;
  const auto& defs = t.FieldDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].IsHidden()) continue;
    if (++seen == column) return static_cast<int>(i);
  }
  return -1;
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
    int field = FieldOfColumn(*vt->table, con.iColumn);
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
    const int field = FieldOfColumn(*vt->table, info->aConstraint[best].iColumn);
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
  delete reinterpret_cast<TVCursor*>(cur);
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
  size_t len = t.FieldDefs().empty() ? 1 : 0;
  (void)len;
  uint32_t reclen = 1;
  for (const auto& f : t.FieldDefs()) reclen = std::max(reclen, f.offset + f.length);
  for (uint32_t r = from; r <= c->count; ++r) {
    if (r < c->block_first || r >= c->block_first + c->block_count) {
      c->block_count = t.ReadRawRecords(r, std::max<uint32_t>(1, 262144 / reclen), c->block);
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

void ColumnIndexAdvance(TVCursor* c) {
  TTable& t = *c->vtab->table;
  while (c->next_hit < c->hits.size()) {
    const uint32_t recno = c->hits[c->next_hit++];
    if (t.ReadRawRecords(recno, 1, c->record) == 1 && c->record[0] != '*') {
      c->recno = recno;
      c->rec = c->record.data();
      c->eof = false;
      return;
    }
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
  TTableState state{t.RawFileStamp(), c->count};
  const bool unchanged = state == vt->last_state;
  vt->last_state = state;
  if (!key) return false;
  TColumnIndex& index = vt->column_indexes[field];
  if (!index.CurrentFor(state)) {
    if (!unchanged) return false;
    index.Build(t, field, state);
  }
  c->by_column_index = true;
  c->hits = index.Find(*key);
  c->next_hit = 0;
  ColumnIndexAdvance(c);
  return true;
}

void IndexAdvance(TVCursor* c, bool ok) {
  TTable& t = *c->vtab->table;
  while (ok && c->c.key == c->key) {
    if (t.ReadRawRecords(c->c.recno, 1, c->record) == 1 && c->record[0] != '*') {
      c->recno = c->c.recno;
      c->rec = c->record.data();
      c->eof = false;
      return;
    }
    ok = c->file->Next(*c->tag, c->c);
  }
  c->eof = true;
}

int VFilter(sqlite3_vtab_cursor* cur, int idx_num, const char*, int argc, sqlite3_value** argv) {
  auto* c = reinterpret_cast<TVCursor*>(cur);
  try {
    TVTab* vt = c->vtab;
    if (vt->connection->IndexFilesOf(vt->name).size() != vt->index_files) vt->Reopen();
    TTable& t = *vt->table;
    c->count = t.RawRecordCount();
    c->block_count = 0;
    c->by_index = false;
    c->by_column_index = false;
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
        IndexAdvance(c, c->file->Seek(tag, c->key, 0, c->c));
        return SQLITE_OK;
      }
    }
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
      IndexAdvance(c, c->file->Next(*c->tag, c->c));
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

int VColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int column) {
  auto* c = reinterpret_cast<TVCursor*>(cur);
  TTable& t = *c->vtab->table;
  int field = FieldOfColumn(t, column);
  if (field < 0) {
    sqlite3_result_null(ctx);
    return SQLITE_OK;
  }
  const TFieldDef& f = t.FieldDefs()[field];
  const char* rec = c->rec;
  try {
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
          const std::string text = t.CodePage().ToUTF8(Trim(RawField(f, rec)));
          sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
          return SQLITE_OK;
        }
        if (f.type == 'N' && f.decimals == 0 && std::fabs(n) < 9.2e18) {
          sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::llround(n)));
        } else {
          sqlite3_result_double(ctx, n);
        }
        return SQLITE_OK;
      }
      case 'I':
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(FieldNumber(f, rec, false)));
        return SQLITE_OK;
      case 'Y':
      case 'B':
        if (IsBinaryNumeric(f)) {
          sqlite3_result_double(ctx, FieldNumber(f, rec, false));
          return SQLITE_OK;
        }
        break;
      case 'D':
      case 'T': {
        double d = FieldDate(f, rec, false);
        if (d == 0) {
          sqlite3_result_null(ctx);
          return SQLITE_OK;
        }
        int y, m, dd;
        TDateTime(d).DecodeDate(y, m, dd);
        char buf[32];
        if (f.type == 'D') {
          std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
        } else {
          int h, mi, s, ms;
          TDateTime(d).DecodeTime(h, mi, s, ms);
          std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, dd, h, mi, s);
        }
        sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
        return SQLITE_OK;
      }
      case 'L':
        sqlite3_result_int(ctx, FieldLogic(f, rec) ? 1 : 0);
        return SQLITE_OK;
      default:
        break;
    }
    std::string text;
    if (f.IsMemo()) {
      // Memo text is read through a table positioned on the record.
      TTable& table = *c->vtab->table;
      if (table.GoTo(c->recno)) text = table.Fields(field).AsString();
    } else {
      text = t.CodePage().ToUTF8(TrimRight(RawField(f, rec)));
    }
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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

const sqlite3_module& XBaseSqlModule() {
  static const sqlite3_module kModule = MakeModule();
  return kModule;
}

}  // namespace xbase
