// CDX page splits: rows appended in key order (the left page kept full), inserted in reverse
// and at random, with keys so wide that a page holds two, grow the tree past its root; the
// index then agrees with the table, with itself after reopening (every key sought on the
// pages as stored) and, when installed, with the independent Perl reader. A key wider than
// a page allows is refused when the tag is made.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "tests/xbase/xbase_test_util.h"

using namespace xbase;

namespace {

enum class TOrder { Ascending, Descending, Random };

struct TSplitCase {
  const char* name;
  uint16_t width;  // of the key field, all of it the key
  int rows;
  TOrder order;
  bool shortRepeated = false;  // keys shorter than the field, with blanks inside, repeated
};

// Distinct keys of `width` characters that share little, so pages hold few of them; or
// short keys that repeat, some with a blank inside, so entries share prefixes and
// trailing blanks in every way a leaf compresses them.
std::string KeyOf(int i, uint16_t width, bool short_repeated = false) {
  if (short_repeated) {
    const int n = i % 97;
    return std::to_string(n * 13) + (n % 3 == 0 ? " X" : n % 3 == 1 ? "  7" : "");
  }
  std::string digits = std::to_string(100000 + i);
  std::string key;
  while (key.size() < width) key += digits + static_cast<char>('A' + (i * 7 + key.size()) % 26);
  key.resize(width);
  return key;
}

std::vector<int> InsertOrder(const TSplitCase& c) {
  std::vector<int> order(static_cast<size_t>(c.rows));
  std::iota(order.begin(), order.end(), 0);
  if (c.order == TOrder::Descending) std::reverse(order.begin(), order.end());
  if (c.order == TOrder::Random) std::shuffle(order.begin(), order.end(), std::mt19937(7));
  return order;
}

class XBaseCdxSplit : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(XBaseCdxSplit, TreeGrowsAndAgreesWithTheTable) {
  const TSplitCase& c = GetParam();
  kvtest::ScratchDir dir("xbsplit");
  std::vector<std::string> keys;
  {
    TConnection conn(dir.path().string());
    conn.SyncWrites = false;
    TTable::Create(conn, "CHAVE", {{"CHAVE", 'C', c.width}, {"ORDEM", 'N', 8}}, {});
    TTable t(conn, "CHAVE");
    t.Open();
    t.CreateIndex({{"CHCHAVE", "CHAVE", "", "", false, false}});
    for (int i : InsertOrder(c)) {
      t.Append();
      t.FieldByName("CHAVE").SetAsString(KeyOf(i, c.width, c.shortRepeated));
      t.FieldByName("ORDEM").SetAsInteger(i);
      t.Post();
      keys.push_back(KeyOf(i, c.width, c.shortRepeated));
    }
    EXPECT_TRUE(t.CheckIndexes(true).empty()) << c.name;
  }
  std::sort(keys.begin(), keys.end());

  TConnection conn(dir.path().string());
  TTable t(conn, "CHAVE", {{}, "CHCHAVE"});
  t.Open();
  EXPECT_TRUE(t.CheckIndexes(true).empty()) << c.name;
  std::vector<std::string> walked;
  for (t.First(); !t.Eof(); t.Next()) walked.push_back(t.FieldByName("CHAVE").AsString());
  EXPECT_EQ(walked, keys) << c.name;
  // Every key is found where it lies in its leaf (first, middle, last entry), and a key
  // between two lands on the next one, also across the end of a leaf.
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_TRUE(t.FindKey({TValue(keys[i])})) << c.name << " " << i;
    ASSERT_EQ(t.FieldByName("CHAVE").AsString(), keys[i]) << c.name;
    const std::string between = keys[i].substr(0, c.width - 1) + '~';
    const bool after = t.FindNearest({TValue(between)});
    const auto next = std::upper_bound(keys.begin(), keys.end(), between);
    ASSERT_EQ(after, next != keys.end()) << c.name << " " << i;
    if (after) {
      ASSERT_EQ(t.FieldByName("CHAVE").AsString(), *next) << c.name;
    }
  }
  EXPECT_FALSE(t.FindKey({TValue(std::string(c.width, '~'))})) << c.name;

  if (!xbtest::HavePerlXBase()) {
    if (xbtest::UnderCi()) FAIL() << "libdbd-xbase-perl ausente";
    return;
  }
  auto theirs = xbtest::PerlIndexDump(dir.path() / "CHAVE.CDX", "CHCHAVE", "char");
  ASSERT_EQ(theirs.size(), keys.size()) << c.name;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string key = theirs[i].substr(0, theirs[i].rfind(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    ASSERT_EQ(key, keys[i]) << c.name << " " << i;
  }
}

// clang-format off
const TSplitCase kSplitCases[] = {
    // Appends in key order keep the left page full: thousands of rows, three levels.
    {"AppendInKeyOrder", 12, 6000, TOrder::Ascending},
    // Every insert lands at the front of the first leaf.
    {"InsertAtTheFront", 12, 1500, TOrder::Descending},
    // Random inserts split leaves in the middle and, above them, the root.
    {"RandomInserts", 20, 1500, TOrder::Random},
    // More pages than the reader keeps decoded: the cache is dropped between inserts.
    {"RandomInsertsPastThePageCache", 20, 5000, TOrder::Random},
    // The widest key: two per leaf and per interior page, so every level splits often.
    {"WidestKeys", 240, 120, TOrder::Random},
    // Short keys repeated: equal keys in record order, blanks inside and at the end.
    {"ShortRepeatedKeys", 10, 1500, TOrder::Random, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(XBase, XBaseCdxSplit, ::testing::ValuesIn(kSplitCases),
                         [](const auto& caso) { return std::string(caso.param.name); });

// A key too wide for a page to hold two is refused when the tag is made; the table and its
// index stay as they were.
TEST(XBaseCdxSplitLimits, KeyWiderThanAPageAllowsIsRefused) {
  kvtest::ScratchDir dir("xbsplitwide");
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "LARGA", {{"TEXTO", 'C', 241}}, {});
  TTable t(conn, "LARGA");
  t.Open();
  t.Append();
  t.FieldByName("TEXTO").SetAsString("linha");
  t.Post();
  EXPECT_THROW(t.CreateIndex({{"LGTEXTO", "TEXTO", "", "", false, false}}), EXBaseError);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "LARGA.CDX"));
  EXPECT_EQ(t.RecordCount(), 1u);
}

}  // namespace
