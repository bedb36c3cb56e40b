// Every SQL text the application runs, over the sample company: parsed,
// translated, bound and run against the live tables.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "platform/xbase/errors.h"
#include "platform/xbase/query.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

// Selects the folder, and so the connection, that a case runs against. Folder maps each value to
// its path.
enum class TWhere { Company, Shared, Root };

// One application statement: a name that labels failures, a folder, the SQL text, parameters bound
// by name, a row floor and an optional check.
struct TSqlCase {
  const char* name;
  TWhere where;
  std::string sql;
  std::map<std::string, TValue> params;
  // Zero means the statement only has to open without throwing.
  int min_rows;  // at least this many rows
  // Called with the query on its first row, and only when there is at least one row. It may move
  // the cursor, as the funcionarios check does with Last.
  std::function<void(TQuery&)> check;
};

// The suite shares one scratch copy of the sample data. The test that writes, QueriesSeeLiveData,
// makes its own copy so the others keep reading unchanged data.
class XBaseSql : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. root_ is heap-held so the copy lasts across every
  // test of the suite.
  static void SetUpTestSuite() {
    root_ = new kvtest::ScratchDir("xbsql");
    xbtest::CopySample(root_->path());
  }
  // Runs once after the last test. Resetting the pointer to null leaves no dangling value behind.
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  // Root gives the scratch root, Shared gives FIRMA0, and Company gives FIRMA1. Any value other
  // than Root and Shared falls through to FIRMA1.
  static std::filesystem::path Folder(TWhere w) {
    return w == TWhere::Root ? root_->path()
                             : root_->path() / (w == TWhere::Shared ? "FIRMA0" : "FIRMA1");
  }
  static kvtest::ScratchDir* root_;
};
// Definition of the static member; it stays null outside the suite's lifetime.
kvtest::ScratchDir* XBaseSql::root_ = nullptr;

// The pending-records query: twelve selections of records without an
// eSocial mark, united with every active employee as an S-2206 candidate.
const char* kPending =
    " SELECT registro, descricao, iif(cdes_reg > 0, 'Sim', 'Não') cdes_reg, tipo, desc_tipo, "
    "etapa\r"
    " FROM (\r"
    "  SELECT CAST(NO_REG AS SQL_VARCHAR) registro, NMRAZAO descricao, cdes_reg, 'S-1000' tipo,"
    "         'Tabela do Empregador' desc_tipo, '1ª etapa Tabelas' etapa FROM ES_1000\r"
    "  UNION ALL SELECT CAST(NO_REG AS SQL_VARCHAR), NRINSC, cdes_reg, 'S-1005', 'Tabela de "
    "Estabelecimentos',"
    "         '1ª etapa Tabelas' FROM ES_1005\r"
    "  UNION ALL SELECT CODIGO_EVE, desc_eve, cdes_reg, 'S-1010', 'Tabela de Rúbricas', '1ª etapa "
    "Tabelas'"
    "         FROM EVENTOS\r"
    "  UNION ALL SELECT CAST(NO_REG AS SQL_VARCHAR), NRINSC, cdes_reg, 'S-1020', 'Tabela de "
    "Lotação Tributária',"
    "         '1ª etapa Tabelas' FROM ES_1020\r"
    "  UNION ALL SELECT COD_FUNC, desc_func, cdes_reg, 'S-1030', 'Tabela de Funções', '1ª etapa "
    "Tabelas' FROM FUNCAO\r"
    "  UNION ALL SELECT COD_ESC, DESC_ESC, cdes_reg, 'S-1050', 'Tabela de Horários', '1ª etapa "
    "Tabelas' FROM FOTABESC\r"
    "  UNION ALL SELECT CAST(COD_REG AS SQL_VARCHAR), NRPROC, cdes_reg, 'S-1070', 'Tabela de "
    "Processos Judiciais',"
    "         '1ª etapa Tabelas' FROM ES_PROCJ\r"
    "  UNION ALL SELECT CODIGO_FUN, NOME_FUN, cdes_reg, 'S-2200', 'Cadastro inicial do "
    "Trabalhador',"
    "         '2ª etapa Não Periódicos' FROM FUNCIONA WHERE SITUAC_FUN <> 'D'\r"
    "  UNION ALL SELECT CAST(A.NO_REG AS SQL_VARCHAR), F.CODIGO_FUN + ' - ' + F.NOME_FUN, "
    "A.cdes_reg, 'S-2250',"
    "         'Aviso Prévio', '2ª etapa Não Periódicos' FROM FO_AVISOP A JOIN FUNCIONA F"
    "         ON F.CODIGO_FUN = A.CODIGO_FUN WHERE F.SITUAC_FUN <> 'D'\r"
    "  UNION ALL SELECT L.CODIGO_AFA, L.CODFUN_AFA + ' - ' + F.NOME_FUN, L.cdes_reg, 'S-2230',"
    "         'Afastamento Temporário', '2ª etapa Não Periódicos' FROM FUNAFA L JOIN FUNCIONA F"
    "         ON F.CODIGO_FUN = L.CODFUN_AFA WHERE F.SITUAC_FUN <> 'D'\r"
    "  UNION ALL SELECT CAST(C.NO_REG AS SQL_VARCHAR), F.CODIGO_FUN + ' - ' + F.NOME_FUN, 0, "
    "'S-2260',"
    "         'Convocação para Trabalho Intermitente', '2ª etapa Não Periódicos' FROM ES_2260 C "
    "JOIN FUNCIONA F"
    "         ON F.CODIGO_FUN = C.CODIGO_FUN WHERE F.SITUAC_FUN <> 'D'\r"
    "  UNION ALL SELECT CODCAD_AUT, NOME_AUT, cdes_reg, 'S-2300', 'Trabalhador sem Vínculo',"
    "         '2ª etapa Não Periódicos' FROM FOCADAUT WHERE SITUAC_AUT <> 'D'\r"
    " ) P WHERE cdes_reg = 0\r"
    " UNION\r"
    " SELECT CODIGO_FUN, NOME_FUN, iif(cdes_reg > 0, 'Sim', 'Não'), 'S-2206', 'Alteração "
    "Contratual do Trabalhador',"
    "        '2ª etapa Não Periódicos' FROM FUNCIONA WHERE SITUAC_FUN <> 'D'\r"
    " ORDER BY tipo";

