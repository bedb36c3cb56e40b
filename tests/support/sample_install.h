#pragma once
// Sample payroll installations written by tools/sample_company, and the
// independent readers the tests check written tables with.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ci.h"

namespace kvtest {

// Runs a shell command and returns its standard output; `status` gets the
// exit code.
std::string Run(const std::string& command, int* status = nullptr);
std::string ShellQuote(const std::string& s);

// Writes a sample installation (CONTROLE.KV, FIRMA<n>, FIRMA0) into `root`
// with the sample-company tool; `args` are extra options ("--employees 5").
// Into a missing or empty `root` it copies what the tool wrote for the same
// options once for the whole build tree (the tool is deterministic); into
// another it runs the tool there. Raises std::runtime_error with the tool's
// output when it fails.
void WriteSampleCompany(const std::filesystem::path& root, const std::string& args = "");

// python3-dbf, an independent DBF reader.
bool HavePythonDbf();
// Rows of a table as python3-dbf reads them: one line per live record,
// fields joined by '|', text right-trimmed, dates yyyy-mm-dd, numbers as
// python prints them.
std::vector<std::string> PythonDbfRows(const std::filesystem::path& dbf);
// The named columns of every live row as python3-dbf reads them (same text
// forms as PythonDbfRows), one vector per row in record order.
std::vector<std::vector<std::string>> PythonDbfColumns(const std::filesystem::path& dbf,
                                                       const std::vector<std::string>& columns);

// Elements plus attributes of an XML text as libxml2's own parser counts them
// (xmllint); the text is written to a file in `folder` first.
int XmllintNodeCount(const std::string& xml, const std::filesystem::path& folder);

// The Perl XBase readers (libdbd-xbase-perl: dbf_dump and index_dump).
bool HavePerlXBase();
// "key recno" lines of one tag as the Perl index_dump prints them; `type` is
// index_dump's key type ("char", "num").
std::vector<std::string> PerlIndexDump(const std::filesystem::path& cdx, const std::string& tag,
                                       const std::string& type);

}  // namespace kvtest
