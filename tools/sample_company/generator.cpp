#include "generator.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "catalogue.h"
#include "documents.h"
#include "platform/xbase/table.h"

namespace sample {

const char kControlCipherKey[] = "OrvaloKVeSocialChaveDaCopiaInstaladaControleKVabcd";
static_assert(sizeof(kControlCipherKey) == 51, "the control-file key has 50 letters");

namespace {

using xbase::TConnection;
using xbase::TTable;
using xbase::TValue;

struct TCity {
  const char* name;
  const char* uf;
  const char* ibge;
  const char* cep;
};

const TCity kCities[] = {{"Belo Horizonte", "MG", "3106200", "30130-000"},
                         {"Contagem", "MG", "3118601", "32010-000"},
                         {"Uberlândia", "MG", "3170206", "38400-000"},
                         {"São Paulo", "SP", "3550308", "01310-000"},
                         {"Juiz de Fora", "MG", "3136702", "36010-000"}};
const char* kFirst[] = {"José",     "Maria",    "João",      "Ana",      "Antônio", "Francisca",
                        "Carlos",   "Adriana",  "Paulo",     "Juliana",  "Lucas",   "Márcia",
                        "Luiz",     "Fernanda", "Pedro",     "Patrícia", "Marcos",  "Aline",
                        "Raimundo", "Sandra",   "Conceição", "Gonçalo",  "Inês",    "Cecília"};
const char* kLast[] = {"Silva",    "Santos",    "Oliveira",  "Souza",    "Rodrigues",
                       "Ferreira", "Alves",     "Pereira",   "Lima",     "Gomes",
                       "Araújo",   "Ribeiro",   "Carvalho",  "Simões",   "Gonçalves",
                       "Brandão",  "Magalhães", "Conceição", "Assunção", "Damião"};
const char* kStreets[] = {"Rua da Bahia",  "Avenida Afonso Pena", "Rua dos Tupis",
                          "Rua São Paulo", "Avenida Amazonas",    "Rua Espírito Santo",
                          "Rua Guajajaras"};
const char* kDistricts[] = {"Centro",  "Funcionários", "Savassi",
                            "Lourdes", "Barro Preto",  "Santa Efigênia"};

struct TJob {
  const char* code;
  const char* name;
  const char* cbo;
};
const TJob kJobs[] = {{"00001", "Auxiliar Administrativo", "411010"},
                      {"00002", "Padeiro", "848305"},
                      {"00003", "Confeiteiro", "848310"},
                      {"00004", "Balconista", "521125"},
                      {"00005", "Gerente Comercial", "142305"},
                      {"00006", "Motorista de Entregas", "782310"},
                      {"00007", "Auxiliar de Limpeza", "514320"},
                      {"00008", "Caixa", "421125"},
                      {"00009", "Jovem Aprendiz", "411005"},
                      {"00010", "Técnico em Segurança", "351605"},
                      {"00011", "", ""}};

struct TItem {
  const char* code;
  const char* desc;
  const char* nat;
  char kind;  // P provento, D desconto, I informativo
  const char* cp;
  const char* irrf;
  const char* fgts;
};
const TItem kItems[] = {
    {"001", "Salário Mensal", "1000", 'P', "11", "11", "11"},
    {"002", "Horas Extras 50%", "1003", 'P', "11", "11", "11"},
    {"003", "Adicional Noturno", "1205", 'P', "11", "11", "11"},
    {"004", "Descanso Semanal Remunerado", "1002", 'P', "11", "11", "11"},
    {"005", "Gratificação de Função", "1202", 'P', "11", "11", "11"},
    {"006", "Férias", "1020", 'P', "11", "13", "11"},
    {"007", "1/3 de Férias", "1016", 'P', "11", "13", "11"},
    {"008", "13º Salário", "5001", 'P', "12", "12", "12"},
    {"009", "Salário Família", "1409", 'P', "51", "00", "00"},
    {"010", "Vale Transporte", "9216", 'D', "00", "00", "00"},
    {"011", "INSS", "9201", 'D', "31", "00", "00"},
    {"012", "IRRF", "9203", 'D', "00", "31", "00"},
    {"013", "Contribuição Sindical", "9231", 'D', "00", "00", "00"},
    {"014", "Plano de Saúde", "9219", 'D', "00", "00", "00"},
    {"015", "Adiantamento Salarial", "9200", 'D', "00", "00", "00"},
    {"016", "Pensão Alimentícia", "9213", 'D', "00", "51", "00"},
    {"017", "Faltas", "9207", 'D', "11", "11", "11"},
    {"018", "Insalubridade", "1202", 'P', "11", "11", "11"},
    {"019", "Base FGTS (informativa)", "1000", 'I', "00", "00", "00"},
    {"020", "Comissões", "1010", 'P', "11", "11", "11"},
    {"500", "Saldo de Salário Rescisão", "1000", 'P', "11", "11", "11"},
    {"501", "Aviso Prévio Indenizado", "6001", 'P', "00", "00", "21"},
    {"502", "Férias Indenizadas", "6006", 'P', "00", "00", "00"},
    {"603", "13º Salário Rescisão", "5001", 'P', "12", "12", "12"},
    {"524", "Honorários de Autônomo", "3501", 'P', "13", "11", "00"},
    {"521", "Pró-labore", "3501", 'P', "13", "11", "00"},
    {"099", "Rubrica Desativada", "1000", 'P', "11", "11", "11"},
};

std::string Pad(int v, int width) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

std::string Date(int d, int m, int y) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return buf;
}

// The employees the admission builders' edge cases need, over the columns
// every employee gets: 2 is a foreigner born abroad with an address abroad, 3 has a note
// of exactly 255 characters, 5 is a domestic worker (category 104) whose work
// place is the employer's home (LOCTRAB 00002, a CPF).
std::vector<std::pair<const char*, TValue>> AdmissionEdgeColumns(int employee) {
  switch (employee) {
    case 2:
      return {{"PAIS_NASC", "063"},
              {"PAIS_NAC", "063"},
              {"COD_M_NAS", ""},
              {"UF_NAS", ""},
              {"RNE_NO", "V1234567"},
              {"RNE_EMIS", "DPF"},
              {"RNE_DTEX", "12/03/2012"},
              {"REX_PAIS", "063"},
              {"REX_L_DES", "Calle Florida"},
              {"REX_L_NO", "455"},
              {"REX_BAIRRO", "San Nicolás"},
              {"REX_CIDADE", "Buenos Aires"},
              {"REX_CEP", "C1005AAI"},
              {"TE_DT_CHE", "01/02/2012"},
              {"E_CLASTRA", "10"},
              {"TE_CASADO", "N"},
              {"TE_FILHOS", "S"}};
    case 3: {
      // 255 characters, two of them written with two bytes.
      std::string note = "Observação: ";
      note.append(255 - 12, 'x');
      return {{"OBS_FUN", note}};
    }
    case 5:
      return {{"CD_LOTRA", "00002"}};
    default:
      return {};
  }
}

// Appends rows to one table, as one bulk load written when the writer goes (a failure
// propagating leaves the table as its last batch left it); unknown columns are catalogue
// mistakes.
class TWriter {
 public:
  TWriter(TConnection& c, const TTableDef& def) : table_(c, def.file) {
    table_.Open();
    table_.BeginBulk();
  }
  TWriter(const TWriter&) = delete;
  ~TWriter() noexcept(false) {
    if (std::uncaught_exceptions() == 0) table_.EndBulk();
  }
  using TValues = std::vector<std::pair<const char*, TValue>>;
  // Values the next row takes over those its Add gives (edge rows).
  void Then(TValues values) { then_ = std::move(values); }
  void Add(std::initializer_list<std::pair<const char*, TValue>> values) {
    table_.Append();
    for (const auto& [name, v] : values) Set(name, v);
    for (const auto& [name, v] : then_) Set(name, v);
    then_.clear();
    table_.Post();
    ++rows_;
  }
  int Rows() const { return rows_; }

