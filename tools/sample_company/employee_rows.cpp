// The people of the sample company: employees (FUNCIONA) with their
// dependents, dismissals, leaves and calls, and workers without bond (FOCADAUT)
// with their payments and leaves.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "documents.h"
#include "generator_state.h"

namespace sample::detail {

namespace {

// The employees the admission builders' edge cases need, over the columns
// every employee gets: 2 is a foreigner born abroad with an address abroad, 3 has a note
// of exactly 255 characters, 5 is a domestic worker (category 104) whose work
// place is the employer's home (LOCTRAB 00002, a CPF).
std::vector<std::pair<const char*, xbase::TValue>> AdmissionEdgeColumns(int employee) {
  // Only employees 2, 3 and 5 get edge columns; every other number gets an empty list.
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
      // The prefix is 12 characters, so 243 x's make 255 characters, but 257 bytes.
      note.append(255 - 12, 'x');
      return {{"OBS_FUN", note}};
    }
    case 5:
      return {{"CD_LOTRA", "00002"}};
    default:
      return {};
  }
}

}  // namespace

void TGenerator::Employees() {
  TWriter fun = W("FUNCIONA");
  TWriter dep = W("FODEPEND");
  TWriter rec = W("FORECISA");
  TWriter recMov = W("FOREC_MOV");
  for (int i = 1; i <= o_.employees; ++i) {
    TEmp e;
    // Five-digit codes (1 becomes 00001); CheckOptions caps the count at kMaxEmployees, so they
    // fit.
    e.code = Pad(i, 5);
    e.name = Name();
    e.cpf = MakeCpf(rng_);
    // A second bond of employee 00002's person.
    if (o_.sharedCpf && i == 3) e.cpf = emps_[1].cpf;
    e.pis = MakePis(rng_);
    // A few special cases: an apprentice, an intermittent worker, dismissals.
    e.categ = i == 3 ? "103" : i == 4 ? "111" : i == 5 ? "104" : "101";
    // Every ninth employee (9, 18, ...) is dismissed; only those get a dismissal date and FORECISA
    // rows.
    e.active = !(i % 9 == 0);
    // Under dismissalAfterPayroll, employee 9 leaves on the 10th of the next month, and December
    // wraps to January of the next year (month 12 of 2019 gives 10/01/2020). Everyone else
    // dismissed leaves on the 20th of the payroll month.
    if (!e.active)
      e.dismissal = DismissedAfterPayroll(i)
                        ? Date(10, month_ % 12 + 1, month_ == 12 ? year_ + 1 : year_)
                        : Date(20, month_, year_);
    // DismissedAfterPayroll holds only for employee 9, who is always inactive, so this matches the
    // dismissal branch above.
    if (DismissedAfterPayroll(i)) e.lotacao = "LOT00002";
    // Employees 1, 5, 9, ... get plan 00001; Dismissal adds the plan deduction only when the plan
    // is non-empty.
    e.plan = i % 4 == 1 ? "00001" : "";
    // EmployeeRow fills e.section before the push. Dependents and Dismissal draw from rng_ after
    // the row, so changing this order changes every later random value for a given seed.
    EmployeeRow(fun, i, e);
    Dependents(dep, i, e);
    if (!e.active) Dismissal(rec, recMov, i, e);
    emps_.push_back(e);
  }
  // Runs after the loop because it reads employees from the finished emps_.
  LeavesAndCalls();
}

