// Writes to several tables (in two folders) made durable together: a process
// killed anywhere before the commit leaves all of them as they were, found
// from either table (also through a pointer an earlier unit left); the writes
// are read back at once by the same process.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pastas_hist_cliente.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_unit.h"
#include "resposta_morre.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

namespace fs = std::filesystem;

// HIST and CLIENTE, 120 rows each.
struct TPastas : xbtest::TPastasHistCliente {
  TPastas() : TPastasHistCliente("xbunit", 120, false) {}
};

using xbtest::Bytes;

using xbtest::GravaResposta;

}  // namespace

TEST(XBaseWriteUnit, KilledBeforeTheCommitLeavesEveryTableAsItWas) {
  // Steps: 0 after the first HIST write, 1 after the first CLIENTE write, 9
  // in the middle, 2*5 after the appended row; "hook" dies inside a batch.
  struct TCaso {
    int morre;
    int ganchoAposEscritas;  // -1: no crash inside a batch
    bool abreClientePrimeiro;
  };
  for (const TCaso caso : {TCaso{0, -1, false}, TCaso{1, -1, true}, TCaso{9, -1, true},
                           TCaso{10, -1, false}, TCaso{-1, 1, true}}) {
    TPastas p;
    const std::string hist = Bytes(p.empresa / "HIST.DBF"), cdx = Bytes(p.empresa / "HIST.CDX"),
                      fpt = Bytes(p.empresa / "HIST.FPT"), cli = Bytes(p.comum / "CLIENTE.DBF");
    const pid_t pid = fork();
    if (pid == 0) {
      TConnection e(p.empresa.string()), c(p.comum.string());
      TWriteUnit unit(e);
      unit.Join(c);
      if (caso.ganchoAposEscritas >= 0) {
        // Dies inside the 8th write (a CLIENTE row), after part of its bytes.
        static int vistos = 0;
        SetCrashHookForTests({caso.ganchoAposEscritas, [] {
                                if (++vistos == 8) _exit(9);
                              }});
      }
      GravaResposta(e, c, 5, caso.morre);
      _exit(0);  // never committed
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 9) << caso.morre;

    TConnection e(p.empresa.string()), c(p.comum.string());
    TTable t(c, "CLIENTE"), h(e, "HIST");
    // Opening either table first rolls back the whole unit (CLIENTE only once
    // the unit has written it).
    if (caso.abreClientePrimeiro) {
      t.Open();
      EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), hist) << caso.morre;
    }
    h.Open();
    t.Open();
    EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), hist) << caso.morre;
    EXPECT_EQ(Bytes(p.empresa / "HIST.CDX"), cdx) << caso.morre;
    EXPECT_EQ(Bytes(p.empresa / "HIST.FPT"), fpt) << caso.morre;
    EXPECT_EQ(Bytes(p.comum / "CLIENTE.DBF"), cli) << caso.morre;
    EXPECT_TRUE(h.CheckIndexes(true).empty()) << caso.morre;
    h.Close();
    t.Close();
    EXPECT_FALSE(fs::exists(p.empresa / "HIST.DBF-journal")) << caso.morre;
    EXPECT_FALSE(fs::exists(p.comum / "CLIENTE.DBF-journal")) << caso.morre;
  }
}

TEST(XBaseWriteUnit, CommittedUnitIsWholeForIndependentReaders) {
  TPastas p;
  const pid_t pid = fork();
  if (pid == 0) {
    TConnection e(p.empresa.string()), c(p.comum.string());
    TWriteUnit unit(e);
    unit.Join(c);
    GravaResposta(e, c, 40, -1);
    unit.Commit();
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  TConnection e(p.empresa.string());
  TTable h(e, "HIST");
  h.Open();
  EXPECT_EQ(h.RecordCount(), 121u);
  EXPECT_TRUE(h.CheckIndexes(true).empty());
  if (xbtest::HavePythonDbf()) {
    const auto cli = kvtest::PythonDbfColumns(p.comum / "CLIENTE.DBF", {"CODIGO", "CDES_REG"});
    ASSERT_EQ(cli.size(), 120u);
    EXPECT_EQ(cli[9], (std::vector<std::string>{"10010", "10"}));
    EXPECT_EQ(cli[49], (std::vector<std::string>{"10050", ""}));
  }
  if (xbtest::HavePerlXBase()) {
    const auto dump = xbtest::PerlIndexDump(p.empresa / "HIST.CDX", "HNUM", "num");
    ASSERT_EQ(dump.size(), 121u);
    EXPECT_EQ(dump.back(), "999 121");
  }
}

TEST(XBaseWriteUnit, WritesAreReadBackAtOnceAndRollbackPutsTheFilesBack) {
  TPastas p;
  const std::string hist = Bytes(p.empresa / "HIST.DBF"), cdx = Bytes(p.empresa / "HIST.CDX");
  TConnection e(p.empresa.string()), c(p.comum.string());
  {
    TWriteUnit unit(e);
    unit.Join(c);
    GravaResposta(e, c, 3, -1);
    // Another table object of the connection, through the index, before the commit.
    TTable outra(e, "HIST", {{}, "HREC"});
    outra.Open();
    ASSERT_TRUE(outra.FindKey({TValue("1.2.11")}));
    EXPECT_EQ(outra.FieldByName("NUMERO").AsInteger(), 11);
    EXPECT_EQ(outra.RecordCount(), 121u);
    // What a unit cannot hold is refused and changes nothing.
    EXPECT_THROW(outra.Reindex(), EXBaseError);
    EXPECT_THROW(outra.BeginBulk(), EXBaseError);
    TConnection terceira(p.empresa.string());
    TWriteUnit outraUnidade(terceira);
    EXPECT_THROW(outraUnidade.Join(e), EXBaseError);
  }  // dropped without Commit
  EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), hist);
  EXPECT_EQ(Bytes(p.empresa / "HIST.CDX"), cdx);
  TTable h(e, "HIST");
  h.Open();
  EXPECT_EQ(h.RecordCount(), 120u);
  EXPECT_TRUE(h.CheckIndexes(true).empty());
  // The connections write on their own again.
  h.GoTo(1);
  h.Edit();
  h.FieldByName("RECIBO").SetAsString("depois");
  h.Post();
  EXPECT_FALSE(fs::exists(p.empresa / "HIST.DBF-journal") &&
               fs::file_size(p.empresa / "HIST.DBF-journal") > 0);
}

