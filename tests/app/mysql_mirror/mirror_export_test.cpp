// The history mirror against a real MariaDB server, with ES_HIST tables of a
// sample installation.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "app/mysql_mirror/mirror_export.h"
#include "app/mysql_mirror/mirror_table.h"
#include "tests/app/mysql_mirror/history_fixture.h"
#include "tests/app/mysql_mirror/mariadb_test_server.h"
#include "tests/support/schemas.h"

using kvtest::THistoryFixture;
using kvtest::THistoryRow;
using mirror::TMirrorOutcome;

namespace {

constexpr const char* kRegistration = "11222333000181";
constexpr const char* kCompany = "PADARIA D'OESTE LTDA";
// This is the mirror table's name for copy id kCopyId, as MirrorTableName builds it.
constexpr const char* kTable = "ES_HIST_07123";

// Records what the export shows; `onCommit` runs after each committed batch.
class TRecorder : public mirror::TMirrorObserver {
 public:
  // Each wait line is kept in order, so tests can check that exactly one window opened.
  void ShowWait(const std::string& line) override { waits.push_back(line); }
  void CloseWait() override { ++closed; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // Called after a committed batch with a row count; a test can act mid-export here, for example
  // by stopping the server.
  void RowsCommitted(size_t rows) override {
    if (onCommit) onCommit(rows);
  }

  std::vector<std::string> waits;
  int closed = 0;
  std::vector<std::string> messages;
  std::function<void(size_t)> onCommit;
};

// Copies the host, port, credentials and database; caFile stays unset unless a test sets it.
mirror::TMirrorSettings SettingsFor(const mysqldb::TConnectOptions& server) {
  mirror::TMirrorSettings settings;
  settings.host = server.host;
  settings.port = server.port;
  settings.user = server.user;
  settings.password = server.password;
  settings.database = server.database;
  // A short timeout keeps the unreachable-server cases quick.
  settings.connectTimeoutSeconds = 2;
  return settings;
}

class MirrorExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body too, so database_ is only used when a server exists.
    KV_REQUIRE_MARIADB();
    // Every test gets a fresh database, so SHOW TABLES starts empty.
    database_ = std::make_unique<kvtest::TScratchDatabase>(*kvtest::SharedMariaDb());
  }

  mirror::TMirrorRequest Request(THistoryFixture& fixture) {
    mirror::TMirrorRequest request;
    request.history = &fixture.History();
    // Production and a set host are the conditions that the skip cases below turn off one at a
    // time.
    request.production = true;
    request.registration = kRegistration;
    request.companyName = kCompany;
    request.copyId = THistoryFixture::kCopyId;
    request.settings = SettingsFor(database_->Options());
    return request;
  }

  std::vector<mysqldb::TRow> Mirror(const std::string& columns) {
    // Rows are ordered by COD_REG, so row i lines up with the i-th copied history row.
    return database_->Db().Query("SELECT " + columns + " FROM " + kTable + " ORDER BY COD_REG");
  }
  std::vector<mysqldb::TRow> Tables() { return database_->Db().Query("SHOW TABLES"); }

  std::unique_ptr<kvtest::TScratchDatabase> database_;
  TRecorder recorder_;
};

