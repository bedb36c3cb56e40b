/*
 * Shell helpers and external readers for tests. Run executes a command through popen, and
 * ShellQuote makes one argument literal for /bin/sh; the external readers (python3 dbf, xmllint,
 * the Perl index_dump) send their commands through Run. WriteSampleCompany either copies a cached
 * installation or runs the sample-company tool directly into a folder that already has contents.
 * The cache lives under KV_BINARY_DIR/test-samples, with one folder per tool build, day and option
 * set. It is filled under a FolderLock through a .tmp folder that is then renamed, so concurrent
 * test processes see either no folder or a complete one.
 */
#include "tests/support/sample_install.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "tests/support/folder_lock.h"

namespace kvtest {

// Wraps s in single quotes, inside which the shell expands nothing; an embedded quote becomes '\''
// (close, escaped quote, reopen), so a'b becomes 'a'\''b'. An empty s gives '', which is still one
// argument.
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

// Reads all of the command's stdout in 4096-byte chunks until EOF, then pclose waits for the
// command to exit. A command ended by a signal reports -1. When popen fails, the output is empty
// and status keeps whatever the caller stored. Stderr is captured only if the command redirects
// it.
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

namespace fs = std::filesystem;

// Runs the tool on root with stderr merged into stdout, so the exception text carries the tool's
// diagnostics. args is pasted unquoted, so one string can hold several options separated by
// spaces.
void RunSampleCompany(const fs::path& root, const std::string& args) {
  int st = 0;
  std::string out = Run(
      ShellQuote(KV_SAMPLE_COMPANY) + " " + ShellQuote(root.string()) + " " + args + " 2>&1", &st);
  if (st != 0) throw std::runtime_error("sample-company falhou: " + out);
}

// The tool's build (size and time of its file) and the day, which the tables' headers carry.
std::pair<std::string, std::string> ToolAndDay() {
  struct stat st {};
  // A missing tool binary fails here, before any cache folder is created.
  if (stat(KV_SAMPLE_COMPANY, &st) != 0) throw std::runtime_error("no " KV_SAMPLE_COMPANY);
  std::time_t now = std::time(nullptr);
  std::tm day{};
  localtime_r(&now, &day);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &day);
  // The key joins size, mtime seconds and mtime nanoseconds: a 2048-byte tool at 1000 s and 500 ns
  // gives "2048-1000-500". Rebuilding the tool changes the key, and the local yyyymmdd date
  // changes the folder each day.
  return {std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) + "-" +
              std::to_string(st.st_mtim.tv_nsec),
          date};
}

// The installation the tool writes for `args`, written once per build of the tool, day and
// options, under a lock of the build tree, and then read by every test process of the build:
// the tests ask for the same few installations hundreds of times.
fs::path SharedInstallation(const std::string& args) {
  const auto [tool, day] = ToolAndDay();
  std::string options;
  // Every byte that is not alphanumeric becomes '_', so "--employees 5" gives the folder name
  // "__employees_5".
  for (char c : args) options += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const fs::path base = fs::path(KV_BINARY_DIR) / "test-samples";
  // With no options the folder is named "_", because an empty name would make dir the same as its
  // parent.
  const fs::path dir = base / (tool + "-" + day) / (options.empty() ? "_" : options);
  // This first check takes no lock: dir only ever appears through the rename below, so if it
  // exists it is complete.
  if (fs::exists(dir)) return dir;

  fs::create_directories(base);
  // The lock orders writers across processes. The check is repeated because another process may
  // have finished this same installation while this one waited.
  FolderLock lock(base);
  if (fs::exists(dir)) return dir;
  // Installations of an earlier build of the tool are read by no test any more.
  for (const fs::directory_entry& old : fs::directory_iterator(base)) {
    // Removes every sibling whose name lacks the current tool prefix. Folders of the same build
    // but an earlier day share that prefix and are kept.
    if (old.is_directory() && old.path().filename().string().rfind(tool + "-", 0) != 0)
      fs::remove_all(old.path());
  }
  fs::path temp = dir;
  temp += ".tmp";
  // Clears what a writer that died mid-run left behind, so the tool starts from an empty folder.
  fs::remove_all(temp);
  fs::create_directories(temp);
  RunSampleCompany(temp, args);
  // The rename happens within one filesystem, so readers never see a half-written installation. If
  // the tool throws, the .tmp folder stays until the next writer clears it.
  fs::rename(temp, dir);
  return dir;
}

}  // namespace