// The employee's FUNCIONA row; its random columns are drawn in column order.
// The section drawn is kept in `e` (the remuneration rows name it too).
void TGenerator::EmployeeRow(TWriter& fun, int i, TEmp& e) {
  const int n = o_.employees;
  const TCity& city = Pick(kCities);
  int adm_year = 2008 + Rand(0, 10);
  // The last employee is admitted on the 1st of the payroll month, e.g. 01/03/2019. adm_year is
  // drawn even then, but the day and month draws are skipped.
  std::string adm = i == n ? "01/" + Pad(month_, 2) + "/" + std::to_string(year_)
                           : Date(Rand(1, 28), Rand(1, 12), adm_year);
  int sched = Rand(1, 3);
  // Employee 3 always gets kJobs[8] and draws nothing for it; the others pick one of the first
  // eight entries.
  const TJob& job = kJobs[i == 3 ? 8 : Rand(0, 7)];
  fun.Then(AdmissionEdgeColumns(i));
  // Every fifth employee has a driving licence; the others leave the six CNH columns empty.
  // SAL_CONT is 1200 plus 0 to 60 steps of 50, so 1200.00 to 4200.00. Only employee 4 has CONT_TP
  // 2 with an end date. The union is 001 when the job code's fifth character is 0 to 4, else 002.
  // Section's Rand(1, 3) is drawn even when Section ignores it, so dismissalAfterPayroll does not
  // shift later draws.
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
           {"DT_NAS_FUN", Date(Rand(1, 28), Rand(1, 12), 1960 + Rand(0, 40))},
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
           {"DT_DEM_FUN", e.dismissal},
           {"SINDIC_FUN", job.code[4] <= '4' ? "001" : "002"},
           {"FUNCAO_FUN", job.code},
           {"SECAO_FUN", e.section = Section(i, Rand(1, 3))},
           {"COD_PLANO", e.plan},
           {"NOR_S1005", i % 3 == 0 ? 2 : 1},
           {"OCOR_FUN", "00"},
           {"P_2205", i % 6 == 0 ? "S" : "N"},
           {"P_2206", i % 7 == 0 ? "S" : "N"},
           {"CDES_REG", 0}});
}

// A child of every third employee and a spouse of every fifth.
void TGenerator::Dependents(TWriter& dep, int i, const TEmp& e) {
  // Each dependent draws a name, a birth date between fromYear and fromYear + years, and a CPF
  // from rng_, shifting the random values of every later employee.
  auto add = [&](const char* kind, const char* tp, int fromYear, int years, const char* benefits) {
    dep.Add({{"CODIGO_FUN", e.code},
             {"TIPO_DEP", kind},
             {"TP_E_DEP", tp},
             {"NOME_DEP", std::string(Pick(kFirst)) + " " + Pick(kLast)},
             {"DTNASC_DEP", Date(Rand(1, 28), Rand(1, 12), fromYear + Rand(0, years))},
             {"DEP_CPF", MakeCpf(rng_)},
             {"DEP_IRRF", benefits},
             {"DEP_SF", benefits},
             {"DEP_INCT", "N"}});
  };
  // Employees 1, 4, 7, ... get a child born 2005 to 2015 with both benefit columns S.
  if (i % 3 == 1) add("F", "03", 2005, 10, "S");
  // Employees 2, 7, 12, ... get a spouse born 1970 to 1990 with both columns N; employee 7
  // therefore gets a child and a spouse.
  if (i % 5 == 2) add("E", "01", 1970, 20, "N");
}

