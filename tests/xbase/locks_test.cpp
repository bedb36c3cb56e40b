// Two processes contending for a record lock, the header lock and the write
// path of one table.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_share.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_locks.h"
#include "platform/xbase/write_unit.h"
#include "tests/support/scratch_dir.h"
#include "xbase_test_util.h"

using namespace xbase;

namespace {

// A child process running `body`, talking through two pipes: the child
// writes one byte when it holds what it took, and waits for one byte before
// letting go.
class TChild {
 public:
  explicit TChild(const std::function<void(TChild&)>& body) {
    if (pipe(up_) != 0 || pipe(down_) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(up_[0]);
      close(down_[1]);
      int code = 0;
      try {
        body(*this);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "filho: %s\n", e.what());
        code = 1;
      }
      _exit(code);
    }
    close(up_[1]);
    close(down_[0]);
  }
  ~TChild() {
    if (pid_ > 0) {
      Release();
      Wait();
    }
  }
  // In the child.
  void Ready() { (void)!write(up_[1], "R", 1); }
  void AwaitRelease() {
    char c;
    (void)!read(down_[0], &c, 1);
  }
  // In the parent.
  bool AwaitReady() {
    char c;
    return read(up_[0], &c, 1) == 1;
  }
  void Release() {
    if (!released_) (void)!write(down_[1], "Q", 1);
    released_ = true;
  }
  int Wait() {
    int st = 0;
    if (pid_ > 0) waitpid(pid_, &st, 0);
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

 private:
  int up_[2], down_[2];
  pid_t pid_ = -1;
  bool released_ = false;
};

void MakeTable(const kvtest::ScratchDir& dir, int rows, int first_code = 100000) {
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "CLIENTE", {{"CODIGO", 'C', 6}, {"NOME", 'C', 30}, {"SALDO", 'N', 10, 2}},
                 {});
  TTable t(conn, "CLIENTE");
  t.Open();
  t.CreateIndex(
      {{"CLCOD", "CODIGO", "", "", false, false}, {"CLNOME", "UPPER(NOME)", "", "", false, false}});
  for (int i = 1; i <= rows; ++i) {
    t.Append();
    t.FieldByName("CODIGO").SetAsString(std::to_string(first_code + i));
    t.FieldByName("NOME").SetAsString("Cliente " + std::to_string(i));
    t.Post();
  }
}

// Another program writing CLIENTE's rows in place, as the payroll product does: its own
// descriptor, the record and header locks only, no index kept.
class TOtherProgram {
 public:
  explicit TOtherProgram(const std::filesystem::path& dbf) {
    TFile f;
    f.Open(dbf, false);
    header_ = ReadDbfHeader(f);
    fd_ = ::open(dbf.c_str(), O_RDWR | O_CLOEXEC);
  }
  ~TOtherProgram() { ::close(fd_); }
  // Row `recno` (appended past the last one when it is the count plus one), under its lock.
  void WriteRow(uint32_t recno, const std::string& code, const std::string& name) {
    const bool append = recno > header_.recordCount;
    const uint64_t lock = append ? kHeaderLockOffset : RecordLockOffset(recno);
    ASSERT_TRUE(Lock(lock, F_WRLCK));
    std::string row(header_.recordLength, ' ');
    PutFieldText(header_.fields[0], row.data(), code);
    PutFieldText(header_.fields[1], row.data(), name);
    PutFieldNumber(header_.fields[2], row.data(), 0);
    if (append) row += '\x1A';
    ASSERT_EQ(
        ::pwrite(fd_, row.data(), row.size(), static_cast<off_t>(header_.RecordOffset(recno))),
        static_cast<ssize_t>(row.size()));
    if (append) {
      header_.recordCount = recno;
      const unsigned char count[4] = {
          static_cast<unsigned char>(recno), static_cast<unsigned char>(recno >> 8),
          static_cast<unsigned char>(recno >> 16), static_cast<unsigned char>(recno >> 24)};
      ASSERT_EQ(::pwrite(fd_, count, 4, 4), 4);
    }
    Lock(lock, F_UNLCK);
  }