TEST_F(MirrorExport, FirstActivationCopiesEveryAnsweredRowOnce) {
  THistoryFixture fixture;
  fixture.Add({});
  fixture.Add({{"REGISTRO", "00002"}, {"COD_RET", "202"}});
  fixture.Add(
      {{"REGISTRO", "00003"}, {"NR_RECIBO", ""}, {"COD_RET", "401"}, {"DESCRICAO", "Erro 'x'"}});
  fixture.Add({{"REGISTRO", "00004"}, {"NR_RECIBO", ""}, {"COD_RET", ""}});  // not answered yet
  fixture.Add({{"REGISTRO", "00005"}, {"ST_WEB", "S"}});                     // copied before
  // The cursor is moved so the test can check that the export puts it back.
  fixture.History().GoTo(2);

  mirror::TMirrorRequest request = Request(fixture);
  request.settings.caFile = kvtest::SharedMariaDbCa();  // over TLS when the server has it
  const auto first = mirror::ExportaBDMysql(request, recorder_);
  EXPECT_EQ(TMirrorOutcome::Copied, first.outcome) << first.message;
  // Rows 1 to 3 are answered and unmarked, while row 4 has no COD_RET and row 5 already has ST_WEB
  // "S", so 3 rows are copied and 3 marked.
  EXPECT_EQ(3u, first.copied);
  EXPECT_EQ(3u, first.marked);
  EXPECT_EQ(std::vector<std::string>{mirror::kExportWaitLine}, recorder_.waits);
  EXPECT_EQ(1, recorder_.closed);
  EXPECT_TRUE(recorder_.messages.empty());
  EXPECT_EQ((std::vector<std::string>{"S", "S", "S", "", "S"}), fixture.Marks());
  // Writing the marks must leave both index files consistent.
  EXPECT_TRUE(fixture.History().CheckIndexes(true).empty());

  // COD_REG 1 to 3 arrive with the request's copy id, registration and company on every row.
  const auto rows = Mirror("COD_REG, NO_COPIA, CNPJ_CPF, EMPRESA, REGISTRO, COD_RET, DESCRICAO");
  ASSERT_EQ(3u, rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(std::to_string(i + 1), rows[i][0]);
    EXPECT_EQ("07123", rows[i][1]);
    EXPECT_EQ(kRegistration, rows[i][2]);
    EXPECT_EQ(kCompany, rows[i][3]);
  }
  EXPECT_EQ("00003", rows[2][4]);
  EXPECT_EQ("401", rows[2][5]);
  // The quote inside DESCRICAO arrives exactly as written.
  EXPECT_EQ("Erro 'x'", rows[2][6]);

  // The next start finds nothing pending: no window, no server.
  fixture.History().GoTo(2);
  recorder_ = {};
  // Port 1 makes any connection fail, so a Skipped outcome shows that no server was contacted.
  request.settings.port = 1;
  const auto second = mirror::ExportaBDMysql(request, recorder_);
  EXPECT_EQ(TMirrorOutcome::Skipped, second.outcome);
  EXPECT_EQ(0u, second.pending);
  EXPECT_TRUE(recorder_.waits.empty());
  EXPECT_TRUE(recorder_.messages.empty());
  EXPECT_EQ(3u, Mirror("COD_REG").size());
  // The caller's row is where it was (the pending-protocol prompt reads it).
  EXPECT_EQ(2u, fixture.History().RecNo());
}

TEST_F(MirrorExport, ColumnsArriveWhole) {
  // A memo DESCRICAO lets ES_HIST hold the whole 600-character text.
  THistoryFixture fixture(/*memoDescription=*/true);
  std::string description;  // 600 characters, some of them two bytes long
  // 60 repetitions of 10 characters give 600 characters, but ç and ã take two bytes each in UTF-8,
  // so the text is 720 bytes long.
  for (int i = 0; i < 60; ++i) description += "Ação 12345";
  fixture.Add({{"TIPO", "Remuneração de trabalhador sem"},
               {"REGISTRO", "0123456789"},
               {"DATA", ""},
               {"HORA", "14:05:33Z"},
               {"DESCRICAO", description}});
  fixture.Add({{"DATA", "31/12/2019"}});

  const auto result = mirror::ExportaBDMysql(Request(fixture), recorder_);
  ASSERT_EQ(TMirrorOutcome::Copied, result.outcome) << result.message;
  const auto rows = Mirror("TIPO, REGISTRO, DATA, HORA, DESCRICAO, CHAR_LENGTH(DESCRICAO)");
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("Remuneração de trabalhador sem", rows[0][0]);
  EXPECT_EQ("0123456789", rows[0][1]);
  EXPECT_FALSE(rows[0][2].has_value());  // no date: stored empty, not refused
  EXPECT_EQ("14:05:33Z", rows[0][3]);
  EXPECT_EQ(description, rows[0][4]);
  // CHAR_LENGTH counts characters, so 600 shows the multi-byte text was neither cut nor
  // mis-encoded.
  EXPECT_EQ("600", rows[0][5]);
  // The xBase date 31/12/2019 is stored as an SQL date.
  EXPECT_EQ("2019-12-31", rows[1][2]);
}

TEST_F(MirrorExport, NothingLeavesOutsideProductionOrWithoutAServer) {
  THistoryFixture fixture;
  fixture.Add({});
  struct TCase {
    const char* name;
    std::function<void(mirror::TMirrorRequest&)> change;
  } cases[] = {
      {"restricted production", [](auto& r) { r.production = false; }},
      {"no server set", [](auto& r) { r.settings.host.clear(); }},
      {"no history table", [](auto& r) { r.history = nullptr; }},
  };
  // Each case changes one field of an otherwise valid request.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    mirror::TMirrorRequest request = Request(fixture);
    c.change(request);
    recorder_ = {};
    EXPECT_EQ(TMirrorOutcome::Skipped, mirror::ExportaBDMysql(request, recorder_).outcome);
    EXPECT_TRUE(recorder_.waits.empty());
    EXPECT_TRUE(recorder_.messages.empty());
  }
  // None of the cases created a table in the scratch database.
  EXPECT_TRUE(Tables().empty());
  EXPECT_EQ(std::vector<std::string>{""}, fixture.Marks());
}

