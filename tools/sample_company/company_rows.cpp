// The company's own rows: the control file, the employer and its
// establishments, the tables of codes (jobs, payroll items, sections, unions,
// plans, schedules) and the periodic events' staging rows.

#include <string>
#include <utility>

#include "documents.h"
#include "generator_state.h"

namespace sample::detail {

// Fills cnpj_ first because Establishments, called at the end, and Tables both read it, so Company
// must run before either. The resp_cpf drawn below is shared by the DADOS and ES_1000 rows so that
// both name the same responsible person.
void TGenerator::Company() {
  cnpj_ = MakeCnpj(rng_, 1);
  // Takes the first five characters of copyId, split two and three by a hyphen: copyId "12345"
  // gives "12-345" followed by the fixed suffix. A copyId shorter than two characters makes the
  // second substr throw std::out_of_range.
  std::string plain = o_.copyId.substr(0, 2) + "-" + o_.copyId.substr(2, 3) + " ORVALO FOLHA";
  std::string cipher = Encipher(plain, o_.cipherKey);
  // Keep the stored text free of blanks and NULs at its end.
  while (!cipher.empty() && (cipher.back() == ' ' || cipher.back() == '\0')) {
    // Each retry lengthens the plain text by one "X" and enciphers it again, until the last byte
    // of the result is neither a blank nor a NUL. An empty cipher also ends the loop.
    plain += "X";
    cipher = Encipher(plain, o_.cipherKey);
  }
  {
    // Written through xbase::TTable on root_ rather than through W. The braces end t's lifetime
    // before the other tables are written.
    xbase::TTable t(root_, "CONTROLE.KV");
    t.Open();
    t.Append();
    // The enciphered text goes in as bytes. CAMPO2 is set only when the file's layout has that
    // column, so a CONTROLE.KV without it still gets its row.
    t.FieldByName("CAMPO1").SetAsBytes(cipher);
    if (t.HasField("CAMPO2")) t.FieldByName("CAMPO2").SetAsString("Controle da instalação");
    t.Post();
  }
  // The employer's city is the first entry of kCities.
  const TCity& city = kCities[0];
  std::string resp_cpf = MakeCpf(rng_);
  W("DADOS").Add({{"EMPRESA", "Padaria e Confeitaria São João Ltda"},
                  {"CGC", cnpj_},
                  {"CNAE", "1091102"},
                  {"RESP_BU", "Inês Magalhães Brandão"},
                  {"CPF_BU", resp_cpf},
                  {"FONE_BU", "31-3222-4455"},
                  {"EMAIL_BU", "dp@padariasaojoao.com.br"},
                  {"EDINI_TAB", "2018-01"},
                  {"MES_FO", o_.month},
                  {"DT_INIES", "15/01/2018"},
                  {"NRREGETT", ""},
                  {"ESOCIAL", "H"},
                  {"ARQ_ENT", "S"},
                  {"ARQ_EVE", "N"},
                  {"ARQ_FUN", "N"},
                  {"ARQ_HOR", "N"},
                  {"ARQ_SID", "S"},
                  {"CIDADE", city.name},
                  {"ESTADO", city.uf}});
  // NRINSC holds only the first eight characters of cnpj_. The establishments in ES_1005 carry the
  // full number instead.
  W("ES_1000").Add({{"NO_REG", 1},
                    {"TPINSC", "1"},
                    {"NRINSC", cnpj_.substr(0, 8)},
                    {"INIVALID", "2018-01"},
                    {"NMRAZAO", "Padaria e Confeitaria São João Ltda"},
                    {"CLASSTRIB", "99"},
                    {"NATJURID", "2062"},
                    {"INDCOOP", "0"},
                    {"INDCONSTR", "0"},
                    {"INDDESFOL", "0"},
                    {"INDOPREGP", "0"},
                    {"INDENTED", "N"},
                    {"INDETT", "N"},
                    {"NMCTT", "Inês Magalhães Brandão"},
                    {"CPFCTT", resp_cpf},
                    {"FONEFIXO", "3132224455"},
                    {"FONECEL", "31988776655"},
                    {"EMAIL", "dp@padariasaojoao.com.br"},
                    {"INDSITPJ", "0"},
                    {"CDES_REG", 0}});
  // Runs last, after cnpj_ is set above.
  Establishments();
}

// The head office and a branch (S-1005), the judicial process, the health
// professionals and the work place of the company.
void TGenerator::Establishments() {
  // The head office is NO_REG 1. Sections 00001 and 00002 in ES_1020, and the ES_1250, ES_1260 and
  // ES_1280 rows of Periodic, point to it through COD_S1005 = 1.
  W("ES_1005").Add({{"NO_REG", 1},
                    {"TPINSC", "1"},
                    {"NRINSC", cnpj_},
                    {"INIVALID", "2018-01"},
                    {"CNAEPREP", "1091102"},
                    {"ALIQRAT", 2},
                    {"FAP", 0.5},
                    {"REGPT", "1"},
                    {"APR_CONT", "2"},
                    {"CONTENTED", "N"},
                    {"PCD_CONT", "0"},
                    {"DESCCOMP", "Matriz"},
                    {"CDES_REG", 0}});
  // The branch is NO_REG 2, with its number built from cnpj_ by CnpjWithBranch. Only section 00003
  // in Tables points to it. Unlike the head office, this row sets no CONTENTED.
  W("ES_1005").Add({{"NO_REG", 2},
                    {"TPINSC", "1"},
                    {"NRINSC", CnpjWithBranch(cnpj_, 2)},
                    {"INIVALID", "2018-01"},
                    {"CNAEPREP", "4721102"},
                    {"ALIQRAT", 1},
                    {"FAP", 1.0},
                    {"REGPT", "3"},
                    {"APR_CONT", "0"},
                    {"PCD_CONT", "0"},
                    {"DESCCOMP", "Filial Savassi"},
                    {"CDES_REG", 0}});
  // Judicial process COD_REG 1. BuilderEdgeRows adds COD_REG 2.
  W("ES_PROCJ")
      .Add({{"COD_REG", 1},
            {"TPPROC", "2"},
            {"NRPROC", "00012345620184013800"},
            {"INI_VALID", "2018-01"},
            {"INDAUTORI", "1"},
            {"INDMATPRO", 1},
            {"UFVARA", "MG"},
            {"CODMUNIC", 3106200},
            {"IDVARA", "12"},
            {"CODSUSP", "1"},
            {"INDSUSP", "01"},
            {"DTDECISAO", "10/12/2017"},
            {"INDDEPOS", "N"},
            {"CDES_REG", 0}});
  const char* professionals[][2] = {{"Dra. Cecília Araújo", "45678"},
                                    {"Dr. Gonçalo Simões", "98765"}};
  // Numbers the professionals 1 and 2, in array order.
  int reg = 0;
  for (const auto& [name, council] : professionals) {
    W("ES_PROFS")
        .Add({{"NO_REG", ++reg},
              {"NOME", name},
              {"OC_IDE", "1"},
              {"OC_NR", council},
              {"OC_UF", "MG"}});
  }
  // Work place 00001, with a freshly drawn CNPJ rather than cnpj_. BuilderEdgeRows adds work place
  // 00002.
  W("LOCTRAB").Add({{"CODIGO_LT", "00001"},
                    {"NRINSC", MakeCnpj(rng_)},
                    {"LOGRAD_LT", "R"},
                    {"DESC_LT", "Rua dos Timbiras"},
                    {"NUMERO_LT", "1200"},
                    {"BAIRRO_LT", "Funcionários"},
                    {"CEP_LT", "30140060"},
                    {"CODMUN_LT", 3106200},
                    {"UF_LT", "MG"}});
}

// Reads cnpj_ for the ES_1020 rows, so it needs Company to have run first.
void TGenerator::Tables() {
  for (const auto& j : kJobs) {
    // A job whose cbo pointer is null gets an empty CBO_FUNC. Building a std::string from a null
    // pointer is undefined, which is why the ternary is there.
    W("FUNCAO").Add({{"COD_FUNC", j.code},
                     {"DESC_FUNC", j.name},
                     {"CD_ESOCIAL", std::string("CARGO") + j.code},
                     {"INI_VALID", "2018-01"},
                     {"CBO_FUNC", j.cbo ? j.cbo : ""},
                     {"CDES_REG", 0}});
  }
  for (const auto& it : kItems) {
    std::string code = it.code;
    // TPRUBR follows the item's kind: 'P' gives "1", 'D' gives "2", and any other kind gives "3".
    // Only item "099" is written with STATUS_EVE "N".
    W("EVENTOS").Add({{"CODIGO_EVE", code},
                      {"DESC_EVE", it.desc},
                      {"CD_ESOCIAL", "RUB" + code},
                      {"INI_VALID", "2018-01"},
                      {"NATRUBR", it.nat},
                      {"TIPO_EVE", std::string(1, it.kind)},
                      {"TPRUBR", it.kind == 'P'   ? "1"
                                 : it.kind == 'D' ? "2"
                                                  : "3"},
                      {"CODINCCP", it.cp},
                      {"CODINCIRRF", it.irrf},
                      {"CODINCFGTS", it.fgts},
                      {"CODINCSIND", "00"},
                      {"STATUS_EVE", code == "099" ? "N" : "S"},
                      {"CDES_REG", 0}});
  }
  const char* sections[][2] = {
      {"00001", "Administração"}, {"00002", "Produção"}, {"00003", "Loja Savassi"}};
  // The bound of 3 matches the three entries of sections. Adding a section means raising it.
  for (int i = 0; i < 3; ++i) {
    // CD_ESOCIAL and S_1020 both hold "LOT" plus the section code. This is the same key the
    // matching ES_1020 row gets, and "LOT00001" is also what ES_1270 in Periodic refers to.
    W("SECAO").Add({{"CODIGO_SEC", sections[i][0]},
                    {"DESC_SEC", sections[i][1]},
                    {"SEFIP", i == 2 ? "N" : "S"},
                    {"CD_ESOCIAL", std::string("LOT") + sections[i][0]},
                    {"S_1020", std::string("LOT") + sections[i][0]},
                    {"CDES_REG", 0}});
    // NO_REG runs 1 to 3, following the sections. With i = 2 (section 00003, "Loja Savassi"),
    // COD_S1005 becomes 2, the branch. The other two sections point to the head office, 1.
    W("ES_1020").Add({{"NO_REG", i + 1},
                      {"CD_ESOCIAL", std::string("LOT") + sections[i][0]},
                      {"INIVALID", "2018-01"},
                      {"TP_LOTA", "01"},
                      {"TPINSC", ""},
                      {"NRINSC", cnpj_},
                      {"FPAS", "507"},
                      {"CDTERC", "0079"},
                      {"COD_S1005", i == 2 ? 2 : 1},
                      {"CDES_REG", 0}});
  }
  const char* entities[][3] = {{"001", "Sindicato dos Padeiros de BH", "17.217.985/0001-04"},
                               {"002", "Sindicato do Comércio de BH", "17.268.383/0001-40"}};
  for (const auto& [code, name, cnpj] : entities) {
    // Entity codes 001 and 002. The unions below and ES_1300 in Periodic refer to them by these
    // codes.
    W("FOENTIDA").Add({{"CODIGO_ENT", code}, {"DESC_ENT", name}, {"CGC_ENT", cnpj}});
  }
  const char* unions[][3] = {{"001", "Padeiros", "05"}, {"002", "Comerciários", "11"}};
  for (const auto& [code, name, month] : unions) {
    // Each union's CODENTIDA is its own code, so union 001 points to entity 001 and union 002 to
    // entity 002.
    W("SINDICAT")
        .Add(
            {{"CODIGO_SID", code}, {"NOME_SID", name}, {"CODENTIDA", code}, {"MES_DTBASE", month}});
  }
  const char* plans[][3] = {{"00001", "Saúde Total Empresarial", "123456"},
                            {"00002", "Odonto Mais", "654321"}};
  for (const auto& [code, name, ans] : plans) {
    // Each plan draws its own CNPJ from rng_.
    W("FOPLANO").Add(
        {{"COD_PLA", code}, {"DESC_PLA", name}, {"CNPJ_PLA", MakeCnpj(rng_)}, {"REG_ANS", ans}});
  }
  Schedules();
}

// Three work schedules (S-1050) and their week days.
void TGenerator::Schedules() {
  // A schedule's clock times and its length of workday in minutes. interval "1" means a lunch
  // break; any other value means none.
  struct TSched {
    const char* code;
    const char* desc;
    const char* in;
    const char* out;
    int minutes;
    const char* interval;
  };
  const TSched scheds[] = {{"001", "Comercial 08:00-17:00", "08:00", "17:00", 480, "1"},
                           {"002", "Madrugada 04:00-12:00", "04:00", "12:00", 420, "1"},
                           {"003", "Meio período 13:00-17:00", "13:00", "17:00", 240, "0"}};
  // Counts up once per schedule, so TIPO is "2" for 001, "3" for 002 and "4" for 003.
  int weekday = 2;
  for (const auto& s : scheds) {
    // With interval "1", the break is 60 minutes, from 12:00 to 13:00. Otherwise DURINTERV is 0
    // and both times stay empty.
    W("FOTABESC")
        .Add({{"COD_ESC", s.code},
              {"DESC_ESC", s.desc},
              {"CD_ESOCIAL", std::string("HOR") + s.code},
              {"INI_VALID", "2018-01"},
              {"ENT_01", s.in},
              {"SAI_01", s.out},
              {"DURJORNADA", s.minutes},
              {"PERHORFLEX", "N"},
              {"TPINTERV", s.interval},
              {"DURINTERV", std::string(s.interval) == "1" ? 60 : 0},
              {"INIINTERV", std::string(s.interval) == "1" ? "12:00" : ""},
              {"TERMINTERV", std::string(s.interval) == "1" ? "13:00" : ""},
              {"TIPO", std::to_string(weekday++)},
              {"CDES_REG", 0}});
    // The horário shares its code and description with the schedule.
    W("FOHORAR").Add({{"CODIGO_HOR", s.code}, {"DESC_HOR", s.desc}});
    // Six day rows per schedule, DIA_ESC from Pad(1, 2) to Pad(6, 2), each linking the horário and
    // the schedule of the same code.
    for (int d = 1; d <= 6; ++d) {
      W("FOHORESC").Add({{"COD_HOR", s.code}, {"COD_ESC", s.code}, {"DIA_ESC", Pad(d, 2)}});
    }
  }
}

// Extra payroll items for large tables (benchmarks, capped walks): plain
// salary items numbered from 1000, all active and never sent.
void TGenerator::ExtraPayrollItems() {
  // One writer is taken once and used for the whole loop instead of calling W per row.
  TWriter eventos = W("EVENTOS");
  // A payrollItems of zero or less writes nothing. With 3, the codes are "1000", "1001" and
  // "1002".
  for (int i = 0; i < o_.payrollItems; ++i) {
    const std::string code = std::to_string(1000 + i);
    eventos.Add({{"CODIGO_EVE", code},
                 {"DESC_EVE", "Verba Adicional " + code},
                 {"CD_ESOCIAL", "RUB" + code},
                 {"INI_VALID", "2018-01"},
                 {"NATRUBR", "1000"},
                 {"TIPO_EVE", "P"},
                 {"TPRUBR", "1"},
                 {"CODINCCP", "11"},
                 {"CODINCIRRF", "11"},
                 {"CODINCFGTS", "11"},
                 {"CODINCSIND", "00"},
                 {"STATUS_EVE", "S"},
                 {"CDES_REG", 0}});
  }
}

// Header rows carry perapur_ and link to the head office. Child rows point to their parent by
// NO_S1250, NO_S1250P, NO_S1260 or NO_S1260A.
void TGenerator::Periodic() {
  W("ES_1250").Add(
      {{"NO_REG", 1}, {"PERAPUR", perapur_}, {"INDAPUR", 1}, {"COD_S1005", 1}, {"CDES_REG", 0}});
  // Two producers, persons, with their amounts (gross, social security, RAT, SENAR).
  const double producers[][4] = {{100.0, 1.2, 0.1, 0.2}, {200.0, 2.4, 0.2, 0.4}};
  int reg = 0;
  // reg numbers the producers 1 and 2, and ADQ_IND is the same number as text. BuilderEdgeRows
  // continues with producer 3.
  for (const auto& [gross, cp, rat, senar] : producers) {
    ++reg;
    W("ES_1250P")
        .Add({{"NO_REG", reg},
              {"NO_S1250", 1},
              {"ADQ_IND", std::to_string(reg)},
              {"PRO_TPINS", "2"},
              {"PRO_NRINS", MakeCpf(rng_)},
              {"PRO_VRBRUT", gross},
              {"PRO_VRCPD", cp},
              {"PRO_VRRATD", rat},
              {"PRO_VRSEND", senar}});
  }
  // The invoice belongs to producer 1, and its amounts repeat that producer's values: 100.0, 1.2,
  // 0.1 and 0.2. It is dated the 10th of month_/year_.
  W("ES_1250N")
      .Add({{"NO_REG", 1},
            {"NO_S1250P", 1},
            {"NF_SERIE", "1"},
            {"NF_NRDOC", "4512"},
            {"NF_DTEMIS", Date(10, month_, year_)},
            {"NF_VRBRUTO", 100.0},
            {"NF_VRCPDPR", 1.2},
            {"NF_RATDPR", 0.1},
            {"NF_VRSEND", 0.2}});
  W("ES_1260").Add(
      {{"NO_REG", 1}, {"PERAPUR", perapur_}, {"INDAPUR", 1}, {"COD_S1005", 1}, {"CDES_REG", 0}});
  // Two sales, of kinds "2" and "3". The invoice below (NO_S1260A 1, NF_VRBRUTO 500.0) matches the
  // first one.
  const std::pair<const char*, double> sales[] = {{"2", 500.0}, {"3", 700.0}};
  reg = 0;
  for (const auto& [kind, amount] : sales) {
    W("ES_1260A")
        .Add({{"NO_REG", ++reg},
              {"NO_S1260", 1},
              {"COM_IND", kind},
              {"ADQ_TPINS", "1"},
              {"ADQ_NRINS", MakeCnpj(rng_)},
              {"ADQ_VRCOM", amount}});
  }
  W("ES_1260N")
      .Add({{"NO_REG", 1},
            {"NO_S1260A", 1},
            {"NF_SERIE", "1"},
            {"NF_NRDOC", "998"},
            {"NF_DTEMIS", Date(12, month_, year_)},
            {"NF_VRBRUTO", 500.0}});
  // Refers to section 00001 by the key Tables wrote for it, "LOT00001".
  W("ES_1270").Add({{"NO_REG", 1},
                    {"PERAPUR", perapur_},
                    {"INDAPUR", 1},
                    {"COD_S1020", "LOT00001"},
                    {"VRBCCP_00", 1500.0},
                    {"VRBCFGTS", 1500.0},
                    {"VRDESCCP", 165.0},
                    {"CDES_REG", 0}});
  W("ES_1280").Add({{"NO_REG", 1},
                    {"PERAPUR", perapur_},
                    {"INDAPUR", 1},
                    {"COD_S1005", 1},
                    {"INDSUBPAT", ""},
                    {"PERCREDCON", 0.0},
                    {"FATORMES", 100.0},
                    {"FATOR13", 0.0},
                    {"CDES_REG", 0}});
  // COD_ENT "001" is the first entity written in Tables.
  W("ES_1300").Add({{"NO_REG", 1},
                    {"PERAPUR", perapur_},
                    {"INDAPUR", 1},
                    {"TPCONTRIB", "1"},
                    {"VRCONTRIB", 450.0},
                    {"COD_ENT", "001"},
                    {"CDES_REG", 0}});
}

// Rows the table and periodic builders meet besides the common ones: an
// administrative process beside the judicial one, and a third kind of
// acquisition (with a suspending lawsuit) in the rural production row.
void TGenerator::BuilderEdgeRows() {
  // The home of the domestic worker's employer, a person (CPF).
  W("LOCTRAB").Add({{"CODIGO_LT", "00002"},
                    {"NRINSC", "52998224725"},
                    {"LOGRAD_LT", "AV"},
                    {"DESC_LT", "Avenida Afonso Pena"},
                    {"NUMERO_LT", "3400"},
                    {"COMPL_LT", "Apto 1201"},
                    {"BAIRRO_LT", "Cruzeiro"},
                    {"CEP_LT", "30130009"},
                    {"CODMUN_LT", 3106200},
                    {"UF_LT", "MG"}});
  // The administrative process (TPPROC "1") leaves out the court fields the judicial row fills:
  // INDAUTORI, UFVARA, CODMUNIC and IDVARA.
  W("ES_PROCJ")
      .Add({{"COD_REG", 2},
            {"TPPROC", "1"},
            {"NRPROC", "10680723456201811"},
            {"INI_VALID", "2018-01"},
            {"INDMATPRO", 1},
            {"CODSUSP", "2"},
            {"INDSUSP", "90"},
            {"DTDECISAO", "05/03/2018"},
            {"INDDEPOS", "N"},
            {"CDES_REG", 0}});
  // Producer 3 hangs on Periodic's ES_1250 row (NO_S1250 1), so Periodic must run first. Unlike
  // producers 1 and 2, it is a company (PRO_TPINS "1", with a CNPJ). The suspended PJD_ amounts
  // equal its own contributions: 3.6, 0.3 and 0.6.
  W("ES_1250P")
      .Add({{"NO_REG", 3},
            {"NO_S1250", 1},
            {"ADQ_IND", "3"},
            {"PRO_TPINS", "1"},
            {"PRO_NRINS", MakeCnpj(rng_)},
            {"PRO_VRBRUT", 300.0},
            {"PRO_VRCPD", 3.6},
            {"PRO_VRRATD", 0.3},
            {"PRO_VRSEND", 0.6},
            {"PJD_NR", "00034567820184013800"},
            {"PJD_CODSUS", 3},
            {"PJD_VRCPNR", 3.6},
            {"PJD_VRRATR", 0.3},
            {"PJD_VRSENR", 0.6}});
}

}  // namespace sample::detail
