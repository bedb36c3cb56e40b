// The replay of a unit whose owner died after its commit, before its writes
// all went in place (killed, or the power lost while the writes waited for a
// checkpoint), over tables another program wrote in the meantime: a program
// that does not know the log (the payroll product) and writes its rows in
// place. The replay completes what the unit wrote where the file still holds
// what the unit found (or the unit's own bytes), keeps the other program's
// row byte for byte, and names that row; the indexes still agree with their
// tables. A log of the earlier format is still replayed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "pastas_hist_cliente.h"
#include "platform/xbase/byte_order.h"
#include "platform/xbase/redo_log.h"
#include "platform/xbase/table.h"
#include "platform/xbase/write_batch.h"
#include "platform/xbase/write_unit.h"
#include "resposta_morre.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

namespace fs = std::filesystem;

// HIST and CLIENTE, 40 rows each.
struct TPastas : xbtest::TPastasHistCliente {
  TPastas() : TPastasHistCliente("xbreplay", 40, false) {}
};

void GravaArquivo(const fs::path& arquivo, const std::string& bytes) {
  std::ofstream(arquivo, std::ios::binary) << bytes;
}

// A table's row as its file holds it, read and written as a program that
// knows nothing of this engine's log does: in place.
struct TLinhaCrua {
  fs::path arquivo;
  uint64_t offset = 0;
  size_t tamanho = 0;

  TLinhaCrua(const fs::path& dbf, uint32_t linha) : arquivo(dbf) {
    const std::string cabecalho = kvtest::FileText(dbf).substr(0, 12);
    offset =
        Le16(cabecalho.data() + 8) + static_cast<uint64_t>(linha - 1) * Le16(cabecalho.data() + 10);
    tamanho = Le16(cabecalho.data() + 10);
  }
  std::string Le() const { return kvtest::FileText(arquivo).substr(offset, tamanho); }
  void Grava(const std::string& bytes) const {
    const int fd = ::open(arquivo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
};

TEST(XBaseRedoReplay, AnotherProgramsRowStaysAndIsNamedTheRestIsCompleted) {
  struct TCaso {
    const char* nome;
    TCommitCrashHook gancho;
  };
  // Killed with nothing of the unit in place; killed, or the power lost,
  // after part of it went in place (the rest never reached the disk), some
  // places then holding bytes of the unit's earlier writes to them.
  const TCaso casos[] = {{"nada no lugar", {-1, 0, nullptr}},
                         {"uma escrita no lugar", {-1, 1, nullptr}},
                         {"quatro escritas no lugar", {-1, 4, nullptr}},
                         {"dez escritas no lugar", {-1, 10, nullptr}},
                         {"vinte escritas no lugar", {-1, 20, nullptr}}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TPastas p;
    (void)TakeRowsNotReplayed();
    ASSERT_EQ(xbtest::ComitaRespostaEMorre(p, caso.gancho), 9);
    // The payroll product renames client 12 (row 12) and leaves row 11 alone.
    const TLinhaCrua linha12(p.comum / "CLIENTE.DBF", 12);
    std::string deles = linha12.Le();
    deles.replace(1, 5, "OUTRO");
    linha12.Grava(deles);

    TConnection e(p.empresa.string()), c(p.comum.string());
    TTable t(c, "CLIENTE");
    t.Open();  // replays the unit
    EXPECT_EQ(linha12.Le(), deles);
    ASSERT_TRUE(t.GoTo(12));
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "OUTRO");
    for (uint32_t r : {10u, 11u, 13u, 14u}) {
      ASSERT_TRUE(t.GoTo(r));
      EXPECT_EQ(t.FieldByName("CDES_REG").AsInteger(), r) << r;
      EXPECT_EQ(t.FieldByName("CODIGO").AsString(), std::to_string(10000 + r)) << r;
    }
    const std::vector<TRowNotReplayed> deixadas = TakeRowsNotReplayed();
    ASSERT_EQ(deixadas.size(), 1u);
    EXPECT_EQ(deixadas[0].file.filename(), "CLIENTE.DBF");
    EXPECT_EQ(deixadas[0].row, 12u);

    TTable h(e, "HIST", {{}, "HREC"});
    h.Open();
    EXPECT_EQ(h.RecordCount(), 41u);
    EXPECT_TRUE(h.FindKey({TValue("1.2.14")}));
    EXPECT_EQ(h.FieldByName("TEXTO").AsString(), std::string(300, 'r'));
    EXPECT_TRUE(h.CheckIndexes(true).empty());
    EXPECT_TRUE(TakeRowsNotReplayed().empty());  // each row named once
  }
}

// A log of the first format (no bytes found, no rows), left by an earlier
// version whose owner died: replayed whole, as that version did.
TEST(XBaseRedoReplay, ALogOfTheFirstFormatIsReplayedWhole) {
  TPastas p;
  const fs::path cliente = fs::absolute(p.comum / "CLIENTE.DBF");
  const TLinhaCrua linha5(cliente, 5);
  std::string nova = linha5.Le();
  nova.replace(1, 5, "ANTIG");

  std::string corpo;
  AppendLe32(corpo, 1);
  AppendLe32(corpo, static_cast<uint32_t>(cliente.string().size()));
  corpo += cliente.string();
  AppendLe32(corpo, 1);
  AppendLe32(corpo, 0);
  AppendLe64(corpo, linha5.offset);
  AppendLe32(corpo, static_cast<uint32_t>(nova.size()));
  corpo += nova;
  const uint64_t sal = 0x1234567890ULL;
  std::string registro;
  AppendLe32(registro, static_cast<uint32_t>(corpo.size()));
  AppendLe64(registro, sal);
  registro += corpo;
  uint32_t h = 2166136261u;
  for (size_t i = 4; i < registro.size(); ++i) {
    h ^= static_cast<unsigned char>(registro[i]);
    h *= 16777619u;
  }
  AppendLe32(registro, h);
  std::string log("KVXREDO1", 8);
  AppendLe64(log, sal);
  log += registro;
  const fs::path caminhoLog = fs::absolute(p.comum / "CLIENTE.DBF-redo");
  GravaArquivo(caminhoLog, log);
  std::string ponteiro("KVXJPTR1", 8);
  AppendLe64(ponteiro, 0);
  AppendLe32(ponteiro, static_cast<uint32_t>(caminhoLog.string().size()));
  ponteiro += caminhoLog.string();
  AppendLe32(ponteiro, JournalChecksum(ponteiro, ponteiro.size()));
  GravaArquivo(p.comum / "CLIENTE.DBF-journal", ponteiro);

  TConnection c(p.comum.string());
  TTable t(c, "CLIENTE");
  t.Open();
  ASSERT_TRUE(t.GoTo(5));
  EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "ANTIG");
  EXPECT_FALSE(fs::exists(caminhoLog));
}

}  // namespace