 private:
  bool Lock(uint64_t offset, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = 1;
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
  }
  TDbfHeader header_;
  int fd_ = -1;
};

}  // namespace

TEST(XBaseLocks, RecordLockHeldByAnotherProcessIsRefused) {
  kvtest::ScratchDir dir("xblock");
  MakeTable(dir, 5);
  TChild child([&](TChild& self) {
    TConnection c(dir.path().string());
    TTable t(c, "CLIENTE");
    t.Open();
    t.First();
    t.Edit();  // holds record 1
    t.FieldByName("NOME").SetAsString("em edição pelo outro processo");
    self.Ready();
    self.AwaitRelease();
    t.Post();
  });
  ASSERT_TRUE(child.AwaitReady());
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable t(conn, "CLIENTE");
  t.Open();
  t.First();
  EXPECT_TRUE(t.IsRecordLocked(1));
  EXPECT_FALSE(t.TryEdit());
  EXPECT_EQ(t.State(), TDataSetState::Browse);
  try {
    t.Edit();
    FAIL() << "Edit deveria ser recusado";
  } catch (const ELockRefused& e) {
    EXPECT_NE(std::string(e.what()).find("em uso por outro usuário"), std::string::npos)
        << e.what();
  }
  // Other rows stay free.
  t.Next();
  ASSERT_TRUE(t.TryEdit());
  t.FieldByName("SALDO").SetAsFloat(10);
  t.Post();
  child.Release();
  EXPECT_EQ(child.Wait(), 0);
  t.First();
  EXPECT_FALSE(t.IsRecordLocked(1));
  ASSERT_TRUE(t.TryEdit());
  EXPECT_EQ(t.FieldByName("NOME").AsString(), "em edição pelo outro processo");
  t.Cancel();
}

TEST(XBaseLocks, UserLockOnTheFirstEmployerRow) {
  kvtest::ScratchDir dir("xbuser");
  xbtest::CopySample(dir.path());
  auto company = dir.path() / "FIRMA1";
  // The first instance keeps the first ES_1000 row in edit while it lives.
  TChild first([&](TChild& self) {
    TConnection c(company.string());
    TTable es1000(c, "ES_1000");
    es1000.Open();
    es1000.First();
    es1000.Edit();
    self.Ready();
    self.AwaitRelease();
    es1000.Cancel();
  });
  ASSERT_TRUE(first.AwaitReady());
  TConnection conn(company.string());
  TTable es1000(conn, "ES_1000");
  es1000.Open();
  es1000.First();
  bool in_edit = false;
  try {
    es1000.Edit();
    in_edit = true;
  } catch (const ELockRefused&) {
  }
  EXPECT_FALSE(in_edit);
  EXPECT_NE(es1000.State(), TDataSetState::Edit);
  first.Release();
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_TRUE(es1000.TryEdit());
  es1000.Cancel();
}

TEST(XBaseLocks, HeaderLockHeldByAnotherProcessBlocksAppend) {
  kvtest::ScratchDir dir("xbhead");
  MakeTable(dir, 3);
  TChild child([&](TChild& self) {
    TConnection c(dir.path().string());
    TTable t(c, "CLIENTE");
    t.Open();
    if (!t.TryLockHeader()) throw std::runtime_error("sem o cabeçalho");
    self.Ready();
    self.AwaitRelease();
    t.UnlockHeader();
  });
  ASSERT_TRUE(child.AwaitReady());
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  conn.LockTimeoutMs = 150;
  TTable t(conn, "CLIENTE");
  t.Open();
  EXPECT_FALSE(t.TryLockHeader());
  t.Append();
  t.FieldByName("CODIGO").SetAsString("900001");
  EXPECT_THROW(t.Post(), ELockRefused);
  EXPECT_EQ(t.State(), TDataSetState::Insert);  // the row is still there to post again
  EXPECT_EQ(t.RecordCount(), 3u);
  child.Release();
  EXPECT_EQ(child.Wait(), 0);
  t.Post();
  EXPECT_EQ(t.RecordCount(), 4u);
  EXPECT_TRUE(t.CheckIndexes(true).empty());
}

