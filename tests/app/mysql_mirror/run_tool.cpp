/*
 * Joins the arguments into one shell command, each word single-quoted, sends both output streams
 * to the log file, and throws with the log's text when the exit status is not zero.
 */
#include "tests/app/mysql_mirror/run_tool.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvtest {

namespace {

std::string Quote(const std::string& word) {
  std::string quoted = "'";
  // A single quote becomes '\'' so that it closes the quoted word, adds an escaped quote and opens
  // it again.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void RunTool(const std::vector<std::string>& args, const std::filesystem::path& log) {
  std::string command;
  for (const std::string& arg : args) command += Quote(arg) + " ";
  command += "> " + Quote(log.string()) + " 2>&1";
  if (std::system(command.c_str()) == 0) return;
  std::ifstream in(log);
  std::ostringstream out;
  out << in.rdbuf();
  throw std::runtime_error(args.front() + " failed: " + out.str());
}

}  // namespace kvtest
