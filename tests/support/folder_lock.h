#pragma once
// An exclusive lock on a folder of the build tree, for what the test processes
// of one build (ctest -j) make once and then share: keys, sample installations.

#include <filesystem>

namespace kvtest {

class FolderLock {
 public:
  // Waits for the lock (the file .lock in `folder`, which must exist).
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace kvtest
