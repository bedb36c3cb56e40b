#pragma once
// The sample company's writer: its options, random source, connections and the
// people it has written so far. Each group of tables has its own file:
// generator.cpp (folders, tables, indexes), company_rows.cpp (company, tables of
// codes, periodic rows), employee_rows.cpp (employees and workers without bond),
// payroll_rows.cpp (remuneration and payment staging rows).

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "catalogue.h"
#include "generator.h"
#include "reference_data.h"
#include "row_writer.h"

namespace sample::detail {

// The payroll's staging tables, open while the payroll rows are written.
struct TPayrollWriters;

class TGenerator {
 public:
  explicit TGenerator(const TOptions& o) : o_(o), rng_(o.seed) {}

  void Run();

 private:
  struct TEmp {
    std::string code, name, cpf, pis, categ, plan;
    std::string section;               // the employee's section (SECAO.CODIGO_SEC)
    std::string lotacao = "LOT00001";  // the allocation its remuneration rows name
    std::string dismissal;             // the dismissal date ("dd/mm/yyyy"), when dismissed
    bool active = true;
  };
  struct TTsv {
    std::string code, name, cpf, categ;
  };
  // One payment staging row (ES1210) of the payroll month.
  struct TPayment {
    int reg;
    const char* kind;  // F employee, A worker without bond
    std::string code, cpf, dmdev, perRef, date;
    int type;
    double net;
  };

  std::filesystem::path FolderOf(TFolder f) const;
  xbase::TConnection& Conn(TFolder f) {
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

  void CheckOptions();
  void PrepareFolders();
  void CreateTables();
  void CreateIndexes();

  // company_rows.cpp
  void Company();
  void Establishments();
  void Tables();
  void Schedules();
  void ExtraPayrollItems();
  void Periodic();
  void BuilderEdgeRows();

  // employee_rows.cpp
  void Employees();
  void EmployeeRow(TWriter& fun, int i, TEmp& e);
  void Dependents(TWriter& dep, int i, const TEmp& e);
  void Dismissal(TWriter& rec, TWriter& recMov, int i, const TEmp& e);
  // The employee that --dismissal-after-payroll dismisses after the payroll
  // month.
  bool DismissedAfterPayroll(int i) const { return o_.dismissalAfterPayroll && i == 9; }
  // Employee i's section: the one drawn, the second SEFIP section for the
  // one dismissed after the payroll month.
  std::string Section(int i, int drawn) const {
    return DismissedAfterPayroll(i) ? "00002" : Pad(drawn, 5);
  }
  void LeavesAndCalls();
  void WorkersWithoutBond();
  void WorkerWithoutBondRow(TWriter& cad, int i, int categ, const TTsv& t);
  void WorkerEventRows();

  // payroll_rows.cpp
  void Payroll();
  void EmployeePayroll(TPayrollWriters& w, int no, int& pno, const TEmp& e,
                       const std::string& payDay);
  void WorkersWithoutBondPayroll(TPayrollWriters& w, int no, int pno, const std::string& payDay);
  void StatementRow(TWriter& h, int reg, const TEmp& e, int indapur, const std::string& dmdev,
                    const std::string& indmv, const std::string& categ, const char* lotacao);
  void PaymentRow(TWriter& p, const TPayment& payment);
  // One vacation of payment `pno`: its ES1210F row and two items (vacation pay
  // and its third), linked by the enjoyment date when `linked`.
  void Vacation(int pno, const std::string& start, int days, double net, double pay, double third,
                bool linked);
  // The edge rows of --payroll-cases for employee `no`.
  void PayrollCases(TPayrollWriters& w, int no, const TEmp& e, double salary, int& pno);

  TOptions o_;
  std::mt19937 rng_;
  xbase::TConnection root_, company_, shared_;
  std::string cnpj_;
  int month_ = 3, year_ = 2019;
  std::string perapur_;
  std::vector<TEmp> emps_;
  std::vector<TTsv> tsvs_;
  int caseNo_ = 900000;  // NO_REG of the extra staging rows
};

// One remuneration item staging row (ES1200RE).
void RemunItemRow(TWriter& re, int reg, const std::string& dmdev, const char* code, double qty,
                  double factor, double unit, double total);

}  // namespace sample::detail