TEST(XBaseLocks, TwoProcessesAppendingAndEditingKeepTableAndIndexesWhole) {
  kvtest::ScratchDir dir("xbrace");
  MakeTable(dir, 50);
  auto worker = [&](int base) {
    return [&, base](TChild& self) {
      TConnection c(dir.path().string());
      c.SyncWrites = false;
      c.LockTimeoutMs = 10000;
      TTable t(c, "CLIENTE", {{}, "CLCOD"});
      t.Open();
      self.Ready();
      self.AwaitRelease();
      for (int i = 0; i < 150; ++i) {
        t.Append();
        t.FieldByName("CODIGO").SetAsString(std::to_string(base + i));
        t.FieldByName("NOME").SetAsString("Processo " + std::to_string(base));
        t.Post();
        // Move an existing key as well (rows 1..50 are shared, so retry on a lock).
        if (t.GoTo(1 + (i * 7 + base) % 50) && t.TryEdit()) {
          t.FieldByName("CODIGO").SetAsString(std::to_string(base + 500 + i));
          t.Post();
        }
      }
    };
  };
  TChild a(worker(200000));
  TChild b(worker(300000));
  ASSERT_TRUE(a.AwaitReady());
  ASSERT_TRUE(b.AwaitReady());
  a.Release();
  b.Release();
  EXPECT_EQ(a.Wait(), 0);
  EXPECT_EQ(b.Wait(), 0);
  TConnection conn(dir.path().string());
  TTable t(conn, "CLIENTE", {{}, "CLCOD"});
  t.Open();
  EXPECT_EQ(t.RecordCount(), 350u);
  auto problems = t.CheckIndexes(true);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].description);
  int n = 0;
  std::string prev;
  for (t.First(); !t.Eof(); t.Next(), ++n) {
    std::string code = t.FieldByName("CODIGO").AsString();
    EXPECT_LE(prev, code);
    prev = code;
  }
  EXPECT_EQ(n, 350);
}

TEST(XBaseLocks, PagesKeptBetweenOperationsFollowAnotherProcesssWrites) {
  // A code after "1000i9" and before the next ten: "1000iA".
  auto Between = [](int i) { return std::to_string(100000 + i * 10).substr(0, 5) + "A"; };
  kvtest::ScratchDir dir("xbcache");
  MakeTable(dir, 600);
  TConnection conn(dir.path().string());
  TTable t(conn, "CLIENTE", {{}, "CLCOD"});
  t.Open();
  // Every page read once: they stay in the block cache between the seeks.
  for (int i = 1; i <= 600; ++i) ASSERT_TRUE(t.FindKey({TValue(std::to_string(100000 + i))}));
  ASSERT_GT(TFileShare::CachedBytes(), 0u);
  TChild other([&](TChild&) {
    TConnection c(dir.path().string());
    TTable o(c, "CLIENTE", {{}, "CLCOD"});
    o.Open();
    for (int i = 1; i <= 40; ++i) {  // new keys between the old ones, and old keys moved
      o.Append();
      o.FieldByName("CODIGO").SetAsString(Between(i));
      o.Post();
      ASSERT_TRUE(o.FindKey({TValue(std::to_string(100000 + i * 10))}));
      o.Edit();
      o.FieldByName("CODIGO").SetAsString("9" + std::to_string(i));
      o.Post();
    }
  });
  ASSERT_EQ(other.Wait(), 0);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_TRUE(t.FindKey({TValue(Between(i))})) << i;
    EXPECT_FALSE(t.FindKey({TValue(std::to_string(100000 + i * 10))})) << i;
    EXPECT_TRUE(t.FindKey({TValue("9" + std::to_string(i))})) << i;
  }
  EXPECT_TRUE(t.CheckIndexes(true).empty());
}

