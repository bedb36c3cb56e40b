// A plain select of one table's columns keeps only its record numbers and
// reads each row from its record as the query moves: the rows, values and
// order are what SQLite gives for the statement itself, other statements
// keep their rows, and an edit or a delete made during a walk shows the
// record's own data or nothing, never another row's. Rows another program
// appends or writes are seen by the next query, also by a look-up through a
// tag and a look-up of a row appended after the table was first read; a
// row another program rewrites is seen by the next move of a query kept open.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/xbase/connection.h"
#include "platform/xbase/query.h"
#include "platform/xbase/query_sql.h"
#include "platform/xbase/sql_engine.h"
#include "platform/xbase/table.h"
#include "tests/support/outro_processo.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

using TParams = std::map<std::string, TValue>;
using TRows = std::vector<std::vector<TValue>>;

// What SQLite itself gives for the statement, converted as a query converts.
TRows DirectRows(TConnection& c, const std::string& sql, const TParams& params) {
  TSqlEngine& engine = c.Sql();
  const std::string text = engine.Translate(sql, nullptr);
  engine.EnsureTables(text);
  TStatement stmt;
  EXPECT_TRUE(stmt.Prepare(engine.Db(), text)) << sqlite3_errmsg(engine.Db());
  BindParams(stmt.Get(), params, sql);
  const std::vector<bool> is_date = DateColumns(stmt.Get());
  TRows rows;
  while (sqlite3_step(stmt.Get()) == SQLITE_ROW) {
    std::vector<TValue> row;
    for (int i = 0; i < sqlite3_column_count(stmt.Get()); ++i)
      row.push_back(ColumnValue(stmt.Get(), i, is_date[static_cast<size_t>(i)]));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string Show(const TValue& v) {
  return std::to_string(static_cast<int>(v.Kind())) + ":" + (v.IsNull() ? "" : v.AsString());
}

// Walks the query forward and compares every value, kind and all.
void ExpectRows(TQuery& q, const TRows& want, const std::string& what) {
  ASSERT_EQ(q.RecordCount(), static_cast<int>(want.size())) << what;
  size_t r = 0;
  for (q.First(); !q.Eof(); q.Next(), ++r) {
    ASSERT_LT(r, want.size()) << what;
    ASSERT_EQ(static_cast<size_t>(q.FieldCount()), want[r].size()) << what;
    for (int c = 0; c < q.FieldCount(); ++c)
      ASSERT_EQ(Show(want[r][static_cast<size_t>(c)]), Show(q.Fields(c).Value()))
          << what << " row " << r << " " << q.FieldNames()[static_cast<size_t>(c)];
  }
  EXPECT_EQ(r, want.size()) << what;
}

TEST(QueryRecords, PlainSelectsReadRecordsAndGiveWhatSqliteGives) {
  kvtest::ScratchDir dir("xbrecs");
  xbtest::CopySample(dir.path());
  TConnection company((dir.path() / "FIRMA1").string());
  struct TCase {
    std::string sql;
    TParams params;
    bool reads_records;
  };
  const TParams situacao = {{"XSIT", TValue(std::string("D"))}};
  const std::vector<TCase> cases = {
      {"select * from Funciona\r\nORDER BY CODIGO_FUN", {}, true},
      {"select CODIGO_FUN, NOME_FUN from Funciona", {}, true},
      {"SELECT f.CODIGO_FUN, NOME_FUN, f.DT_NAS_FUN FROM Funciona AS f WHERE f.SITUAC_FUN <> "
       ":xSit ORDER BY NOME_FUN DESC, CODIGO_FUN",
       situacao, true},
      {"select * from FUNCIONA where CODIGO_FUN in (select CODIGO_FUN from Funciona where "
       "SITUAC_FUN = :xSit)",
       situacao, true},
      // Not one record per row, or columns the record does not hold as such.
      {"select distinct SITUAC_FUN from Funciona", {}, false},
      {"select count(*) from Funciona", {}, false},
      {"select CODIGO_FUN as C from Funciona order by C", {}, false},
      {"select NOME_FUN, CODIGO_FUN from Funciona order by 2 desc", {}, false},
      {"select SITUAC_FUN from Funciona group by SITUAC_FUN", {}, false},
      {"select * from Funciona order by CODIGO_FUN limit 3", {}, false},
      {"select a.CODIGO_FUN from Funciona a, Funciona b where a.CODIGO_FUN = b.CODIGO_FUN",
       {},
       false},
      {"select CODIGO_FUN from Funciona union select CODIGO_FUN from Funciona", {}, false},
      {"select NOME_FUN + '!' from Funciona", {}, false},
  };
  for (const TCase& c : cases) {
    TQuery q(company);
    q.SetSQL(c.sql);
    for (const auto& [name, value] : c.params) q.ParamByName(name) = value;
    q.Open();
    EXPECT_EQ(q.ReadsRecords(), c.reads_records) << c.sql;
    const TRows want = DirectRows(company, c.sql, c.params);
    ASSERT_GE(want.size(), 1u) << c.sql;
    ExpectRows(q, want, c.sql);
    // Locate finds the first row with the value, as the walk numbers them.
    const TValue last = want.back()[0];
    size_t first = 0;
    while (Show(want[first][0]) != Show(last)) ++first;
    q.First();
    ASSERT_TRUE(q.Locate({q.FieldNames()[0]}, {last})) << c.sql;
    EXPECT_EQ(q.RecNo(), static_cast<int>(first + 1)) << c.sql;
    EXPECT_FALSE(q.Locate({q.FieldNames()[0]}, {TValue(std::string("NÃO HÁ"))})) << c.sql;
  }
}

TEST(QueryRecords, EditsAndDeletesDuringAWalkShowTheRecordsOwnData) {
  kvtest::ScratchDir dir("xbrecs");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "NOTA",
                 {{"NUMERO", 'N', 8},
                  {"CLIENTE", 'C', 20},
                  {"EMISSAO", 'D'},
                  {"VALOR", 'N', 12, 2},
                  {"PAGO", 'L'},
                  {"TEXTO", 'M'}},
                 {});
  TTable t(conn, "NOTA");
  t.Open();
  for (int i = 1; i <= 9; ++i) {
    t.Append();
    t.FieldByName("NUMERO").SetAsInteger(i);
    t.FieldByName("CLIENTE").SetAsString(i % 2 ? "  Ímpar" : "Par   ");
    if (i != 4) t.FieldByName("EMISSAO").SetAsDateTime(TDateTime::FromDate(2019, 3, i));
    t.FieldByName("VALOR").SetAsFloat(i * 10.25);
    t.FieldByName("PAGO").SetAsBoolean(i % 3 == 0);
    t.FieldByName("TEXTO").SetAsString(i == 5 ? "" : "nota " + std::string(i * 40, 'n'));
    t.Post();
  }
  for (int deleted : {2, 7}) {
    ASSERT_TRUE(t.GoTo(static_cast<uint32_t>(deleted)));
    t.Delete();
  }
  const std::string sql = "select * from NOTA where NUMERO > :xMin order by CLIENTE desc, NUMERO";
  const TParams params = {{"XMIN", TValue(int64_t{1})}};
  const TRows before = DirectRows(conn, sql, params);
  ASSERT_EQ(before.size(), 6u);  // 3 4 5 6 8 9

  TQuery q(conn);
  q.SetSQL(sql);
  q.ParamByName("xMin") = TValue(int64_t{1});
  q.Open();
  ASSERT_TRUE(q.ReadsRecords());
  ExpectRows(q, before, "before the edits");

  // On the first row, its record changes: the row shows what it read when
  // the query moved onto it.
  q.First();
  const int64_t numero = q.FieldByName("NUMERO").AsInteger();
  ASSERT_TRUE(t.GoTo(static_cast<uint32_t>(numero)));
  t.Edit();
  t.FieldByName("TEXTO").SetAsString("trocada no caminho");
  t.Post();
  EXPECT_EQ(q.FieldByName("TEXTO").AsString(), before[0][5].AsString());
  // A row further on is edited, and the one after it deleted, before the
  // walk reaches them: the first shows its record's new data, the second
  // nothing (no other row's data), and the rows stay where they were.
  const int64_t edited = before[2][0].AsInteger();
  const int64_t gone = before[3][0].AsInteger();
  ASSERT_TRUE(t.GoTo(static_cast<uint32_t>(edited)));
  t.Edit();
  t.FieldByName("CLIENTE").SetAsString("Editado");
  t.FieldByName("TEXTO").SetAsString(std::string(3000, 'e'));
  t.Post();
  ASSERT_TRUE(t.GoTo(static_cast<uint32_t>(gone)));
  t.Delete();
  q.Next();
  q.Next();
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), edited);
  EXPECT_EQ(q.FieldByName("CLIENTE").AsString(), "Editado");
  EXPECT_EQ(q.FieldByName("TEXTO").AsString(), std::string(3000, 'e'));
  q.Next();
  for (int c = 0; c < q.FieldCount(); ++c) EXPECT_TRUE(q.Fields(c).IsNull()) << c;
  q.Next();
  EXPECT_EQ(q.FieldByName("NUMERO").AsInteger(), before[4][0].AsInteger());
  EXPECT_EQ(q.RecordCount(), 6);
  // Locate reads the records as they are now.
  EXPECT_FALSE(q.Locate({"NUMERO"}, {TValue(gone)}));
  ASSERT_TRUE(q.Locate({"CLIENTE"}, {TValue(std::string("Editado  "))}));
  EXPECT_EQ(q.RecNo(), 3);
  ASSERT_TRUE(q.Locate({"CLIENTE", "NUMERO"}, {before[4][1], before[4][0]}));
  EXPECT_EQ(q.RecNo(), 5);

  // Opened again, the query has the table's rows of now.
  q.Open();
  ExpectRows(q, DirectRows(conn, sql, params), "opened again");
  EXPECT_EQ(q.RecordCount(), 5);
}

