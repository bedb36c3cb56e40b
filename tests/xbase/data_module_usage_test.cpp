// The history and write-back operations of the data module, done through
// the engine the way the application does them.

#include <gtest/gtest.h>

#include "platform/xbase/errors.h"
#include "platform/xbase/query.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

// Fixture over a copy of the sample data: each test gets its own scratch folder, a connection on
// its FIRMA1 company folder and ES_HIST open with both of its index files, ordered by ESCODHIS.
// The two helpers leave ES_HIST on ESCODHIS, so tests can mix them with plain Locate calls by
// COD_REG.
class XBaseDataModule : public ::testing::Test {
 protected:
  void SetUp() override {
    xbtest::CopySample(dir_.path());
    company_ = std::make_unique<TConnection>((dir_.path() / "FIRMA1").string());
    company_->SyncWrites = false;
    // The options give the index files to open, then the active tag.
    hist_ = std::make_unique<TTable>(*company_, "ES_HIST",
                                     TTableOptions{{"ESCODHIS.CDX", "ESREGHIS.CDX"}, "ESCODHIS"});
    hist_->Open();
  }

  // History append of one send row: COD_REG = rows + 1.
  int AppendHistory(int tipo_reg, const std::string& registro, const std::string& perapur,
                    int opcao, const std::string& recibo,
                    const std::string& protocolo = "1.2.201903.0000001") {
    TTable& h = *hist_;
    h.SetIndexName("ESCODHIS");
    h.Append();
    // Read after Append but before Post, RecordCount does not yet count the new row: with 10 rows
    // stored it gives 10, and the row gets COD_REG 11, as the first test expects. Deleted rows are
    // counted too, so a Delete does not make a number come back.
    int cod = static_cast<int>(h.RecordCount()) + 1;
    h.FieldByName("COD_REG").SetAsInteger(cod);
    h.FieldByName("EVENTO").SetAsString("S-2200");
    h.FieldByName("TIPO_REG").SetAsInteger(tipo_reg);
    h.FieldByName("REGISTRO").SetAsString(registro);
    h.FieldByName("PERAPUR").SetAsString(perapur);
    h.FieldByName("OPCAO").SetAsInteger(opcao);
    h.FieldByName("PROTOCOLO").SetAsString(protocolo);
    h.FieldByName("NR_RECIBO").SetAsString(recibo);
    h.Post();
    return cod;
  }

  // Last receipted history row of a record (ESREGHIS walk), positioning
  // ES_HIST on it through ESCODHIS; 0 when none.
  int LastReceipted(int tipo_reg, const std::string& registro,
                    const std::string* perapur = nullptr) {
    TTable& h = *hist_;
    // Walks in ESREGHIS order, where a record's rows lie together; the loop relies on Locate
    // landing on the first of them so that it sees them all.
    h.SetIndexName("ESREGHIS");
    std::vector<std::string> cols = {"TIPO_REG", "REGISTRO"};
    std::vector<TValue> vals = {TValue(tipo_reg), TValue(registro)};
    if (perapur) {
      cols.push_back("PERAPUR");
      vals.push_back(TValue(*perapur));
    }
    int found = 0;
    if (h.Locate(cols, vals)) {
      // Eof is tested before any field is read; the loop stops at the first row of another record
      // or period.
      while (!h.Eof() && h.FieldByName("TIPO_REG").AsInteger() == tipo_reg &&
             h.FieldByName("REGISTRO").AsString() == registro &&
             (!perapur || h.FieldByName("PERAPUR").AsString() == *perapur)) {
        // Keeps overwriting, so the result is the last receipted row of the walk, not the first.
        // Example from the test below: rows 1 (January, receipted), 3 (February, blank) and 5
        // (March, receipted) of 00007 give 5; with February alone, 0.
        if (!h.FieldByName("NR_RECIBO").AsString().empty())
          found = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
        h.Next();
      }
    }
    // The order is put back even when nothing was found, which the test checks through IndexName;
    // the second Locate is what leaves ES_HIST on the row found.
    h.SetIndexName("ESCODHIS");
    if (found == 0 || !h.Locate({"COD_REG"}, {TValue(found)})) return 0;
    return found;
  }

  // Declared before company_ and hist_, so it is destroyed after them; hist_ follows company_
  // because the table is built on *company_ and must be destroyed before it.
  kvtest::ScratchDir dir_{"xbdm"};
  std::unique_ptr<TConnection> company_;
  std::unique_ptr<TTable> hist_;
};

}  // namespace

