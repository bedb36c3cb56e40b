/*
 * ScratchDir creates a uniquely named folder in the system temp directory with mkdtemp, and its
 * destructor removes it with all contents, ignoring errors.
 */
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace kvtest {

ScratchDir::ScratchDir(const std::string& prefix) {
  auto pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp rewrites the XXXXXX in place, so it needs a mutable copy ending in NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create scratch folder " + pattern);
  path_ = buffer.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kvtest
