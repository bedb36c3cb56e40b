// Rows appended as one group, record locks shared by the table objects of one
// connection, and what another connection's table finds of the rows appended.

#include <gtest/gtest.h>

#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

class XBaseGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    xbtest::CopySample(dir_.path());
    company_ = std::make_unique<TConnection>((dir_.path() / "FIRMA1").string());
    other_ = std::make_unique<TConnection>((dir_.path() / "FIRMA1").string());
    other_->LockTimeoutMs = 0;
  }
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
    h.QueueAppend();
  }

  kvtest::ScratchDir dir_{"xbgrp"};
  std::unique_ptr<TConnection> company_, other_;
};

TEST_F(XBaseGroup, RowsOfAGroupAppearTogetherAtCommit) {
  auto h = Hist(*company_);
  auto reader = Hist(*other_);
  h->BeginAppendGroup();
  for (int i = 1; i <= 3; ++i) Row(*h, i, "0000" + std::to_string(i));
  // Not written yet, and no one else appends meanwhile.
  EXPECT_EQ(reader->VisibleRecordCount(), 0u);
  EXPECT_FALSE(reader->TryLockHeader());
  h->CommitAppendGroup();
  EXPECT_FALSE(h->InAppendGroup());
  EXPECT_EQ(h->FieldByName("COD_REG").AsInteger(), 3);  // on the last row written
  EXPECT_EQ(reader->VisibleRecordCount(), 3u);
  EXPECT_TRUE(reader->CheckIndexes(true).empty());
  reader->SetIndexName("ESREGHIS");
  ASSERT_TRUE(reader->FindKey({TValue(51), TValue("00002")}));
  EXPECT_EQ(reader->FieldByName("COD_REG").AsInteger(), 2);
  EXPECT_TRUE(reader->TryLockHeader());
  reader->UnlockHeader();
  if (xbtest::HavePythonDbf()) {
    EXPECT_EQ(xbtest::PythonDbfRows(dir_.path() / "FIRMA1" / "ES_HIST.DBF").size(), 3u);
  }
}

TEST_F(XBaseGroup, CancelledGroupWritesNothingAndFreesTheTable) {
  auto h = Hist(*company_);
  h->BeginAppendGroup();
  Row(*h, 1, "00001");
  h->Append();
  h->FieldByName("COD_REG").SetAsInteger(2);
  EXPECT_THROW(h->CommitAppendGroup(), EXBaseError);  // a row still being made
  h->Cancel();
  h->CancelAppendGroup();
  EXPECT_EQ(h->VisibleRecordCount(), 0u);
  auto other = Hist(*other_);
  EXPECT_TRUE(other->TryLockHeader());
  other->UnlockHeader();
  // An empty group is no write at all.
  h->BeginAppendGroup();
  h->CommitAppendGroup();
  EXPECT_EQ(h->VisibleRecordCount(), 0u);
  EXPECT_THROW(h->QueueAppend(), EXBaseError);
}

TEST_F(XBaseGroup, ALockOfTheConnectionAdmitsItsOwnEdits) {
  TTable holder(*company_, "ES_1000");
  TTable writer(*company_, "ES_1000");
  TTable stranger(*other_, "ES_1000");
  holder.Open();
  writer.Open();
  stranger.Open();
  holder.First();
  writer.First();
  stranger.First();
  ASSERT_TRUE(holder.TryEdit());
  EXPECT_FALSE(stranger.TryEdit());
  EXPECT_TRUE(stranger.IsRecordLocked(holder.RecNo()));
  EXPECT_FALSE(writer.IsRecordLocked(holder.RecNo()));
  // Another object of the same connection edits and posts the row...
  ASSERT_TRUE(writer.TryEdit());
  writer.FieldByName("CDES_REG").SetAsInteger(77);
  writer.Post();
  // ...and the lock stays with its holder.
  EXPECT_FALSE(stranger.TryEdit());
  stranger.First();
  EXPECT_EQ(stranger.FieldByName("CDES_REG").AsInteger(), 77);
  holder.Cancel();
  EXPECT_TRUE(stranger.TryEdit());
  stranger.Cancel();
}

// Where Locate lands: on the row it read, in the order the table walks (ESCODHIS is
// COD_REG, ESREGHIS TIPO_REG + REGISTRO), and on rows another connection appended after
// this table last read its count.
TEST_F(XBaseGroup, LocateLandsOnTheRowInTheTablesOrderThoughAppendedAfterItsCountWasRead) {
  // Opened before any row exists: every row below is past the count it read.
  auto reader = Hist(*other_);
  auto writer = Hist(*company_);
  writer->BeginAppendGroup();
  Row(*writer, 5, "00009");  // record 1
  Row(*writer, 2, "00009");  // record 2
  Row(*writer, 7, "00001");  // record 3
  writer->CommitAppendGroup();

  struct TCase {
    std::string order;  // the active tag ("" walks in record order)
    std::vector<std::string> fields;
    std::vector<TValue> values;
    int landed, next;  // COD_REG of the row landed on and of the one Next moves to
    TValue absent;     // a last value no row has
  };
  const std::vector<TCase> cases = {
      // Found through ESREGHIS, walked by COD_REG: the first in that order.
      {"ESCODHIS", {"TIPO_REG", "REGISTRO"}, {TValue(51), TValue("00009")}, 2, 5, TValue("00004")},
      // Found and walked through the same tag: its first key, then its next.
      {"ESREGHIS", {"TIPO_REG"}, {TValue(51)}, 7, 5, TValue(52)},
      // Record order: the lowest record, though the tag finds record 3 first.
      {"", {"TIPO_REG"}, {TValue(51)}, 5, 2, TValue(52)},
      // Record order without a tag that narrows the search.
      {"", {"REGISTRO"}, {TValue("00001")}, 7, -1, TValue("00004")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.order + " " + c.fields.back());
    reader->SetIndexName(c.order);
    ASSERT_TRUE(reader->Locate(c.fields, c.values));
    EXPECT_EQ(reader->FieldByName("COD_REG").AsInteger(), c.landed);
    reader->Next();
    if (c.next < 0) {
      EXPECT_TRUE(reader->Eof());
    } else {
      ASSERT_FALSE(reader->Eof());
      EXPECT_EQ(reader->FieldByName("COD_REG").AsInteger(), c.next);
    }
    std::vector<TValue> absent = c.values;
    absent.back() = c.absent;
    EXPECT_FALSE(reader->Locate(c.fields, absent));
  }

  // A row appended after the reader's last look is found by number too.
  writer->BeginAppendGroup();
  Row(*writer, 8, "00004");
  writer->CommitAppendGroup();
  EXPECT_TRUE(reader->GoTo(4));
  EXPECT_EQ(reader->FieldByName("COD_REG").AsInteger(), 8);
  EXPECT_FALSE(reader->GoTo(5));
}

}  // namespace
