// No half-written table, memo or index after a crash; an index left behind by
// a foreign write is detected and rebuilt.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_batch.h"
#include "platform/xbase/write_unit.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

void MakeTable(const std::filesystem::path& dir, int rows) {
  TConnection conn(dir.string());
  conn.SyncWrites = false;
  TTable::Create(conn, "NOTA", {{"NUMERO", 'N', 8}, {"CLIENTE", 'C', 20}, {"TEXTO", 'M'}}, {});
  TTable t(conn, "NOTA");
  t.Open();
  t.CreateIndex({{"NTNUM", "NUMERO", "", "", false, false},
                 {"NTCLI", "CLIENTE+STR(NUMERO,8)", "", "", false, false}});
  for (int i = 1; i <= rows; ++i) {
    t.Append();
    t.FieldByName("NUMERO").SetAsInteger(i * 10);
    t.FieldByName("CLIENTE").SetAsString("Cliente " + std::to_string(i % 7));
    t.FieldByName("TEXTO").SetAsString("nota " + std::to_string(i));
    t.Post();
  }
}

std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child process edits row 5 (CLIENTE and its memo) and dies after `after` of
// the edit's in-place writes; true when it died there (false: the edit had
// fewer writes and was completed).
bool EditInAChildThatDies(const std::filesystem::path& dir, int after) {
  pid_t pid = fork();
  if (pid == 0) {
    SetCrashHookForTests({after, [] { _exit(9); }});
    TConnection c(dir.string());
    TTable t(c, "NOTA");
    t.Open();
    t.GoTo(5);
    t.Edit();
    t.FieldByName("CLIENTE").SetAsString("Alterado");
    t.FieldByName("TEXTO").SetAsString(std::string(500, 'm'));
    t.Post();
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) && WEXITSTATUS(st) == 9;
}

}  // namespace

TEST(XBaseDurability, CrashInsideAWriteIsRolledBackOnOpen) {
  // The process dies after 0, 1, 2, ... of the in-place writes of one
  // Append (record, header, memo, index pages): each time the next open
  // finds the table, memo and indexes exactly as before the append.
  for (int after : {0, 1, 2, 3, 4, 6, 8}) {
    kvtest::ScratchDir dir("xbcrash");
    MakeTable(dir.path(), 200);
    std::string dbf_before = FileBytes(dir.path() / "NOTA.DBF");
    std::string cdx_before = FileBytes(dir.path() / "NOTA.CDX");
    std::string fpt_before = FileBytes(dir.path() / "NOTA.FPT");
    const bool crashed = EditInAChildThatDies(dir.path(), after);
    TConnection conn(dir.path().string());
    TTable t(conn, "NOTA");
    t.Open();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "NOTA.DBF-journal")) << after;
    if (crashed) {
      EXPECT_EQ(FileBytes(dir.path() / "NOTA.DBF"), dbf_before) << after;
      EXPECT_EQ(FileBytes(dir.path() / "NOTA.CDX"), cdx_before) << after;
      EXPECT_EQ(FileBytes(dir.path() / "NOTA.FPT"), fpt_before) << after;
    }
    EXPECT_TRUE(t.CheckIndexes(true).empty()) << after;
    ASSERT_TRUE(t.GoTo(5));
    EXPECT_EQ(t.FieldByName("CLIENTE").AsString(), crashed ? "Cliente 5" : "Alterado") << after;
  }
}

