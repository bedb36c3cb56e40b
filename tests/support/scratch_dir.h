#pragma once
// A temporary folder removed with its contents when the object goes away.

#include <filesystem>
#include <string>

namespace kvtest {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix = "kvtest");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace kvtest
