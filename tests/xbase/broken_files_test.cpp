// Broken files give clear errors and lose nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"

using namespace xbase;

namespace {

void MakeTable(const std::filesystem::path& dir) {
  TConnection conn(dir.string());
  conn.SyncWrites = false;
  TTable::Create(conn, "PROD", {{"CODIGO", 'C', 8}, {"DESCR", 'C', 30}, {"NOTA", 'M'}}, {});
  TTable t(conn, "PROD");
  t.Open();
  t.CreateIndex({{"PRCOD", "CODIGO", "", "", false, false}});
  for (int i = 0; i < 400; ++i) {
    t.Append();
    t.FieldByName("CODIGO").SetAsString("P" + std::to_string(1000 + i));
    t.FieldByName("DESCR").SetAsString("Produto " + std::to_string(i));
    t.FieldByName("NOTA").SetAsString("nota " + std::to_string(i));
    t.Post();
  }
}

void Patch(const std::filesystem::path& file, uint64_t offset, const std::string& bytes) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Le32At(const std::filesystem::path& file, uint64_t offset) {
  std::ifstream f(file, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(offset));
  unsigned char b[4] = {};
  f.read(reinterpret_cast<char*>(b), 4);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The CDX header's update counter made odd, as a writer that died between its two updates
// leaves it.
void AbandonWrite(const std::filesystem::path& cdx) {
  uint32_t odd = Le32At(cdx, 8) | 1u;
  Patch(cdx, 8,
        std::string{static_cast<char>(odd), static_cast<char>(odd >> 8),
                    static_cast<char>(odd >> 16), static_cast<char>(odd >> 24)});
}

std::string OpenError(const std::filesystem::path& dir, const std::string& table) {
  TConnection conn(dir.string());
  TTable t(conn, table);
  try {
    t.Open();
  } catch (const EXBaseError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(XBaseBrokenFiles, DbfProblemsAreReportedOnOpen) {
  struct TCase {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
    const char* message;
  };
  const TCase cases[] = {
      {"cabeçalho curto",
       [](const std::filesystem::path& d) { std::filesystem::resize_file(d / "PROD.DBF", 20); },
       "cabeçalho incompleto"},
      {"tamanho de registro errado",
       [](const std::filesystem::path& d) { Patch(d / "PROD.DBF", 10, "\x50"); },
       "tamanho de registro 80 difere da soma dos campos"},
      {"registros faltando",
       [](const std::filesystem::path& d) { std::filesystem::resize_file(d / "PROD.DBF", 4000); },
       "termina antes do registro 400"},
      {"sem terminador",
       [](const std::filesystem::path& d) { Patch(d / "PROD.DBF", 32 + 3 * 32, "X"); },
       "sem terminador"},
      {"memo ausente",
       [](const std::filesystem::path& d) { std::filesystem::remove(d / "PROD.FPT"); },
       "arquivo de memo (.FPT) não encontrado"},
  };
  for (const auto& c : cases) {
    kvtest::ScratchDir dir("xbbroken");
    MakeTable(dir.path());
    c.damage(dir.path());
    std::string err = OpenError(dir.path(), "PROD");
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
    EXPECT_NE(err.find("PROD"), std::string::npos) << c.what << ": " << err;
  }
  kvtest::ScratchDir dir("xbmissing");
  EXPECT_NE(OpenError(dir.path(), "NADA").find("Arquivo não encontrado: NADA"), std::string::npos);
  EXPECT_THROW(TConnection("/caminho/que/nao/existe"), EXBaseError);
}

TEST(XBaseBrokenFiles, BadCdxPageIsReportedAndReindexRepairsIt) {
  kvtest::ScratchDir dir("xbbadpage");
  MakeTable(dir.path());
  // Garbage over the first leaf of PRCOD (header 1024 + directory 512 +
  // tag header 1024: the leaves follow).
  Patch(dir.path() / "PROD.CDX", 1024 + 512 + 1024, std::string(512, '\x7F'));
  TConnection conn(dir.path().string());
  TTable t(conn, "PROD");
  t.Open();  // the record data stays readable
  EXPECT_EQ(t.VisibleRecordCount(), 400u);
  try {
    t.SetIndexName("PRCOD");
    t.FindKey({TValue("P1000")});
    FAIL() << "página inválida não detectada";
  } catch (const ECorruptFile& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("Índice PROD.CDX corrompido: tag PRCOD, página"), std::string::npos) << m;
    EXPECT_NE(m.find("reconstrua os índices"), std::string::npos) << m;
  }
  EXPECT_FALSE(t.CheckIndexes(false).empty());
  t.SetIndexName("");
  t.Reindex();
  EXPECT_TRUE(t.CheckIndexes(true).empty());
  t.SetIndexName("PRCOD");
  ASSERT_TRUE(t.FindKey({TValue("P1000")}));
  EXPECT_EQ(t.FieldByName("NOTA").AsString(), "nota 0");
}

TEST(XBaseBrokenFiles, BadCdxHeaderLeavesTheTableReadableAndCreateIndexRebuildsIt) {
  kvtest::ScratchDir dir("xbbadhdr");
  MakeTable(dir.path());
  Patch(dir.path() / "PROD.CDX", 0,
        std::string("\x00\xF0\xFF\x7F", 4));  // root far beyond the file
  TConnection conn(dir.path().string());
  TTable t(conn, "PROD");
  t.Open();
  try {
    t.SetIndexName("PRCOD");
    FAIL();
  } catch (const EIndexError& e) {
    EXPECT_NE(std::string(e.what()).find("PROD.CDX corrompido"), std::string::npos) << e.what();
  }
  t.First();
  EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "P1000");
  // Writing would leave the broken index behind: refused.
  t.Edit();
  t.FieldByName("DESCR").SetAsString("alterado");
  EXPECT_THROW(t.Post(), EIndexError);
  t.Cancel();
  t.CreateIndex({{"PRCOD", "CODIGO", "", "", false, false}});
  t.SetIndexName("PRCOD");
  EXPECT_TRUE(t.FindKey({TValue("P1399")}));
  EXPECT_TRUE(t.CheckIndexes(true).empty());
}

TEST(XBaseBrokenFiles, HeaderTornWhileTheProcessKeepsTheIndexOpenIsSeenByTheNextOpen) {
  kvtest::ScratchDir dir("xbtornkept");
  MakeTable(dir.path());
  TConnection conn(dir.path().string());
  TTable kept(conn, "PROD");  // keeps the index's blocks in the process
  kept.Open();
  kept.SetIndexName("PRCOD");
  ASSERT_TRUE(kept.FindKey({TValue("P1200")}));
  // Another program tears the header (its root and update counter).
  Patch(dir.path() / "PROD.CDX", 0, std::string(64, '\xFF'));
  TTable t(conn, "PROD");
  t.Open();
  const std::vector<TIndexProblem> problems = t.CheckIndexes(false);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().description.find("PROD.CDX corrompido"), std::string::npos)
      << problems.front().description;
  EXPECT_THROW(t.SetIndexName("PRCOD"), EIndexError);
}

// Where the last row's memo text ("nota 399") starts in the memo file.
uint64_t LastMemoText(const std::filesystem::path& fpt) {
  std::ifstream f(fpt, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t at = bytes.rfind("nota 399");
  EXPECT_NE(at, std::string::npos);
  return at;
}

// A memo that does not fit in its file is reported, whether its block lies past the file's
// end, its text was cut short, or its length is too large to be believed; the row's other
// fields stay readable.
TEST(XBaseBrokenFiles, MemoPastTheFilesEnd) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path& fpt)> spoil;
  } cases[] = {
      {"block past the end", [](const auto& fpt) { std::filesystem::resize_file(fpt, 600); }},
      {"text cut short",
       [](const auto& fpt) { std::filesystem::resize_file(fpt, LastMemoText(fpt) + 3); }},
      {"length too large",
       [](const auto& fpt) {
         Patch(fpt, LastMemoText(fpt) - 4, std::string("\x7f\xff\xff\xf0", 4));
       }},
  };
  for (const auto& c : cases) {
    kvtest::ScratchDir dir("xbbadmemo");
    MakeTable(dir.path());
    c.spoil(dir.path() / "PROD.FPT");
    TConnection conn(dir.path().string());
    TTable t(conn, "PROD");
    t.Open();
    t.Last();
    try {
      t.FieldByName("NOTA").AsString();
      ADD_FAILURE() << c.name;
    } catch (const ECorruptFile& e) {
      EXPECT_NE(std::string(e.what()).find("PROD.FPT corrompido"), std::string::npos)
          << c.name << ": " << e.what();
    }
    EXPECT_EQ(t.FieldByName("DESCR").AsString(), "Produto 399") << c.name;
  }
}