 private:
  void Set(const char* name, const TValue& v) {
    // Column names are the literals of the calls: looked up once each.
    auto [it, novo] = columns_.try_emplace(name, 0);
    if (novo) it->second = table_.FieldIndex(name);
    if (it->second < 0) {
      table_.Cancel();
      throw std::runtime_error(std::string("coluna ") + name + " não existe em " +
                               table_.TableName());
    }
    table_.Fields(it->second).SetValue(v);
  }

  TTable table_;
  TValues then_;
  std::unordered_map<const char*, int> columns_;
  int rows_ = 0;
};

class TGenerator {
 public:
  explicit TGenerator(const TOptions& o) : o_(o), rng_(o.seed) {}

  void Run();

 private:
  std::filesystem::path FolderOf(TFolder f) const {
    switch (f) {
      case TFolder::Root:
        return o_.root;
      case TFolder::Shared:
        return o_.root / "FIRMA0";
      default:
        return o_.root / ("FIRMA" + std::to_string(o_.company));
    }
  }
  TConnection& Conn(TFolder f) {
    return f == TFolder::Root ? root_ : f == TFolder::Shared ? shared_ : company_;
  }
  TWriter W(const std::string& table) {
    const TTableDef& d = TableDef(table);
    return TWriter(Conn(d.folder), d);
  }
  int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  template <typename T, size_t N>
  const T& Pick(const T (&a)[N]) {
    return a[Rand(0, static_cast<int>(N) - 1)];
  }
  std::string Name() { return std::string(Pick(kFirst)) + " " + Pick(kLast) + " " + Pick(kLast); }

  void CreateTables();
  void CreateIndexes();
  void Company();
  void Tables();
  void ExtraPayrollItems();
  void Employees();
  void WorkersWithoutBond();
  void Payroll();
  void Periodic();
  void BuilderEdgeRows();
  void WorkerEventRows();

  TOptions o_;
  std::mt19937 rng_;
  TConnection root_, company_, shared_;
  std::string cnpj_;
  int month_ = 3, year_ = 2019;
  std::string perapur_;
  struct TEmp {
    std::string code, name, cpf, pis, categ, plan;
    bool active = true;
  };
  std::vector<TEmp> emps_;
  struct TTsv {
    std::string code, name, cpf, categ;
  };
  std::vector<TTsv> tsvs_;