TEST_F(MirrorExport, CopyIdentifierMustBeLettersAndDigits) {
  THistoryFixture fixture;
  fixture.Add({});
  // The refused ids include quotes, a backtick, a space, a dash, a semicolon, an empty id, a
  // seven-character id and one with a non-ASCII letter.
  for (const char* id : {"07'23", "07`23", "07 23", "07-23", "", "0712345", "Ç0712", "07;23"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(mirror::ValidCopyId(id));
    // The name builder refuses the same ids by throwing.
    EXPECT_THROW(mirror::MirrorTableName(id), std::invalid_argument);
    mirror::TMirrorRequest request = Request(fixture);
    request.copyId = id;
    recorder_ = {};
    const auto result = mirror::ExportaBDMysql(request, recorder_);
    EXPECT_EQ(TMirrorOutcome::InvalidCopyId, result.outcome);
    ASSERT_EQ(1u, recorder_.messages.size());
    EXPECT_NE(std::string::npos, recorder_.messages[0].find("Identificador da cópia inválido"));
  }
  EXPECT_TRUE(Tables().empty());
  EXPECT_EQ(std::vector<std::string>{""}, fixture.Marks());
  // Valid ids of letters and digits, in either case, are appended to ES_HIST_.
  EXPECT_EQ("ES_HIST_07123", mirror::MirrorTableName("07123"));
  EXPECT_EQ("ES_HIST_AbC9", mirror::MirrorTableName("AbC9"));
}

TEST_F(MirrorExport, RowCopiedButNotMarkedIsUpdatedNotDuplicated) {
  THistoryFixture fixture;
  fixture.Add({});
  fixture.Add({{"REGISTRO", "00002"}});
  // The first export copies both rows and marks them.
  ASSERT_EQ(TMirrorOutcome::Copied, mirror::ExportaBDMysql(Request(fixture), recorder_).outcome);
  const auto before = Mirror("NO_REG, COD_REG");

  // As if the program stopped between the server's commit and the mark.
  fixture.Change(1, "ST_WEB", "");
  // Clearing the mark and changing the description makes row 1 pending again with new content.
  fixture.Change(1, "DESCRICAO", "Texto novo");
  const auto again = mirror::ExportaBDMysql(Request(fixture), recorder_);
  EXPECT_EQ(TMirrorOutcome::Copied, again.outcome) << again.message;
  EXPECT_EQ(1u, again.copied);
  const auto after = Mirror("NO_REG, COD_REG, DESCRICAO");
  ASSERT_EQ(2u, after.size());
  // NO_REG is unchanged, so the server row for COD_REG 1 was updated rather than inserted a second
  // time.
  EXPECT_EQ(before[0][0], after[0][0]);
  EXPECT_EQ("Texto novo", after[0][2]);
  EXPECT_EQ((std::vector<std::string>{"S", "S"}), fixture.Marks());
}

TEST_F(MirrorExport, OlderNarrowTableIsWidenedAndKeepsItsRows) {
  // The table as earlier versions made it, with rows of theirs (one of them twice).
  mysqldb::TConnection& db = database_->Db();
  // The narrow columns (TIPO 15, REGISTRO 6) and DATA NOT NULL would refuse the fixture's longer
  // values and its empty date.
  db.Execute(
      "CREATE TABLE ES_HIST_07123 (NO_REG MEDIUMINT NOT NULL AUTO_INCREMENT, "
      "NO_COPIA varchar(6) NOT NULL, CNPJ_CPF varchar(14) NOT NULL, COD_REG INT(14) NOT NULL, "
      "EMPRESA varchar(60) NOT NULL, EVENTO varchar(15) NOT NULL, TIPO varchar(15) NOT NULL, "
      "TIPO_REG INT(14) NOT NULL, REGISTRO varchar(06) NOT NULL, OPCAO varchar(01) NOT NULL, "
      "DATA date NOT NULL, HORA varchar(08) NOT NULL, MES_REF varchar(07), "
      "PROTOCOLO varchar(35), COD_RET varchar(05), NR_RECIBO varchar(35), NR_ID varchar(40), "
      "VERS_LOTE varchar(15), DESCRICAO varchar(200), STATUS char(1), PRIMARY KEY (NO_REG))");
  // This inserts two identical server rows, both with COD_REG 1.
  for (int i = 0; i < 2; ++i) {
    db.Execute(
        "INSERT INTO ES_HIST_07123 (NO_COPIA, CNPJ_CPF, COD_REG, EMPRESA, EVENTO, TIPO, "
        "TIPO_REG, REGISTRO, OPCAO, DATA, HORA) VALUES ('07123', ?, 1, 'X', 'S-1000', "
        "'Empregador', 56, '1', '1', '2019-01-02', '08:00:00')",
        {kRegistration});
  }
  THistoryFixture fixture;
  fixture.Add({{"TIPO", "Remuneração de trabalhador sem"},
               {"REGISTRO", "0123456789"},
               {"DATA", ""},
               {"HORA", "14:05:33Z"}});
  fixture.Add({{"REGISTRO", "00002"}});

  const auto result = mirror::ExportaBDMysql(Request(fixture), recorder_);
  ASSERT_EQ(TMirrorOutcome::Copied, result.outcome) << result.message;
  const auto rows = Mirror("COD_REG, TIPO, REGISTRO, DATA, HORA");
  // Both old COD_REG 1 rows take history row 1's values and COD_REG 2 is inserted, giving 3 rows.
  ASSERT_EQ(3u, rows.size());  // both older rows of COD_REG 1 updated, one row added
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ("1", rows[i][0]);
    EXPECT_EQ("Remuneração de trabalhador sem", rows[i][1]);
    EXPECT_EQ("0123456789", rows[i][2]);
    // The empty date reads back as NULL even though the table above declared DATA NOT NULL.
    EXPECT_FALSE(rows[i][3].has_value());
    EXPECT_EQ("14:05:33Z", rows[i][4]);
  }
  EXPECT_EQ("2", rows[2][0]);
  EXPECT_EQ(2u, Tables().size());  // with LOGHISTORICO
}

