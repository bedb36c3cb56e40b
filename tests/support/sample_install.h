#pragma once
// Sample payroll installations written by tools/sample_company, and the
// independent readers the tests check written tables with.

#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// Runs a shell command and returns its standard output; `status` gets the
// exit code.
std::string Run(const std::string& command, int* status = nullptr);
std::string ShellQuote(const std::string& s);

// True under CI (CI=true), where a missing independent reader fails instead
// of skipping.
bool UnderCi();

// Writes a sample installation (CONTROLE.KV, FIRMA<n>, FIRMA0) into `root`
// with the sample-company tool; `args` are extra options ("--employees 5").
// Raises std::runtime_error with the tool's output when it fails.
void WriteSampleCompany(const std::filesystem::path& root, const std::string& args = "");

// python3-dbf, an independent DBF reader.
bool HavePythonDbf();
// Rows of a table as python3-dbf reads them: one line per live record,
// fields joined by '|', text right-trimmed, dates yyyy-mm-dd, numbers as
// python prints them.
std::vector<std::string> PythonDbfRows(const std::filesystem::path& dbf);

}  // namespace kvtest
