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