// Another program appends rows and rewrites one while this one holds its
// queries open: a walk already open keeps its rows, and the next open of each
// query (a scan, a look-up through the tag, a look-up that reads the record a
// row it found) has the rows and values of the file now.
TEST(QueryRecords, NextQuerySeesWhatAnotherProgramWrote) {
  kvtest::ScratchDir dir("xbrecsoutro");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "CLI", {{"CODIGO", 'C', 6}, {"NOME", 'C', 20}, {"VALOR", 'N', 8}}, {});
  {
    TTable t(conn, "CLI");
    t.Open();
    t.CreateIndex({{"CODIGO", "CODIGO", "", "", false, false}});
    for (int i = 1; i <= 300; ++i) {
      t.Append();
      t.FieldByName("CODIGO").SetAsString("C" + std::to_string(i));
      t.FieldByName("NOME").SetAsString("antes " + std::to_string(i));
      t.FieldByName("VALOR").SetAsInteger(i);
      t.Post();
    }
  }
  auto outro = [&](int de, int ate, uint32_t reescrito, const std::string& texto) {
    kvtest::EmOutroProcesso([&] {
      TConnection c(dir.path().string());
      c.SyncWrites = false;
      TTable t(c, "CLI");
      t.Open();
      for (int i = de; i <= ate; ++i) {
        t.Append();
        t.FieldByName("CODIGO").SetAsString("C" + std::to_string(i));
        t.FieldByName("NOME").SetAsString("novo " + std::to_string(i));
        t.FieldByName("VALOR").SetAsInteger(i);
        t.Post();
      }
      if (!t.GoTo(reescrito)) return false;
      t.Edit();
      t.FieldByName("NOME").SetAsString(texto);
      t.Post();
      return true;
    });
  };

  TQuery todos(conn);
  todos.SetSQL("select * from CLI");
  TQuery um(conn);
  um.SetSQL("select * from CLI where CODIGO = :c");
  TQuery porValor(conn);
  porValor.SetSQL("select CODIGO, NOME from CLI where VALOR >= :v order by VALOR");
  todos.Open();
  ASSERT_TRUE(todos.ReadsRecords());
  EXPECT_EQ(todos.RecordCount(), 300);
  um.ParamByName("c") = TValue(std::string("C150"));
  um.Open();
  ASSERT_TRUE(um.ReadsRecords());
  EXPECT_EQ(um.FieldByName("NOME").AsString(), "antes 150");
  porValor.ParamByName("v") = TValue(int64_t{299});
  porValor.Open();
  EXPECT_EQ(porValor.RecordCount(), 2);

  outro(301, 320, 150, "reescrito");
  // The walk open keeps its rows.
  EXPECT_EQ(todos.RecordCount(), 300);
  int n = 0;
  for (todos.First(); !todos.Eof(); todos.Next()) ++n;
  EXPECT_EQ(n, 300);

  for (int rodada = 0; rodada < 2; ++rodada) {
    SCOPED_TRACE(rodada);
    const int ultimo = rodada == 0 ? 320 : 340;
    todos.Open();
    ExpectRows(todos, DirectRows(conn, "select * from CLI", {}), "todos");
    EXPECT_EQ(todos.RecordCount(), ultimo);
    todos.Last();
    EXPECT_EQ(todos.FieldByName("NOME").AsString(), "novo " + std::to_string(ultimo));
    for (const int codigo : {150, ultimo, 7}) {
      um.ParamByName("c") = TValue("C" + std::to_string(codigo));
      um.Open();
      ASSERT_EQ(um.RecordCount(), 1) << codigo;
      EXPECT_EQ(um.FieldByName("VALOR").AsInteger(), codigo);
    }
    um.ParamByName("c") = TValue(std::string("C150"));
    um.Open();
    EXPECT_EQ(um.FieldByName("NOME").AsString(), rodada == 0 ? "reescrito" : "de novo");
    porValor.Open();
    ExpectRows(porValor,
               DirectRows(conn, "select CODIGO, NOME from CLI where VALOR >= :v order by VALOR",
                          {{"V", TValue(int64_t{299})}}),
               "porValor");
    if (rodada == 0) {
      // Again, after this program read the table within a cursor of each query.
      outro(321, 340, 150, "de novo");
    }
  }
}

