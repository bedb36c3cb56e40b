// The payroll month's staging rows: remuneration statements and their items
// (ES1200*), payments and their items (ES1210*), the monthly movement and the
// payroll's work tables, for every employee and worker without bond.

#include <cmath>
#include <string>
#include <tuple>

#include "documents.h"
#include "generator_state.h"

namespace sample::detail {

struct TPayrollWriters {
  template <class Open>
  explicit TPayrollWriters(Open open)
      : h(open("ES1200")),
        re(open("ES1200RE")),
        sa(open("ES1200SA")),
        oe(open("ES1200OE")),
        p(open("ES1210")),
        rp(open("ES1210RP")),
        mov(open("FOMOVIM")),
        tmp1(open("FOTMP1")),
        tmp4(open("FOTMP4")) {}
  TWriter h, re, sa, oe, p, rp, mov, tmp1, tmp4;
};

void RemunItemRow(TWriter& re, int reg, const std::string& dmdev, const char* code, double qty,
                  double factor, double unit, double total) {
  re.Add({{"NO_REG", reg},
          {"IDEDMDEV", dmdev},
          {"CODIGO_EVE", code},
          {"QTDE", qty},
          {"FATOR_EVE", factor},
          {"VR_UNIT", unit},
          {"VR_TOTAL", total}});
}

void TGenerator::StatementRow(TWriter& h, int reg, const TEmp& e, int indapur,
                              const std::string& dmdev, const std::string& indmv,
                              const std::string& categ, const char* lotacao) {
  h.Add({{"NO_REG", reg},
         {"TP_TRAB", "F"},
         {"CODTRAB", e.code},
         {"CPF", e.cpf},
         {"PERAPUR", perapur_},
         {"INDAPUR", indapur},
         {"IDEDMDEV", dmdev},
         {"INDMV", indmv},
         {"CODCATEG", categ},
         {"CODLOTACAO", lotacao},
         {"COD_SECAO", e.section},
         {"QTDDIASAV", 0},
         {"INDSIMPLES", ""},
         {"GRAUEXP", 1}});
}

void TGenerator::PaymentRow(TWriter& p, const TPayment& payment) {
  p.Add({{"NO_REG", payment.reg},
         {"TP_TRAB", payment.kind},
         {"CODTRAB", payment.code},
         {"CPF", payment.cpf},
         {"PERAPUR", perapur_},
         {"INDAPUR", 1},
         {"IDEDMDEV", payment.dmdev},
         {"PER_REF", payment.perRef},
         {"DT_PGTO", payment.date},
         {"TP_PGTO", payment.type},
         {"INDRESBR", "S"},
         {"INDPGTOTOT", "S"},
         {"VR_LIQUI", payment.net}});
}

// Runs the month's payroll for all employees and then for the workers without bond. Statement
// registers (no) and payment registers (pno) are numbered separately, because some employees get
// extra payments. Payday is the 5th of the following month: month_ 12 of year_ 2023 gives Date(5,
// 1, 2024), and month_ 3 gives Date(5, 4, year_).
void TGenerator::Payroll() {
  TPayrollWriters w([this](const std::string& table) { return W(table); });
  int no = 0, pno = 0;
  const std::string payDay = Date(5, month_ % 12 + 1, month_ == 12 ? year_ + 1 : year_);
  // no is incremented before each call, so the first employee is number 1, and the cases keyed on
  // no == 1 to 4 fall on the first four employees.
  for (const auto& e : emps_) EmployeePayroll(w, ++no, pno, e, payDay);
  // The final no and pno are passed on so the workers' registers continue after the employees'.
  WorkersWithoutBondPayroll(w, no, pno, payDay);
}

void TGenerator::EmployeePayroll(TPayrollWriters& w, int no, int& pno, const TEmp& e,
                                 const std::string& payDay) {
  // Salary cycles with no: employee 1 gets 1680, employee 6 gets 2580, and employee 7 gets back to
  // 1500.
  const double salary = 1500.0 + (no % 7) * 180.0;
  const std::string dmdev = "FOL" + e.code;
  StatementRow(w.h, no, e, 1, dmdev, no == 2 ? "1" : "", e.categ, e.lotacao.c_str());
  // 8% of the salary, rounded to cents. For employee 1, 1680 × 0.08 = 134.40.
  const double inss = std::round(salary * 0.08 * 100) / 100;
  RemunItemRow(w.re, no, dmdev, "001", 30.0, 1.0, salary, salary);
  RemunItemRow(w.re, no, dmdev, "011", 1.0, 8.0, inss, inss);
  // Every third employee gets overtime item 002, with 5 × 12.5 × 1.5 = 93.75.
  if (no % 3 == 0) RemunItemRow(w.re, no, dmdev, "002", 5.0, 1.5, 12.5, 93.75);
  // An employee with a plan gets a 130 deduction item and two plan rows, 100 for the holder and 30
  // for one dependent, which add up to the 130.
  if (!e.plan.empty()) {
    RemunItemRow(w.re, no, dmdev, "014", 1.0, 1.0, 130.0, 130.0);
    w.sa.Add({{"NO_REG", no}, {"COD_PLANO", e.plan}, {"VLRPGTIT", 100.0}, {"VLRPGDEP", 0.0}});
    w.sa.Add({{"NO_REG", no},
              {"COD_PLANO", e.plan},
              {"VLRPGTIT", 0.0},
              {"VLRPGDEP", 30.0},
              {"TPDEP", "03"},
              {"CPFDEP", MakeCpf(rng_)},
              {"NMDEP", "Dependente " + e.code},
              {"DTNASCTO", "10/10/2010"}});
  }
  // Employee 2 gets two rows from other employers, the second with value zero. Its statement also
  // has INDMV "1" (set where StatementRow is called above).
  if (no == 2) {
    for (double value : {2100.0, 0.0}) {
      w.oe.Add({{"NO_REG", no},
                {"TPINSC", "1"},
                {"NRINSC", MakeCnpj(rng_)},
                {"CODCATEG", "101"},
                {"VLRRENUMOE", value}});
    }
  }
  ++pno;
  // Then applies its values to the next Add only, which is the PaymentRow right below, so it must
  // stay just before that call.
  w.p.Then({{"VRDEDDEP", 0.0}});
  // The net paid is salary minus INSS, for example 1680 − 134.40 = 1545.60 for employee 1.
  PaymentRow(w.p, {pno, "F", e.code, e.cpf, dmdev, perapur_, payDay, 1, salary - inss});
  w.rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", "001"}, {"QTDE", 30.0}, {"VR_TOTAL", salary}});
  w.rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", "011"}, {"QTDE", 1.0}, {"VR_TOTAL", inss}});
  // Only payment 1, which is employee 1's regular payment, gets pension item 016 and its
  // beneficiary row.
  if (pno == 1) {
    w.rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", "016"}, {"QTDE", 1.0}, {"VR_TOTAL", 300.0}});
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
    PaymentRow(w.p, {pno, "F", e.code, e.cpf, "FER" + e.code, perapur_, Date(1, month_, year_), 7,
                     2100.0});
    Vacation(pno, Date(2, month_, year_), 30, 2100.0, 1800.0, 600.0, false);
  }
  // PayrollCases can advance pno (for employee 4), so it runs before the prior-period payment
  // below takes its number.
  if (o_.payrollCases) PayrollCases(w, no, e, salary, pno);
  // The 13th salary of the month (employee 1's is a payroll case already).
  if (o_.annualPayroll && e.active && !(o_.payrollCases && no == 1)) {
    // Annual statements take registers from caseNo_, the same counter PayrollCases uses, so those
    // extra statements never share a register with each other.
    const int reg = ++caseNo_;
    const std::string annual = "13S" + e.code;
    StatementRow(w.h, reg, e, 2, annual, "", e.categ, e.lotacao.c_str());
    RemunItemRow(w.re, reg, annual, "008", 1.0, 1.0, salary, salary);
    RemunItemRow(w.re, reg, annual, "011", 1.0, 1.0, inss, inss);
  }
  // Employee 3 gets an additional payment of type 9 for the earlier reference period "2018-12",
  // with one base row in ES1210IA.
  if (no == 3) {
    ++pno;
    PaymentRow(w.p, {pno, "F", e.code, e.cpf, "ANT" + e.code, "2018-12", payDay, 9, 350.0});
    W("ES1210IA")
        .Add({{"NO_REG", pno}, {"CODCATEG", "101"}, {"TIPO_BASE", "11"}, {"VALOR_BASE", 350.0}});
  }
  // Event slots 3 to 5 hold empty text unless the employee qualifies. Slot 4 (014) depends on no %
  // 4 == 1 (employees 1, 5, 9 and so on), not on whether the employee has a plan.
  w.mov.Add({{"CODFUN_MOV", e.code},
             {"MES_MOV", o_.month},
             {"EVE_01_MOV", "001"},
             {"VAL_01_MOV", salary},
             {"EVE_02_MOV", "011"},
             {"VAL_02_MOV", inss},
             {"EVE_03_MOV", no % 3 == 0 ? "002" : ""},
             {"EVE_04_MOV", no % 4 == 1 ? "014" : ""},
             {"EVE_05_MOV", no == 1 ? "020" : ""}});
  // Even-numbered employees get 45.0 of item 018 in FOTMP1. Every employee gets their net pay in
  // FOTMP4.
  if (no % 2 == 0) w.tmp1.Add({{"CODFUN_TMP", e.code}, {"CODEVE_TMP", "018"}, {"VALOR_TMP", 45.0}});
  w.tmp4.Add({{"CODFUN_TMP", e.code}, {"VALOR_TMP", salary - inss}});
}

// Workers without bond: remuneration and payment rows too, numbered after the
// employees'.
void TGenerator::WorkersWithoutBondPayroll(TPayrollWriters& w, int no, int pno,
                                           const std::string& payDay) {
  // no and pno are local copies here, so the caller's counters do not advance.
  for (const auto& t : tsvs_) {
    ++no;
    const double v = 2600.0;
    const std::string dmdev = "AUT" + t.code;
    // Category 701 takes item 524; any other category takes 521.
    const char* item = t.categ == "701" ? "524" : "521";
    w.h.Add({{"NO_REG", no},
             {"TP_TRAB", "A"},
             {"CODTRAB", t.code},
             {"CPF", t.cpf},
             {"PERAPUR", perapur_},
             {"INDAPUR", 1},
             {"IDEDMDEV", dmdev},
             {"CODCATEG", t.categ},
             {"CODLOTACAO", "LOT00001"},
             {"COD_SECAO", "00001"},
             {"INDSIMPLES", ""},
             {"GRAUEXP", 1}});
    RemunItemRow(w.re, no, dmdev, item, 1.0, 1.0, v, v);
    ++pno;
    // The net paid is 89% of the gross, so 2600 × 0.89 = 2314.
    PaymentRow(w.p, {pno, "A", t.code, t.cpf, dmdev, perapur_, payDay, 1, v * 0.89});
    w.rp.Add({{"NO_REG", pno}, {"CODIGO_EVE", item}, {"QTDE", 1.0}, {"VR_TOTAL", v}});
  }
}

// Writes one vacation enjoyment row and two items: 006 with the days as quantity and pay as value,
// and 007 with quantity 1 and the third as value. When linked is set, both items carry the start
// date in DTINIGOZ so they can be matched to their vacation within a payment that holds several;
// otherwise that field is empty.
void TGenerator::Vacation(int pno, const std::string& start, int days, double net, double pay,
                          double third, bool linked) {
  W("ES1210F").Add({{"NO_REG", pno},
                    {"CATEGOR", "101"},
                    {"DTINIGOZ", start},
                    {"QTDDIAS", days},
                    {"VR_LIQ", net}});
  const std::string link = linked ? start : "";
  TWriter items = W("ES1210RF");
  for (const auto& [code, qty, value] :
       {std::tuple{"006", static_cast<double>(days), pay}, std::tuple{"007", 1.0, third}}) {
    items.Add({{"NO_REG", pno},
               {"CODIGO_EVE", code},
               {"QTDE", qty},
               {"FATOR_EVE", 1.0},
               {"VR_UNIT", value},
               {"VR_TOTAL", value},
               {"DTINIGOZ", link}});
  }
}

// Adds one extra case for each of employees 1 to 4; every other employee gets nothing here.
void TGenerator::PayrollCases(TPayrollWriters& w, int no, const TEmp& e, double salary, int& pno) {
  // Writes a statement under a fresh caseNo_ register with lotação LOT00002 and returns that
  // register for its items.
  auto statement = [&](int indapur, const std::string& dmdev, const std::string& categ) {
    const int reg = ++caseNo_;
    StatementRow(w.h, reg, e, indapur, dmdev, "", categ, "LOT00002");
    return reg;
  };
  if (no == 1) {
    // The 13th salary: an annual statement of the year.
    const int reg = statement(2, "13S" + e.code, e.categ);
    const double inss = std::round(salary * 0.08 * 100) / 100;
    RemunItemRow(w.re, reg, "13S" + e.code, "008", 1.0, 1.0, salary, salary);
    RemunItemRow(w.re, reg, "13S" + e.code, "011", 1.0, 1.0, inss, inss);
  } else if (no == 2) {
    // An item the payroll product no longer has in EVENTOS.
    RemunItemRow(w.re, no, "FOL" + e.code, "777", 1.0, 1.0, 55.0, 55.0);
  } else if (no == 3) {
    // A second bond of another category in the same month.
    const int reg = statement(1, "APR" + e.code, "103");
    RemunItemRow(w.re, reg, "APR" + e.code, "001", 1.0, 1.0, 800.0, 800.0);
  } else if (no == 4) {
    // One payment of two vacations, each with its own items.
    ++pno;
    PaymentRow(w.p, {pno, "F", e.code, e.cpf, "FER" + e.code, perapur_, Date(1, month_, year_), 7,
                     2400.0});
    Vacation(pno, Date(2, month_, year_), 10, 900.0, 750.0, 250.0, true);
    Vacation(pno, Date(20, month_, year_), 20, 1500.0, 1400.0, 400.0, true);
  }
}

}  // namespace sample::detail