// Builds a SELECT * with padding blanks and bare carriage returns between clauses. The value is
// pasted as a literal, so callers quote text, as in '001', and leave numbers bare. The table
// argument may carry an alias, as in "FOTABESC E". For example, Critique("ES_1000", "NO_REG", "1")
// ends in "WHERE NO_REG = 1".
std::string Critique(const std::string& table, const std::string& column,
                     const std::string& value) {
  // The blanks and \r are kept inside the text so the parser must accept them as plain whitespace.
  return " SELECT *                          \r FROM " + table + "                      \r WHERE " +
         column + " = " + value;
}

// Builds a fresh list on each call. The TValue parameters and check lambdas are owned by each
// case.
std::vector<TSqlCase> Cases() {
  // CRLF line breaks inside the statements check that the parser accepts them between clauses.
  const std::string nl = "\r\n";
  std::vector<TSqlCase> c = {
      // Data module queries.
      {"funcionarios",
       TWhere::Company,
       "select * from Funciona" + nl + "ORDER BY CODIGO_FUN",
       {},
       40,
       [](TQuery& q) {
         // ORDER BY CODIGO_FUN puts the lowest code first.
         EXPECT_EQ(q.FieldByName("CODIGO_FUN").AsString(), "00001");
         // Last moves to the final row. With 40 employees, that row holds the highest code.
         q.Last();
         EXPECT_EQ(q.FieldByName("CODIGO_FUN").AsString(), "00040");
       }},
      {"secao",
       TWhere::Company,
       "select * from SECAO" + nl + "order by CODIGO_SEC",
       {},
       3,
       nullptr},
      {"eventos",
       TWhere::Company,
       "select * from eventos" + nl + "ORDER BY CODIGO_EVE",
       {},
       20,
       nullptr},
      {"funcao",
       TWhere::Company,
       "select * from FUNCAO" + nl + "ORDER BY COD_FUNC",
       {},
       10,
       nullptr},
      {"sindicatos",
       TWhere::Shared,
       "select * from SINDICAT" + nl + "ORDER BY CODIGO_SID",
       {},
       2,
       nullptr},
      {"fohorar", TWhere::Company, "select * from FOHORAR", {}, 3, nullptr},
      {"fohoresc", TWhere::Company, "select * from FOHORESC", {}, 18, nullptr},
      {"fotabesc", TWhere::Company, "select * from FOTABESC", {}, 3, nullptr},
      {"auxiliar_horario",
       TWhere::Company,
       "SELECT H.COD_ESC, H.DIA_ESC, T.* FROM FOHORESC H JOIN FOTABESC T ON T.COD_ESC = H.COD_ESC" +
           nl + "WHERE H.COD_HOR = :XCODHORARIO ORDER BY H.DIA_ESC",
       {{"XCODHORARIO", TValue("002")}},
       6,
       [](TQuery& q) {
         // Exactly six rows, not merely at least six, so the join must not duplicate or drop days.
         EXPECT_EQ(q.RecordCount(), 6);
         EXPECT_EQ(q.FieldByName("ENT_01").AsString(), "04:00");
         // Rows are ordered by DIA_ESC, so the first row must be day "01".
         EXPECT_EQ(q.FieldByName("DIA_ESC").AsString(), "01");
       }},
      {"fotmp1",
       TWhere::Company,
       "select * from FOTMP1 where CODFUN_TMP = :XCOD_FUN",
       {{"XCOD_FUN", TValue("00002")}},
       1,
       nullptr},
      {"fotmp_agrupado",
       TWhere::Company,
       "select distinct CODFUN_TMP from FOTMP1",
       {},
       20,
       nullptr},
      {"fotmp4", TWhere::Company, "select * from FOTMP4 order by CODFUN_TMP", {}, 40, nullptr},
      {"fodepend",
       TWhere::Company,
       "select * from FODEPEND where CODIGO_FUN = :xCodigoFun",
       {{"xCodigoFun", TValue("00001")}},
       1,
       nullptr},
      {"forec_mov",
       TWhere::Company,
       "select * from FOREC_MOV where CODFUN_REC = :xCodigoFun",
       {{"xCodigoFun", TValue("00009")}},
       2,
       nullptr},
      {"loctrab",
       TWhere::Company,
       "select * from LOCTRAB where CODIGO_LT = :XCODLOCTRAB",
       {{"XCODLOCTRAB", TValue("00001")}},
       1,
       nullptr},
      {"s1250P",
       TWhere::Company,
       "select * from ES_1250P where NO_S1250 = :xNoReg and ADQ_IND = :xAdqInd order by NO_REG",
       {{"xNoReg", TValue(1)}, {"xAdqInd", TValue("2")}},
       1,
       nullptr},
      {"s1250N",
       TWhere::Company,
       "select * from ES_1250N where NO_S1250P = :xNoReg order by NO_REG",
       {{"xNoReg", TValue(1)}},
       1,
       nullptr},
      {"s1250Adq",
       TWhere::Company,
       "select ADQ_IND as IndAquis, SUM(PRO_VRBRUT) as VrTotAquis from ES_1250P where NO_S1250 = "
       ":xNoReg "
       "group by ADQ_IND order by ADQ_IND",
       {{"xNoReg", TValue(1)}},
       3,
       [](TQuery& q) {
         // Groups are ordered by ADQ_IND, so the first group is "1".
         EXPECT_EQ(q.FieldByName("IndAquis").AsString(), "1");
         // The SUM result is read as currency and must total exactly 100.
         EXPECT_DOUBLE_EQ(q.FieldByName("VrTotAquis").AsCurrency(), 100.0);
       }},
      {"s1260A",
       TWhere::Company,
       "select * from ES_1260A where NO_S1260 = :xNoReg and COM_IND = :xComInd order by NO_REG",
       {{"xNoReg", TValue(1)}, {"xComInd", TValue("3")}},
       1,
       nullptr},
      {"s1260N",
       TWhere::Company,
       "select * from ES_1260N where NO_S1260A = :xNoReg order by NO_REG",
       {{"xNoReg", TValue(1)}},
       1,
       nullptr},
      {"s1260IndCom",
       TWhere::Company,
       "select COM_IND as IndCom, SUM(ADQ_VRCOM) as VrTotCom from ES_1260A where NO_S1260 = "
       ":xNoReg group by COM_IND",
       {{"xNoReg", TValue(1)}},
       2,
       nullptr},
      {"es1200",
       TWhere::Company,
       "select * from ES1200 where perapur = :xPeriodo and INDAPUR = :xIndApur and CODTRAB = "
       ":xCodTrab" +
           nl + "ORDER BY PERAPUR,CODCATEG,IDEDMDEV,CPF",
       {{"xPeriodo", TValue("2019-03")}, {"xIndApur", TValue("1")}, {"xCodTrab", TValue("00005")}},
       1,
       nullptr},
      {"es1200_cpf_mes",
       TWhere::Company,
       "select distinct PERAPUR, INDAPUR, CPF from ES1200 where PERAPUR = :xPeriodo and INDAPUR = "
       ":xIndApur" +
           nl + "order by PERAPUR,indapur,CPF",
       {{"xPeriodo", TValue("2019-03")}, {"xIndApur", TValue("1")}},
       48,
       nullptr},
      {"es1210_cpf_mes",
       TWhere::Company,
       "select distinct PERAPUR, INDAPUR, CPF from ES1210 where PERAPUR = :xPeriodo and INDAPUR = "
       ":xIndApur" +
           nl + "order by PERAPUR,indapur,CPF",
       {{"xPeriodo", TValue("2019-03")}, {"xIndApur", TValue("1")}},
       48,
       nullptr},
      {"es1200re",
       TWhere::Company,
       "select * from ES1200RE where NO_REG = :xNoReg order by NO_REG,IDEDMDEV",
       {{"xNoReg", TValue(3)}},
       3,
       nullptr},
      {"es1200oe",
       TWhere::Company,
       "select * from ES1200OE where NO_REG = :xNoReg order by NO_REG",
       {{"xNoReg", TValue(2)}},
       2,
       nullptr},
      {"es1200sa",
       TWhere::Company,
       "select * from ES1200SA where NO_REG = :xNoReg order by NO_REG,COD_PLANO",
       {{"xNoReg", TValue(1)}},
       2,
       nullptr},
      {"es1200totsa",
       TWhere::Company,
       "select COD_PLANO, SUM(VLRPGTIT + VLRPGDEP) TOTAL from ES1200SA where NO_REG = :xNoReg "
       "group by COD_PLANO "
       "order by NO_REG,COD_PLANO",
       {{"xNoReg", TValue(1)}},
       1,
       [](TQuery& q) { EXPECT_DOUBLE_EQ(q.FieldByName("TOTAL").AsCurrency(), 130.0); }},
      {"es1210",
       TWhere::Company,
       "select * from ES1210 where PERAPUR = :xPerApur and CPF = :xCPF",
       {},
       1,
       nullptr},
      {"es1210rp",
       TWhere::Company,
       "select * from ES1210rp where no_reg = :xNoReg",
       {{"xNoReg", TValue(1)}},
       3,
       nullptr},
      {"es1210f",
       TWhere::Company,
       "select * from ES1210F where no_reg = :xNoReg",
       {{"xNoReg", TValue(3)}},
       1,
       nullptr},
      {"es1210ia",
       TWhere::Company,
       "select * from ES1210IA where no_reg = :xNoReg",
       {{"xNoReg", TValue(5)}},
       1,
       nullptr},
      {"es1210rf",
       TWhere::Company,
       "select * from ES1210RF where no_reg = :xNoReg",
       {{"xNoReg", TValue(3)}},
       2,
       nullptr},
      {"es1210pa",
       TWhere::Company,
       "select * from ES1210PA where no_reg = :xNoReg and CODIGO_EVE = :xCodEve",
       {{"xNoReg", TValue(1)}, {"xCodEve", TValue("016")}},
       1,
       [](TQuery& q) { EXPECT_EQ(q.FieldByName("NMBENEFIC").AsString(), "Cecília Damião"); }},
      {"hist_cod_reg",
       TWhere::Company,
       "select * from ES_HIST" + nl + "WHERE COD_REG=:xCodigoREg",
       {{"xCodigoREg", TValue(1)}},
       0,
       nullptr},
      {"hist_protocolo",
       TWhere::Company,
       "select * from ES_HIST WHERE PROTOCOLO = :xCodPROTOCOLO",
       {{"xCodPROTOCOLO", TValue("1.2.201903.0000001")}},
       0,
       nullptr},
      // History export (copy id, employer and company name quoted as literals).
      {"hist_exporta",
       TWhere::Company,
       "SELECT '07123' as NO_COPIA, '12345678000195' as CNPJ_CPF, 'Padaria d''Oeste' as EMPRESA,  "
       "HIST.* from "
       "ES_HIST HIST  WHERE NOT COD_RET='' AND ST_WEB<>'S'",
       {},
       0,
       nullptr},
      // Dispatcher worker groups.
      {"grupo_1200",
       TWhere::Company,
       "select * from ES1200 " + nl +
           "WHERE perapur = :xPeriodo and INDAPUR= :xIndApur and CPF = :xCPF" + nl +
           "ORDER BY  PERAPUR,CPF,CODCATEG,IDEDMDEV",
       {},
       1,
       nullptr},
      {"grupo_1210",
       TWhere::Company,
       "select * from ES1210                    " + nl +
           "WHERE perapur = :xPerApur and INDAPUR= :xIndApur AND CPF = :xCPF",
       {},
       1,
       nullptr},
      // Shortcuts by record number.
      {"atalho46",
       TWhere::Company,
       "select * from ES1200 WHERE No_reg = :xNoReg",
       {{"xNoReg", TValue("5")}},
       1,
       nullptr},
      {"atalho47",
       TWhere::Company,
       "select * from ES1210 WHERE No_reg = :xNoReg",
       {{"xNoReg", TValue("5")}},
       1,
       nullptr},
      {"atalho27",
       TWhere::Company,
       "select * from ES1210 where DT_PGTO BETWEEN :xDtIni AND :xDtFim AND CODTRAB = :xCodTrab",
       {{"xDtIni", TValue(TDateTime::FromDate(2019, 4, 1))},
        {"xDtFim", TValue(TDateTime::FromDate(2019, 4, 30))},
        {"xCodTrab", TValue("00003")}},
       2,
       [](TQuery& q) { EXPECT_EQ(q.FieldByName("DT_PGTO").AsString(), "05/04/2019"); }},
      // Batch stages.
      {"fun_ini_fim",
       TWhere::Company,
       " SELECT MAX(CODIGO_FUN) MAIOR, MIN(CODIGO_FUN) MINIMO      \r FROM FUNCIONA WHERE "
       "SITUAC_FUN <> 'D'",
       {},
       1,
       [](TQuery& q) {
         // MAX and MIN over a character column compare text, so the zero-padded codes order the
         // same as their numbers.
         EXPECT_EQ(q.FieldByName("MAIOR").AsString(), "00040");
         EXPECT_EQ(q.FieldByName("MINIMO").AsString(), "00001");
       }},
      {"faixa_2206",
       TWhere::Company,
       " SELECT CODIGO_FUN                                     \r FROM FUNCIONA                    "
       "                  "
       "   \r WHERE SITUAC_FUN <> 'D'                             \r AND CODIGO_FUN BETWEEN "
       "'00007' AND '00012'",
       {},
       5,
       [](TQuery& q) { EXPECT_EQ(q.RecordCount(), 5); }},  // 00009 was dismissed
      {"faixa_2206_parametros",
       TWhere::Company,
       " SELECT CODIGO_FUN FROM FUNCIONA WHERE SITUAC_FUN <> 'D' AND CODIGO_FUN BETWEEN :xIni AND "
       ":xFim",
       {{"xIni", TValue("00007")}, {"xFim", TValue("00012")}},
       5,
       nullptr},
      // Pending records and the critique.
      {"pendencias", TWhere::Company, kPending, {}, 81, nullptr},
      {"critica_1000", TWhere::Company, Critique("ES_1000", "NO_REG", "1"), {}, 1, nullptr},
      {"critica_1005", TWhere::Company, Critique("ES_1005", "NO_REG", "2"), {}, 1, nullptr},
      {"critica_1010", TWhere::Company, Critique("eventos", "codigo_eve", "'001'"), {}, 1, nullptr},
      {"critica_1020", TWhere::Company, Critique("ES_1020", "no_reg", "3"), {}, 1, nullptr},
      {"critica_1030",
       TWhere::Company,
       Critique("funcao", "cod_func", "'00011'"),
       {},
       1,
       [](TQuery& q) { EXPECT_EQ(q.FieldByName("DESC_FUNC").AsString(), ""); }},
      {"critica_1050", TWhere::Company, Critique("FOTABESC E", "COD_ESC", "'001'"), {}, 1, nullptr},
      {"critica_1070", TWhere::Company, Critique("ES_PROCJ", "cod_reg", "1"), {}, 1, nullptr},
      {"critica_2200",
       TWhere::Company,
       Critique("funciona", "codigo_fun", "'00002'"),
       {},
       1,
       nullptr},
      {"critica_2230",
       TWhere::Company,
       Critique("funafa", "CODIGO_AFA", "'000001'"),
       {},
       1,
       nullptr},
      {"critica_2250", TWhere::Company, Critique("fo_avisop", "no_reg", "1"), {}, 1, nullptr},
      {"critica_2260", TWhere::Company, Critique("es_2260", "no_reg", "1"), {}, 1, nullptr},
      {"critica_2300",
       TWhere::Company,
       Critique("FOCADAUT", "CODCAD_AUT", "'00001'"),
       {},
       1,
       nullptr},
      {"eventos_nao_enviados",
       TWhere::Company,
       " SELECT DISTINCT EVENTO, DESC_EVE DESCRICAO FROM ("
       " SELECT EVE_01_MOV EVENTO FROM FOMOVIM UNION SELECT EVE_02_MOV FROM FOMOVIM UNION SELECT "
       "EVE_03_MOV FROM FOMOVIM"
       " UNION SELECT EVE_04_MOV FROM FOMOVIM UNION SELECT EVE_05_MOV FROM FOMOVIM UNION SELECT "
       "EVE_06_MOV FROM FOMOVIM"
       " UNION SELECT EVE_07_MOV FROM FOMOVIM UNION SELECT EVE_08_MOV FROM FOMOVIM UNION SELECT "
       "EVE_09_MOV FROM FOMOVIM"
       " UNION SELECT EVE_10_MOV FROM FOMOVIM UNION SELECT EVE_11_MOV FROM FOMOVIM UNION SELECT "
       "EVE_12_MOV FROM FOMOVIM"
       " UNION SELECT EVE_13_MOV FROM FOMOVIM UNION SELECT EVE_14_MOV FROM FOMOVIM UNION SELECT "
       "EVE_15_MOV FROM FOMOVIM"
       " UNION SELECT EVE_16_MOV FROM FOMOVIM UNION SELECT EVE_17_MOV FROM FOMOVIM UNION SELECT "
       "EVE_18_MOV FROM FOMOVIM"
       " UNION SELECT EVE_19_MOV FROM FOMOVIM UNION SELECT EVE_20_MOV FROM FOMOVIM"
       " UNION SELECT CODEVE_TMP FROM FOTMP1 ) M JOIN EVENTOS ON EVENTO = CODIGO_EVE"
       " WHERE EVENTO <> '' AND CDES_REG = 0 ORDER BY EVENTO",
       {},
       5,
       [](TQuery& q) {
         // ORDER BY EVENTO makes "001" the first event that has not been sent. DESCRICAO is the
         // alias given to DESC_EVE.
         EXPECT_EQ(q.FieldByName("EVENTO").AsString(), "001");
         EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "Salário Mensal");
       }},
      {"local_trab_geral",
       TWhere::Company,
       "select E.TPINSC, E.NRINSC, E.DESCCOMP from FUNCIONA F join ES_1005 E on E.NO_REG = "
       "F.NOR_S1005 "
       "where F.CODIGO_FUN = :xCodigo",
       {{"xCodigo", TValue("00003")}},
       1,
       [](TQuery& q) { EXPECT_EQ(q.FieldByName("DESCCOMP").AsString(), "Filial Savassi"); }},
      {"controle", TWhere::Root, "select * from \"CONTROLE.KV\"", {}, 1, nullptr},
  };
  // Returned by value; the caller iterates over the list once.
  return c;
}

}  // namespace

