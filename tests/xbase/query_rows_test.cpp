// The query's compact rows: every value reads back with its kind and its
// exact bytes, and a query over the sample company's employees that keeps
// its rows (a renamed column) reads the same rows, in the same order, as
// SQLite hands them over.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/xbase/connection.h"
#include "platform/xbase/query.h"
#include "platform/xbase/query_rows.h"
#include "platform/xbase/sql_engine.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

void ExpectSame(const TValue& want, const TValue& got, const std::string& where) {
  ASSERT_EQ(static_cast<int>(want.Kind()), static_cast<int>(got.Kind())) << where;
  switch (want.Kind()) {
    case TValueKind::Null:
      break;
    case TValueKind::Integer:
    case TValueKind::Boolean:
      EXPECT_EQ(want.AsInteger(), got.AsInteger()) << where;
      break;
    case TValueKind::Float:
    case TValueKind::Date:
      // Bit for bit: the store keeps doubles as they are.
      EXPECT_EQ(want.AsFloat(), got.AsFloat()) << where;
      break;
    case TValueKind::Text:
      EXPECT_EQ(want.AsString(), got.AsString()) << where;
      break;
  }
}

TEST(QueryRows, EveryKindReadsBackExactly) {
  const std::vector<TValue> row = {
      TValue(),
      TValue(int64_t{0}),
      TValue(int64_t{-1}),
      TValue(std::numeric_limits<int64_t>::min()),
      TValue(std::numeric_limits<int64_t>::max()),
      TValue(1234.5678),
      TValue(-0.1),
      TValue(TDateTime::FromDate(2019, 3, 10)),
      TValue(std::string()),
      TValue(std::string("     ")),  // all blanks
      TValue(std::string("ANA  MARIA   ")),
      TValue(std::string("  leading")),
      TValue(std::string("JOS\xc3\x89 \t\n")),  // a tab and a break are kept
      TValue(std::string("a\0b  ", 5)),
      TValue(std::string(127, 'k')),  // the longest text kept in the short form
      TValue(std::string(128, 'k')),
      TValue::Bool(true),
      TValue::Bool(false),
  };
  TQueryRows rows;
  // Enough rows to fill several blocks, and one longer than a block.
  for (int r = 0; r < 3000; ++r) {
    rows.BeginRow();
    for (const TValue& v : row) rows.Add(v);
    rows.AddInteger(r);
    if (r == 1500) rows.AddText(std::string(100000, 'x') + "   ");
    rows.EndRow();
  }
  ASSERT_EQ(rows.Count(), 3000u);
  std::vector<TValue> out;
  for (size_t r : {size_t{0}, size_t{1}, size_t{1499}, size_t{1500}, size_t{1501}, size_t{2999}}) {
    rows.Decode(r, out);
    ASSERT_EQ(out.size(), row.size() + (r == 1500 ? 2 : 1)) << r;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string where = "row " + std::to_string(r) + " column " + std::to_string(c);
      ExpectSame(row[c], out[c], where);
      ExpectSame(row[c], rows.Cell(r, static_cast<int>(c)), where + " (cell)");
    }
    EXPECT_EQ(out[row.size()].AsInteger(), static_cast<int64_t>(r));
    if (r == 1500) {
      EXPECT_EQ(out.back().AsString(), std::string(100000, 'x') + "   ");
    }
  }
  EXPECT_TRUE(rows.Cell(0, 99).IsNull());  // past the row's last column
  rows.Clear();
  EXPECT_TRUE(rows.Empty());
}

// What SQLite itself gives for a statement, each value converted as the
// query converts it (dates of DATE columns become dates).
std::vector<std::vector<TValue>> DirectRows(TConnection& c, const std::string& sql) {
  TSqlEngine& engine = c.Sql();
  const std::string text = engine.Translate(sql, nullptr);
  engine.EnsureTables(text);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(engine.Db(), text.c_str(), -1, &stmt, nullptr), SQLITE_OK);
  std::vector<std::vector<TValue>> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<TValue> row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const char* decl = sqlite3_column_decltype(stmt, i);
      const bool date = decl && std::string(decl) == "DATE";
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(stmt, i));
          break;
        case SQLITE_TEXT: {
          std::string s(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
          row.emplace_back(date && !s.empty() ? TValue(ParseDate(s.substr(0, 10))) : TValue(s));
          break;
        }
        default:
          row.emplace_back();
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  return rows;
}

TEST(QueryRows, EmployeeRowsReadWhatSqliteGivesAndStayAfterAnEdit) {
  kvtest::ScratchDir dir("xbrows");
  xbtest::CopySample(dir.path());
  TConnection company((dir.path() / "FIRMA1").string());
  company.SyncWrites = false;
  const std::string sql = "select *, NOME_FUN as NOME from Funciona\r\nORDER BY CODIGO_FUN";
  const auto direct = DirectRows(company, sql);
  ASSERT_GE(direct.size(), 2u);

  TQuery q(company);
  q.SetSQL(sql);
  q.Open();
  ASSERT_FALSE(q.ReadsRecords());
  ASSERT_EQ(q.RecordCount(), static_cast<int>(direct.size()));
  const int codigo = q.FieldIndex("CODIGO_FUN");
  const int nome = q.FieldIndex("NOME_FUN");
  ASSERT_GE(codigo, 0);
  ASSERT_GE(nome, 0);

  // An edit during the walk: the second employee's name changes in the
  // table; the query keeps the rows it read when it was opened.
  TTable funciona(company, "FUNCIONA", {{"FOCODFUN.CDX"}, "FOCODFUN"});
  funciona.Open();
  ASSERT_TRUE(funciona.Locate({"CODIGO_FUN"}, {direct[1][static_cast<size_t>(codigo)]}));
  funciona.Edit();
  funciona.FieldByName("NOME_FUN").SetAsString("NOME TROCADO DURANTE A LEITURA");
  funciona.Post();

  size_t r = 0;
  for (q.First(); !q.Eof(); q.Next(), ++r) {
    ASSERT_LT(r, direct.size());
    for (int c = 0; c < q.FieldCount(); ++c)
      ExpectSame(direct[r][static_cast<size_t>(c)], q.Fields(c).Value(),
                 "row " + std::to_string(r) + " " + q.FieldNames()[static_cast<size_t>(c)]);
  }
  EXPECT_EQ(r, direct.size());

  // Moving back and jumping read the right rows too.
  q.Last();
  ExpectSame(direct.back()[static_cast<size_t>(codigo)], q.Fields(codigo).Value(), "last");
  q.Prior();
  ExpectSame(direct[direct.size() - 2][static_cast<size_t>(nome)], q.Fields(nome).Value(), "prior");
  ASSERT_TRUE(q.SetRecNo(2));
  ExpectSame(direct[1][static_cast<size_t>(nome)], q.Fields(nome).Value(), "recno 2");
  q.First();
  ASSERT_TRUE(q.Locate({"CODIGO_FUN"}, {direct.back()[static_cast<size_t>(codigo)]}));
  EXPECT_EQ(q.RecNo(), static_cast<int>(direct.size()));
  ExpectSame(direct.back()[static_cast<size_t>(nome)], q.FieldByName("NOME_FUN").Value(),
             "located");

  // Opened again, the query reads the edit.
  q.Open();
  ASSERT_TRUE(q.SetRecNo(2));
  EXPECT_EQ(q.FieldByName("NOME_FUN").AsString(), "NOME TROCADO DURANTE A LEITURA");
}

}  // namespace
