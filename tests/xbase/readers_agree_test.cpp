// After thousands of appends, key updates and deletes, the Debian readers
// (python3-dbf, dbf_dump, index_dump) see the same rows and, tag by tag, the
// same keys in the same order with the same record numbers as the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/xbase/table.h"
#include "platform/xbase/value.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

double DecodeNumber(const std::string& key) {
  uint64_t bits = 0;
  for (unsigned char c : key) bits = (bits << 8) | c;
  if (bits & 0x8000000000000000ull) {
    bits &= ~0x8000000000000000ull;
  } else {
    bits = ~bits;
  }
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

struct TOp {
  int code;
  std::string name;
  std::string date;
  double balance;
};

// The engine's view of the live rows, in the text form the Python reader prints.
std::vector<std::string> EngineRows(TTable& t) {
  std::vector<std::string> engine_rows;
  t.SetIndexName("");
  for (t.First(); !t.Eof(); t.Next()) {
    std::string date = t.FieldByName("NASC").AsString();
    if (!date.empty()) date = date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
    char bal[32];
    std::snprintf(bal, sizeof bal, "%.15g", t.FieldByName("SALDO").AsFloat());
    std::string b = bal;
    if (b.find('.') == std::string::npos && b.find('e') == std::string::npos) b += ".0";
    engine_rows.push_back(t.FieldByName("CODIGO").AsString() + "|" +
                          t.FieldByName("NOME").AsString() + "|" + date + "|" + b + "|" +
                          t.FieldByName("OBS").AsString());
  }
  return engine_rows;
}

// dbf_dump lists the live rows too.
void ExpectDbfDumpAgrees(TTable& t, const std::vector<std::string>& engine_rows) {
  std::string dump =
      xbtest::Run("dbf_dump --fields CODIGO,NOME " + xbtest::ShellQuote(t.FilePath().string()));
  std::istringstream in(dump);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) {
    std::string expected =
        engine_rows[n].substr(0, engine_rows[n].find('|', engine_rows[n].find('|') + 1));
    std::replace(expected.begin(), expected.end(), '|', ':');
    // dbf_dump prints text in the file's code page.
    ASSERT_EQ(line, t.CodePage().FromUTF8(expected)) << "linha " << n;
    ++n;
  }
  EXPECT_EQ(n, engine_rows.size());
}

// One tag of the index: same keys, order and record numbers for the Perl reader.
void ExpectTagAgrees(TTable& t, const std::filesystem::path& cdx, const char* tag,
                     const char* kind) {
  auto mine = t.IndexEntries(tag);
  // Date keys are Julian day numbers; the reader's date decoding needs a
  // Perl module Debian no longer ships, so they are compared as numbers.
  std::string type = std::string(kind) == "jday" ? "num" : kind;
  auto theirs = xbtest::PerlIndexDump(cdx, tag, type);
  ASSERT_EQ(theirs.size(), mine.size()) << tag << ": " << (theirs.empty() ? "" : theirs[0]);
  for (size_t i = 0; i < mine.size(); ++i) {
    const std::string& entry = theirs[i];
    size_t sp = entry.rfind(' ');
    ASSERT_NE(sp, std::string::npos) << tag << " " << entry;
    std::string key = entry.substr(0, sp);
    uint32_t recno = static_cast<uint32_t>(std::stoul(entry.substr(sp + 1)));
    ASSERT_EQ(recno, mine[i].recno) << tag << " posição " << i;
    if (std::string(kind) == "char") {
      ASSERT_EQ(key, std::string(TrimRight(mine[i].key))) << tag << " posição " << i;
    } else if (std::string(kind) == "num") {
      ASSERT_DOUBLE_EQ(std::strtod(key.c_str(), nullptr), DecodeNumber(mine[i].key))
          << tag << " " << i;
    } else {
      // The Julian day of the row's date (0 for an empty date); deleted
      // rows keep their keys, so the date is read from the raw record.
      double jd = std::strtod(key.c_str(), nullptr);
      ASSERT_DOUBLE_EQ(jd, DecodeNumber(mine[i].key)) << tag << " " << i;
      std::string raw;
      ASSERT_EQ(t.ReadRawRecords(recno, 1, raw), 1u);
      std::string stored = raw.substr(t.FieldDefs()[2].offset, 8);
      if (jd == 0) {
        ASSERT_EQ(stored, "        ");
      } else {
        int y, m, d;
        TDateTime(jd - kJulianDayOfDelphiZero).DecodeDate(y, m, d);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
        ASSERT_EQ(stored, buf) << tag << " posição " << i;
      }
    }
  }
}

}  // namespace

