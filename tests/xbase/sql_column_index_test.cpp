// Equalities on columns without a CDX tag, over a table large enough to be
// indexed in memory: the rows are the ones a plain scan returns, in the same
// order, and writes made between queries (appends, edits, deletions, a
// second write within the file system's clock tick) are seen.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/xbase/query.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"

using namespace xbase;

namespace {

constexpr int kLinhas = 300;

class XBaseColumnIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_.SyncWrites = false;
    TTable::Create(conn_, "ITENS", {{"NO_REG", 'N', 10}, {"CODIGO", 'C', 5}, {"VALOR", 'N', 12, 2}},
                   {});
    TTable t(conn_, "ITENS");
    t.Open();
    for (int i = 0; i < kLinhas; ++i) {
      t.Append();
      t.FieldByName("NO_REG").SetAsInteger(i % 50);
      t.FieldByName("CODIGO").SetAsString(i % 3 == 0 ? "A" + std::to_string(i % 7) : "B");
      t.FieldByName("VALOR").SetAsFloat(i * 0.5);
      t.Post();
    }
  }

  // The record numbers (VALOR * 2) of the rows the statement returns.
  std::vector<int> Rows(const std::string& sql, const TValue& param) {
    TQuery q(conn_);
    q.SetSQL(sql);
    q.ParamByName("x") = param;
    q.Open();
    std::vector<int> rows;
    for (q.First(); !q.Eof(); q.Next())
      rows.push_back(static_cast<int>(q.FieldByName("VALOR").AsFloat() * 2));
    return rows;
  }
  // The same equality through the index (twice, so it is built) and
  // through a scan (inside a function the comparison keeps its rules but is
  // never offered to the table).
  void ExpectSameAsScan(const std::string& column, const TValue& param, size_t expected) {
    const std::string indexed = "select * from ITENS where " + column + " = :x";
    const std::string scanned = "select * from ITENS where coalesce(" + column + " = :x, 0)";
    Rows(indexed, param);
    const std::vector<int> via_index = Rows(indexed, param);
    EXPECT_EQ(via_index, Rows(scanned, param)) << column << " = " << param.AsString();
    EXPECT_EQ(via_index.size(), expected) << column << " = " << param.AsString();
  }
  std::string Plan(const std::string& sql) {
    TQuery q(conn_);
    q.SetSQL("EXPLAIN QUERY PLAN " + sql);
    q.ParamByName("x") = TValue(int64_t{1});
    q.Open();
    std::string all;
    for (q.First(); !q.Eof(); q.Next()) all += q.FieldByName("detail").AsString() + "\n";
    return all;
  }

  kvtest::ScratchDir dir_{"xbcolidx"};
  TConnection conn_{dir_.path().string()};
};

TEST_F(XBaseColumnIndex, AnswersAsAScanWould) {
  struct TCaso {
    const char* coluna;
    TValue valor;
    size_t linhas;
  };
  const TCaso casos[] = {
      {"NO_REG", TValue(int64_t{7}), 6},
      {"NO_REG", TValue(7.0), 6},          // a float equal to the integer
      {"NO_REG", TValue("7"), 6},          // a text SQLite converts: scanned
      {"NO_REG", TValue(int64_t{50}), 0},  // no such value
      {"NO_REG", TValue(), 0},             // nothing equals NULL
      {"CODIGO", TValue("B"), 200},        // most of the table
      {"CODIGO", TValue("A3   "), 15},     // trailing blanks do not matter
      {"CODIGO", TValue("A3"), 15},
      {"CODIGO", TValue("A33333"), 0},  // longer than the column
      {"CODIGO", TValue("a3"), 0},      // case matters
      {"VALOR", TValue(10.5), 1},       // a column with decimals
  };
  for (const TCaso& c : casos) ExpectSameAsScan(c.coluna, c.valor, c.linhas);
}

TEST_F(XBaseColumnIndex, PlansTheIndexOnlyWhereItPays) {
  Rows("select * from ITENS where NO_REG = :x", TValue(int64_t{1}));
  Rows("select * from ITENS where NO_REG = :x", TValue(int64_t{1}));
  EXPECT_NE(Plan("select * from ITENS where NO_REG = :x").find("INDEX 1048577:"),
            std::string::npos);
  // Of two equalities the one with more distinct values once both are known.
  Rows("select * from ITENS where CODIGO = :x", TValue("A1"));
  Rows("select * from ITENS where CODIGO = :x", TValue("A1"));
  const std::string both = Plan("select * from ITENS where CODIGO = 'A1' and NO_REG = :x");
  EXPECT_NE(both.find("INDEX 1048577:"), std::string::npos) << both;

  TTable::Create(conn_, "POUCAS", {{"NO_REG", 'N', 10}}, {});
  TTable t(conn_, "POUCAS");
  t.Open();
  t.Append();
  t.FieldByName("NO_REG").SetAsInteger(1);
  t.Post();
  EXPECT_NE(Plan("select * from POUCAS where NO_REG = :x").find("INDEX 0:"), std::string::npos);
}

TEST_F(XBaseColumnIndex, SeesWritesMadeBetweenQueries) {
  const std::string sql = "select * from ITENS where NO_REG = :x";
  const TValue sete(int64_t{7});
  auto escreve = [&](auto&& muda) {
    TTable t(conn_, "ITENS");
    t.Open();
    muda(t);
  };
  // Built at once after the last write, and again once the file settled:
  // the edits right after either are seen.
  for (bool assentado : {false, true}) {
    if (assentado) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Rows(sql, sete);
    const size_t antes = Rows(sql, sete).size();
    escreve([](TTable& t) {  // an edit in place: same size, same record count
      ASSERT_TRUE(t.Locate({"NO_REG"}, {TValue(int64_t{8})}));
      t.Edit();
      t.FieldByName("NO_REG").SetAsInteger(7);
      t.Post();
    });
    EXPECT_EQ(Rows(sql, sete).size(), antes + 1) << assentado;
    escreve([](TTable& t) {
      t.Append();
      t.FieldByName("NO_REG").SetAsInteger(7);
      t.FieldByName("VALOR").SetAsFloat(1000);
      t.Post();
    });
    EXPECT_EQ(Rows(sql, sete).size(), antes + 2) << assentado;
    escreve([](TTable& t) {
      ASSERT_TRUE(t.Locate({"NO_REG"}, {TValue(int64_t{7})}));
      t.Delete();
    });
    EXPECT_EQ(Rows(sql, sete).size(), antes + 1) << assentado;
    EXPECT_EQ(Rows(sql, sete), Rows("select * from ITENS where coalesce(NO_REG = :x, 0)", sete));
  }
}

}  // namespace
