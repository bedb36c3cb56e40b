#pragma once
// Helpers of the xBase tests: running the independent Debian readers.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/sample_install.h"

namespace xbtest {

// Shell commands and python3-dbf, shared with the other suites. CI must have
// the readers: a missing reader fails there instead of skipping.
using kvtest::HavePerlXBase;
using kvtest::HavePythonDbf;
using kvtest::PerlIndexDump;
using kvtest::PythonDbfRows;
using kvtest::Run;
using kvtest::ShellQuote;
using kvtest::UnderCi;

}  // namespace xbtest

namespace xbtest {

// A sample company written once per test program by the sample-company tool
// (root folder with CONTROLE.KV, FIRMA1, FIRMA0); tests that write copy it.
const std::filesystem::path& SampleRoot();
// Copies the sample installation into `dest` (created).
void CopySample(const std::filesystem::path& dest);

}  // namespace xbtest