TEST_F(MirrorExport, ServerStoppedMidCopyLeavesTheRestForTheNextStart) {
  // The test needs the server program because it runs a private server it can stop.
  if (!kvtest::HaveMariaDbServer()) {
    if (kvtest::UnderCi()) FAIL() << "mariadbd not installed";
    GTEST_SKIP() << "mariadbd not installed (scripts/install-deps.sh installs it)";
  }
  kvtest::TPrivateMariaDb server;
  // This scratch database lives on the private server, not on the shared one.
  kvtest::TScratchDatabase database(server.Options());
  THistoryFixture fixture;
  for (int i = 1; i <= 5; ++i) fixture.Add({{"REGISTRO", "0000" + std::to_string(i)}});

  mirror::TMirrorRequest request = Request(fixture);
  request.settings = SettingsFor(database.Options());
  // Two rows per transaction splits the 5 rows into batches of 2, 2 and 1.
  request.rowsPerTransaction = 2;
  // Stopping the server after the first commit lets batch 1 land and makes batch 2 fail.
  recorder_.onCommit = [&](size_t rows) {
    if (rows == 2) server.Stop();
  };
  const auto cut = mirror::ExportaBDMysql(request, recorder_);
  EXPECT_EQ(TMirrorOutcome::Failed, cut.outcome);
  // Only the committed batch is marked, which is rows 1 and 2.
  EXPECT_EQ(2u, cut.marked);
  ASSERT_EQ(1u, recorder_.messages.size());
  EXPECT_NE(std::string::npos, recorder_.messages[0].find("ExportaDadosWeb"));
  EXPECT_EQ((std::vector<std::string>{"S", "S", "", "", ""}), fixture.Marks());

  // While it is down: the message says so, nothing changes.
  recorder_ = {};
  // With the server down the outcome is Unreachable rather than Failed, and nothing is marked.
  const auto down = mirror::ExportaBDMysql(request, recorder_);
  EXPECT_EQ(TMirrorOutcome::Unreachable, down.outcome);
  ASSERT_EQ(1u, recorder_.messages.size());
  EXPECT_NE(std::string::npos, recorder_.messages[0].find("Não foi possível conectar ao servidor"));
  EXPECT_EQ(0u, down.marked);

  // Start reuses the same data and port, so request.settings still apply.
  server.Start();
  const auto rest = mirror::ExportaBDMysql(request, recorder_);
  EXPECT_EQ(TMirrorOutcome::Copied, rest.outcome) << rest.message;
  // Only rows 3 to 5 were still pending, so 3 rows are copied.
  EXPECT_EQ(3u, rest.copied);
  EXPECT_EQ((std::vector<std::string>{"S", "S", "S", "S", "S"}), fixture.Marks());
  // A multiset would reveal a duplicate; each COD_REG appears once, so the committed batch was not
  // sent again.
  std::multiset<std::string> keys;
  for (const auto& row : database.Db().Query("SELECT COD_REG FROM ES_HIST_07123"))
    keys.insert(*row[0]);
  EXPECT_EQ((std::multiset<std::string>{"1", "2", "3", "4", "5"}), keys);
}

}  // namespace
