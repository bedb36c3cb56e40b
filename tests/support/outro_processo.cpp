/*
 * Forks a child to run test work as a separate process and reads its end from waitpid:
 * EmOutroProcesso asserts exit status 0, and MorreGravando reports death by SIGXFSZ.
 */
#include "tests/support/outro_processo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kvtest {

void EmOutroProcesso(const std::function<bool()>& trabalho) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0) << "fork";
  if (pid == 0) {
    int rc = 1;
    try {
      if (trabalho()) rc = 0;
    } catch (...) {
    }
    // _exit skips the atexit handlers and test teardown inherited from the parent.
    _exit(rc);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
}

bool MorreGravando(const std::function<void()>& trabalho, long limite) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const rlimit semCore{0, 0};
    const rlimit tamanho{static_cast<rlim_t>(limite), static_cast<rlim_t>(limite)};
    // Restores the default action, so passing RLIMIT_FSIZE kills the child instead of failing the
    // write.
    std::signal(SIGXFSZ, SIG_DFL);
    if (setrlimit(RLIMIT_CORE, &semCore) != 0 || setrlimit(RLIMIT_FSIZE, &tamanho) != 0) _exit(2);
    try {
      trabalho();
    } catch (...) {
    }
    _exit(1);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFSIGNALED(st) && WTERMSIG(st) == SIGXFSZ;
}

}  // namespace kvtest