// A query kept open, and a table walked in record order, while another
// program rewrites rows: every move reads the row as the file holds it now. A
// Locate onto the row the query already stands on reads it again; rows the
// query or the walk read ahead before the write are read again after it.
TEST(QueryRecords, KeptOpenEachMoveReadsWhatAnotherProgramWroteSince) {
  kvtest::ScratchDir dir("xbrecsagora");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "CLI", {{"CODIGO", 'C', 6}, {"NOME", 'C', 20}}, {});
  {
    TTable t(conn, "CLI");
    t.Open();
    for (int i = 1; i <= 300; ++i) {
      t.Append();
      t.FieldByName("CODIGO").SetAsString("C" + std::to_string(i));
      t.FieldByName("NOME").SetAsString("antes " + std::to_string(i));
      t.Post();
    }
  }
  auto reescreve = [&](const std::vector<uint32_t>& linhas, const std::string& texto) {
    kvtest::EmOutroProcesso([&] {
      TConnection c(dir.path().string());
      c.SyncWrites = false;
      TTable t(c, "CLI");
      t.Open();
      for (uint32_t r : linhas) {
        if (!t.GoTo(r)) return false;
        t.Edit();
        t.FieldByName("NOME").SetAsString(texto + " " + std::to_string(r));
        t.Post();
      }
      return true;
    });
  };

  TQuery q(conn);
  q.SetSQL("select * from CLI");
  q.Open();
  ASSERT_TRUE(q.ReadsRecords());
  for (q.First(); !q.Eof(); q.Next()) {
  }
  ASSERT_TRUE(q.Locate({"CODIGO"}, {TValue(std::string("C150"))}));
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "antes 150");
  TTable walk(conn, "CLI");
  walk.Open();
  walk.First();
  for (int i = 1; i < 10; ++i) walk.Next();
  ASSERT_EQ(walk.FieldByName("CODIGO").AsString(), "C10");

  reescreve({150, 151, 20}, "depois");
  ASSERT_TRUE(q.Locate({"CODIGO"}, {TValue(std::string("C150"))}));
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "depois 150");
  q.Next();
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "depois 151");
  q.SetRecNo(20);
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "depois 20");
  while (walk.FieldByName("CODIGO").AsString() != "C20") walk.Next();
  EXPECT_EQ(walk.FieldByName("NOME").AsString(), "depois 20");

  // Once more, the query standing on the row another program writes.
  reescreve({20}, "outra vez");
  ASSERT_TRUE(q.Locate({"CODIGO"}, {TValue(std::string("C20"))}));
  EXPECT_EQ(q.FieldByName("NOME").AsString(), "outra vez 20");
}

}  // namespace

