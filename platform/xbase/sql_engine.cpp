#include "platform/xbase/sql_engine.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>

#include "platform/xbase/connection.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_io.h"
#include "platform/xbase/table.h"

namespace xbase {
namespace {

// ---------------------------------------------------------------- tokens

struct TSqlToken {
  enum class T { Space, Word, Quoted, String, Number, Param, Symbol };
  T type;
  std::string text;
};

std::vector<TSqlToken> Tokenize(const std::string& s) {
  std::vector<TSqlToken> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      size_t st = i;
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
      out.push_back({TSqlToken::T::Space, s.substr(st, i - st)});
    } else if (c == '\'') {
      size_t st = i++;
      while (i < s.size()) {
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
          i += 2;
        } else if (s[i] == '\'') {
          ++i;
          break;
        } else {
          ++i;
        }
      }
      out.push_back({TSqlToken::T::String, s.substr(st, i - st)});
    } else if (c == '"' || c == '[' || c == '`') {
      char close = c == '[' ? ']' : c;
      size_t end = s.find(close, i + 1);
      if (end == std::string::npos) end = s.size() - 1;
      out.push_back({TSqlToken::T::Quoted, s.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == ':' && i + 1 < s.size() &&
               (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '_')) {
      size_t st = ++i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
      out.push_back({TSqlToken::T::Param, s.substr(st, i - st)});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t st = i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
      out.push_back({TSqlToken::T::Number, s.substr(st, i - st)});
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80) {
      size_t st = i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                              static_cast<unsigned char>(s[i]) >= 0x80)) {
        ++i;
      }
      out.push_back({TSqlToken::T::Word, s.substr(st, i - st)});
    } else {
      std::string sym(1, c);
      ++i;
      if (i < s.size()) {
        std::string two = sym + s[i];
        if (two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "||" ||
            two == "==") {
          sym = two;
          ++i;
        }
      }
      out.push_back({TSqlToken::T::Symbol, sym});
    }
  }
  return out;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string QuoteIdent(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// ---------------------------------------------------------------- virtual table

struct TVTab {
  sqlite3_vtab base{};
  TConnection* connection = nullptr;
  std::string name;
  std::unique_ptr<TTable> table;
  size_t index_files = 0;

  void Reopen() {
    table = std::make_unique<TTable>(*connection, name, TTableOptions{{}, "", true});
    table->Open();
    index_files = connection->IndexFilesOf(name).size();
  }
};

struct TVCursor {
  sqlite3_vtab_cursor base{};
  TVTab* vtab = nullptr;
  // Scan mode.
  std::string block;
  uint32_t block_first = 0, block_count = 0, count = 0;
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
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& con = info->aConstraint[i];
    if (!con.usable || con.op != SQLITE_INDEX_CONSTRAINT_EQ || con.iColumn < 0) continue;
    const char* coll = sqlite3_vtab_collation(info, i);
    if (coll && sqlite3_stricmp(coll, "BINARY") != 0 && sqlite3_stricmp(coll, "RTRIM") != 0)
      continue;
    int field = FieldOfColumn(*vt->table, con.iColumn);
    TCdxFile* file = nullptr;
    TCdxTag* tag = nullptr;
    if (field < 0 || !vt->table->FieldTag(field, &file, &tag)) continue;
    info->aConstraintUsage[i].argvIndex = 1;
    info->aConstraintUsage[i].omit = 0;  // SQLite re-checks with its own rules
    info->idxNum = field + 1;
    info->estimatedCost = 10 + std::log2(rows);
    info->estimatedRows = 10;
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
          std::string bytes = t.CodePage().FromUtf8(TrimRight(txt ? txt : ""));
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
    if (c->by_index) {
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
        double n = FieldNumber(f, rec, false);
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
      text = t.CodePage().ToUtf8(TrimRight(RawField(f, rec)));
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

const sqlite3_module kModule = MakeModule();

}  // namespace

std::filesystem::path TSqlEngine::TableFile(const std::string& name) {
  // The folder listing is kept while the folder's modification time stays
  // the same, so statements do not rescan the folder per identifier.
  std::error_code ec;
  auto stamp = std::filesystem::last_write_time(connection_.Folder(), ec);
  if (!listed_ || stamp != listing_time_) {
    listing_.clear();
    for (const auto& e : std::filesystem::directory_iterator(connection_.Folder(), ec)) {
      if (e.is_regular_file(ec)) listing_[Upper(e.path().filename().string())] = e.path();
    }
    listing_time_ = stamp;
    listed_ = true;
  }
  std::string up = Upper(name);
  if (up.find('/') != std::string::npos || up.find('\\') != std::string::npos) return {};
  auto it = listing_.find(up + ".DBF");
  if (it == listing_.end() || up.find('.') != std::string::npos) {
    auto exact = listing_.find(up);
    if (exact != listing_.end()) it = exact;
  }
  if (it == listing_.end()) return {};
  std::string ext = Upper(it->second.extension().string());
  if (ext == ".CDX" || ext == ".FPT" || ext == ".DBT" || ext == ".IDX" || ext == ".NTX") return {};
  return it->second;
}

TSqlEngine::TSqlEngine(TConnection& connection) : connection_(connection) {
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    throw ESqlError("Não foi possível iniciar o mecanismo SQL");
  }
  sqlite3_create_module(db_, "xbase", &kModule, this);
}

TSqlEngine::~TSqlEngine() {
  if (db_) sqlite3_close_v2(db_);
}

std::string TSqlEngine::Translate(const std::string& sql, std::vector<std::string>* params) {
  std::vector<TSqlToken> tokens = Tokenize(sql);
  // Character columns of the tables in the folder, for "+" between texts.
  auto is_text_operand = [&](const TSqlToken& t) {
    if (t.type == TSqlToken::T::String) return true;
    if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) return false;
    return false;
  };
  std::map<std::string, bool> char_columns;
  {
    // Collect the character columns of the tables the statement names.
    std::error_code ec;
    for (const auto& t : tokens) {
      if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) continue;
      auto path = TableFile(t.text);
      if (path.empty()) continue;
      auto cached = column_cache_.find(path.string());
      if (cached == column_cache_.end()) {
        std::map<std::string, bool> columns;
        try {
          TFile f;
          f.Open(path, false);
          for (const auto& fd : ReadDbfHeader(f).fields) {
            columns[fd.name] = fd.type == 'C' || fd.type == 'M' || fd.type == 'V';
          }
        } catch (const EXBaseError&) {
        }
        cached = column_cache_.emplace(path.string(), std::move(columns)).first;
      }
      for (const auto& [name, text] : cached->second) {
        auto it = char_columns.find(name);
        char_columns[name] = it == char_columns.end() ? text : (it->second && text);
      }
    }
  }
  auto text_word = [&](const TSqlToken& t) {
    if (is_text_operand(t)) return true;
    if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) return false;
    auto it = char_columns.find(Upper(t.text));
    return it != char_columns.end() && it->second;
  };
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TSqlToken& t = tokens[i];
    switch (t.type) {
      case TSqlToken::T::Space:
        out += ' ';
        break;
      case TSqlToken::T::Param: {
        std::string up = Upper(t.text);
        if (std::find(params->begin(), params->end(), up) == params->end()) params->push_back(up);
        out += ":" + up;
        break;
      }
      case TSqlToken::T::Quoted:
        out += QuoteIdent(t.text);
        break;
      case TSqlToken::T::Word: {
        std::string up = Upper(t.text);
        if (up == "SQL_VARCHAR" || up == "SQL_CHAR" || up == "SQL_LONGVARCHAR" ||
            up == "SQL_DATE" || up == "SQL_WVARCHAR") {
          out += "TEXT";
        } else if (up == "SQL_INTEGER" || up == "SQL_SMALLINT" || up == "SQL_BIGINT") {
          out += "INTEGER";
        } else if (up == "SQL_NUMERIC" || up == "SQL_DOUBLE" || up == "SQL_FLOAT" ||
                   up == "SQL_MONEY" || up == "SQL_DECIMAL") {
          out += "REAL";
        } else {
          out += t.text;
        }
        break;
      }
      case TSqlToken::T::Symbol:
        if (t.text == "+") {
          // Neighbours, skipping blanks.
          size_t p = i, n = i + 1;
          while (p > 0 && tokens[p - 1].type == TSqlToken::T::Space) --p;
          while (n < tokens.size() && tokens[n].type == TSqlToken::T::Space) ++n;
          // A "+" with no operand before it is unary and stays.
          bool binary = false;
          if (p > 0) {
            const TSqlToken& l = tokens[p - 1];
            static const std::set<std::string> keywords = {
                "SELECT", "WHERE",    "AND",  "OR",     "NOT", "ON",      "BY",
                "WHEN",   "THEN",     "ELSE", "HAVING", "IN",  "BETWEEN", "CASE",
                "RETURN", "DISTINCT", "AS",   "IS",     "LIKE"};
            binary = l.type == TSqlToken::T::String || l.type == TSqlToken::T::Number ||
                     l.type == TSqlToken::T::Param || l.type == TSqlToken::T::Quoted ||
                     (l.type == TSqlToken::T::Symbol && l.text == ")") ||
                     (l.type == TSqlToken::T::Word && !keywords.count(Upper(l.text)));
          }
          if (!binary) {
            out += "+";
            break;
          }
          bool left = text_word(tokens[p - 1]);
          bool right = n < tokens.size() && text_word(tokens[n]);
          // "alias.COLUMN": the word after the dot decides.
          if (n + 2 < tokens.size() && tokens[n + 1].text == "." && text_word(tokens[n + 2]))
            right = true;
          out += (left || right) ? "||" : "+";
        } else {
          out += t.text;
        }
        break;
      default:
        out += t.text;
        break;
    }
  }
  return out;
}

void TSqlEngine::EnsureTables(const std::string& translated) {
  std::vector<TSqlToken> tokens = Tokenize(translated);
  for (const auto& t : tokens) {
    if (t.type != TSqlToken::T::Word && t.type != TSqlToken::T::Quoted) continue;
    std::string up = Upper(t.text);
    if (created_.count(up)) continue;
    auto path = TableFile(t.text);
    if (path.empty()) continue;
    std::string ddl =
        "CREATE VIRTUAL TABLE temp." + QuoteIdent(up) + " USING xbase(" + QuoteIdent(t.text) + ")";
    char* err = nullptr;
    if (sqlite3_exec(db_, ddl.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "erro";
      sqlite3_free(err);
      // Not a table after all (a column sharing a file's name): ignore.
      if (msg.find("already exists") == std::string::npos) {
        try {
          TTable probe(connection_, t.text, TTableOptions{{}, "", true});
          probe.Open();
        } catch (const ECorruptFile& e) {
          throw;
        } catch (const EXBaseError&) {
          continue;
        }
        throw ESqlError("Tabela " + t.text + " não pode ser usada em consultas: " + msg);
      }
    }
    created_.insert(up);
  }
}

}  // namespace xbase
