#include "platform/xbase/query.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "platform/xbase/connection.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/sql_engine.h"

namespace xbase {
namespace {

const TValue kNull;

std::string Upper(std::string_view s) {
  return UpperAscii(std::string(s));
}

}  // namespace

// ---------------------------------------------------------------- TQueryField

const std::string& TQueryField::Name() const {
  return query_->FieldNames()[index_];
}
const TValue& TQueryField::Value() const {
  return query_->Cell(index_);
}
bool TQueryField::IsNull() const {
  return Value().IsNull();
}

std::string TQueryField::AsString() const {
  const TValue& v = Value();
  if (v.Kind() == TValueKind::Text) return std::string(TrimRight(v.AsString()));
  return v.AsString();
}
int64_t TQueryField::AsInteger() const {
  return Value().AsInteger();
}
double TQueryField::AsFloat() const {
  return Value().AsFloat();
}
double TQueryField::AsCurrency() const {
  return std::round(AsFloat() * 100.0) / 100.0;
}
TDateTime TQueryField::AsDateTime() const {
  return Value().AsDateTime();
}
bool TQueryField::AsBoolean() const {
  return Value().AsBoolean();
}

// ---------------------------------------------------------------- TQuery

TQuery::TQuery(TConnection& connection) : connection_(connection) {}
TQuery::~TQuery() = default;

void TQuery::SetSQL(std::string text) {
  Close();
  sql_ = std::move(text);
}

TValue& TQuery::ParamByName(std::string_view name) {
  std::string key = Upper(name);
  if (!key.empty() && key[0] == ':') key.erase(0, 1);
  return params_[key];
}

void TQuery::Close() {
  active_ = false;
  rows_.Clear();
  current_.clear();
  current_row_ = -1;
  names_.clear();
  row_ = 0;
  eof_ = bof_ = true;
}

void TQuery::Open() {
  Close();
  TSqlEngine& engine = connection_.Sql();
  std::vector<std::string> params;
  std::string text = engine.Translate(sql_, &params);
  engine.EnsureTables(text);
  sqlite3* db = engine.Db();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    throw ESqlError("Erro na consulta SQL (" + msg + "): " + sql_);
  }
  struct TFinalize {
    sqlite3_stmt* s;
    ~TFinalize() { sqlite3_finalize(s); }
  } guard{stmt};
  for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
    const char* raw = sqlite3_bind_parameter_name(stmt, i);
    std::string name = raw ? Upper(raw + 1) : "";
    auto it = params_.find(name);
    if (it == params_.end())
      throw ESqlError("Parâmetro " + name + " não informado na consulta: " + sql_);
    const TValue& v = it->second;
    switch (v.Kind()) {
      case TValueKind::Null:
        sqlite3_bind_null(stmt, i);
        break;
      case TValueKind::Integer:
      case TValueKind::Boolean:
        sqlite3_bind_int64(stmt, i, v.AsInteger());
        break;
      case TValueKind::Float:
        sqlite3_bind_double(stmt, i, v.AsFloat());
        break;
      case TValueKind::Date: {
        TDateTime d = v.AsDateTime();
        if (d.IsZero()) {
          sqlite3_bind_null(stmt, i);
        } else {
          int y, m, dd;
          d.DecodeDate(y, m, dd);
          char buf[16];
          std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
          sqlite3_bind_text(stmt, i, buf, -1, SQLITE_TRANSIENT);
        }
        break;
      }
      case TValueKind::Text: {
        std::string s = v.AsString();
        sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
  int ncol = sqlite3_column_count(stmt);
  std::vector<bool> is_date(ncol, false);
  for (int c = 0; c < ncol; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    names_.push_back(name ? name : "");
    const char* decl = sqlite3_column_decltype(stmt, c);
    is_date[c] = decl && (std::strcmp(decl, "DATE") == 0 || std::strcmp(decl, "DATETIME") == 0);
  }
  while (true) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      std::string msg = sqlite3_errmsg(db);
      rows_.Clear();
      names_.clear();
      throw ESqlError("Erro ao executar a consulta SQL (" + msg + "): " + sql_);
    }
    rows_.BeginRow();
    for (int c = 0; c < ncol; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          rows_.AddInteger(static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
          break;
        case SQLITE_FLOAT:
          rows_.AddFloat(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_TEXT: {
          std::string_view s(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                             static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
          if (is_date[c]) {
            try {
              rows_.AddDate(ParseDate(s.substr(0, 10)));
              break;
            } catch (const EConversionError&) {
            }
          }
          rows_.AddText(s);
          break;
        }
        case SQLITE_BLOB: {
          const void* blob = sqlite3_column_blob(stmt, c);
          const int bytes = sqlite3_column_bytes(stmt, c);
          rows_.AddText(
              blob ? std::string_view(static_cast<const char*>(blob), static_cast<size_t>(bytes))
                   : std::string_view());
          break;
        }
        default:
          rows_.AddNull();
          break;
      }
    }
    rows_.EndRow();
  }
  active_ = true;
  First();
}

void TQuery::First() {
  row_ = 0;
  eof_ = bof_ = rows_.Empty();
}

bool TQuery::SetRecNo(int recno) {
  if (recno < 1 || recno > RecordCount()) return false;
  row_ = recno - 1;
  eof_ = bof_ = false;
  return true;
}

void TQuery::Last() {
  row_ = rows_.Empty() ? 0 : RecordCount() - 1;
  eof_ = bof_ = rows_.Empty();
}

void TQuery::Next() {
  if (rows_.Empty() || row_ + 1 >= RecordCount()) {
    eof_ = true;
    return;
  }
  ++row_;
  bof_ = false;
}

void TQuery::Prior() {
  if (rows_.Empty() || row_ == 0) {
    bof_ = true;
    return;
  }
  --row_;
  eof_ = false;
}

int TQuery::FieldIndex(std::string_view name) const {
  std::string up = Upper(name);
  for (size_t i = 0; i < names_.size(); ++i) {
    if (Upper(names_[i]) == up) return static_cast<int>(i);
  }
  // "alias.column" asked as "column".
  for (size_t i = 0; i < names_.size(); ++i) {
    std::string n = Upper(names_[i]);
    size_t dot = n.rfind('.');
    if (dot != std::string::npos && n.substr(dot + 1) == up) return static_cast<int>(i);
  }
  return -1;
}

TQueryField TQuery::FieldByName(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0)
    throw ESqlError("Campo " + std::string(name) + " não existe no resultado da consulta: " + sql_);
  return TQueryField(this, i);
}

const TValue& TQuery::Cell(int column) const {
  if (!active_) throw ESqlError("Consulta não está aberta: " + sql_);
  if (rows_.Empty() || column < 0 || column >= static_cast<int>(names_.size())) return kNull;
  if (current_row_ != row_) {
    rows_.Decode(static_cast<size_t>(row_), current_);
    current_row_ = row_;
  }
  if (column >= static_cast<int>(current_.size())) return kNull;
  return current_[static_cast<size_t>(column)];
}

bool TQuery::Locate(const std::vector<std::string>& fields, const std::vector<TValue>& values) {
  std::vector<int> idx;
  idx.reserve(fields.size());
  for (const auto& f : fields) {
    FieldByName(f);  // raises for a field the result does not have
    idx.push_back(FieldIndex(f));
  }
  for (size_t r = 0; r < rows_.Count(); ++r) {
    bool all = true;
    for (size_t k = 0; k < idx.size() && all; ++k) {
      const TValue cell = rows_.Cell(r, idx[k]);
      const TValue& want = values[k];
      try {
        if (cell.Kind() == TValueKind::Integer || cell.Kind() == TValueKind::Float) {
          all = std::fabs(cell.AsFloat() - want.AsFloat()) < 1e-9;
        } else if (cell.Kind() == TValueKind::Date) {
          all = cell.AsDateTime() == want.AsDateTime();
        } else {
          all = TrimRight(cell.AsString()) == TrimRight(want.AsString());
        }
      } catch (const EConversionError&) {
        all = false;
      }
    }
    if (all) {
      row_ = static_cast<int>(r);
      eof_ = bof_ = false;
      return true;
    }
  }
  return false;
}

}  // namespace xbase