namespace {

// The bytes this process has read from files so far (/proc/self/io, rchar).
int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  int64_t value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

// A table of `rows` records of about 500 bytes.
void LargeTable(TConnection& conn, int rows) {
  TTable::Create(conn, "LARGA", {{"CODIGO", 'N', 8}, {"TEXTO", 'C', 250}, {"MAIS", 'C', 250}}, {});
  TTable t(conn, "LARGA");
  t.Open();
  t.BeginBulk();
  for (int i = 1; i <= rows; ++i) {
    t.Append();
    t.FieldByName("CODIGO").SetAsInteger(i);
    t.FieldByName("TEXTO").SetAsString("linha " + std::to_string(i));
    t.FieldByName("MAIS").SetAsString(std::string(200, 'x'));
    t.Post();
  }
  t.EndBulk();
}

}  // namespace

// A select of a whole table finds its rows as the walk reaches them, in the
// block their values are read from: the file is read once, not once for the
// rows and once more for their values.
TEST(QueryRecords, WholeTableWalkReadsTheFileOnce) {
  kvtest::ScratchDir dir("xbrecsinteira");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  constexpr int kRows = 4000;
  LargeTable(conn, kRows);
  const int64_t file = static_cast<int64_t>(std::filesystem::file_size(dir.path() / "LARGA.DBF"));
  ASSERT_GT(file, 2'000'000);
  TQuery q(conn);
  q.SetSQL("select CODIGO, TEXTO from LARGA");
  const int64_t before = BytesRead();
  ASSERT_GE(before, 0);
  q.Open();
  ASSERT_TRUE(q.ReadsRecords());
  int64_t n = 0, sum = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    ++n;
    sum += q.Fields(0).AsInteger();
  }
  const int64_t read = BytesRead() - before;
  EXPECT_EQ(n, kRows);
  EXPECT_EQ(sum, int64_t{kRows} * (kRows + 1) / 2);
  EXPECT_LT(read, file + file / 4) << "bytes read for a file of " << file;
}

