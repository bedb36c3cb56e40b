/*
 * Reads a whole file in binary mode through its stream buffer into a string, and counts a folder's
 * direct entries with a directory iterator.
 */
#include "tests/support/files.h"

#include <fstream>
#include <sstream>

namespace kvtest {

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int EntriesIn(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

}  // namespace kvtest
