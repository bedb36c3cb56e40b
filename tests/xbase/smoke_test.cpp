/*
 * Creates a table with character, numeric, date, logical and memo fields, indexes it on two
 * expressions and appends 300 records. It then finds one record by key and checks the data file
 * and the CDX file with the table's own index check and with the two xbtest readers. The index is
 * created before any record exists, so every Post must keep both tags current.
 */
#include <gtest/gtest.h>

#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

TEST(XBaseSmoke, CreateAppendIndexRead) {
  kvtest::ScratchDir dir("xbsmoke");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "PESSOA",
                 {{"CODIGO", 'C', 5},
                  {"NOME", 'C', 30},
                  {"SALARIO", 'N', 12, 2},
                  {"NASC", 'D'},
                  {"ATIVO", 'L'},
                  {"OBS", 'M'}},
                 {});
  TTable t(conn, "pessoa");
  t.Open();
  t.CreateIndex({{"PECOD", "CODIGO"}, {"PENOME", "UPPER(NOME)"}});
  for (int i = 0; i < 300; ++i) {
    t.Append();
    char code[8];
    // 37 and 300 share no factor, so the 300 codes are a permutation of 00000..00299: each key is
    // unique and the keys arrive out of order. For example, i = 1 writes 00037.
    std::snprintf(code, sizeof code, "%05d", (i * 37) % 300);
    t.FieldByName("CODIGO").SetAsString(code);
    t.FieldByName("NOME").SetAsString("José da Conceição " + std::to_string(i));
    t.FieldByName("SALARIO").SetAsFloat(1000.5 + i);
    t.FieldByName("NASC").SetAsString("15/01/1980");
    t.FieldByName("ATIVO").SetAsBoolean(i % 2 == 0);
    t.FieldByName("OBS").SetAsString("obs " + std::to_string(i));
    t.Post();
  }
  EXPECT_EQ(t.RecordCount(), 300u);
  t.SetIndexName("PECOD");
  // 00037 was written at i = 1, so the record found must carry NOME ending in " 1" and OBS "obs
  // 1".
  ASSERT_TRUE(t.FindKey({TValue("00037")}));
  EXPECT_EQ(t.FieldByName("NOME").AsString(), "José da Conceição 1");
  EXPECT_EQ(t.FieldByName("NASC").AsString(), "15/01/1980");
  EXPECT_EQ(t.FieldByName("OBS").AsString(), "obs 1");
  // After 300 out-of-order inserts, the test expects the check to report nothing.
  EXPECT_TRUE(t.CheckIndexes(true).empty());
  auto rows = xbtest::PythonDbfRows(t.FilePath());
  // On failure the first row is printed, if there is one, to show what the reader saw.
  ASSERT_EQ(rows.size(), 300u) << (rows.empty() ? "" : rows[0]);
  std::cout << rows[0] << "\n";
  auto dump = xbtest::PerlIndexDump(dir.path() / "PESSOA.CDX", "PECOD", "char");
  // The assertion guarantees at least two lines, so printing dump[1] below stays in range.
  ASSERT_GE(dump.size(), 300u) << dump[0];
  std::cout << dump[0] << "\n" << dump[1] << "\n";
}
