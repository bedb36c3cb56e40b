// A connection finds its folder's files by name in any case, and sees every change another
// program makes to the folder between two lookups.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/xbase/connection.h"
#include "platform/xbase/errors.h"
#include "platform/xbase/table.h"
#include "tests/support/scratch_dir.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace {

// The folder's change time an hour back: a listing taken now is trusted until the folder
// changes again.
void AgeFolder(const fs::path& dir) {
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

TEST(XBaseConnection, LookupsSeeFilesMadeRemovedAndRenamedSince) {
  kvtest::ScratchDir dir;
  TConnection conn(dir.path().string());
  conn.SyncWrites = false;
  TTable::Create(conn, "PROD", {{"CODIGO", 'C', 8}}, {});
  AgeFolder(dir.path());
  EXPECT_EQ(conn.Resolve("prod"), dir / "PROD.DBF");
  EXPECT_TRUE(conn.Resolve("nota", ".TXT").empty());

  // Another program's changes, each seen by the next lookup.
  std::ofstream(dir / "nota.txt") << "x";
  EXPECT_EQ(conn.Resolve("NOTA", ".TXT"), dir / "nota.txt");
  AgeFolder(dir.path());
  EXPECT_EQ(conn.Resolve("NOTA", ".TXT"), dir / "nota.txt");
  fs::rename(dir / "PROD.DBF", dir / "prod.dbf");
  EXPECT_EQ(conn.Resolve("PROD"), dir / "prod.dbf");
  AgeFolder(dir.path());
  fs::remove(dir / "prod.dbf");
  EXPECT_TRUE(conn.Resolve("PROD").empty());
  EXPECT_THROW(TTable(conn, "PROD").Open(), EXBaseError);
  // A table removed is made again under its name.
  AgeFolder(dir.path());
  EXPECT_TRUE(conn.Resolve("PROD").empty());
  std::ofstream(dir / "outro.txt") << "x";  // the folder changes after the listing
  TTable::Create(conn, "PROD", {{"CODIGO", 'C', 8}}, {});
  TTable t(conn, "PROD");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0u);
}

}  // namespace
