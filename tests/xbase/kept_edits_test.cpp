// Row edits a write unit keeps until its commit (KeepRowEdits): the table
// that made them reads them back at once, their rows stay locked, a write
// the unit applies at once goes over them, and a process killed anywhere
// before or inside the commit leaves every table as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pastas_hist_cliente.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_unit.h"
#include "tests/support/scratch_dir.h"

using namespace xbase;

namespace {

namespace fs = std::filesystem;

// HIST (with OBS) and CLIENTE, 40 rows each.
struct TPastas : xbtest::TPastasHistCliente {
  TPastas() : TPastasHistCliente("xbkept", 40, true) {}
};

using xbtest::Bytes;

void Edita(TTable& t, uint32_t recno, const char* campo, const TValue& valor) {
  ASSERT_TRUE(t.GoTo(recno));
  t.Edit();
  t.FieldByName(campo).SetValue(valor);
  t.Post();
}

std::string Obs(TConnection& c, uint32_t recno) {
  TTable t(c, "HIST");
  t.Open();
  EXPECT_TRUE(t.GoTo(recno));
  return t.FieldByName("OBS").AsString();
}

}  // namespace

TEST(XBaseKeptEdits, ReadBackAtOnceLockedUntilTheCommitAndWrittenUnderLaterWrites) {
  TPastas p;
  const std::string hist = Bytes(p.empresa / "HIST.DBF"), cli = Bytes(p.comum / "CLIENTE.DBF");
  TConnection e(p.empresa.string()), c(p.comum.string()), outra(p.empresa.string());
  TTable h(e, "HIST", {{}, "HNUM"}), t(c, "CLIENTE");
  h.Open();
  t.Open();
  {
    TWriteUnit unit(e);
    unit.Join(c);
    unit.KeepRowEdits();
    for (uint32_t r = 10; r <= 14; ++r) {
      Edita(h, r, "OBS", TValue("obs " + std::to_string(r)));
      Edita(t, r, "CDES_REG", TValue(static_cast<int64_t>(r)));
    }
    Edita(h, 12, "OBS", TValue("de novo"));  // a kept row edited again
    EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), hist) << "nothing written before the commit";
    EXPECT_EQ(Bytes(p.comum / "CLIENTE.DBF"), cli);
    // The table reads its kept rows by key, by number and in record order.
    ASSERT_TRUE(h.FindKey({TValue(int64_t{12})}));
    EXPECT_EQ(h.FieldByName("OBS").AsString(), "de novo");
    h.SetIndexName("");
    int vistos = 0;
    for (h.First(); !h.Eof(); h.Next()) vistos += h.FieldByName("OBS").AsString().empty() ? 0 : 1;
    EXPECT_EQ(vistos, 5);
    // Another user reads the row as stored and cannot edit it meanwhile.
    TTable o(outra, "HIST");
    o.Open();
    ASSERT_TRUE(o.GoTo(12));
    EXPECT_EQ(o.FieldByName("OBS").AsString(), "");
    EXPECT_FALSE(o.TryEdit());
    // A key change is written at once, over the table's kept rows.
    Edita(h, 13, "RECIBO", TValue("1.2.13"));
    EXPECT_EQ(Obs(outra, 10), "obs 10");
    EXPECT_EQ(Bytes(p.comum / "CLIENTE.DBF"), cli) << "the other table keeps its edits";
    Edita(h, 15, "OBS", TValue("depois"));
    ASSERT_TRUE(o.GoTo(15));
    EXPECT_FALSE(o.TryEdit());
    unit.Commit();
    EXPECT_TRUE(o.TryEdit()) << "the kept rows' locks end with the unit";
    o.Cancel();
  }
  TTable l(outra, "HIST", {{}, "HREC"});
  l.Open();
  ASSERT_TRUE(l.FindKey({TValue("1.2.13")}));
  EXPECT_EQ(l.FieldByName("OBS").AsString(), "obs 13") << "both edits of the row kept";
  EXPECT_EQ(Obs(outra, 12), "de novo");
  EXPECT_EQ(Obs(outra, 15), "depois");
  EXPECT_TRUE(l.CheckIndexes(true).empty());
  TConnection c2(p.comum.string());
  TTable t2(c2, "CLIENTE");
  t2.Open();
  ASSERT_TRUE(t2.GoTo(14));
  EXPECT_EQ(t2.FieldByName("CDES_REG").AsInteger(), 14);

  // A unit dropped with kept edits writes none of them and frees their rows.
  const std::string antes = Bytes(p.empresa / "HIST.DBF");
  {
    TWriteUnit unit(e);
    unit.KeepRowEdits();
    Edita(h, 20, "OBS", TValue("descartada"));
  }
  EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), antes);
  ASSERT_TRUE(h.GoTo(20));
  EXPECT_EQ(h.FieldByName("OBS").AsString(), "");
  TTable o(outra, "HIST");
  o.Open();
  ASSERT_TRUE(o.GoTo(20));
  EXPECT_TRUE(o.TryEdit());
}

TEST(XBaseKeptEdits, KilledBeforeOrInsideTheCommitLeavesEveryTableAsItWas) {
  // -1: killed before the commit; n >= 0: inside the commit's write of the
  // kept rows, after n of its in-place writes.
  for (const int morre : {-1, 0, 1, 2}) {
    TPastas p;
    const std::string hist = Bytes(p.empresa / "HIST.DBF"), cdx = Bytes(p.empresa / "HIST.CDX"),
                      cli = Bytes(p.comum / "CLIENTE.DBF");
    const pid_t pid = fork();
    if (pid == 0) {
      TConnection e(p.empresa.string()), c(p.comum.string());
      TWriteUnit unit(e);
      unit.Join(c);
      unit.KeepRowEdits();
      TTable h(e, "HIST"), t(c, "CLIENTE");
      h.Open();
      t.Open();
      for (uint32_t r = 5; r <= 9; ++r) {
        Edita(h, r, "OBS", TValue("recebido"));
        Edita(t, r, "CDES_REG", TValue(static_cast<int64_t>(r)));
      }
      h.Append();  // written at once, in the middle of the kept edits
      h.FieldByName("NUMERO").SetAsInteger(999);
      h.Post();
      Edita(h, 30, "OBS", TValue("recebido"));
      if (morre < 0) _exit(9);
      SetCrashHookForTests({morre, [] { _exit(9); }});
      unit.Commit();
      _exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 9) << morre;

    // Opening the shared table first rolls the whole unit back.
    TConnection e(p.empresa.string()), c(p.comum.string());
    TTable t(c, "CLIENTE"), h(e, "HIST");
    t.Open();
    EXPECT_EQ(Bytes(p.comum / "CLIENTE.DBF"), cli) << morre;
    EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), hist) << morre;
    EXPECT_EQ(Bytes(p.empresa / "HIST.CDX"), cdx) << morre;
    h.Open();
    EXPECT_TRUE(h.CheckIndexes(true).empty()) << morre;
  }
}