// An index's pages outlive its last close, for the next open of the same file: another
// process's writes in between (the counter moved), and other bytes put in the same file
// with the same counter (a copy of another company's tables laid over these), are read anew.
TEST(XBaseLocks, PagesKeptAfterTheLastCloseFollowTheFile) {
  kvtest::ScratchDir dir("xbkept");
  kvtest::ScratchDir other_company("xbkept2");
  MakeTable(dir, 600);
  MakeTable(other_company, 600, 200000);  // the same writes: the same counter
  TConnection conn(dir.path().string());
  auto SeekAll = [&](int first_code) {
    TTable t(conn, "CLIENTE", {{}, "CLCOD"});
    t.Open();
    int found = 0;
    for (int i = 1; i <= 600; ++i) {
      if (!t.FindKey({TValue(std::to_string(first_code + i))})) continue;
      EXPECT_EQ(t.FieldByName("CODIGO").AsString(), std::to_string(first_code + i));
      ++found;
    }
    EXPECT_TRUE(t.CheckIndexes(true).empty());
    return found;
  };  // each closes the table: the pages stay cached
  ASSERT_EQ(SeekAll(100000), 600);
  ASSERT_GT(TFileShare::CachedBytes(), 0u);

  // The other company's tables copied over these files, in place.
  auto Counter = [](const std::filesystem::path& cdx) {
    TFile f;
    f.Open(cdx, false);
    unsigned char b[4];
    f.ReadExact(8, b, 4, "contador");
    return b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24;
  };
  auto Inode = [](const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
  };
  const auto inode = Inode(dir.path() / "CLIENTE.CDX");
  for (const char* name : {"CLIENTE.DBF", "CLIENTE.CDX"})
    std::filesystem::copy_file(other_company.path() / name, dir.path() / name,
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(Inode(dir.path() / "CLIENTE.CDX"), inode);
  ASSERT_EQ(Counter(dir.path() / "CLIENTE.CDX"), Counter(other_company.path() / "CLIENTE.CDX"));
  EXPECT_EQ(SeekAll(100000), 0);
  EXPECT_EQ(SeekAll(200000), 600);

  TChild writer([&](TChild&) {
    TConnection c(dir.path().string());
    TTable o(c, "CLIENTE", {{}, "CLCOD"});
    o.Open();
    for (int i = 1; i <= 600; i += 3) {
      if (!o.FindKey({TValue(std::to_string(200000 + i))})) throw std::runtime_error("sem a chave");
      o.Edit();
      o.FieldByName("CODIGO").SetAsString(std::to_string(300000 + i));
      o.Post();
    }
  });
  ASSERT_EQ(writer.Wait(), 0);
  EXPECT_EQ(SeekAll(200000), 400);
  EXPECT_EQ(SeekAll(300000), 200);
}

// While this process holds a table's write lock (a write unit here) it keeps the table's
// blocks; another program still writes rows in place under its own record and header locks.
// What is read under a lock this process takes is the file's: the row an edit starts from,
// the count an append goes after. Once the write lock is let go, a read without any lock
// sees the other program's latest bytes.
TEST(XBaseLocks, TableBlocksKeptUnderTheWriteLockFollowAnotherProgramsWrites) {
  kvtest::ScratchDir dir("xbheld");
  MakeTable(dir, 20);
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable t(conn, "CLIENTE", {{}, "CLCOD"});
  t.Open();
  TOtherProgram other(dir.path() / "CLIENTE.DBF");
  auto Name = [&](const std::string& code) {
    EXPECT_TRUE(t.FindKey({TValue(code)})) << code;
    return t.FieldByName("NOME").AsString();
  };
  {
    TWriteUnit unit(conn);
    ASSERT_TRUE(t.FindKey({TValue("100001")}));
    t.Edit();
    t.FieldByName("NOME").SetAsString("pela unidade");
    t.Post();  // the unit holds the write lock from here on
    for (int i = 2; i <= 20; ++i)
      EXPECT_EQ(Name(std::to_string(100000 + i)), "Cliente " + std::to_string(i));
    other.WriteRow(5, "100005", "mudado pelo outro");
    other.WriteRow(21, "200021", "incluso pelo outro");
    ASSERT_TRUE(t.FindKey({TValue("100005")}));
    t.Edit();
    EXPECT_EQ(t.FieldByName("NOME").AsString(), "mudado pelo outro");
    t.Cancel();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("300022");
    t.Post();
    EXPECT_EQ(t.RecNo(), 22u);
    unit.Commit();
  }
  other.WriteRow(7, "100007", "mudado depois");
  EXPECT_EQ(Name("100007"), "mudado depois");

  TTable natural(conn, "CLIENTE", {{}, "", true});
  natural.Open();
  std::vector<std::string> rows;
  for (natural.First(); !natural.Eof(); natural.Next())
    rows.push_back(natural.FieldByName("CODIGO").AsString() + " " +
                   natural.FieldByName("NOME").AsString());
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[0], "100001 pela unidade");
  EXPECT_EQ(rows[4], "100005 mudado pelo outro");
  EXPECT_EQ(rows[20], "200021 incluso pelo outro");
  EXPECT_EQ(rows[21], "300022 ");
}