// Runs every case on its folder's connection. A failure is recorded per case and the loop goes on,
// so one broken statement does not hide the rest.
TEST_F(XBaseSql, EveryQueryOfTheApplicationRuns) {
  // The three connections are opened once and shared by all the cases.
  TConnection company(Folder(TWhere::Company).string());
  TConnection shared(Folder(TWhere::Shared).string());
  TConnection root(Folder(TWhere::Root).string());
  // Group rows need a real CPF of the month.
  TQuery first(company);
  // The cases es1210, grupo_1200 and grupo_1210 bind :xCPF but have no parameters of their own.
  // This lookup supplies a CPF that really occurs in ES1200, from worker 00003.
  first.SetSQL("select CPF from ES1200 where CODTRAB = '00003'");
  first.Open();
  std::string cpf = first.FieldByName("CPF").AsString();
  // The CPF must be 11 characters long. Otherwise the test stops here, since every grouped case
  // would match nothing.
  ASSERT_EQ(cpf.size(), 11u);
  for (auto& c : Cases()) {
    // Picks the connection from the case's folder; Root is the last branch.
    TConnection& conn = c.where == TWhere::Company  ? company
                        : c.where == TWhere::Shared ? shared
                                                    : root;
    TQuery q(conn);
    q.SetSQL(c.sql);
    // Explicit parameters are bound first; the defaults below fill only the gaps.
    for (const auto& [k, v] : c.params) q.ParamByName(k) = v;
    // A period parameter gets "2019-03" only when the text names it and the case did not bind it.
    // For example, es1210 names :xPerApur with empty params and so receives "2019-03".
    for (const char* p : {"xPeriodo", "xPerApur"}) {
      if (c.sql.find(std::string(":") + p) != std::string::npos && !c.params.count(p))
        q.ParamByName(p) = TValue("2019-03");
    }
    // Same rule for :xIndApur, with the default "1".
    if (c.sql.find(":xIndApur") != std::string::npos && !c.params.count("xIndApur"))
      q.ParamByName("xIndApur") = TValue("1");
    // Every statement naming :xCPF gets the CPF found above, whatever the case supplied.
    if (c.sql.find(":xCPF") != std::string::npos) q.ParamByName("xCPF") = TValue(cpf);
    try {
      // An exception from parsing, binding or running is caught so that the case name goes into
      // the failure.
      q.Open();
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      // Skips the row count and the check, which would be meaningless without an open result.
      continue;
    }
    // Only a floor: the sample may hold more rows than a case requires.
    EXPECT_GE(q.RecordCount(), c.min_rows) << c.name;
    // A check runs only when there are rows, so cases with a floor of 0 never reach a check on an
    // empty result.
    if (c.check && q.RecordCount() > 0) {
      // Adds the case name to any failure raised inside the check.
      SCOPED_TRACE(c.name);
      c.check(q);
    }
  }
}