TEST(XBaseDurability, WriterThatOpenedBeforeACrashRollsItBackFirst) {
  // A program that already had the table open when another one died inside
  // a write must undo that write before its own; writing over the hot
  // journal would leave the torn write in place for good. Same inside a
  // write unit, whose journal also lives beside the table.
  for (bool in_unit : {false, true}) {
    for (int after : {1, 3}) {
      kvtest::ScratchDir dir("xbcrash");
      MakeTable(dir.path(), 200);
      TConnection conn(dir.path().string());
      TTable t(conn, "NOTA");
      t.Open();
      ASSERT_TRUE(t.GoTo(5));
      ASSERT_TRUE(EditInAChildThatDies(dir.path(), after)) << after;
      ASSERT_GT(std::filesystem::file_size(dir.path() / "NOTA.DBF-journal"), 0u);

      std::unique_ptr<TWriteUnit> unit;
      if (in_unit) unit = std::make_unique<TWriteUnit>(conn);
      ASSERT_TRUE(t.GoTo(7));
      t.Edit();
      t.FieldByName("CLIENTE").SetAsString("Depois");
      t.Post();
      t.Append();
      t.FieldByName("NUMERO").SetAsInteger(9990);
      t.FieldByName("CLIENTE").SetAsString("Novo");
      t.FieldByName("TEXTO").SetAsString("nota nova");
      t.Post();
      if (unit) unit->Commit();
      t.Close();

      TConnection fresh(dir.path().string());
      TTable check(fresh, "NOTA");
      check.Open();
      std::error_code ec;
      const auto journal = std::filesystem::file_size(dir.path() / "NOTA.DBF-journal", ec);
      EXPECT_TRUE(ec || journal == 0) << "a hot journal was left behind";
      EXPECT_EQ(check.RecordCount(), 201) << after;
      EXPECT_TRUE(check.CheckIndexes(true).empty()) << in_unit << after;
      ASSERT_TRUE(check.GoTo(5));
      EXPECT_EQ(check.FieldByName("CLIENTE").AsString(), "Cliente 5") << in_unit << after;
      EXPECT_EQ(check.FieldByName("TEXTO").AsString(), "nota 5") << in_unit << after;
      ASSERT_TRUE(check.GoTo(7));
      EXPECT_EQ(check.FieldByName("CLIENTE").AsString(), "Depois");
      ASSERT_TRUE(check.GoTo(201));
      EXPECT_EQ(check.FieldByName("TEXTO").AsString(), "nota nova");
    }
  }
}

TEST(XBaseDurability, TornForeignAppendIsDetectedAndRepairedByReindex) {
  kvtest::ScratchDir dir("xbtorn");
  MakeTable(dir.path(), 300);
  // Another program appends a row to the DBF and dies before its indexes.
  {
    TConnection c(dir.path().string());
    TTable t(c, "NOTA");
    t.Open();
    t.GoTo(300);
    std::string rec;
    t.ReadRawRecords(300, 1, rec);
    rec.replace(t.FieldDefs()[0].offset, 8, "    9999");
    t.Close();
    std::fstream f(dir.path() / "NOTA.DBF", std::ios::in | std::ios::out | std::ios::binary);
    uint32_t count = 301;
    f.seekp(4);
    f.write(reinterpret_cast<const char*>(&count), 4);
    TFile probe;
    probe.Open(dir.path() / "NOTA.DBF", false);
    uint64_t end = probe.Size() - 1;  // over the old EOF mark
    f.seekp(static_cast<std::streamoff>(end));
    f.write(rec.data(), static_cast<std::streamsize>(rec.size()));
    f.put('\x1A');
  }
  TConnection conn(dir.path().string());
  TTable t(conn, "NOTA");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 301u);
  auto problems = t.CheckIndexes(false);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].description.find("301"), std::string::npos) << problems[0].description;
  // The stale index is never used nor written.
  try {
    t.SetIndexName("NTNUM");
    t.First();
    FAIL() << "índice desatualizado usado";
  } catch (const EIndexError& e) {
    EXPECT_NE(std::string(e.what()).find("reconstrua os índices"), std::string::npos) << e.what();
  }
  t.SetIndexName("");
  t.Append();
  t.FieldByName("NUMERO").SetAsInteger(1);
  EXPECT_THROW(t.Post(), EIndexError);
  t.Cancel();
  // Rebuild.
  t.Reindex();
  EXPECT_TRUE(t.CheckIndexes(true).empty());
  t.SetIndexName("NTNUM");
  ASSERT_TRUE(t.FindKey({TValue(9999)}));
  EXPECT_EQ(t.RecNo(), 301u);
  if (xbtest::HavePerlXBase()) {
    auto dump = xbtest::PerlIndexDump(dir.path() / "NOTA.CDX", "NTNUM", "num");
    ASSERT_EQ(dump.size(), 301u);
    EXPECT_EQ(dump.back(), "9999 301");
  }
}