// Ten rows of type 51, then three of type 49: the numbering runs on across types, and Last in
// ESCODHIS order reaches the newest row.
TEST_F(XBaseDataModule, HistoryRowsAreNumberedInSendOrder) {
  for (int i = 0; i < 10; ++i) AppendHistory(51, "0000" + std::to_string(i), "2019-03", 1, "");
  std::vector<int> cods;
  for (int i = 0; i < 3; ++i)
    cods.push_back(AppendHistory(49, "00" + std::to_string(i), "2019-03", 1, ""));
  EXPECT_EQ(cods, (std::vector<int>{11, 12, 13}));
  hist_->Last();
  EXPECT_EQ(hist_->FieldByName("COD_REG").AsInteger(), 13);
  EXPECT_TRUE(hist_->CheckIndexes(true).empty());
}

TEST_F(XBaseDataModule, LastReceiptedRowOfARecordAndOfAPeriod) {
  AppendHistory(51, "00007", "2019-01", 1, "1.1.0000000000000000001");
  AppendHistory(49, "001", "2019-01", 1, "1.1.0000000000000000002");
  AppendHistory(51, "00007", "2019-02", 2, "");
  AppendHistory(51, "00008", "2019-02", 1, "1.1.0000000000000000003");
  int third = AppendHistory(51, "00007", "2019-03", 2, "1.1.0000000000000000004");
  EXPECT_EQ(LastReceipted(51, "00007"), third);
  EXPECT_EQ(hist_->FieldByName("NR_RECIBO").AsString(), "1.1.0000000000000000004");
  EXPECT_EQ(hist_->IndexName(), "ESCODHIS");
  std::string feb = "2019-02";
  EXPECT_EQ(LastReceipted(51, "00007", &feb), 0);  // the February row has no receipt
  std::string jan = "2019-01";
  EXPECT_EQ(LastReceipted(51, "00007", &jan), 1);
  EXPECT_EQ(LastReceipted(51, "99999"), 0);
}

TEST_F(XBaseDataModule, ReturnStorageAndWriteBack) {
  AppendHistory(51, "00005", "2019-03", 1, "", "PROT-A");
  AppendHistory(65, "01234", "2019-03", 1, "", "PROT-A");
  // The protocol's rows, each located again in ES_HIST by COD_REG and updated.
  TQuery q(*company_);
  q.SetSQL("select * from ES_HIST WHERE PROTOCOLO = :xCodPROTOCOLO");
  q.ParamByName("xCodPROTOCOLO") = TValue("PROT-A");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  for (q.First(); !q.Eof(); q.Next()) {
    ASSERT_TRUE(hist_->Locate({"COD_REG"}, {TValue(q.FieldByName("COD_REG").AsInteger())}));
    hist_->Edit();
    hist_->FieldByName("NR_RECIBO").SetAsString("1.1.99");
    hist_->FieldByName("COD_RET").SetAsString("201");
    hist_->FieldByName("DESCRICAO").SetAsString("Sucesso.");
    hist_->Post();
  }
  // Write-back into FUNCIONA (record type 51) and FOAUTONO (65: "0" + last 4).
  TTable fun(*company_, "FUNCIONA", {{"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"}, "FOCODFUN"});
  fun.Open();
  ASSERT_TRUE(fun.Locate({"CODIGO_FUN"}, {TValue("00005")}));
  fun.Edit();
  fun.FieldByName("CDES_REG").SetAsInteger(1);
  fun.FieldByName("P_2205").SetAsString("N");
  fun.Post();
  TTable aut(*company_, "FOAUTONO", {{"FOCODAUT.CDX", "FONOMAUT.CDX"}, "FOCODAUT"});
  aut.Open();
  std::string registro = "01234";
  // For 01234 the FOAUTONO code is "0" plus its last four characters, 01234, which the sample does
  // not hold; the update goes to 00002 instead.
  EXPECT_FALSE(aut.Locate({"CODAUT_AUT"}, {TValue("0" + registro.substr(registro.size() - 4))}));
  ASSERT_TRUE(aut.Locate({"CODAUT_AUT"}, {TValue("00002")}));
  aut.Edit();
  aut.FieldByName("CDES_REG").SetAsInteger(2);
  aut.Post();
  // The pending list no longer offers the employee's admission.
  TQuery p(*company_);
  // CDES_REG 0 marks a pending row; the 1 posted above takes 00005 out of the list.
  p.SetSQL("select CODIGO_FUN from FUNCIONA where CDES_REG = 0 and CODIGO_FUN = '00005'");
  p.Open();
  EXPECT_EQ(p.RecordCount(), 0);
  EXPECT_TRUE(fun.CheckIndexes(true).empty());
  EXPECT_TRUE(hist_->CheckIndexes(true).empty());
}

