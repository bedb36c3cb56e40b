/*
 * Builds a sample installation in a scratch folder and keeps its ES_HIST table open through the
 * xBase engine, so mirror tests can append, edit and read back history rows. The constructor
 * writes the company, opens one connection with SyncWrites off, and can rebuild ES_HIST with
 * DESCRICAO as a memo. Only then does it open the table with both index files and ESCODHIS active,
 * so later walks over the table follow COD_REG order.
 */
#include "tests/app/mysql_mirror/history_fixture.h"

#include <filesystem>

#include "tests/support/sample_install.h"

namespace kvtest {

namespace {

// Open attaches both files and MakeDescriptionMemo deletes and rebuilds both; element 0 holds the
// ESCODHIS tag and element 1 holds ESREGHIS.
const std::vector<std::string> kIndexFiles = {"ESCODHIS.CDX", "ESREGHIS.CDX"};

}  // namespace

int64_t AddHistoryRow(xbase::TTable& h, const THistoryRow& row) {
  // Entries in `row` overwrite these defaults or add columns: {"COD_RET","401"} replaces "201"
  // while the other defaults stay.
  THistoryRow values = {{"EVENTO", "S-1200"},
                        {"TIPO", "Remuneração"},
                        {"TIPO_REG", "51"},
                        {"REGISTRO", "00001"},
                        {"OPCAO", "1"},
                        {"DATA", "05/03/2019"},
                        {"HORA", "10:15:30"},
                        {"PROTOCOLO", "1.2.201903.0000000000000000001"},
                        {"VERS_LOTE", "1.4.0"},
                        {"PERAPUR", "2019-03"},
                        {"NR_RECIBO", "1.1.0000000000000000001"},
                        {"COD_RET", "201"},
                        {"DESCRICAO", "Sucesso."},
                        {"ST_WEB", ""}};
  for (const auto& [column, value] : row) values[column] = value;
  // With three rows already in the table, the new row gets COD_REG 4.
  const int64_t codReg = h.RecordCount() + 1;
  h.Append();
  h.FieldByName("COD_REG").SetAsInteger(codReg);
  // Columns are written as text in map (alphabetical) order; COD_REG alone is set as an integer
  // above.
  for (const auto& [column, value] : values) h.FieldByName(column).SetAsString(value);
  h.Post();
  return codReg;
}

THistoryFixture::THistoryFixture(bool memoDescription) : root_("kvmirror") {
  // The company has two employees and the copy id kCopyId, which the mirror tests turn into the
  // table name ES_HIST_07123.
  WriteSampleCompany(root_ / "install", std::string("--employees 2 --copy ") + kCopyId);
  company_ = std::make_unique<xbase::TConnection>((root_ / "install" / "FIRMA1").string());
  company_->SyncWrites = false;
  // This must run before Open, because it deletes and recreates the files that history_ would
  // otherwise hold open.
  if (memoDescription) MakeDescriptionMemo();
  Open();
}

void THistoryFixture::Open() {
  history_ = std::make_unique<xbase::TTable>(*company_, "ES_HIST",
                                             xbase::TTableOptions{kIndexFiles, "ESCODHIS"});
  history_->Open();
}

// The same table with DESCRICAO as a memo, as installations that keep the
// whole answer text have it.
void THistoryFixture::MakeDescriptionMemo() {
  std::vector<xbase::TFieldDef> fields;
  {
    // The scope closes this reader before its files are deleted below.
    xbase::TTable old(*company_, "ES_HIST");
    old.Open();
    fields = old.FieldDefs();
  }
  for (auto& field : fields) {
    // Once DESCRICAO's width changes the old offsets no longer fit, so each one is zeroed before
    // Create.
    field.offset = 0;
    if (field.name == "DESCRICAO") {
      field.type = 'M';
      field.length = 0;
    }
  }
  // The table and both index files are removed first, so the rebuilt table starts empty with no
  // stale tags.
  for (const std::string& file : {std::string("ES_HIST.DBF"), kIndexFiles[0], kIndexFiles[1]})
    std::filesystem::remove(company_->ResolveExisting(file, ""));
  xbase::TTable::Create(*company_, "ES_HIST", fields, {});
  xbase::TTable table(*company_, "ES_HIST");
  table.Open();
  auto tag = [](const char* name, const char* key) {
    xbase::TTagDef def;
    def.name = name;
    def.keyExpression = key;
    return std::vector<xbase::TTagDef>{def};
  };
  // The tags are rebuilt with the same names and the same file split that Open expects.
  table.CreateIndex(tag("ESCODHIS", "COD_REG"), kIndexFiles[0]);
  table.CreateIndex(tag("ESREGHIS", "STR(TIPO_REG,3)+REGISTRO+PERAPUR+IDEDMDEV"), kIndexFiles[1]);
}

std::vector<std::string> THistoryFixture::Marks() {
  std::vector<std::string> marks;
  // The walk follows the active ESCODHIS order, so the marks come out by COD_REG; the cursor is
  // left at EOF.
  for (history_->First(); !history_->Eof(); history_->Next())
    marks.push_back(history_->FieldByName("ST_WEB").AsString());
  return marks;
}

void THistoryFixture::Change(int64_t codReg, const std::string& column, const std::string& value) {
  // A missing number throws instead of editing whichever row happens to be current.
  if (!history_->Locate({"COD_REG"}, {xbase::TValue(codReg)}))
    throw std::runtime_error("no history row " + std::to_string(codReg));
  history_->Edit();
  history_->FieldByName(column).SetAsString(value);
  history_->Post();
}

}  // namespace kvtest