  // One vacation of payment `pno`: its ES1210F row and two items (vacation pay
  // and its third), linked by the enjoyment date when `linked`.
  void Vacation(int pno, const std::string& start, int days, double net, double pay, double third,
                bool linked);
  // The edge rows of --payroll-cases for employee `no`.
  void PayrollCases(int no, const TEmp& e, double salary, int& pno, TWriter& h, TWriter& re,
                    TWriter& p);
  int caseNo_ = 900000;  // NO_REG of the extra staging rows
};

void TGenerator::CreateTables() {
  for (const auto& d : Catalogue()) {
    xbase::TTable::TCreateOptions co;
    co.codePage = "CP850";
    co.exactFileName = true;
    TTable::Create(Conn(d.folder), d.file, d.fields, co);
  }
}

void TGenerator::CreateIndexes() {
  for (const auto& d : Catalogue()) {
    if (d.indexes.empty()) continue;
    TTable t(Conn(d.folder), d.file);
    t.Open();
    for (const auto& f : d.indexes) t.CreateIndex(f.tags, f.file);
  }
}

void TGenerator::Company() {
  cnpj_ = MakeCnpj(rng_, 1);
  std::string plain = o_.copyId.substr(0, 2) + "-" + o_.copyId.substr(2, 3) + " ORVALO FOLHA";
  std::string cipher = Encipher(plain, o_.cipherKey);
  // Keep the stored text free of blanks and NULs at its end.
  while (!cipher.empty() && (cipher.back() == ' ' || cipher.back() == '\0')) {
    plain += "X";
    cipher = Encipher(plain, o_.cipherKey);
  }
  {
    TTable t(root_, "CONTROLE.KV");
    t.Open();
    t.Append();
    t.FieldByName("CAMPO1").SetAsBytes(cipher);
    t.FieldByName("CAMPO2").SetAsString("Controle da instalação");
    t.Post();
  }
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
  W("ES_PROFS")
      .Add({{"NO_REG", 1},
            {"NOME", "Dra. Cecília Araújo"},
            {"OC_IDE", "1"},
            {"OC_NR", "45678"},
            {"OC_UF", "MG"}});
  W("ES_PROFS")
      .Add({{"NO_REG", 2},
            {"NOME", "Dr. Gonçalo Simões"},
            {"OC_IDE", "1"},
            {"OC_NR", "98765"},
            {"OC_UF", "MG"}});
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

void TGenerator::Tables() {
  for (const auto& j : kJobs) {
    W("FUNCAO").Add({{"COD_FUNC", j.code},
                     {"DESC_FUNC", j.name},
                     {"CD_ESOCIAL", std::string("CARGO") + j.code},
                     {"INI_VALID", "2018-01"},
                     {"CBO_FUNC", j.cbo ? j.cbo : ""},
                     {"CDES_REG", 0}});
  }
  for (const auto& it : kItems) {
    std::string code = it.code;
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
  for (int i = 0; i < 3; ++i) {
    W("SECAO").Add({{"CODIGO_SEC", sections[i][0]},
                    {"DESC_SEC", sections[i][1]},
                    {"SEFIP", i == 2 ? "N" : "S"},
                    {"CD_ESOCIAL", std::string("LOT") + sections[i][0]},
                    {"S_1020", std::string("LOT") + sections[i][0]},
                    {"CDES_REG", 0}});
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
  W("FOENTIDA")
      .Add({{"CODIGO_ENT", "001"},
            {"DESC_ENT", "Sindicato dos Padeiros de BH"},
            {"CGC_ENT", "17.217.985/0001-04"}});
  W("FOENTIDA")
      .Add({{"CODIGO_ENT", "002"},
            {"DESC_ENT", "Sindicato do Comércio de BH"},
            {"CGC_ENT", "17.268.383/0001-40"}});
  W("SINDICAT")
      .Add({{"CODIGO_SID", "001"},
            {"NOME_SID", "Padeiros"},
            {"CODENTIDA", "001"},
            {"MES_DTBASE", "05"}});
  W("SINDICAT")
      .Add({{"CODIGO_SID", "002"},
            {"NOME_SID", "Comerciários"},
            {"CODENTIDA", "002"},
            {"MES_DTBASE", "11"}});
  W("FOPLANO").Add({{"COD_PLA", "00001"},
                    {"DESC_PLA", "Saúde Total Empresarial"},
                    {"CNPJ_PLA", MakeCnpj(rng_)},
                    {"REG_ANS", "123456"}});
  W("FOPLANO").Add({{"COD_PLA", "00002"},
                    {"DESC_PLA", "Odonto Mais"},
                    {"CNPJ_PLA", MakeCnpj(rng_)},
                    {"REG_ANS", "654321"}});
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
  int weekday = 2;
  for (const auto& s : scheds) {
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
    W("FOHORAR").Add({{"CODIGO_HOR", s.code}, {"DESC_HOR", s.desc}});
    for (int d = 1; d <= 6; ++d) {
      W("FOHORESC").Add({{"COD_HOR", s.code}, {"COD_ESC", s.code}, {"DIA_ESC", Pad(d, 2)}});
    }
  }
}

// Extra payroll items for large tables (benchmarks, capped walks): plain
// salary items numbered from 1000, all active and never sent.
void TGenerator::ExtraPayrollItems() {
  TWriter eventos = W("EVENTOS");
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

void TGenerator::Employees() {
  int n = o_.employees;
  TWriter fun = W("FUNCIONA");
  TWriter dep = W("FODEPEND");
  TWriter rec = W("FORECISA");
  TWriter recMov = W("FOREC_MOV");
  for (int i = 1; i <= n; ++i) {
    TEmp e;
    e.code = Pad(i, 5);
    e.name = Name();
    e.cpf = MakeCpf(rng_);
    e.pis = MakePis(rng_);
    // A few special cases: an apprentice, an intermittent worker, dismissals.
    e.categ = i == 3 ? "103" : i == 4 ? "111" : i == 5 ? "104" : "101";
    e.active = !(i % 9 == 0);
    e.plan = i % 4 == 1 ? "00001" : "";
    const TCity& city = Pick(kCities);
    int adm_year = 2008 + Rand(0, 10);
    std::string adm = i == n ? "01/" + Pad(month_, 2) + "/" + std::to_string(year_)
                             : Date(Rand(1, 28), Rand(1, 12), adm_year);
    int sched = Rand(1, 3);
    const TJob& job = kJobs[i == 3 ? 8 : Rand(0, 7)];
    fun.Then(AdmissionEdgeColumns(i));
    fun.Add({{"CODIGO_FUN", e.code},
             {"NOME_FUN", e.name},
             {"CPF_FUN", e.cpf},
             {"NO_PIS_FUN", e.pis},
             {"CD_ESOCIAL", "MAT" + e.code},
             {"SEXO_FUN", Rand(0, 1) ? "1" : "2"},
             {"RACA_FUN", std::string(1, "124689"[Rand(0, 5)])},
             {"ESTCIV_FUN", std::to_string(Rand(1, 5))},
             {"GRAU_I_FUN", std::to_string(Rand(5, 9))},
             {"ES_1OEMP", "N"},
             {"DT_NAS_FUN", Date(Rand(1, 28), Rand(1, 12), 1960 + Rand(0, 40) - (i == 3 ? 0 : 0))},
             {"COD_M_NAS", city.ibge},
             {"UF_NAS", city.uf},
             {"PAIS_NASC", "105"},
             {"PAIS_NAC", "105"},
             {"MAE_FUN", std::string(Pick(kFirst)) + " " + Pick(kLast)},
             {"CART_FUN", Pad(Rand(1000000, 9999999), 7)},
             {"SERIE_FUN", Pad(Rand(1, 9999), 4)},
             {"UF_CART_FU", "MG"},
             {"CART_I_FUN", "MG" + Pad(Rand(1000000, 9999999), 8)},
             {"CI_EXP", "SSP"},
             {"CI_DTEXP", Date(Rand(1, 28), Rand(1, 12), 2000 + Rand(0, 15))},
             {"CNH_NO", i % 5 == 0 ? Pad(Rand(100000, 999999), 11) : ""},
             {"CNH_DTEXP", i % 5 == 0 ? "10/05/2015" : ""},
             {"CNH_UFEMIS", i % 5 == 0 ? "MG" : ""},
             {"CNH_DTVAL", i % 5 == 0 ? "10/05/2020" : ""},
             {"CNH_DTPHAB", i % 5 == 0 ? "10/05/2005" : ""},
             {"CNH_CATEG", i % 5 == 0 ? "AB" : ""},
             {"TP_LOGRAD", i % 2 ? "Rua" : "AV"},
             {"END_FUN", Pick(kStreets)},
             {"NRO_FUN", std::to_string(Rand(10, 2000))},
             {"BAIRRO_FUN", Pick(kDistricts)},
             {"CIDADE_FUN", city.name},
             {"CEP_FUN", city.cep},
             {"COD_MUN", city.ibge},
             {"ESTADO_FUN", city.uf},
             {"DEF_MOT", "N"},
             {"DEF_VIS", "N"},
             {"DEF_AUD", "N"},
             {"DEF_MENT", "N"},
             {"DEF_INTE", "N"},
             {"DEF_REAB", "N"},
             {"DEF_COTA", "N"},
             {"CODCATEG", e.categ},
             {"TRAAPOS", "N"},
             {"FONE_FUN", "(31) 9" + Pad(Rand(1000, 9999), 4) + "-" + Pad(Rand(1000, 9999), 4)},
             {"EMAIL_FUN", "func" + e.code + "@exemplo.com.br"},
             {"TP_REG_TRA", "1"},
             {"TP_REG_PRE", "1"},
             {"DT_ADM_FUN", adm},
             {"TP_ADM_ES", "1"},
             {"IND_ADMIS", "1"},
             {"TPREGJOR", "1"},
             {"NATATIVIDA", "1"},
             {"SINDICAL", "1"},
             {"DT_OPC_FUN", adm},
             {"SAL_CONT", 1200.0 + Rand(0, 60) * 50},
             {"TP_SAL_FUN", "5"},
             {"CONT_TP", i == 4 ? "2" : "1"},
             {"CONT_DTTER", i == 4 ? "31/12/2019" : ""},
             {"NO_HOR_SEM", 44},
             {"NO_HOR_FUN", 220},
             {"TPJORNADA", "1"},
             {"HORARIO", Pad(sched, 3)},
             {"OBS_FUN", i == 1 ? "Funcionário com observação registrada no memo." : ""},
             {"SITUAC_FUN", e.active ? "A" : "D"},
             {"DT_DEM_FUN", e.active ? "" : Date(20, month_, year_)},
             {"SINDIC_FUN", job.code[4] <= '4' ? "001" : "002"},
             {"FUNCAO_FUN", job.code},
             {"SECAO_FUN", Pad(Rand(1, 3), 5)},
             {"COD_PLANO", e.plan},
             {"NOR_S1005", i % 3 == 0 ? 2 : 1},
             {"OCOR_FUN", "00"},
             {"P_2205", i % 6 == 0 ? "S" : "N"},
             {"P_2206", i % 7 == 0 ? "S" : "N"},
             {"CDES_REG", 0}});
    if (i % 3 == 1) {
      dep.Add({{"CODIGO_FUN", e.code},
               {"TIPO_DEP", "F"},
               {"TP_E_DEP", "03"},
               {"NOME_DEP", std::string(Pick(kFirst)) + " " + Pick(kLast)},
               {"DTNASC_DEP", Date(Rand(1, 28), Rand(1, 12), 2005 + Rand(0, 10))},
               {"DEP_CPF", MakeCpf(rng_)},
               {"DEP_IRRF", "S"},
               {"DEP_SF", "S"},
               {"DEP_INCT", "N"}});
    }
    if (i % 5 == 2) {
      dep.Add({{"CODIGO_FUN", e.code},
               {"TIPO_DEP", "E"},
               {"TP_E_DEP", "01"},
               {"NOME_DEP", std::string(Pick(kFirst)) + " " + Pick(kLast)},
               {"DTNASC_DEP", Date(Rand(1, 28), Rand(1, 12), 1970 + Rand(0, 20))},
               {"DEP_CPF", MakeCpf(rng_)},
               {"DEP_IRRF", "N"},
               {"DEP_SF", "N"},
               {"DEP_INCT", "N"}});
    }
    if (!e.active) {
      // Every other dismissal has its notice worked; the others are paid
      // (indemnified) with 33 days. The item-code columns all name items,
      // most with no amount; only an employee with a health plan has a plan
      // deduction.
      const bool worked = i % 18 == 0;
      rec.Add({{"CODFUN_REC", e.code},
               {"DT_DEM", Date(20, month_, year_)},
               {"MTVDESL", "02"},
               {"AVISOTRAB", worked ? "S" : "N"},
               {"QTDDIASAV", worked ? 0 : 33},
               {"PENSALIM", "0"},
               {"INDCUMAV", "4"},
               {"INDSIMP", " "},
               {"CAM28_2", 850.40},
               {"CAM26_2", worked ? 0.0 : 1500.00},
               {"CAM31_2", 620.33},
               {"CAM33_2", 310.00},
               {"EVE42", "020"},
               {"CAM43_2", 120.0},
               {"EVE43", "005"},
               {"EVE44", "003"},
               {"EVE45", "018"},
               {"CA45_2", 45.10},
               {"EVE51", "017"},
               {"EVE53", "004"},
               {"CDES_REG", 0}});
      recMov.Add({{"CODFUN_REC", e.code},
                  {"CODEVE_REC", "002"},
                  {"QTDEVE_REC", 10.0},
                  {"VR_EVE_REC", 98.5}});
      if (!e.plan.empty()) {
        recMov.Add({{"CODFUN_REC", e.code},
                    {"CODEVE_REC", "014"},
                    {"QTDEVE_REC", 0.0},
                    {"VR_EVE_REC", 150.0}});
      }
    }
    emps_.push_back(e);
  }
  // Leaves, notice, intermittent call, reinstatement.
  TWriter afa = W("FUNAFA");
  int seq = 0;  // per company: every company numbers its leaves from 1
  for (size_t k = 1; k < emps_.size(); k += 4) {
    ++seq;
    afa.Add({{"CODIGO_AFA", Pad(seq, 6)},
             {"CODFUN_AFA", emps_[k].code},
             {"DTINI_AFA", Date(Rand(1, 10), month_, year_)},
             {"CODMOTAFA", k % 2 ? "01" : "03"},
             {"CODAFA_AFA", k % 2 ? "01" : "03"},
             {"INFOMTV", "N"},
             {"TPACIDTRA", "1"},
             {"DTFIM_AFA", Date(Rand(11, 28), month_, year_)},
             {"CODCID01", "J11"},
             {"DIAS_AFA", Rand(3, 15)},
             {"COD_PROFS", seq == 3 ? 9 : 1 + seq % 2},
             {"ST_ES", "S"},
             {"CDES_REG", 0}});
  }
  if (emps_.size() >= 2) {
    W("FO_AVISOP")
        .Add({{"NO_REG", 1},
              {"CODIGO_FUN", emps_[1].code},
              {"DTAVPRV", Date(1, month_, year_)},
              {"DTPREVDES", Date(30, month_ == 2 ? 3 : month_, year_)},
              {"TPAVPREV", "2"},
              {"OBS", "Aviso prévio trabalhado"},
              {"CDES_REG", 0}});
  }
  const TEmp& inter = emps_[std::min<size_t>(3, emps_.size() - 1)];
  W("ES_2260").Add({{"NO_REG", 1},
                    {"CODIGO_FUN", inter.code},
                    {"CD_ESOCIAL", "CONV0001"},
                    {"DTINICIO", Date(5, month_, year_)},
                    {"DTFIM", Date(9, month_, year_)},
                    {"DTPREVPGTO", Date(10, month_ % 12 + 1, year_)},
                    {"DSC_JOR", "Produção de panetones"},
                    {"LOC_IND", "1"},
                    {"LOC_TPLOG", "RUA"},
                    {"LOC_DSC", "Rua dos Guaicurus"},
                    {"LOC_NRLOG", "410"},
                    {"LOC_BAIRRO", "Centro"},
                    {"LOC_CEP", "30111060"},
                    {"LOC_CODMUN", 3106200},
                    {"LOC_UF", "MG"},
                    {"COD_ESC", "001"},
                    {"CDES_REG", 0}});
  W("ES_2298").Add({{"NO_REG", 1},
                    {"CODIGO_FUN", emps_[0].code},
                    {"TPREINT", "1"},
                    {"NRPROCJUD", "00098765420174013800"},
                    {"DTEFTRET", Date(1, month_, year_)},
                    {"DTEFEITO", Date(1, month_, year_)},
                    {"INDPGTOJUI", "N"},
                    {"CDES_REG", 0}});
}

void TGenerator::WorkersWithoutBond() {
  // Their event ids carry the last four digits of the code: at most 9,999.
  int n = std::clamp(o_.employees / 5, 2, 9999);
  const int categs[] = {701, 721, 901, 711, 722};
  TWriter cad = W("FOCADAUT");
  TWriter pay = W("FOAUTONO");
  TWriter aafa = W("AUTAFA");
  for (int i = 1; i <= n; ++i) {
    TTsv t;
    t.code = Pad(i, 5);
    t.name = Name();
    t.cpf = MakeCpf(rng_);
    int categ = categs[(i - 1) % 5];
    t.categ = std::to_string(categ);
    const TCity& city = Pick(kCities);
    cad.Add({{"CODCAD_AUT", t.code},
             {"NOME_AUT", t.name},
             {"CPF_AUT", t.cpf},
             {"INSC_AUT", MakePis(rng_)},
             {"SEXO", Rand(0, 1) ? "1" : "2"},
             {"RACACOR", 1},
             {"GRAUINSTR", "9"},
             {"ESTCIV", 1},
             {"DATA_NAS", Date(Rand(1, 28), Rand(1, 12), 1970 + Rand(0, 30))},
             {"NAS_CODMU", std::stoi(city.ibge)},
             {"NAS_UF", city.uf},
             {"NAS_PAIS", "105"},
             {"NAS_P_NAC", "105"},
             {"DEF_FIS", "N"},
             {"MAE_AUT", std::string(Pick(kFirst)) + " " + Pick(kLast)},
             {"END_TP", "R"},
             {"END_AUT", Pick(kStreets)},
             {"NRO_AUT", std::to_string(Rand(1, 999))},
             {"BAIRRO_AUT", Pick(kDistricts)},
             {"CIDADE_AUT", city.name},
             {"CEP_AUT", city.cep},
             {"END_CODM", std::stoi(city.ibge)},
             {"ESTADO_AUT", city.uf},
             {"TRABAPOS", "N"},
             {"FONE_AUT", "(31) 3333-" + Pad(Rand(1000, 9999), 4)},
             {"DATA_ADM", Date(1, Rand(1, 12), 2016 + Rand(0, 2))},
             {"CODCATEG", categ},
             {"CBO_AUT", "252105"},
             {"TP_SAL_AUT", 5},
             {"VR_SAL_AUT", 2500.0 + i * 100},
             {"CODFUN_AUT", "00005"},
             {"NATESTAGIO", categ == 901 ? "O" : ""},
             {"NIVESTAGIO", categ == 901 ? 2 : 0},
             {"IENS_CNPJ", categ == 901 ? MakeCnpj(rng_) : ""},
             {"IENS_RAZ", categ == 901 ? "Escola Técnica de Minas" : ""},
             // The second worker (a director) left in the payroll month.
             {"SITUAC_AUT", i == 2 ? "D" : "A"},
             {"DESLIG_MTV", i == 2 ? "01" : ""},
             {"DESLIG_DT", i == 2 ? Date(25, month_, year_) : ""},
             {"CDES_REG", 0}});
    pay.Add({{"CODIGO_AUT", i},
             {"CODAUT_AUT", t.code},
             {"SECAO_AUT", "00001"},
             {"VRSAL_AUT", 2500.0 + i * 100},
             {"VR_GPS", (2500.0 + i * 100) * 0.11},
             {"DIAS_TRAB", 20},
             {"DATA_PAG", Date(5, month_, year_)},
             {"CDES_REG", 0}});
    if (i == 1) {
      aafa.Add({{"CODIGO_AFA", Pad(1, 6)},
                {"CODFUN_AFA", t.code},
                {"DTINI_AFA", Date(3, month_, year_)},
                {"CODMOTAFA", "01"},
                {"CODAFA_AFA", "01"},
                {"INFOMTV", "N"},
                {"DTFIM_AFA", Date(18, month_, year_)},
                {"CODCID01", "M54"},
                {"DIAS_AFA", 16},
                {"COD_PROFS", 1},
                {"CDES_REG", 0}});
    }
    tsvs_.push_back(t);
  }
}

void TGenerator::Payroll() {
  TWriter h = W("ES1200");
  TWriter re = W("ES1200RE");
  TWriter sa = W("ES1200SA");
  TWriter oe = W("ES1200OE");
  TWriter p = W("ES1210");
  TWriter rp = W("ES1210RP");
  TWriter mov = W("FOMOVIM");
  TWriter tmp1 = W("FOTMP1");
  TWriter tmp4 = W("FOTMP4");
  int no = 0, pno = 0;
  std::string pay_day = Date(5, month_ % 12 + 1, month_ == 12 ? year_ + 1 : year_);
  for (const auto& e : emps_) {
    ++no;
    double salary = 1500.0 + (no % 7) * 180.0;
    h.Add({{"NO_REG", no},
           {"TP_TRAB", "F"},
           {"CODTRAB", e.code},
           {"CPF", e.cpf},
           {"PERAPUR", perapur_},
           {"INDAPUR", 1},
           {"IDEDMDEV", "FOL" + e.code},
           {"INDMV", no == 2 ? "1" : ""},
           {"CODCATEG", e.categ},
           {"CODLOTACAO", "LOT00001"},
           {"QTDDIASAV", 0},
           {"INDSIMPLES", ""},
           {"GRAUEXP", 1}});
    double inss = std::round(salary * 0.08 * 100) / 100;
    re.Add({{"NO_REG", no},
            {"IDEDMDEV", "FOL" + e.code},
            {"CODIGO_EVE", "001"},
            {"QTDE", 30.0},
            {"FATOR_EVE", 1.0},
            {"VR_UNIT", salary},
            {"VR_TOTAL", salary}});
    re.Add({{"NO_REG", no},
            {"IDEDMDEV", "FOL" + e.code},
            {"CODIGO_EVE", "011"},
            {"QTDE", 1.0},
            {"FATOR_EVE", 8.0},
            {"VR_UNIT", inss},
            {"VR_TOTAL", inss}});
    if (no % 3 == 0) {
      re.Add({{"NO_REG", no},
              {"IDEDMDEV", "FOL" + e.code},
              {"CODIGO_EVE", "002"},
              {"QTDE", 5.0},
              {"FATOR_EVE", 1.5},
              {"VR_UNIT", 12.5},
              {"VR_TOTAL", 93.75}});
    }
    if (!e.plan.empty()) {
      re.Add({{"NO_REG", no},
              {"IDEDMDEV", "FOL" + e.code},
              {"CODIGO_EVE", "014"},
              {"QTDE", 1.0},
              {"FATOR_EVE", 1.0},
              {"VR_UNIT", 130.0},
              {"VR_TOTAL", 130.0}});
      sa.Add({{"NO_REG", no}, {"COD_PLANO", e.plan}, {"VLRPGTIT", 100.0}, {"VLRPGDEP", 0.0}});
      sa.Add({{"NO_REG", no},
              {"COD_PLANO", e.plan},
              {"VLRPGTIT", 0.0},
              {"VLRPGDEP", 30.0},
              {"TPDEP", "03"},
              {"CPFDEP", MakeCpf(rng_)},
              {"NMDEP", "Dependente " + e.code},
              {"DTNASCTO", "10/10/2010"}});
    }
    if (no == 2) {
      oe.Add({{"NO_REG", no},
              {"TPINSC", "1"},
              {"NRINSC", MakeCnpj(rng_)},
              {"CODCATEG", "101"},
              {"VLRRENUMOE", 2100.0}});
      oe.Add({{"NO_REG", no},
              {"TPINSC", "1"},
              {"NRINSC", MakeCnpj(rng_)},
              {"CODCATEG", "101"},
              {"VLRRENUMOE", 0.0}});
    }
    ++pno;
    p.Add({{"NO_REG", pno},
           {"TP_TRAB", "F"},
           {"CODTRAB", e.code},
           {"CPF", e.cpf},
           {"PERAPUR", perapur_},
           {"INDAPUR", 1},
           {"IDEDMDEV", "FOL" + e.code},
           {"PER_REF", perapur_},
           {"DT_PGTO", pay_day},
           {"TP_PGTO", 1},
           {"INDRESBR", "S"},
           {"INDPGTOTOT", "S"},
           {"VRDEDDEP", 0.0},
           {"VR_LIQUI", salary - inss}});
    rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", "001"}, {"QTDE", 30.0}, {"VR_TOTAL", salary}});
    rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", "011"}, {"QTDE", 1.0}, {"VR_TOTAL", inss}});
    if (pno == 1) {
      rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", "016"}, {"QTDE", 1.0}, {"VR_TOTAL", 300.0}});
      W("ES1210PA")
          .Add({{"NO_REG", pno},
                {"CODIGO_EVE", "016"},
                {"CPFBENIF", MakeCpf(rng_)},
                {"DTNASCBEN", "02/02/2012"},
                {"NMBENEFIC", "Cecília Damião"},
                {"VRPENSAO", 300.0}});
    }
    if (pno == 2) {
      // Employee 2 also takes a vacation this month: a payment of its own
      // (type 7) with its enjoyment and items.
      ++pno;
      p.Add({{"NO_REG", pno},
             {"TP_TRAB", "F"},
             {"CODTRAB", e.code},
             {"CPF", e.cpf},
             {"PERAPUR", perapur_},
             {"INDAPUR", 1},
             {"IDEDMDEV", "FER" + e.code},
             {"PER_REF", perapur_},
             {"DT_PGTO", Date(1, month_, year_)},
             {"TP_PGTO", 7},
             {"INDRESBR", "S"},
             {"INDPGTOTOT", "S"},
             {"VR_LIQUI", 2100.0}});
      Vacation(pno, Date(2, month_, year_), 30, 2100.0, 1800.0, 600.0, false);
    }
    if (o_.payrollCases) PayrollCases(no, e, salary, pno, h, re, p);
    if (no == 3) {
      ++pno;
      p.Add({{"NO_REG", pno},
             {"TP_TRAB", "F"},
             {"CODTRAB", e.code},
             {"CPF", e.cpf},
             {"PERAPUR", perapur_},
             {"INDAPUR", 1},
             {"IDEDMDEV", "ANT" + e.code},
             {"PER_REF", "2018-12"},
             {"DT_PGTO", pay_day},
             {"TP_PGTO", 9},
             {"INDRESBR", "S"},
             {"INDPGTOTOT", "S"},
             {"VR_LIQUI", 350.0}});
      W("ES1210IA")
          .Add({{"NO_REG", pno}, {"CODCATEG", "101"}, {"TIPO_BASE", "11"}, {"VALOR_BASE", 350.0}});
    }
    mov.Add({{"CODFUN_MOV", e.code},
             {"MES_MOV", o_.month},
             {"EVE_01_MOV", "001"},
             {"VAL_01_MOV", salary},
             {"EVE_02_MOV", "011"},
             {"VAL_02_MOV", inss},
             {"EVE_03_MOV", no % 3 == 0 ? "002" : ""},
             {"EVE_04_MOV", no % 4 == 1 ? "014" : ""},
             {"EVE_05_MOV", no == 1 ? "020" : ""}});
    if (no % 2 == 0) tmp1.Add({{"CODFUN_TMP", e.code}, {"CODEVE_TMP", "018"}, {"VALOR_TMP", 45.0}});
    tmp4.Add({{"CODFUN_TMP", e.code}, {"VALOR_TMP", salary - inss}});
  }
  // Workers without bond: remuneration and payment rows too.
  for (const auto& t : tsvs_) {
    ++no;
    double v = 2600.0;
    h.Add({{"NO_REG", no},
           {"TP_TRAB", "A"},
           {"CODTRAB", t.code},
           {"CPF", t.cpf},
           {"PERAPUR", perapur_},
           {"INDAPUR", 1},
           {"IDEDMDEV", "AUT" + t.code},
           {"CODCATEG", t.categ},
           {"CODLOTACAO", "LOT00001"},
           {"INDSIMPLES", ""},
           {"GRAUEXP", 1}});
    re.Add({{"NO_REG", no},
            {"IDEDMDEV", "AUT" + t.code},
            {"CODIGO_EVE", t.categ == "701" ? "524" : "521"},
            {"QTDE", 1.0},
            {"FATOR_EVE", 1.0},
            {"VR_UNIT", v},
            {"VR_TOTAL", v}});
    ++pno;
    p.Add({{"NO_REG", pno},
           {"TP_TRAB", "A"},
           {"CODTRAB", t.code},
           {"CPF", t.cpf},
           {"PERAPUR", perapur_},
           {"INDAPUR", 1},
           {"IDEDMDEV", "AUT" + t.code},
           {"PER_REF", perapur_},
           {"DT_PGTO", pay_day},
           {"TP_PGTO", 1},
           {"INDRESBR", "S"},
           {"INDPGTOTOT", "S"},
           {"VR_LIQUI", v * 0.89}});
    rp.Add({{"NO_REG", pno},
            {"CODIGO_EVE", t.categ == "701" ? "524" : "521"},
            {"QTDE", 1.0},
            {"VR_TOTAL", v}});
  }
}

void TGenerator::Vacation(int pno, const std::string& start, int days, double net, double pay,
                          double third, bool linked) {
  W("ES1210F").Add({{"NO_REG", pno},
                    {"CATEGOR", "101"},
                    {"DTINIGOZ", start},
                    {"QTDDIAS", days},
                    {"VR_LIQ", net}});
  const std::string link = linked ? start : "";
  W("ES1210RF")
      .Add({{"NO_REG", pno},
            {"CODIGO_EVE", "006"},
            {"QTDE", static_cast<double>(days)},
            {"FATOR_EVE", 1.0},
            {"VR_UNIT", pay},
            {"VR_TOTAL", pay},
            {"DTINIGOZ", link}});
  W("ES1210RF")
      .Add({{"NO_REG", pno},
            {"CODIGO_EVE", "007"},
            {"QTDE", 1.0},
            {"FATOR_EVE", 1.0},
            {"VR_UNIT", third},
            {"VR_TOTAL", third},
            {"DTINIGOZ", link}});
}

void TGenerator::PayrollCases(int no, const TEmp& e, double salary, int& pno, TWriter& h,
                              TWriter& re, TWriter& p) {
  auto item = [&](int reg, const std::string& dmdev, const char* code, double value) {
    re.Add({{"NO_REG", reg},
            {"IDEDMDEV", dmdev},
            {"CODIGO_EVE", code},
            {"QTDE", 1.0},
            {"FATOR_EVE", 1.0},
            {"VR_UNIT", value},
            {"VR_TOTAL", value}});
  };
  auto statement = [&](int indapur, const std::string& dmdev, const std::string& categ) {
    const int reg = ++caseNo_;
    h.Add({{"NO_REG", reg},
           {"TP_TRAB", "F"},
           {"CODTRAB", e.code},
           {"CPF", e.cpf},
           {"PERAPUR", perapur_},
           {"INDAPUR", indapur},
           {"IDEDMDEV", dmdev},
           {"INDMV", ""},
           {"CODCATEG", categ},
           {"CODLOTACAO", "LOT00002"},
           {"QTDDIASAV", 0},
           {"INDSIMPLES", ""},
           {"GRAUEXP", 1}});
    return reg;
  };
  if (no == 1) {
    // The 13th salary: an annual statement of the year.
    const int reg = statement(2, "13S" + e.code, e.categ);
    item(reg, "13S" + e.code, "008", salary);
    item(reg, "13S" + e.code, "011", std::round(salary * 0.08 * 100) / 100);
  } else if (no == 2) {
    // An item the payroll product no longer has in EVENTOS.
    item(no, "FOL" + e.code, "777", 55.0);
  } else if (no == 3) {
    // A second bond of another category in the same month.
    const int reg = statement(1, "APR" + e.code, "103");
    item(reg, "APR" + e.code, "001", 800.0);
  } else if (no == 4) {
    // One payment of two vacations, each with its own items.
    ++pno;
    p.Add({{"NO_REG", pno},
           {"TP_TRAB", "F"},
           {"CODTRAB", e.code},
           {"CPF", e.cpf},
           {"PERAPUR", perapur_},
           {"INDAPUR", 1},
           {"IDEDMDEV", "FER" + e.code},
           {"PER_REF", perapur_},
           {"DT_PGTO", Date(1, month_, year_)},
           {"TP_PGTO", 7},
           {"INDRESBR", "S"},
           {"INDPGTOTOT", "S"},
           {"VR_LIQUI", 2400.0}});
    Vacation(pno, Date(2, month_, year_), 10, 900.0, 750.0, 250.0, true);
    Vacation(pno, Date(20, month_, year_), 20, 1500.0, 1400.0, 400.0, true);
  }
}

void TGenerator::Periodic() {
  W("ES_1250").Add(
      {{"NO_REG", 1}, {"PERAPUR", perapur_}, {"INDAPUR", 1}, {"COD_S1005", 1}, {"CDES_REG", 0}});
  W("ES_1250P")
      .Add({{"NO_REG", 1},
            {"NO_S1250", 1},
            {"ADQ_IND", "1"},
            {"PRO_TPINS", "2"},
            {"PRO_NRINS", MakeCpf(rng_)},
            {"PRO_VRBRUT", 100.0},
            {"PRO_VRCPD", 1.2},
            {"PRO_VRRATD", 0.1},
            {"PRO_VRSEND", 0.2}});
  W("ES_1250P")
      .Add({{"NO_REG", 2},
            {"NO_S1250", 1},
            {"ADQ_IND", "2"},
            {"PRO_TPINS", "2"},
            {"PRO_NRINS", MakeCpf(rng_)},
            {"PRO_VRBRUT", 200.0},
            {"PRO_VRCPD", 2.4},
            {"PRO_VRRATD", 0.2},
            {"PRO_VRSEND", 0.4}});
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
  W("ES_1260A")
      .Add({{"NO_REG", 1},
            {"NO_S1260", 1},
            {"COM_IND", "2"},
            {"ADQ_TPINS", "1"},
            {"ADQ_NRINS", MakeCnpj(rng_)},
            {"ADQ_VRCOM", 500.0}});
  W("ES_1260A")
      .Add({{"NO_REG", 2},
            {"NO_S1260", 1},
            {"COM_IND", "3"},
            {"ADQ_TPINS", "1"},
            {"ADQ_NRINS", MakeCnpj(rng_)},
            {"ADQ_VRCOM", 700.0}});
  W("ES_1260N")
      .Add({{"NO_REG", 1},
            {"NO_S1260A", 1},
            {"NF_SERIE", "1"},
            {"NF_NRDOC", "998"},
            {"NF_DTEMIS", Date(12, month_, year_)},
            {"NF_VRBRUTO", 500.0}});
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

// Rows the leave, call and termination builders meet: a leave of an
// employee assigned to another body (the assignee bears the pay), a second
// call of the intermittent worker (worked at the company: no address), and
// the last payment of the worker without bond who left in the month.
void TGenerator::WorkerEventRows() {
  if (emps_.size() >= 3) {
    W("FUNAFA").Add({{"CODIGO_AFA", "000900"},
                     {"CODFUN_AFA", emps_[2].code},
                     {"DTINI_AFA", Date(4, month_, year_)},
                     {"CODMOTAFA", "14"},
                     {"CODAFA_AFA", "14"},
                     {"INFOMTV", "N"},
                     {"TPACIDTRA", "1"},
                     {"INFONUS", "2"},
                     {"OBS_AFA", "Cedido ao Tribunal Regional do Trabalho"},
                     {"CNPJCESS", MakeCnpj(rng_)},
                     {"CODCID01", "J11"},
                     {"CODCID02", "M54"},
                     {"DIAS_AFA", 10},
                     {"COD_PROFS", 2},
                     {"ST_ES", "S"},
                     {"CDES_REG", 0}});
  }
  const TEmp& inter = emps_[std::min<size_t>(3, emps_.size() - 1)];
  W("ES_2260").Add({{"NO_REG", 2},
                    {"CODIGO_FUN", inter.code},
                    {"CD_ESOCIAL", "CONV0002"},
                    {"DTINICIO", Date(16, month_, year_)},
                    {"DTFIM", Date(18, month_, year_)},
                    {"DTPREVPGTO", Date(10, month_ % 12 + 1, year_)},
                    {"DSC_JOR", "Inventário da loja"},
                    {"LOC_IND", "2"},
                    {"COD_ESC", "003"},
                    {"CDES_REG", 0}});
  const TTsv& left = tsvs_[1];
  W("FOAUTONO")
      .Add({{"CODIGO_AUT", static_cast<int>(tsvs_.size()) + 1},
            {"CODAUT_AUT", left.code},
            {"SECAO_AUT", "00002"},
            {"VRSAL_AUT", 1350.75},
            {"VR_GPS", 148.58},
            {"DIAS_TRAB", 5},
            {"DATA_PAG", Date(25, month_, year_)},
            {"CDES_REG", 0}});
}

void TGenerator::Run() {
  if (o_.month.size() != 7 || o_.month[2] != '/')
    throw std::runtime_error("mês inválido (use MM/AAAA): " + o_.month);
  month_ = std::stoi(o_.month.substr(0, 2));
  year_ = std::stoi(o_.month.substr(3));
  if (month_ < 1 || month_ > 13) throw std::runtime_error("mês inválido: " + o_.month);
  perapur_ = std::to_string(year_) + "-" + Pad(month_ == 13 ? 12 : month_, 2);
  if (month_ == 13) month_ = 12;
  if (o_.payrollItems < 0 || o_.payrollItems > 9000)
    throw std::runtime_error("--payroll-items deve estar entre 0 e 9000");
  if (o_.copyId.size() != 5) throw std::runtime_error("a cópia deve ter 5 caracteres");
  if (o_.employees < 1 || o_.employees > kMaxEmployees)
    throw std::runtime_error(
        "número de funcionários fora de 1.." + std::to_string(kMaxEmployees) +
        " (o código do funcionário tem 5 algarismos): " + std::to_string(o_.employees));
  auto company_dir = FolderOf(TFolder::Company);
  auto shared_dir = FolderOf(TFolder::Shared);
  std::error_code ec;
  if (std::filesystem::exists(company_dir, ec)) {
    if (!o_.force)
      throw std::runtime_error("a pasta já existe: " + company_dir.string() + " (use --force)");
    std::filesystem::remove_all(company_dir);
  }
  std::filesystem::create_directories(company_dir);
  std::filesystem::create_directories(shared_dir);
  for (auto* f : {"CONTROLE.KV", "FIRMA0"}) {
    std::filesystem::path p = o_.root / f;
    if (std::string(f) == "FIRMA0") {
      for (const auto& d : Catalogue()) {
        if (d.folder != TFolder::Shared) continue;
        std::filesystem::path stem = p / std::filesystem::path(d.file).stem();
        for (auto* ext : {".DBF", ".CDX", ".FPT"}) std::filesystem::remove(stem.string() + ext, ec);
        for (const auto& i : d.indexes) std::filesystem::remove(p / i.file, ec);
      }
    } else {
      std::filesystem::remove(p, ec);
    }
  }
  root_.Connect(o_.root.string());
  company_.Connect(company_dir.string());
  shared_.Connect(shared_dir.string());
  for (TConnection* c : {&root_, &company_, &shared_}) c->SyncWrites = false;
  CreateTables();
  Company();
  Tables();
  ExtraPayrollItems();
  Employees();
  WorkersWithoutBond();
  Payroll();
  Periodic();
  BuilderEdgeRows();
  WorkerEventRows();
  CreateIndexes();
}

}  // namespace

void Generate(const TOptions& options) {
  TGenerator(options).Run();
}

}  // namespace sample
