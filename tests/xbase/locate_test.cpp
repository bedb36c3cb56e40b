// Where Locate lands: on the row it read, in the order the table walks, and on
// rows another program appended after this table last read its count.

#include <gtest/gtest.h>

#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

class XBaseLocate : public ::testing::Test {
 protected:
  void SetUp() override {
    xbtest::CopySample(dir_.path());
    writer_ = std::make_unique<TConnection>((dir_.path() / "FIRMA1").string());
    reader_ = std::make_unique<TConnection>((dir_.path() / "FIRMA1").string());
  }
  // The history table, walked by COD_REG; ESREGHIS is TIPO_REG + REGISTRO.
  std::unique_ptr<TTable> Hist(TConnection& c) {
    auto t = std::make_unique<TTable>(c, "ES_HIST",
                                      TTableOptions{{"ESCODHIS.CDX", "ESREGHIS.CDX"}, "ESCODHIS"});
    t->Open();
    return t;
  }
  static void Row(TTable& h, int cod, const std::string& registro) {
    h.Append();
    h.FieldByName("COD_REG").SetAsInteger(cod);
    h.FieldByName("TIPO_REG").SetAsInteger(51);
    h.FieldByName("REGISTRO").SetAsString(registro);
    h.Post();
  }
  static int Cod(TTable& t) { return static_cast<int>(t.FieldByName("COD_REG").AsInteger()); }

  kvtest::ScratchDir dir_{"xbloc"};
  std::unique_ptr<TConnection> writer_, reader_;
};

TEST_F(XBaseLocate, LandsOnTheRowInTheTablesOrderThoughAppendedAfterItsCountWasRead) {
  // Opened before any row exists: every row below is past the count it read.
  auto reader = Hist(*reader_);
  auto writer = Hist(*writer_);
  Row(*writer, 5, "00009");  // record 1
  Row(*writer, 2, "00009");  // record 2
  Row(*writer, 7, "00001");  // record 3

  struct TCase {
    std::string order;  // the active tag ("" walks in record order)
    std::vector<std::string> fields;
    std::vector<TValue> values;
    int landed, next;  // COD_REG of the row landed on and of the one Next moves to
  };
  const std::vector<TCase> cases = {
      // Found through ESREGHIS, walked by COD_REG: the first in that order.
      {"ESCODHIS", {"TIPO_REG", "REGISTRO"}, {TValue(51), TValue("00009")}, 2, 5},
      // Found and walked through the same tag: its first key, then its next.
      {"ESREGHIS", {"TIPO_REG"}, {TValue(51)}, 7, 5},
      // Record order: the lowest record, though the tag finds record 3 first.
      {"", {"TIPO_REG"}, {TValue(51)}, 5, 2},
      // Record order without a tag that narrows the search.
      {"", {"REGISTRO"}, {TValue("00001")}, 7, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.order + " " + c.fields.back());
    reader->SetIndexName(c.order);
    ASSERT_TRUE(reader->Locate(c.fields, c.values));
    EXPECT_EQ(Cod(*reader), c.landed);
    reader->Next();
    if (c.next < 0) {
      EXPECT_TRUE(reader->Eof());
    } else {
      ASSERT_FALSE(reader->Eof());
      EXPECT_EQ(Cod(*reader), c.next);
    }
    EXPECT_FALSE(
        reader->Locate(c.fields.size() == 1 ? std::vector<std::string>{"REGISTRO"} : c.fields,
                       c.fields.size() == 1 ? std::vector<TValue>{TValue("00004")}
                                            : std::vector<TValue>{TValue(51), TValue("00004")}));
  }

  // A row appended after the reader's last look is found by number too.
  Row(*writer, 8, "00004");
  EXPECT_TRUE(reader->GoTo(4));
  EXPECT_EQ(Cod(*reader), 8);
  EXPECT_FALSE(reader->GoTo(5));
}

}  // namespace