// Runs the pending-records statement. It checks that the rows come in tipo order, that every mark
// reads "Não", and how many rows each event kind yields.
TEST_F(XBaseSql, PendingListHasTheExpectedKindsAndMarks) {
  TConnection company(Folder(TWhere::Company).string());
  TQuery q(company);
  q.SetSQL(kPending);
  q.Open();
  std::map<std::string, int> per_kind;
  std::string prev;
  for (q.First(); !q.Eof(); q.Next()) {
    std::string tipo = q.FieldByName("tipo").AsString();
    // prev starts empty, so the first row always passes. After that, tipo must never decrease,
    // which checks the ORDER BY over the UNION.
    EXPECT_LE(prev, tipo);
    prev = tipo;
    ++per_kind[tipo];
    // The inner union keeps only cdes_reg = 0, so its iif yields 'Não'. The S-2206 part maps
    // cdes_reg > 0 to 'Sim', so this line also requires that no active employee carries a mark.
    EXPECT_EQ(q.FieldByName("cdes_reg").AsString(), "Não");
  }
  // 40 employees, every ninth dismissed: 36 active.
  EXPECT_EQ(per_kind["S-2200"], 36);
  // S-2206 uses the same SITUAC_FUN <> 'D' filter as S-2200, so it counts the same 36. UNION
  // removes only identical rows, and tipo differs between the kinds, so no row is merged away.
  EXPECT_EQ(per_kind["S-2206"], 36);
  EXPECT_EQ(per_kind["S-1000"], 1);
  EXPECT_EQ(per_kind["S-1005"], 2);
  EXPECT_EQ(per_kind["S-1050"], 3);
  EXPECT_EQ(per_kind["S-2260"], 2);  // the intermittent worker's two calls
  EXPECT_EQ(per_kind["S-2300"], 7);  // eight workers without bond, one of them gone
  // registro is NO_REG cast to text, so the match is on the string "1", not the number.
  ASSERT_TRUE(q.Locate({"tipo", "registro"}, {TValue("S-2250"), TValue("1")}));
  std::string desc = q.FieldByName("descricao").AsString();
  // The first eight characters are the employee code followed by " - ".
  EXPECT_EQ(desc.substr(0, 8), "00002 - ");  // text "+" became concatenation
}