// The whole table's rows are its live records up to the count read at Open:
// one deleted before the walk reaches it is left out, one appended after Open
// is not a row, and the count asked midway reads the rest of the walk.
TEST(QueryRecords, WholeTableWalkFindsTheLiveRecordsAsItGoes) {
  kvtest::ScratchDir dir("xbrecsinteira");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  LargeTable(conn, 300);
  TTable t(conn, "LARGA");
  t.Open();
  ASSERT_TRUE(t.GoTo(3));
  t.Delete();
  TQuery q(conn);
  q.SetSQL("select * from LARGA");
  q.Open();
  ASSERT_TRUE(q.ReadsRecords());
  ASSERT_FALSE(q.IsEmpty());
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
  // Ahead of the walk: record 250 deleted, one record appended.
  ASSERT_TRUE(t.GoTo(250));
  t.Delete();
  t.Append();
  t.FieldByName("CODIGO").SetAsInteger(301);
  t.Post();
  q.Next();
  q.Next();
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 4);
  EXPECT_EQ(q.RecNo(), 3);
  EXPECT_EQ(q.RecordCount(), 298);
  std::vector<int64_t> codigos;
  for (; !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("CODIGO").AsInteger());
  ASSERT_EQ(codigos.size(), 296u);
  EXPECT_EQ(codigos.back(), 300);
  EXPECT_EQ(std::count(codigos.begin(), codigos.end(), 250), 0);
  // Located as the walk numbers the rows; a row past the end is none.
  ASSERT_TRUE(q.Locate({"CODIGO"}, {TValue(int64_t{251})}));
  EXPECT_EQ(q.RecNo(), 249);
  EXPECT_FALSE(q.SetRecNo(299));
  ASSERT_TRUE(q.SetRecNo(298));
  EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 300);
  // An empty table is an empty walk.
  TTable::Create(conn, "VAZIA", {{"CODIGO", 'N', 8}}, {});
  TQuery vazia(conn);
  vazia.SetSQL("select * from VAZIA");
  vazia.Open();
  EXPECT_TRUE(vazia.IsEmpty());
  EXPECT_TRUE(vazia.Eof());
  EXPECT_EQ(vazia.RecordCount(), 0);
}