namespace {

// A unit of `conn` editing CLIENTE's row `code`: the unit holds the table's write lock from
// the edit's Post until `hold` returns, then commits.
void EditaNaUnidade(TConnection& conn, const std::string& code, const std::string& name,
                    const std::function<void()>& hold = {}) {
  TTable t(conn, "CLIENTE", {{}, "CLCOD"});
  t.Open();
  TWriteUnit unit(conn);
  if (!t.FindKey({TValue(code)})) throw std::runtime_error("sem a linha " + code);
  t.Edit();
  t.FieldByName("NOME").SetAsString(name);
  t.Post();
  if (hold) hold();
  unit.Commit();
}

}  // namespace

// The file a unit takes a table's write lock through is kept open for the next unit: the
// lock still excludes a unit of a child of fork() (which must not take it through the
// parent's file) and, once the table file is made anew, is taken on the new one.
TEST(XBaseLocks, AUnitsWriteLockExcludesOtherProcessesThroughTheFileKeptBetweenUnits) {
  kvtest::ScratchDir dir("xbkept");
  MakeTable(dir, 3);
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  conn.LockTimeoutMs = 150;
  EditaNaUnidade(conn, "100001", "primeira unidade");  // leaves its file kept

  {
    TChild child([&](TChild& self) {
      TConnection c(dir.path().string());
      c.SyncWrites = false;
      EditaNaUnidade(c, "100002", "pelo filho", [&] {
        self.Ready();
        self.AwaitRelease();
      });
    });
    ASSERT_TRUE(child.AwaitReady());
    EXPECT_THROW(EditaNaUnidade(conn, "100003", "durante o filho"), ELockRefused);
    child.Release();
    EXPECT_EQ(child.Wait(), 0);
  }
  EditaNaUnidade(conn, "100003", "depois do filho");

  // CLIENTE made anew (another inode) while this process keeps the old one's file.
  for (const char* nome : {"CLIENTE.DBF", "CLIENTE.CDX"})
    std::filesystem::remove(dir.path() / nome);
  MakeTable(dir, 3, 500000);
  EditaNaUnidade(conn, "500001", "na tabela nova", [&] {
    TChild child([&](TChild&) {
      TConnection c(dir.path().string());
      c.SyncWrites = false;
      c.LockTimeoutMs = 150;
      try {
        EditaNaUnidade(c, "500002", "pelo filho");
      } catch (const ELockRefused&) {
        return;  // the parent's unit holds the new file's lock
      }
      throw std::runtime_error("o filho gravou durante a unidade do pai");
    });
    EXPECT_EQ(child.Wait(), 0);
  });

  TTable t(conn, "CLIENTE", {{}, "CLCOD"});
  t.Open();
  ASSERT_TRUE(t.FindKey({TValue("500001")}));
  EXPECT_EQ(t.FieldByName("NOME").AsString(), "na tabela nova");
  ASSERT_TRUE(t.FindKey({TValue("500002")}));
  EXPECT_EQ(t.FieldByName("NOME").AsString(), "Cliente 2");
}