// Registers the CDX files of two tables, then reads query plans. A detail containing "INDEX 1:" is
// taken as use of the tag and "INDEX 0:" as a scan. It then binds padded, unpadded and joined
// lookups on the tagged column.
TEST_F(XBaseSql, EqualityOnAKeyedColumnUsesTheTag) {
  TConnection company(Folder(TWhere::Company).string());
  // Names the index files so the connection knows the tags. This must happen before any plan or
  // query below is opened.
  company.RegisterIndexFiles("FUNCIONA", {"FOCODFUN.CDX", "FODATFUN.CDX", "FONOMFUN.CDX"});
  company.RegisterIndexFiles("ES_HIST", {"ESCODHIS.CDX", "ESREGHIS.CDX"});
  // Joins the detail column of every plan row with newlines, so a single find searches the whole
  // plan.
  auto plan = [&](const std::string& sql) {
    TQuery q(company);
    q.SetSQL("EXPLAIN QUERY PLAN " + sql);
    q.Open();
    std::string all;
    for (q.First(); !q.Eof(); q.Next()) all += q.FieldByName("detail").AsString() + "\n";
    return all;
  };
  EXPECT_NE(plan("select * from FUNCIONA where CODIGO_FUN = '00007'").find("INDEX 1:"),
            std::string::npos);
  // A numeric key column uses its tag too, with a bare integer literal.
  EXPECT_NE(plan("select * from ES_HIST where COD_REG = 3").find("INDEX 1:"), std::string::npos);
  // No tag for NOME_FUN alone (the tag is on UPPER(NOME_FUN)): a scan.
  EXPECT_NE(plan("select * from FUNCIONA where NOME_FUN = 'x'").find("INDEX 0:"),
            std::string::npos);
  // A new query on the same connection, so the registered tags still apply.
  TQuery q(company);
  q.SetSQL("select NOME_FUN from FUNCIONA where CODIGO_FUN = :c");
  q.ParamByName("c") = TValue("00007   ");  // trailing blanks do not matter
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  // The comparison stays textual: "7" matches no code, since no numeric conversion pads it to
  // "00007".
  q.ParamByName("c") = TValue("7");
  // Opening again after a new binding reruns the statement with that value.
  q.Open();
  EXPECT_EQ(q.RecordCount(), 0);
  // Joins use the tag of the inner table.
  q.SetSQL(
      "select F.NOME_FUN, D.NOME_DEP from FODEPEND D join FUNCIONA F on F.CODIGO_FUN = "
      "D.CODIGO_FUN");
  // At least 11 dependants must find their employee through the join.
  q.Open();
  EXPECT_GT(q.RecordCount(), 10);
}

