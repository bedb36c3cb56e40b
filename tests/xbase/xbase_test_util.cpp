/*
 * Builds one sample company installation per test process in a temporary folder named after the
 * process id, and hands tests that write their own recursive copies of it.
 */
#include "xbase_test_util.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace xbtest {

const std::filesystem::path& SampleRoot() {
  static std::filesystem::path root = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvxbase-sample-" + std::to_string(::getpid()));
    // Clears a folder left by an earlier process with the same pid, so the sample starts from
    // nothing.
    std::filesystem::remove_all(dir);
    kvtest::WriteSampleCompany(dir, "--employees 40");
    // The lambda can't capture for atexit, so it rebuilds the path, and the error_code overload
    // keeps a failed removal from throwing at exit.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(
          std::filesystem::temp_directory_path() / ("kvxbase-sample-" + std::to_string(::getpid())),
          ec);
    });
    return dir;
  }();
  return root;
}

void CopySample(const std::filesystem::path& dest) {
  std::filesystem::create_directories(dest);
  std::filesystem::copy(SampleRoot(), dest, std::filesystem::copy_options::recursive);
}

}  // namespace xbtest