void TGenerator::Dismissal(TWriter& rec, TWriter& recMov, int i, const TEmp& e) {
  // Every other dismissal has its notice worked; the others are paid
  // (indemnified) with 33 days. The item-code columns all name items,
  // most with no amount; only an employee with a health plan has a plan
  // deduction.
  const bool worked = i % 18 == 0;
  // Dismissed codes are multiples of 9, so 18, 36, ... work their notice, while 9, 27, ... get 33
  // days and 1500.00 in CAM26_2.
  rec.Add({{"CODFUN_REC", e.code},
           {"DT_DEM", e.dismissal},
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
  recMov.Add(
      {{"CODFUN_REC", e.code}, {"CODEVE_REC", "002"}, {"QTDEVE_REC", 10.0}, {"VR_EVE_REC", 98.5}});
  // Employee 9 is the first dismissal with a plan (9 % 4 == 1).
  if (!e.plan.empty()) {
    recMov.Add({{"CODFUN_REC", e.code},
                {"CODEVE_REC", "014"},
                {"QTDEVE_REC", 0.0},
                {"VR_EVE_REC", 150.0}});
  }
}

// Leaves, notice, intermittent call, reinstatement.
void TGenerator::LeavesAndCalls() {
  TWriter afa = W("FUNAFA");
  int seq = 0;  // per company: every company numbers its leaves from 1
  // Indices 1, 5, 9, ... are employees 00002, 00006, 00010, ...: one leave for every four
  // employees, numbered 000001, 000002, ...
  for (size_t k = 1; k < emps_.size(); k += 4) {
    ++seq;
    // The start day (1 to 10) always falls before the end day (11 to 28) within the payroll month.
    // COD_PROFS is 2 for seq 1, 1 for seq 2, 9 for seq 3, then alternates 1, 2.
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
    // February has no 30th, so its expected end moves to 30 March.
    W("FO_AVISOP")
        .Add({{"NO_REG", 1},
              {"CODIGO_FUN", emps_[1].code},
              {"DTAVPRV", Date(1, month_, year_)},
              {"DTPREVDES", Date(30, month_ == 2 ? 3 : month_, year_)},
              {"TPAVPREV", "2"},
              {"OBS", "Aviso prévio trabalhado"},
              {"CDES_REG", 0}});
  }
  // This is employee 00004 when there are four or more employees, otherwise the last one.
  // CheckOptions allows no fewer than one employee, so emps_ is never empty here.
  const TEmp& inter = emps_[std::min<size_t>(3, emps_.size() - 1)];
  // The expected payment is on the 10th of the following month, e.g. 10/04 for payroll month 3.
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
  // Employee 00001 always exists, since at least one employee is written.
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
    // Employee 00004's person also works without bond.
    if (o_.sharedCpf && i == 1) t.cpf = emps_[3].cpf;
    // Worker 1 gets 701, 2 gets 721, 3 gets 901, 4 gets 711, 5 gets 722, and worker 6 starts the
    // cycle again at 701.
    int categ = categs[(i - 1) % 5];
    t.categ = std::to_string(categ);
    // The row is written before the payment because it draws from rng_; the payment draws nothing.
    WorkerWithoutBondRow(cad, i, categ, t);
    // VR_GPS is 11% of the salary: worker 1 earns 2600.00 and has 286.00.
    pay.Add({{"CODIGO_AUT", i},
             {"CODAUT_AUT", t.code},
             {"SECAO_AUT", "00001"},
             {"VRSAL_AUT", 2500.0 + i * 100},
             {"VR_GPS", (2500.0 + i * 100) * 0.11},
             {"DIAS_TRAB", 20},
             {"DATA_PAG", Date(5, month_, year_)},
             {"CDES_REG", 0}});
    // Only worker 1 has a leave, from the 3rd to the 18th: 16 days counting both ends.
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

// The worker's FOCADAUT row; its random columns are drawn in column order.
void TGenerator::WorkerWithoutBondRow(TWriter& cad, int i, int categ, const TTsv& t) {
  const TCity& city = Pick(kCities);
  // Only category 901 (workers 3, 8, 13, ...) fills the school columns and draws a CNPJ, so those
  // rows use more random values. VR_SAL_AUT matches the worker's FOAUTONO salary, and the IBGE
  // code is stored as a number here but as text in FUNCIONA.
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
}

// Rows the leave, call and termination builders meet: a leave of an
// employee assigned to another body (the assignee bears the pay), a second
// call of the intermittent worker (worked at the company: no address), and
// the last payment of the worker without bond who left in the month.
void TGenerator::WorkerEventRows() {
  // Employee 00003 is emps_[2], so this leave needs three employees; its code is fixed, not taken
  // from LeavesAndCalls' sequence.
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
  // Chosen by the same rule as call 1 in LeavesAndCalls, so it is the same employee's second call.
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
  // tsvs_[1] is worker 00002, who left on the 25th; WorkersWithoutBond writes at least two
  // workers, so it exists.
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

}  // namespace sample::detail