// Checks that a bound value is compared as data, that an unbound parameter fails on Open, and that
// an unknown table's error names the table.
TEST_F(XBaseSql, ParametersAreBoundNotPasted) {
  TConnection company(Folder(TWhere::Company).string());
  TQuery q(company);
  q.SetSQL("select * from FUNCIONA where CODIGO_FUN = :xCod");
  // The lower-case name binds :xCod, so parameter names match regardless of case. The quote and OR
  // 1=1 stay part of the compared text, which equals no code.
  q.ParamByName("xcod") = TValue("' OR 1=1 --");
  q.Open();
  EXPECT_EQ(q.RecordCount(), 0);
  q.SetSQL("select * from FUNCIONA where CODIGO_FUN = :xFalta");
  // :xFalta is never bound, and the open fails with ESqlError instead of running with no value.
  EXPECT_THROW(q.Open(), ESqlError);
  q.SetSQL("select * from TABELA_QUE_NAO_EXISTE");
  try {
    q.Open();
    FAIL();
  } catch (const ESqlError& e) {
    // The message must name the missing table, so a reader can tell which table failed.
    EXPECT_NE(std::string(e.what()).find("TABELA_QUE_NAO_EXISTE"), std::string::npos) << e.what();
  }
}

// Writes through a table and then reads through an open query. The query must see each new record
// without a new connection.
TEST_F(XBaseSql, QueriesSeeLiveData) {
  // Uses its own copy because it appends to ES_HIST, which the shared suite copy must keep empty.
  kvtest::ScratchDir dir("xblive");
  xbtest::CopySample(dir.path());
  TConnection company((dir.path() / "FIRMA1").string());
  company.SyncWrites = false;
  TQuery q(company);
  q.SetSQL("select count(*) N, max(COD_REG) M from ES_HIST");
  q.Open();
  // The sample's ES_HIST starts with no records.
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
  // Opens with both index files and ESCODHIS as the active tag, so each Post also keeps those tags
  // current.
  TTable hist(company, "ES_HIST", {{"ESCODHIS.CDX", "ESREGHIS.CDX"}, "ESCODHIS"});
  hist.Open();
  for (int i = 0; i < 3; ++i) {
    hist.Append();
    // The expectation M = 3 below holds only if COD_REG receives 1, 2 and 3. That means
    // RecordCount does not yet count the record being appended.
    hist.FieldByName("COD_REG").SetAsInteger(hist.RecordCount() + 1);
    hist.FieldByName("EVENTO").SetAsString("S-1000");
    hist.FieldByName("PROTOCOLO").SetAsString("1.2.201903.0000001");
    hist.FieldByName("DATA").SetAsString("10/03/2019");
    hist.Post();
  }
  // Reopening the same query with the same text must reflect the three new records.
  q.Open();
  EXPECT_EQ(q.FieldByName("N").AsInteger(), 3);
  EXPECT_EQ(q.FieldByName("M").AsInteger(), 3);
  // DATA was written as the text "10/03/2019", day first. The date bound below must match it as a
  // date, not as text.
  q.SetSQL("select * from ES_HIST WHERE PROTOCOLO = :xCodPROTOCOLO and DATA = :d");
  q.ParamByName("xCodPROTOCOLO") = TValue("1.2.201903.0000001");
  q.ParamByName("d") = TValue(TDateTime::FromDate(2019, 3, 10));
  q.Open();
  EXPECT_EQ(q.RecordCount(), 3);
  // Reading the column back as a date gives the same day that was bound.
  EXPECT_EQ(q.FieldByName("DATA").AsDateTime(), TDateTime::FromDate(2019, 3, 10));
}