TEST(XBaseDurability, KeyChangedBehindTheIndexIsFoundByTheFullCheck) {
  kvtest::ScratchDir dir("xbkey");
  MakeTable(dir.path(), 100);
  TConnection conn(dir.path().string());
  {
    TTable t(conn, "NOTA");
    t.Open();
    size_t offset = t.FieldDefs()[1].offset;
    TFile f;
    f.Open(t.FilePath(), true);
    std::string name = "Outro cliente       ";
    // Record 42's CLIENTE, rewritten without touching the index.
    f.WriteAt(t.FieldDefs().empty() ? 0 : 0 + 0, "", 0);
    TDbfHeader h = ReadDbfHeader(f);
    f.WriteAt(h.RecordOffset(42) + offset, name.data(), name.size());
  }
  TTable t(conn, "NOTA");
  t.Open();
  auto problems = t.CheckIndexes(true);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].tag, "NTCLI");
  t.Reindex();
  EXPECT_TRUE(t.CheckIndexes(true).empty());
  t.SetIndexName("NTCLI");
  ASSERT_TRUE(t.FindKey({TValue("Outro cliente")}));
  EXPECT_EQ(t.RecNo(), 42u);
}

TEST(XBaseDurability, TornJournalIsDiscarded) {
  kvtest::ScratchDir dir("xbjrnl");
  MakeTable(dir.path(), 10);
  std::string before = FileBytes(dir.path() / "NOTA.DBF");
  // A journal cut short while being written (no end mark): nothing was
  // written in place yet, so it is dropped and the table is untouched.
  std::ofstream(dir.path() / "NOTA.DBF-journal", std::ios::binary) << "KVXJRNL1\x01\x00\x00";
  TConnection conn(dir.path().string());
  TTable t(conn, "NOTA");
  t.Open();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "NOTA.DBF-journal"));
  EXPECT_EQ(FileBytes(dir.path() / "NOTA.DBF"), before);
  EXPECT_EQ(t.RecordCount(), 10u);
}

// A bulk load writes its rows batch by batch, each one journaled batch: the rows, memos and
// both tags agree with what row-by-row appends give, nothing else may be done meanwhile,
// and a crash inside a batch leaves the table as the batch before left it.
TEST(XBaseDurability, BulkLoadWritesWholeBatches) {
  kvtest::ScratchDir dir("xbbulk");
  MakeTable(dir.path(), 0);
  auto bulk = [&](TTable& t, int from, int to) {
    for (int i = from; i <= to; ++i) {
      t.Append();
      t.FieldByName("NUMERO").SetAsInteger(i * 10);
      t.FieldByName("CLIENTE").SetAsString("Cliente " + std::to_string(i % 7));
      t.FieldByName("TEXTO").SetAsString("nota " + std::to_string(i));
      t.Post();
    }
  };
  {
    TConnection conn(dir.path().string());
    conn.SyncWrites = false;
    TTable t(conn, "NOTA", {{}, "NTNUM"});
    t.Open();
    t.BeginBulk(64);
    bulk(t, 1, 100);
    EXPECT_THROW(t.First(), EXBaseError);
    t.Append();
    EXPECT_THROW(t.FieldByName("CLIENTE").SetAsString(std::string(30, 'x')), EConversionError);
    t.Cancel();
    t.EndBulk();
    EXPECT_EQ(t.RecordCount(), 100u);
    EXPECT_TRUE(t.CheckIndexes(true).empty());
    ASSERT_TRUE(t.FindKey({TValue(730)}));
    EXPECT_EQ(t.FieldByName("TEXTO").AsString(), "nota 73");
  }
  std::string dbf_before = FileBytes(dir.path() / "NOTA.DBF");
  std::string cdx_before = FileBytes(dir.path() / "NOTA.CDX");
  pid_t pid = fork();
  if (pid == 0) {
    SetCrashHookForTests({3, [] { _exit(9); }});
    TConnection c(dir.path().string());
    TTable t(c, "NOTA");
    t.Open();
    t.BeginBulk(1000);
    bulk(t, 101, 400);
    t.EndBulk();
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 9);
  TConnection conn(dir.path().string());
  TTable t(conn, "NOTA", {{}, "NTCLI"});
  t.Open();
  EXPECT_EQ(FileBytes(dir.path() / "NOTA.DBF"), dbf_before);
  EXPECT_EQ(FileBytes(dir.path() / "NOTA.CDX"), cdx_before);
  EXPECT_EQ(t.RecordCount(), 100u);
  EXPECT_TRUE(t.CheckIndexes(true).empty());
}