TEST(XBaseWriteUnit, APointerServesTheNextUnitsOfItsJournalAndLeadsToAKilledOne) {
  TPastas p;
  const fs::path ponteiro = p.comum / "CLIENTE.DBF-journal";
  const fs::path apos1 = p.dir.path() / "apos1";
  const pid_t pid = fork();
  if (pid == 0) {
    TConnection e(p.empresa.string()), c(p.comum.string());
    TTable h(e, "HIST"), t(c, "CLIENTE");  // open across the units, as the program's tables
    h.Open();
    t.Open();
    auto grava = [&](uint32_t r) {
      h.GoTo(r);
      h.Edit();
      h.FieldByName("RECIBO").SetAsString("1.2." + std::to_string(r));
      h.Post();
      t.GoTo(r);
      t.Edit();
      t.FieldByName("CDES_REG").SetAsInteger(r);
      t.Post();
    };
    for (uint32_t r : {1u, 2u}) {
      TWriteUnit unit(e);
      unit.Join(c);
      grava(r);
      unit.Commit();
    }
    fs::create_directories(apos1);
    fs::copy_file(p.empresa / "HIST.DBF", apos1 / "HIST.DBF");
    fs::copy_file(p.comum / "CLIENTE.DBF", apos1 / "CLIENTE.DBF");
    const auto escrito = fs::last_write_time(ponteiro);
    TWriteUnit unit(e);
    unit.Join(c);
    grava(3);
    // The pointer the first unit left was neither written nor flushed again.
    _exit(fs::last_write_time(ponteiro) == escrito ? 9 : 8);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 9) << WEXITSTATUS(st);
  TConnection e(p.empresa.string()), c(p.comum.string());
  TTable t(c, "CLIENTE");
  t.Open();  // found through the pointer: the killed unit is rolled back whole
  EXPECT_EQ(Bytes(p.comum / "CLIENTE.DBF"), Bytes(apos1 / "CLIENTE.DBF"));
  EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), Bytes(apos1 / "HIST.DBF"));
  EXPECT_FALSE(fs::exists(ponteiro));
  ASSERT_TRUE(t.GoTo(2));
  EXPECT_EQ(t.FieldByName("CDES_REG").AsInteger(), 2);
  t.Close();
  TTable h(e, "HIST", {{}, "HREC"});
  h.Open();
  EXPECT_TRUE(h.CheckIndexes(true).empty());
  EXPECT_TRUE(h.FindKey({TValue("1.2.2")}));
  EXPECT_FALSE(h.FindKey({TValue("1.2.3")}));
}