// A number column read through SQL, by a plain select of the table's records
// and by a result kept apart (DISTINCT): a number is its value, a blank is
// 0 as ever, and text that is no number comes as that text, as the table's
// own reading gives it, so that a reader asking for a number learns it is
// none instead of reading a 0 nobody wrote.
TEST(XBaseSqlNumeros, TextoQueNaoENumeroChegaComoOTexto) {
  // Writes raw bytes into numeric fields, then reads them through a plain select and a DISTINCT.
  // It checks which values arrive as numbers and which arrive as their text, and how SUM treats
  // them.
  kvtest::ScratchDir dir("xbnum");
  TConnection c(dir.path().string());
  TTable::Create(c, "VALORES", {{"ID", 'N', 5}, {"VALOR", 'N', 12, 2}, {"QTD", 'N', 5}}, {});
  struct TCaso {
    const char* valor;  // the column's bytes, as the payroll product may leave them
    const char* texto;  // as read
    bool numero;
    double lido;
  };
  // An empty valor leaves VALOR unwritten, and it reads as "0". "12,5" has a decimal comma and
  // reads as 12.5. The other two cases are not numbers and stay text.
  const TCaso casos[] = {{"1234.56", "1234.56", true, 1234.56},
                         {"", "0", true, 0},
                         {"ABC,DEF", "ABC,DEF", false, 0},
                         {"12,5", "12.5", true, 12.5},
                         {"*********", "*********", false, 0}};
  {
    // The braces end the table's lifetime before any query opens the file.
    TTable t(c, "VALORES");
    t.Open();
    int id = 0;
    for (const TCaso& caso : casos) {
      t.Append();
      t.FieldByName("ID").SetAsInteger(++id);
      // SetAsBytes stores the text exactly as given, with no numeric formatting. The empty case
      // skips the call, so the field stays blank.
      if (*caso.valor) t.FieldByName("VALOR").SetAsBytes(caso.valor);
      // Record 3 gets a QTD that is no number, so each row checks a second column in both forms.
      t.FieldByName("QTD").SetAsBytes(id == 3 ? "1X1" : "7");
      t.Post();
    }
  }
  for (const char* sql : {"select * from VALORES order by ID",
                          "select distinct ID, VALOR, QTD from VALORES order by ID"}) {
    SCOPED_TRACE(sql);
    TQuery q(c);
    q.SetSQL(sql);
    q.Open();
    // ReadsRecords must be true for the plain select and false for DISTINCT, so each path is
    // really exercised once.
    EXPECT_EQ(q.ReadsRecords(), std::string(sql).find("distinct") == std::string::npos);
    ASSERT_EQ(q.RecordCount(), 5);
    q.First();
    for (const TCaso& caso : casos) {
      SCOPED_TRACE(caso.valor);
      // Taken again on each row, since q moves with Next.
      const TQueryField valor = q.FieldByName("VALOR");
      EXPECT_FALSE(valor.IsNull());
      if (caso.numero) {
        EXPECT_DOUBLE_EQ(valor.AsFloat(), caso.lido);
        // A value that is a number must not come back with the Text kind.
        EXPECT_NE(valor.Value().Kind(), TValueKind::Text);
      } else {
        EXPECT_EQ(valor.AsString(), caso.texto);
        // Text that is no number must refuse conversion with an error, not read as 0.
        EXPECT_THROW(valor.AsFloat(), EConversionError);
      }
      // ID 3 is the record whose QTD was written as "1X1"; every other record has "7".
      const bool qtdTexto = q.FieldByName("ID").AsInteger() == 3;
      EXPECT_EQ(q.FieldByName("QTD").AsString(), qtdTexto ? "1X1" : "7");
      q.Next();
    }
  }
  // A sum takes such text as SQLite does: as 0.
  TQuery soma(c);
  soma.SetSQL("select sum(VALOR) S from VALORES");
  soma.Open();
  // 1234.56 + 0 + 0 + 12.5 + 0 = 1247.06. The blank and both texts that are no number add 0.
  EXPECT_NEAR(soma.FieldByName("S").AsFloat(), 1247.06, 1e-9);
}
