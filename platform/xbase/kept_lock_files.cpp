#include "platform/xbase/kept_lock_files.h"

#include <mutex>
#include <utility>
#include <vector>

#include "foundation/util/process_id.h"

namespace xbase {
namespace {

constexpr size_t kKept = 16;

struct TKept {
  std::mutex mutex;
  pid_t pid = 0;
  std::vector<std::pair<std::filesystem::path, std::unique_ptr<TFile>>> files;  // oldest first
};

TKept& Kept() {
  static TKept* kept = new TKept;  // outlives every static table object
  return *kept;
}

// The caller holds the mutex. A child of fork() closes its copies of the parent's files:
// their descriptions, and any lock taken through them, stay with the parent.
void ForgetParents(TKept& kept) {
  const pid_t pid = CurrentProcessId();
  if (kept.pid == pid) return;
  kept.files.clear();
  kept.pid = pid;
}

}  // namespace

std::unique_ptr<TFile> TakeLockFile(const std::filesystem::path& dbf, const TFileShare* share) {
  std::unique_ptr<TFile> file;
  {
    TKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.mutex);
    ForgetParents(kept);
    for (auto it = kept.files.begin(); it != kept.files.end(); ++it) {
      if (it->first != dbf) continue;
      if (share != nullptr && it->second->SharePtr().get() == share) file = std::move(it->second);
      kept.files.erase(it);
      break;
    }
  }
  if (!file) {
    file = std::make_unique<TFile>();
    file->Open(dbf, true);
  }
  return file;
}

void KeepLockFile(const std::filesystem::path& dbf, std::unique_ptr<TFile> file) noexcept {
  if (!file || !file->IsOpen()) return;
  std::unique_ptr<TFile> closed;  // closed outside the mutex
  try {
    TKept& kept = Kept();
    std::lock_guard<std::mutex> guard(kept.mutex);
    ForgetParents(kept);
    if (kept.files.size() >= kKept) {
      closed = std::move(kept.files.front().second);
      kept.files.erase(kept.files.begin());
    }
    kept.files.emplace_back(dbf, std::move(file));
  } catch (...) {
    // Not kept: `file` closes here.
  }
}

}  // namespace xbase