// The commit record: a unit killed while its record is written (the record cut
// short) is absent; killed once the record is whole (while its writes go in
// place, or before any of them) it is whole, replayed from the record by the
// next program to open either table.
TEST(XBaseWriteUnit, KilledInsideTheCommitRecordIsAbsentOrReplayedWhole) {
  // The size of the lot's record, from a unit committed whole.
  size_t registro = 0;
  {
    TPastas ref;
    ASSERT_EQ(xbtest::ComitaRespostaEMorre(ref, {}), 0);
    registro = fs::file_size(ref.empresa / "HIST.DBF-redo") - 16;
    ASSERT_GT(registro, 1000u);
  }
  struct TCaso {
    TCommitCrashHook gancho;
    bool inteira;  // the unit is found whole (else absent)
  };
  const TCaso casos[] = {
      {{0, -1, nullptr}, false},
      {{15, -1, nullptr}, false},  // inside the record's length and salt
      {{static_cast<int>(registro / 2), -1, nullptr}, false},
      {{static_cast<int>(registro - 1), -1, nullptr}, false},  // all but its checksum's last byte
      {{static_cast<int>(registro), -1, nullptr}, true},       // whole, not yet flushed
      {{-1, 0, nullptr}, true},                                // flushed, nothing in place yet
      {{-1, 3, nullptr}, true},                                // halfway in place
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.gancho.record_bytes) + "/" +
                 std::to_string(caso.gancho.after_writes));
    for (bool abreClientePrimeiro : {false, true}) {
      TPastas p;
      const std::string hist = Bytes(p.empresa / "HIST.DBF"), cdx = Bytes(p.empresa / "HIST.CDX"),
                        cli = Bytes(p.comum / "CLIENTE.DBF");
      ASSERT_EQ(xbtest::ComitaRespostaEMorre(p, caso.gancho), 9);
      TConnection e(p.empresa.string()), c(p.comum.string());
      TTable h(e, "HIST", {{}, "HREC"}), t(c, "CLIENTE");
      if (abreClientePrimeiro) t.Open();
      h.Open();
      t.Open();
      if (!caso.inteira) {
        EXPECT_EQ(Bytes(p.empresa / "HIST.DBF"), hist);
        EXPECT_EQ(Bytes(p.empresa / "HIST.CDX"), cdx);
        EXPECT_EQ(Bytes(p.comum / "CLIENTE.DBF"), cli);
      }
      EXPECT_EQ(h.RecordCount(), caso.inteira ? 121u : 120u);
      EXPECT_EQ(h.FindKey({TValue("1.2.14")}), caso.inteira);
      ASSERT_TRUE(t.GoTo(12));
      EXPECT_EQ(t.FieldByName("CDES_REG").AsInteger(), caso.inteira ? 12 : 0);
      EXPECT_TRUE(h.CheckIndexes(true).empty());
      h.Close();
      t.Close();
      // Nothing is left to recover.
      for (const fs::path& resto : {p.empresa / "HIST.DBF-journal", p.empresa / "HIST.DBF-redo",
                                    p.comum / "CLIENTE.DBF-journal"})
        EXPECT_FALSE(fs::exists(resto)) << resto;
    }
  }
}

// After a checkpoint the log keeps its length and the next record is written over the
// last salt's: killed while writing it, the unit is absent (what lies past the cut is the
// last salt's, never taken for the new one's); killed once it is whole, it is replayed
// whole. The unit before the checkpoint stays as it was written.
TEST(XBaseWriteUnit, ARecordWrittenOverTheLastSaltsIsAbsentOrReplayedWholeWhenKilled) {
  // A child that commits receipts into HIST rows 40..99 (a record longer than the next),
  // checkpoints, then commits the answer of a lot and dies where `gancho` says.
  auto grava = [](const TPastas& p, TCommitCrashHook gancho) {
    return xbtest::ComitaRespostaEMorre(p, gancho, [](TConnection& e) {
      {
        TWriteUnit antes(e);
        TTable h(e, "HIST", {{}, "HNUM"});
        h.Open();
        for (int i = 40; i < 100; ++i) {
          if (!h.FindKey({TValue(i)})) _exit(3);
          h.Edit();
          h.FieldByName("RECIBO").SetAsString("9.9." + std::to_string(i));
          h.FieldByName("TEXTO").SetAsString(std::string(500, 'a'));
          h.Post();
        }
        antes.Commit();
      }
      e.RedoLog().Checkpoint();
    });
  };
  struct TCaso {
    TCommitCrashHook gancho;
    bool inteira;  // the unit is found whole (else absent)
  };
  const TCaso casos[] = {
      {{15, -1, nullptr}, false},    // inside the record's length and salt
      {{1000, -1, nullptr}, false},  // cut short: the last salt's bytes follow
      {{-1, 0, nullptr}, true},      // flushed, nothing in place yet
      {{-1, 3, nullptr}, true},      // halfway in place
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.gancho.record_bytes) + "/" +
                 std::to_string(caso.gancho.after_writes));
    TPastas p;
    ASSERT_EQ(grava(p, caso.gancho), 9);
    // The first unit's record is still there past the second's: the log kept its length.
    ASSERT_GT(fs::file_size(p.empresa / "HIST.DBF-redo"), 60u * 500);
    TConnection e(p.empresa.string()), c(p.comum.string());
    TTable h(e, "HIST", {{}, "HREC"}), t(c, "CLIENTE");
    h.Open();
    t.Open();
    EXPECT_EQ(h.RecordCount(), caso.inteira ? 121u : 120u);
    EXPECT_EQ(h.FindKey({TValue("1.2.14")}), caso.inteira);
    EXPECT_TRUE(h.FindKey({TValue("9.9.77")}));
    ASSERT_TRUE(t.GoTo(12));
    EXPECT_EQ(t.FieldByName("CDES_REG").AsInteger(), caso.inteira ? 12 : 0);
    EXPECT_TRUE(h.CheckIndexes(true).empty());
  }
}
