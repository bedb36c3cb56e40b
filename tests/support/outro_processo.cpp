#include "tests/support/outro_processo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    _exit(rc);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
}

}  // namespace kvtest
