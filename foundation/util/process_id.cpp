#include "foundation/util/process_id.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<pid_t> g_pid{0};

void ForgetInChild() {
  g_pid.store(0, std::memory_order_relaxed);
}

}  // namespace

pid_t CurrentProcessId() {
  pid_t pid = g_pid.load(std::memory_order_relaxed);
  if (pid != 0) return pid;
  // Registered before the id is kept: a fork() after this line makes the child ask again.
  static const bool registered = (::pthread_atfork(nullptr, nullptr, ForgetInChild), true);
  (void)registered;
  pid = ::getpid();
  g_pid.store(pid, std::memory_order_relaxed);
  return pid;
}
