#include "xbase_test_util.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace xbtest {

namespace {

// What `command` prints, one line per item.
std::vector<std::string> OutputLines(const std::string& command) {
  std::vector<std::string> lines;
  std::istringstream in(Run(command));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace

bool HavePerlXBase() {
  int st = 0;
  Run("command -v index_dump >/dev/null 2>&1 && command -v dbf_dump >/dev/null 2>&1", &st);
  return st == 0;
}

std::vector<std::string> PerlIndexDump(const std::filesystem::path& cdx, const std::string& tag,
                                       const std::string& type) {
  std::string cmd = "index_dump --type " + type + " " + ShellQuote(cdx.string()) + " " +
                    ShellQuote(tag) + " 2>&1";
  return OutputLines(cmd);
}

const std::filesystem::path& SampleRoot() {
  static std::filesystem::path root = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvxbase-sample-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    kvtest::WriteSampleCompany(dir, "--employees 40");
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