// An odd index counter that no writer holds is never waited on: a read-only table is used
// at once and its full check reports the interrupted write; a writable one checks the
// index on open and settles the counter, or rebuilds an index that disagrees.
TEST(XBaseBrokenFiles, AbandonedIndexWriteIsRecoveredWithoutWaiting) {
  kvtest::ScratchDir dir("xbodd");
  MakeTable(dir.path());
  const auto cdx = dir.path() / "PROD.CDX";
  AbandonWrite(cdx);
  TConnection conn(dir.path().string());
  {
    auto inicio = std::chrono::steady_clock::now();
    TTable t(conn, "PROD", {{}, "PRCOD", true});
    t.Open();
    for (const char* codigo : {"P1000", "P1200", "P1399"}) EXPECT_TRUE(t.FindKey({TValue(codigo)}));
    // Each operation used to wait for the dead writer for seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
    auto problemas = t.CheckIndexes(true);
    ASSERT_EQ(problemas.size(), 1u);
    EXPECT_NE(problemas[0].description.find("gravação interrompida"), std::string::npos)
        << problemas[0].description;
  }
  {
    TTable t(conn, "PROD", {{}, "PRCOD", false});
    t.Open();
    EXPECT_EQ(Le32At(cdx, 8) % 2, 0u);
    EXPECT_TRUE(t.CheckIndexes(true).empty());
  }
  // An index that disagrees with the table (a key changed behind its back) is rebuilt.
  AbandonWrite(cdx);
  uint16_t header = static_cast<uint16_t>(Le32At(dir.path() / "PROD.DBF", 8) & 0xFFFF);
  Patch(dir.path() / "PROD.DBF", header + 1, "Q");
  TTable t(conn, "PROD", {{}, "PRCOD", false});
  t.Open();
  EXPECT_TRUE(t.CheckIndexes(true).empty());
  ASSERT_TRUE(t.FindKey({TValue("Q1000")}));
  EXPECT_EQ(t.FieldByName("NOTA").AsString(), "nota 0");
  EXPECT_EQ(Le32At(cdx, 8) % 2, 0u);
}