void WriteSampleCompany(const std::filesystem::path& root, const std::string& args) {
  std::error_code ec;
  // Errors are absorbed by ec: a root whose state can't be read counts as missing, or as not
  // empty. Only a missing or empty root gets the cached copy; a root with files gets the tool run
  // in place.
  if (!fs::exists(root, ec) || fs::is_empty(root, ec)) {
    fs::create_directories(root);
    // The cache folder is copied, never handed out, so a test may change its own copy freely.
    fs::copy(SharedInstallation(args), root, fs::copy_options::recursive);
  } else {
    RunSampleCompany(root, args);
  }
}

bool HavePythonDbf() {
  int st = 0;
  // Status is 0 only when python3 can import the dbf module; the error text is discarded.
  Run("/usr/bin/python3 -c 'import dbf' 2>/dev/null", &st);
  return st == 0;
}

namespace {

// Prints the live rows of the table argv[1], the cells of the columns named
// in the following arguments (all columns when none) joined by '|'.
const char* kPythonRows = R"PY(
import sys, dbf, datetime
t = dbf.Table(sys.argv[1])
t.open(dbf.READ_ONLY)
names = [n.lower() for n in sys.argv[2:]] or list(t.field_names)
out = []
for r in t:
    if dbf.is_deleted(r):
        continue
    cells = []
    for name in names:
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

// Splits the output at '\n' into lines without the newline. Run gets no status pointer here, so a
// failing command just yields whatever lines it printed.
std::vector<std::string> Lines(const std::string& command) {
  std::vector<std::string> lines;
  std::istringstream in(Run(command));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> PythonRows(const std::filesystem::path& dbf,
                                    const std::vector<std::string>& columns) {
  // The whole script is a single quoted -c argument. The table path becomes sys.argv[1], and each
  // column name becomes a later argument, which the script lowercases.
  std::string cmd =
      "/usr/bin/python3 -c " + ShellQuote(kPythonRows) + " " + ShellQuote(dbf.string());
  for (const std::string& c : columns) cmd += " " + ShellQuote(c);
  // Stderr is merged, so a Python traceback arrives as ordinary lines.
  return Lines(cmd + " 2>&1");
}

}  // namespace

std::vector<std::string> PythonDbfRows(const std::filesystem::path& dbf) {
  // An empty column list makes the script print every field, in the table's field order.
  return PythonRows(dbf, {});
}

std::vector<std::vector<std::string>> PythonDbfColumns(const std::filesystem::path& dbf,
                                                       const std::vector<std::string>& columns) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : PythonRows(dbf, columns)) {
    std::vector<std::string> cells;
    size_t start = 0;
    // Splits at each '|': "A|12|" gives "A", "12" and "".
    for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
      cells.push_back(line.substr(start, bar - start));
    cells.push_back(line.substr(start));
    // A line with the wrong cell count, such as a traceback line, throws with that line. With an
    // empty columns list, any row throws, since every line yields at least one cell.
    if (cells.size() != columns.size())
      throw std::runtime_error("python3-dbf: " + dbf.string() + ": " + line);
    rows.push_back(std::move(cells));
  }
  return rows;
}

int XmllintNodeCount(const std::string& xml, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / "xmllint-conta.xml";
  // The temporary stream writes and closes within this statement, so the file is complete before
  // xmllint reads it. An earlier file of the same name in folder is overwritten.
  std::ofstream(file, std::ios::binary) << xml;
  // xmllint prints the XPath number and atoi converts it. If only stderr is printed, the captured
  // output is empty and the result is 0.
  return std::atoi(
      Run("xmllint --xpath 'count(//*) + count(//@*)' " + ShellQuote(file.string())).c_str());
}

bool HavePerlXBase() {
  int st = 0;
  // Because of the &&, the status is nonzero if either program is missing from PATH.
  Run("command -v index_dump >/dev/null 2>&1 && command -v dbf_dump >/dev/null 2>&1", &st);
  return st == 0;
}

std::vector<std::string> PerlIndexDump(const std::filesystem::path& cdx, const std::string& tag,
                                       const std::string& type) {
  // type is pasted unquoted; stderr is merged into the returned lines.
  return Lines("index_dump --type " + type + " " + ShellQuote(cdx.string()) + " " +
               ShellQuote(tag) + " 2>&1");
}

}  // namespace kvtest
