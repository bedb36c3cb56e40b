/*
 * Holds an exclusive flock on the file .lock in the folder from construction to destruction. The
 * constructor creates the file with mode 0600 when absent, then blocks until other processes
 * release the lock.
 */
#include "tests/support/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

namespace kvtest {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : fd_(open((folder / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
  if (fd_ < 0) throw std::runtime_error("cannot lock " + folder.string());
  flock(fd_, LOCK_EX);
}

FolderLock::~FolderLock() {
  flock(fd_, LOCK_UN);
  close(fd_);
}

}  // namespace kvtest
