#include "xbase_test_util.h"

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace xbtest {

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string Run(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int rc = pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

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

bool HavePythonDbf() {
  int st = 0;
  Run("/usr/bin/python3 -c 'import dbf' 2>/dev/null", &st);
  return st == 0;
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

bool HavePerlXBase() {
  int st = 0;
  Run("command -v index_dump >/dev/null 2>&1 && command -v dbf_dump >/dev/null 2>&1", &st);
  return st == 0;
}

std::vector<std::string> PythonDbfRows(const std::filesystem::path& dbf) {
  static const char* script = R"PY(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
out = []
for r in t:
    if dbf.is_deleted(r):
        continue
    cells = []
    for name in t.field_names:
        v = r[name]
        if v is None:
            cells.append('')
        elif isinstance(v, str):
            cells.append(v.rstrip())
        elif isinstance(v, bool):
            cells.append('T' if v else 'F')
        elif isinstance(v, datetime.datetime):
            cells.append(v.strftime('%Y-%m-%d %H:%M:%S'))
        elif isinstance(v, datetime.date):
            cells.append(v.strftime('%Y-%m-%d'))
        elif isinstance(v, float):
            cells.append(repr(round(v, 6)))
        else:
            cells.append(str(v))
    out.append('|'.join(cells))
t.close()
sys.stdout.write('\n'.join(out))
)PY";
  std::string cmd =
      "/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(dbf.string()) + " 2>&1";
  return OutputLines(cmd);
}

std::vector<std::string> PerlIndexDump(const std::filesystem::path& cdx, const std::string& tag,
                                       const std::string& type) {
  std::string cmd = "index_dump --type " + type + " " + ShellQuote(cdx.string()) + " " +
                    ShellQuote(tag) + " 2>&1";
  return OutputLines(cmd);
}

}  // namespace xbtest

#include <cstdlib>
#include <stdexcept>

namespace xbtest {

const std::filesystem::path& SampleRoot() {
  static std::filesystem::path root = [] {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvxbase-sample-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::string tool = std::string(KV_BINARY_DIR) + "/tools/sample_company/sample-company";
    int st = 0;
    std::string out =
        Run(ShellQuote(tool) + " " + ShellQuote(dir.string()) + " --employees 40 2>&1", &st);
    if (st != 0) throw std::runtime_error("sample-company falhou: " + out);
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
