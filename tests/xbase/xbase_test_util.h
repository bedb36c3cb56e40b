#pragma once
// Helpers of the xBase tests: running the independent Debian readers.

#include <filesystem>
#include <string>
#include <vector>

namespace xbtest {

// Runs a shell command and returns its standard output; `status` gets the
// exit code.
std::string Run(const std::string& command, int* status = nullptr);

// True when the readers are installed (python3-dbf, libdbd-xbase-perl).
bool HavePythonDbf();
// CI must have them: a missing reader fails there instead of skipping.
bool UnderCi();
bool HavePerlXBase();

// Rows of a table as python3-dbf reads them: one line per live record,
// fields joined by '|', text right-trimmed, dates yyyy-mm-dd, numbers as
// python prints them.
std::vector<std::string> PythonDbfRows(const std::filesystem::path& dbf);

// "key recno" lines of one tag as the Perl index_dump prints them.
std::vector<std::string> PerlIndexDump(const std::filesystem::path& cdx, const std::string& tag,
                                       const std::string& type);

std::string ShellQuote(const std::string& s);

}  // namespace xbtest

namespace xbtest {

// A sample company written once per test program by the sample-company tool
// (root folder with CONTROLE.KV, FIRMA1, FIRMA0); tests that write copy it.
const std::filesystem::path& SampleRoot();
// Copies the sample installation into `dest` (created).
void CopySample(const std::filesystem::path& dest);

}  // namespace xbtest
