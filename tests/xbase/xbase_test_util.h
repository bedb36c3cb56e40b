#pragma once
// Helpers of the xBase tests: running the independent Debian readers.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/sample_install.h"

namespace xbtest {

// Shell commands and python3-dbf, shared with the other suites. CI must have
// the readers: a missing reader fails there instead of skipping.
using kvtest::HavePythonDbf;
using kvtest::PythonDbfRows;
using kvtest::Run;
using kvtest::ShellQuote;
using kvtest::UnderCi;

// True when the Perl readers are installed (libdbd-xbase-perl).
bool HavePerlXBase();

// "key recno" lines of one tag as the Perl index_dump prints them.
std::vector<std::string> PerlIndexDump(const std::filesystem::path& cdx, const std::string& tag,
                                       const std::string& type);

}  // namespace xbtest

namespace xbtest {

// A sample company written once per test program by the sample-company tool
// (root folder with CONTROLE.KV, FIRMA1, FIRMA0); tests that write copy it.
const std::filesystem::path& SampleRoot();
// Copies the sample installation into `dest` (created).
void CopySample(const std::filesystem::path& dest);

}  // namespace xbtest
