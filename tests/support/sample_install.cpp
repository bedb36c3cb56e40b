#include "tests/support/sample_install.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace kvtest {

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

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

void WriteSampleCompany(const std::filesystem::path& root, const std::string& args) {
  int st = 0;
  std::string out = Run(
      ShellQuote(KV_SAMPLE_COMPANY) + " " + ShellQuote(root.string()) + " " + args + " 2>&1", &st);
  if (st != 0) throw std::runtime_error("sample-company falhou: " + out);
}

bool HavePythonDbf() {
  int st = 0;
  Run("/usr/bin/python3 -c 'import dbf' 2>/dev/null", &st);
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
  std::vector<std::string> lines;
  std::istringstream in(Run(cmd));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace kvtest
