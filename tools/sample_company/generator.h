#pragma once
// Writes a sample payroll installation: <root>/CONTROLE.KV, the company
// folder <root>/FIRMA<n> with every table of the catalogue and the shared
// folder <root>/FIRMA0.

#include <cstdint>
#include <filesystem>
#include <string>

namespace sample {

// Default key of the control file's cipher (50 letters); the application
// deciphers CONTROLE.KV's CAMPO1 with the key of its own settings, whose
// default is the same.
extern const char kControlCipherKey[];

// Employee codes have five digits.
inline constexpr int kMaxEmployees = 99999;

struct TOptions {
  std::filesystem::path root;
  int company = 1;
  int employees = 20;    // 1..kMaxEmployees
  int payrollItems = 0;  // extra payroll items (EVENTOS) after the fixed ones, codes from 1000
  // Edge rows of the remuneration and payment staging tables that stop a run
  // or need their own walk: a second category of employee 3, employee 1's
  // 13th salary (annual), an item of employee 2 missing from EVENTOS and a
  // payment of employee 4 with two vacations.
  bool payrollCases = false;
  // Each table with the parts' columns only (catalogue.h): an installation
  // as the payroll product writes it, without the columns this project added.
  bool partsColumns = false;
  // Employee 00009 (the first one dismissed) leaves on the 10th of the month
  // after the payroll month, so its dismissal has no remuneration rows of its
  // own month; it works in the second SEFIP section (00002), whose
  // allocation (LOT00002) its remuneration rows name.
  bool dismissalAfterPayroll = false;
  // A person of two bonds, twice: employee 00003 has employee 00002's CPF
  // (two employees), and worker without bond 00001 has employee 00004's (an
  // employee and a worker without bond); their staging rows and payments
  // name that CPF. Needs 4 employees.
  bool sharedCpf = false;
  // Every active employee has, besides the month's statement, an annual one
  // in the same month (the 13th salary: INDAPUR 2, demonstrative "13S" +
  // code, items 008 and 011): the month has a monthly and an annual S-1200
  // of each.
  bool annualPayroll = false;
  uint32_t seed = 2018;
  std::string month = "03/2019";              // payroll month MM/YYYY (DADOS.MES_FO)
  std::string copyId = "07123";               // installation copy identifier (5 characters)
  bool force = false;                         // replace an existing company folder
  std::string cipherKey = kControlCipherKey;  // key of the control file's cipher
};

// Raises std::runtime_error (or an xbase error) on failure.
void Generate(const TOptions& options);

}  // namespace sample
