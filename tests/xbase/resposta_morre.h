#pragma once
// The answer of a lot written into the two-folder fixture (pastas_hist_cliente.h) by a
// child process, which commits it as one unit and dies where a crash hook says.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "pastas_hist_cliente.h"
#include "platform/xbase/redo_log.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_unit.h"

namespace xbtest {

// The answer of a lot: receipts into HIST rows 10..`n`+9 (with a memo), each row's number
// written back into CLIENTE, and one new HIST row; `morre` ends the process after that
// many steps (-1: never).
inline void GravaResposta(xbase::TConnection& e, xbase::TConnection& c, int n, int morre) {
  using xbase::TValue;
  xbase::TTable h(e, "HIST", {{}, "HNUM"});
  xbase::TTable t(c, "CLIENTE");
  h.Open();
  t.Open();
  int passo = 0;
  auto talvez = [&] {
    if (passo++ == morre) _exit(9);
  };
  for (int i = 10; i < 10 + n; ++i) {
    ASSERT_TRUE(h.FindKey({TValue(i)}));
    h.Edit();
    h.FieldByName("RECIBO").SetAsString("1.2." + std::to_string(i));
    h.FieldByName("TEXTO").SetAsString(std::string(300, 'r'));
    h.Post();
    talvez();
    ASSERT_TRUE(t.GoTo(static_cast<uint32_t>(i)));
    t.Edit();
    t.FieldByName("CDES_REG").SetAsInteger(i);
    t.Post();
    talvez();
  }
  h.Append();
  h.FieldByName("NUMERO").SetAsInteger(999);
  h.Post();
  talvez();
}

// A child that runs `antes` on the company's connection, then commits the answer of a lot
// over five rows as one unit of both folders, dying where `gancho` says (a log left as a
// program that ends without closing leaves it); its exit status.
inline int ComitaRespostaEMorre(const TPastasHistCliente& p, xbase::TCommitCrashHook gancho,
                                const std::function<void(xbase::TConnection&)>& antes = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    xbase::TConnection e(p.empresa.string()), c(p.comum.string());
    if (antes) antes(e);
    xbase::TWriteUnit unit(e);
    unit.Join(c);
    GravaResposta(e, c, 5, -1);
    gancho.crash = [] { _exit(9); };
    xbase::SetCommitCrashHookForTests(gancho);
    unit.Commit();
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace xbtest