TEST(XBaseReadersAgree, ThousandsOfAppendsUpdatesAndDeletes) {
  kvtest::ScratchDir dir("xbagree");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "MOVTO",
                 {{"CODIGO", 'N', 8},
                  {"NOME", 'C', 24},
                  {"NASC", 'D'},
                  {"SALDO", 'N', 12, 2},
                  {"OBS", 'C', 10}},
                 {});
  TTable t(conn, "MOVTO");
  t.Open();
  t.CreateIndex({{"MVCOD", "CODIGO", "", "", false, false},
                 {"MVNOME", "UPPER(NOME)+STR(CODIGO,8)", "", "", false, false},
                 {"MVNASC", "NASC", "", "", false, false},
                 {"MVATIVO", "CODIGO", "!DELETED()", "", false, false},
                 {"MVPOS", "LEFT(NOME,6)", "SALDO > 0", "", false, false}});
  std::mt19937 rng(7);
  const char* names[] = {"ana",   "bruno",   "cecília", "davi", "érica",
                         "fábio", "gonçalo", "helena",  "íris", "joão"};
  auto random_op = [&](int code) {
    TOp op;
    op.code = code;
    op.name = std::string(names[rng() % 10]) + " " + std::to_string(rng() % 50);
    op.date =
        rng() % 10 == 0
            ? ""
            : FormatDate(TDateTime::FromDate(1950 + rng() % 60, 1 + rng() % 12, 1 + rng() % 28));
    op.balance = static_cast<double>(static_cast<int>(rng() % 20000) - 5000) / 100.0;
    return op;
  };
  auto put = [&](const TOp& op) {
    t.FieldByName("CODIGO").SetAsInteger(op.code);
    t.FieldByName("NOME").SetAsString(op.name);
    t.FieldByName("NASC").SetAsString(op.date);
    t.FieldByName("SALDO").SetAsFloat(op.balance);
  };
  for (int i = 1; i <= 3000; ++i) {
    t.Append();
    put(random_op(static_cast<int>(rng() % 1500)));  // many equal keys
    t.Post();
  }
  // Key updates, spread over the table.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(t.GoTo(1 + rng() % 3000));
    t.Edit();
    put(random_op(static_cast<int>(rng() % 3000)));
    if (i % 3 == 0) t.FieldByName("OBS").SetAsString("alterado");
    t.Post();
  }
  // Deletes of a contiguous block (empties whole leaves of MVATIVO) and scattered ones.
  for (uint32_t r = 1001; r <= 1400; ++r) {
    if (t.GoTo(r)) t.Delete();
  }
  for (int i = 0; i < 100; ++i) {
    if (t.GoTo(1 + rng() % 3000)) t.Delete();
  }
  for (int i = 0; i < 300; ++i) {
    t.Append();
    put(random_op(static_cast<int>(rng() % 1500)));
    t.Post();
  }
  ASSERT_TRUE(t.CheckIndexes(true).empty());

  const std::vector<std::string> engine_rows = EngineRows(t);
  EXPECT_EQ(engine_rows.size(), t.VisibleRecordCount());

  if (!xbtest::HavePythonDbf() || !xbtest::HavePerlXBase()) {
    if (xbtest::UnderCi())
      FAIL() << "leitores independentes ausentes (scripts/install-deps.sh os instala)";
    GTEST_SKIP() << "leitores independentes ausentes";
  }
  auto py = xbtest::PythonDbfRows(t.FilePath());
  ASSERT_EQ(py.size(), engine_rows.size()) << (py.empty() ? "" : py[0]);
  for (size_t i = 0; i < py.size(); ++i) ASSERT_EQ(py[i], engine_rows[i]) << "linha " << i;

  ExpectDbfDumpAgrees(t, engine_rows);

  // Every tag: same keys, order and record numbers.
  for (const auto& [tag, type] :
       {std::pair{"MVCOD", "num"}, std::pair{"MVNOME", "char"}, std::pair{"MVNASC", "jday"},
        std::pair{"MVATIVO", "num"}, std::pair{"MVPOS", "char"}}) {
    ExpectTagAgrees(t, dir.path() / "MOVTO.CDX", tag, type);
  }
  // Equal keys keep record-number order.
  auto entries = t.IndexEntries("MVCOD");
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].key == entries[i - 1].key) {
      ASSERT_LT(entries[i - 1].recno, entries[i].recno);
    }
  }
}
