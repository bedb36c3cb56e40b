// The mirror as the application core runs it: its settings in the settings
// file and the start-up object's TMirrorMysql::ExportaBDMysql over the
// history store's ES_HIST.

#include "app/startup/mirror_mysql.h"

#include <gtest/gtest.h>

#include "app/window/frm_esocial.h"
#include "tests/app/mysql_mirror/history_fixture.h"
#include "tests/app/mysql_mirror/mariadb_test_server.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/files.h"
#include "tests/support/schemas.h"

namespace {

// Each test gets a fresh scratch database on the shared MariaDB server, guarded by
// KV_REQUIRE_MARIADB, and a sample company of two employees opened as copy 07123, with its
// settings file kept in the scratch folder settings_.
class MirrorNoNucleo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings file is pointed at the scratch folder before the installed copy is read, so the
    // start-up data and the form's company name are filled before any test calls the export.
    KV_REQUIRE_MARIADB();
    database_ = std::make_unique<kvtest::TScratchDatabase>(*kvtest::SharedMariaDb());
    empresa_ = std::make_unique<kvtest::TEmpresaTeste>("--employees 2 --copy 07123");
    empresa_->Abre();
    configuracoes().DefineArquivoConfiguracoes(settings_ / "KVeSocial.ini");
    empresa_->inicio().DadosInicio().sNomeCopia = configuracoes().LeCopiaInstalada();
    frm().edt_EMPRESANOME.Text = empresa_->dm().adst_DADOS().FieldByName("EMPRESA").AsString();
  }

  TfrmeSocial& frm() { return empresa_->frm(); }
  TConfiguracoesEmpresa& configuracoes() { return empresa_->inicio().Configuracoes(); }
  bool ExportaBDMysql() { return empresa_->inicio().Mirror().ExportaBDMysql(); }
  xbase::TTable& historico() { return empresa_->dm().adst_ES_HIST(); }

  // Writes the given code into ESOCIAL of the first DADOS row; the tests below get rows onto the
  // server with "P" and none with "H".
  void Ambiente(const char* esocial) {
    xbase::TTable& dados = empresa_->dm().adst_DADOS();
    dados.First();
    dados.Edit();
    dados.FieldByName("ESOCIAL").SetAsString(esocial);
    dados.Post();
  }

  // The port is passed apart from the scratch database's options so a test can aim the same
  // settings at a port where nothing listens; the two-second time limit keeps that failure short.
  void GravaMirror(unsigned porta) {
    const mysqldb::TConnectOptions& servidor = database_->Options();
    TArquivoConfiguracoes(configuracoes().ArquivoConfiguracoes())
        .Grava("", {{"MYSQL_SERVIDOR", servidor.host},
                    {"MYSQL_PORTA", std::to_string(porta)},
                    {"MYSQL_BANCO", servidor.database},
                    {"MYSQL_USUARIO", servidor.user},
                    {"MYSQL_SENHA", servidor.password},
                    {"MYSQL_CA", kvtest::SharedMariaDbCa()},
                    {"MYSQL_TEMPO_LIMITE", "2"}});
  }

  // The mirror table's name ends in 07123, the copy set up by SetUp, so rows written under any
  // other copy would not be seen here.
  std::vector<mysqldb::TRow> Mirror() {
    return database_->Db().Query("SELECT COD_REG, NO_COPIA, CNPJ_CPF FROM ES_HIST_07123");
  }

  kvtest::ScratchDir settings_;
  std::unique_ptr<kvtest::TScratchDatabase> database_;
  std::unique_ptr<kvtest::TEmpresaTeste> empresa_;
};

TEST_F(MirrorNoNucleo, SettingsKeepThePasswordEnciphered) {
  TArquivoConfiguracoes ini(configuracoes().ArquivoConfiguracoes());
  EXPECT_FALSE(LeConfiguracaoMirror(ini).Configured());  // nothing set: no mirror

  GravaMirror(database_->Options().port);
  const std::string arquivo = kvtest::FileText(ini.Arquivo());
  // The password must not appear as plain text in the file although its key is written, yet
  // reading the settings back gives it unchanged.
  EXPECT_EQ(std::string::npos, arquivo.find(database_->Options().password));
  EXPECT_NE(std::string::npos, arquivo.find("MYSQL_SENHA="));
  const mirror::TMirrorSettings lido = LeConfiguracaoMirror(ini);
  EXPECT_EQ(database_->Options().host, lido.host);
  EXPECT_EQ(database_->Options().port, lido.port);
  EXPECT_EQ(database_->Options().database, lido.database);
  EXPECT_EQ(database_->Options().user, lido.user);
  EXPECT_EQ(database_->Options().password, lido.password);
  EXPECT_EQ(kvtest::SharedMariaDbCa(), lido.caFile);
  EXPECT_EQ(2u, lido.connectTimeoutSeconds);

  // An unreadable port comes back as 3306 and a time limit of 600 comes back as 5, as the two
  // checks below require.
  ini.Grava("", {{"MYSQL_PORTA", "33o6"}, {"MYSQL_TEMPO_LIMITE", "600"}});
  EXPECT_EQ(3306u, LeConfiguracaoMirror(ini).port);
  EXPECT_EQ(5u, LeConfiguracaoMirror(ini).connectTimeoutSeconds);
}

TEST_F(MirrorNoNucleo, ProductionCompanyCopiesItsAnsweredRows) {
  kvtest::AddHistoryRow(historico());
  // The second history row has an empty COD_RET, and only one row reaches the server, so only
  // answered rows are copied.
  kvtest::AddHistoryRow(historico(), {{"REGISTRO", "00002"}, {"COD_RET", ""}});
  GravaMirror(database_->Options().port);
  Ambiente("P");

  // A successful copy shows no message and leaves the wait window hidden.
  EXPECT_TRUE(ExportaBDMysql());
  EXPECT_TRUE(empresa_->prompt.Mensagens.empty());
  EXPECT_FALSE(frm().frmAguarde.Visible);
  const auto linhas = Mirror();
  ASSERT_EQ(1u, linhas.size());
  EXPECT_EQ("1", linhas[0][0]);
  EXPECT_EQ("07123", linhas[0][1]);  // the copy identifier of CONTROLE.KV
  EXPECT_EQ(frm().edt_IDEMPREGADO.Text, linhas[0][2]);
  // The copied row is not sent again, so a second run with nothing new returns false.
  EXPECT_FALSE(ExportaBDMysql());  // nothing left
}

TEST_F(MirrorNoNucleo, RestrictedProductionOrUnreachableServerNeverStopsTheProgram) {
  kvtest::AddHistoryRow(historico());
  GravaMirror(database_->Options().port);
  // With "H" the export returns false without any message and creates no table on the server.
  Ambiente("H");
  EXPECT_FALSE(ExportaBDMysql());
  EXPECT_TRUE(empresa_->prompt.Mensagens.empty());
  EXPECT_TRUE(database_->Db().Query("SHOW TABLES").empty());

  GravaMirror(1);  // nothing listens there
  Ambiente("P");
  EXPECT_FALSE(ExportaBDMysql());
  // An unreachable server gives exactly one message, hides the wait window, and leaves ST_WEB of
  // the history row empty, so that row is still there to copy on a later run.
  ASSERT_EQ(1u, empresa_->prompt.Mensagens.size());
  EXPECT_TRUE(empresa_->prompt.Mostrou("Não foi possível conectar ao servidor MySQL"));
  EXPECT_FALSE(frm().frmAguarde.Visible);
  historico().First();
  EXPECT_EQ("", historico().FieldByName("ST_WEB").AsString());
}

}  // namespace