// A receipt that does not fit its column is refused, never stored cut: the history keeps
// what it held, and the row can still be written whole.
TEST_F(XBaseDataModule, TooLongReceiptIsRefusedAndTheRowKeepsItsValue) {
  int cod = AppendHistory(51, "00007", "2019-03", 1, "1.1.0000000000000000007");
  ASSERT_TRUE(hist_->Locate({"COD_REG"}, {TValue(cod)}));
  hist_->Edit();
  // 64 characters, too long for both columns; each SetAsString throws and leaves its field as it
  // was, so the Post still writes COD_RET.
  const std::string longo = "1.1." + std::string(60, '9');
  EXPECT_THROW(hist_->FieldByName("NR_RECIBO").SetAsString(longo), EConversionError);
  EXPECT_THROW(hist_->FieldByName("PROTOCOLO").SetAsString(longo), EConversionError);
  hist_->FieldByName("COD_RET").SetAsString("201");
  hist_->Post();
  ASSERT_TRUE(hist_->Locate({"COD_REG"}, {TValue(cod)}));
  EXPECT_EQ(hist_->FieldByName("NR_RECIBO").AsString(), "1.1.0000000000000000007");
  EXPECT_EQ(hist_->FieldByName("COD_RET").AsString(), "201");
}

TEST_F(XBaseDataModule, WalksContinueFromWhereTheLastRunLeftTheCursor) {
  TTable eve(*company_, "EVENTOS", {{"FOCODEVE.CDX", "FODESEVE.CDX"}, "FOCODEVE"});
  eve.Open();
  std::vector<std::string> first_run, second_run;
  // Each loop tests Eof before reading and calls Next after it, so the second run starts on the
  // sixth row, where the first stopped.
  for (int n = 0; !eve.Eof() && n < 5; eve.Next(), ++n)
    first_run.push_back(eve.FieldByName("CODIGO_EVE").AsString());
  for (int n = 0; !eve.Eof() && n < 5; eve.Next(), ++n)
    second_run.push_back(eve.FieldByName("CODIGO_EVE").AsString());
  EXPECT_EQ(first_run.front(), "001");
  EXPECT_EQ(second_run.front(), "006");
  // A row changed in between (write-back) does not lose the position.
  eve.Edit();
  eve.FieldByName("CDES_REG").SetAsInteger(7);
  eve.Post();
  std::string here = eve.FieldByName("CODIGO_EVE").AsString();
  eve.Next();
  EXPECT_GT(eve.FieldByName("CODIGO_EVE").AsString(), here);
  // S-5001 bases: rows of one COD_REG appended together, scanned in order.
  TTable hinfb(*company_, "ES_HINFB", {{"ESCODHFB.CDX"}, ""});
  hinfb.Open();
  for (int cod : {4, 4, 5}) {
    hinfb.Append();
    hinfb.FieldByName("COD_REG").SetAsInteger(cod);
    hinfb.FieldByName("EVENTO").SetAsString("5001");
    hinfb.FieldByName("VALOR").SetAsFloat(1234.56789);
    hinfb.Post();
  }
  ASSERT_TRUE(hinfb.Locate({"COD_REG"}, {TValue(4)}));
  int n = 0;
  while (!hinfb.Eof() && hinfb.FieldByName("COD_REG").AsInteger() == 4) {
    ++n;
    // 1234.56789 reads back as 1234.5679, rounded to four decimals by the VALOR column.
    EXPECT_DOUBLE_EQ(hinfb.FieldByName("VALOR").AsFloat(), 1234.5679);
    hinfb.Next();
  }
  EXPECT_EQ(n, 2);
}

TEST_F(XBaseDataModule, NavigationEdgesBehaveLikeADataset) {
  TTable fun(*company_, "FUNCIONA", {{"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"}, "FOCODFUN"});
  fun.Open();
  fun.Last();
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00040");
  // Next past the last row sets Eof but keeps that row current; Prior from there moves one row
  // back, to 00039, not to 00040.
  fun.Next();
  EXPECT_TRUE(fun.Eof());
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00040");  // still on the last row
  fun.Prior();
  EXPECT_FALSE(fun.Eof());
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00039");
  ASSERT_TRUE(fun.FindKey({TValue("00020")}));
  // A failed FindKey returns false and keeps the row found by the previous one.
  EXPECT_FALSE(fun.FindKey({TValue("99999")}));  // not found: the row stays
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00020");
  fun.Next();
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00021");
  fun.First();
  // Prior on the first row sets Bof and stays there, so Next then gives the second row, 00002.
  fun.Prior();
  EXPECT_TRUE(fun.Bof());
  fun.Next();
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00002");
  // Switching the order keeps the row; deleted rows are hidden.
  fun.SetIndexName("FONOMFUN");
  EXPECT_EQ(fun.FieldByName("CODIGO_FUN").AsString(), "00002");
  ASSERT_TRUE(fun.Locate({"CODIGO_FUN"}, {TValue("00010")}));
  fun.Delete();
  EXPECT_FALSE(fun.Locate({"CODIGO_FUN"}, {TValue("00010")}));
  int n = 0;
  for (fun.First(); !fun.Eof(); fun.Next()) ++n;
  EXPECT_EQ(n, 39);
  EXPECT_EQ(fun.RecordCount(), 40u);
  EXPECT_EQ(fun.VisibleRecordCount(), 39u);
}
