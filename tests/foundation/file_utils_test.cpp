#include "foundation/util/file_utils.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <vector>

#include "foundation/util/errors.h"
#include "tests/support/files.h"
#include "tests/support/outro_processo.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(FileUtils, EnsureTrailingBackslash) {
  EXPECT_EQ(EnsureTrailingBackslash("  /tmp/x  "), "/tmp/x/");
  EXPECT_EQ(EnsureTrailingBackslash("/tmp/x/"), "/tmp/x/");
  EXPECT_EQ(EnsureTrailingBackslash("C:\\KV\\Schemas"), "C:/KV/Schemas/");
  EXPECT_EQ(EnsureTrailingBackslash("   "), "");
  EXPECT_EQ(EnsureTrailingBackslash(""), "");
}

TEST(FileUtils, ApplicationPathIsExecutableFolder) {
  std::string path = ApplicationPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), '/');
  EXPECT_TRUE(fs::is_directory(path));
}

TEST(FileUtils, ReadFileBytes) {
  kvtest::ScratchDir dir;
  const std::string binary("a\0\r\n\xff", 5);
  std::ofstream(dir / "f.bin", std::ios::binary) << binary;
  std::string bytes = "stale";
  EXPECT_TRUE(ReadFileBytes(dir / "f.bin", bytes));
  EXPECT_EQ(bytes, binary);
  bytes = "stale";
  EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes));
  EXPECT_EQ(bytes, "");
}

TEST(FileUtils, WriteToFile) {
  kvtest::ScratchDir dir;
  std::string file = (dir / "sub/deep/f.xml").string();
  EXPECT_THROW(WriteToFile(file, "abc", false, false), EFileError);  // folder missing
  WriteToFile(file, "abc", false, true, true);
  EXPECT_EQ(kvtest::FileText(file), "abc\r\n");
  WriteToFile(file, "def", true, false);
  EXPECT_EQ(kvtest::FileText(file), "abc\r\ndef");
  WriteToFile(file, "", false, false);  // empty data on an existing file: untouched
  EXPECT_EQ(kvtest::FileText(file), "abc\r\ndef");
  WriteToFile(file, "new", false, false);
  EXPECT_EQ(kvtest::FileText(file), "new");
  WriteToFile("", "x");  // no file name: nothing
  // No stray temporary files are left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sub/deep"), fs::directory_iterator()), 1);
  // Appending to a file not there yet makes it (and its folder when asked).
  const std::string novo = (dir / "sub/other/g.log").string();
  EXPECT_THROW(WriteToFile(novo, "x", true, false), EFileError);
  WriteToFile(novo, "x", true, true, true);
  WriteToFile(novo, "y", true);
  EXPECT_EQ(kvtest::FileText(novo), "x\r\ny");
  WriteToFile((dir / "sub/other/h.log").string(), "", false, false);  // empty data, no file
  EXPECT_EQ(kvtest::FileText(dir / "sub/other/h.log"), "");
}

TEST(FileUtils, FailedWriteLeavesNoPartialFile) {
  kvtest::ScratchDir dir;
  // The target name is taken by a folder: the write fails after the data
  // went to the temporary file, which must not stay behind.
  fs::create_directories(dir / "f.txt" / "inner");
  EXPECT_THROW(WriteToFile((dir / "f.txt").string(), "new"), EFileError);
  EXPECT_TRUE(fs::is_directory(dir / "f.txt" / "inner"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// An exchange log: folders made, the old content replaced whole, a failed write
// leaving the old state and no temporary file.
TEST(FileUtils, WriteLogFileReplacesWholeAndFailsCleanly) {
  kvtest::ScratchDir dir;
  const std::string file = (dir / "logs/2019/ret-sit.xml").string();
  WriteLogFile(file, "<a/>");
  WriteLogFile(file, "<resposta/>");
  EXPECT_EQ(kvtest::FileText(file), "<resposta/>");
  fs::create_directories(dir / "logs/2019/pasta.xml");
  EXPECT_THROW(WriteLogFile((dir / "logs/2019/pasta.xml").string(), "x"), EFileError);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "logs/2019"), fs::directory_iterator()), 2);
}

// A batch shows nothing until it is committed, then every file at once; a batch dropped
// before its commit leaves the old contents and no temporary file behind.
TEST(FileUtils, FileBatchAppearsWholeAtCommit) {
  kvtest::ScratchDir dir;
  WriteToFile((dir / "a.xml").string(), "old");
  {
    TFileBatch lote;
    lote.Write((dir / "a.xml").string(), "new a", true);
    lote.Write((dir / "sub/b.xml").string(), "new b");
    EXPECT_EQ(lote.Count(), 2u);
    EXPECT_EQ(kvtest::FileText(dir / "a.xml"), "old");
    EXPECT_FALSE(fs::exists(dir / "sub/b.xml"));
  }
  EXPECT_EQ(kvtest::FileText(dir / "a.xml"), "old");
  EXPECT_EQ(kvtest::EntriesIn(dir / "sub"), 0);

  TFileBatch lote;
  lote.Write((dir / "a.xml").string(), "new a", true);
  lote.Write((dir / "sub/b.xml").string(), "new b");
  fs::create_directories(dir / "c.xml");
  EXPECT_THROW(lote.Write((dir / "c.xml").string(), "c"), EFileError);
  lote.Commit();
  EXPECT_EQ(lote.Count(), 0u);
  EXPECT_EQ(kvtest::FileText(dir / "a.xml"), "new a\r\n");
  EXPECT_EQ(kvtest::FileText(dir / "sub/b.xml"), "new b");
  EXPECT_EQ(kvtest::EntriesIn(dir.path()), 3);  // a.xml, sub, c.xml
  EXPECT_EQ(kvtest::EntriesIn(dir / "sub"), 1);
}

// A batch makes each folder once; one removed between two files of the batch is made
// again, and an empty text with its line break is written whole.
TEST(FileUtils, FileBatchFolderRemovedBetweenWrites) {
  kvtest::ScratchDir dir;
  TFileBatch lote;
  lote.Write((dir / "lote/a.xml").string(), "a", true);
  lote.Commit();
  fs::remove_all(dir / "lote");
  lote.Write((dir / "lote/b.xml").string(), "", true);
  lote.Write((dir / "lote/c.xml").string(), std::string(100000, 'c'), true);
  lote.Commit();
  EXPECT_EQ(kvtest::FileText(dir / "lote/b.xml"), "\r\n");
  EXPECT_EQ(kvtest::FileText(dir / "lote/c.xml"), std::string(100000, 'c') + "\r\n");
  EXPECT_EQ(kvtest::EntriesIn(dir / "lote"), 2);
}

// Batches of any size: every file arrives whole, and no descriptor outlives the batch,
// committed or dropped.
TEST(FileUtils, FileBatchOfAnySizeLeavesNoDescriptorOpen) {
  kvtest::ScratchDir dir;
  auto abertos = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
  };
  const auto antes = abertos();
  for (const std::size_t n : {1, 4, 5, 12}) {
    SCOPED_TRACE(n);
    const fs::path pasta = dir / ("lote" + std::to_string(n));
    {
      TFileBatch descartado;
      for (std::size_t i = 0; i < n; ++i)
        descartado.Write((pasta / ("x" + std::to_string(i))).string(), "x");
    }
    TFileBatch lote;
    for (std::size_t i = 0; i < n; ++i)
      lote.Write((pasta / (std::to_string(i) + ".xml")).string(), std::to_string(i));
    lote.Commit();
    EXPECT_EQ(kvtest::EntriesIn(pasta), static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_EQ(kvtest::FileText(pasta / (std::to_string(i) + ".xml")), std::to_string(i));
    EXPECT_EQ(abertos(), antes);
  }
}

// Either way of writing new files, with the names looked at by Write() or by the commit,
// gives the same files: a new name gets its text, a name taken before Write() or after it
// gets the whole new text in place of the old, and nothing else is left in the folder. A
// file that cannot be written whole (here: past the process's file size limit) is not left
// behind, new or not, and a taken name keeps its old text.
TEST(FileUtils, FileBatchNewFilesInPlaceOrBeside) {
  for (const auto nomes : {TFileBatch::TNomes::NaEscrita, TFileBatch::TNomes::NoCommit})
    for (const TFileBatch::TNovos novos :
         {TFileBatch::TNovos::AoLado, TFileBatch::TNovos::NoLugar}) {
      SCOPED_TRACE(novos == TFileBatch::TNovos::NoLugar ? "in place" : "beside");
      SCOPED_TRACE(nomes == TFileBatch::TNomes::NoCommit ? "names at the commit"
                                                         : "names at Write");
      kvtest::ScratchDir dir;
      WriteToFile((dir / "velho.xml").string(), "old");
      TFileBatch lote(nomes);
      lote.Write((dir / "novo.xml").string(), "n", true);
      lote.Write((dir / "velho.xml").string(), "v");
      lote.Write((dir / "tarde.xml").string(), "t");
      WriteToFile((dir / "tarde.xml").string(), "taken after Write");
      lote.Commit(novos);
      EXPECT_EQ(kvtest::FileText(dir / "novo.xml"), "n\r\n");
      EXPECT_EQ(kvtest::FileText(dir / "velho.xml"), "v");
      EXPECT_EQ(kvtest::FileText(dir / "tarde.xml"), "t");
      EXPECT_EQ(kvtest::EntriesIn(dir.path()), 3);

      kvtest::EmOutroProcesso([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{4, 4};
        if (setrlimit(RLIMIT_FSIZE, &limite) != 0) return false;
        int falhas = 0;
        TFileBatch pequenoEGrande(nomes);
        pequenoEGrande.Write((dir / "pequeno.xml").string(), "ok");
        pequenoEGrande.Write((dir / "grande.xml").string(), std::string(100, 'g'));
        TFileBatch velho(nomes);
        velho.Write((dir / "velho.xml").string(), std::string(100, 'v'));
        for (TFileBatch* b : {&pequenoEGrande, &velho}) {
          try {
            b->Commit(novos);
          } catch (const EFileError&) {
            ++falhas;
          }
        }
        return falhas == 2;
      });
      EXPECT_EQ(kvtest::FileText(dir / "pequeno.xml"), "ok");
      EXPECT_FALSE(fs::exists(dir / "grande.xml"));
      EXPECT_EQ(kvtest::FileText(dir / "velho.xml"), "v");
      EXPECT_EQ(kvtest::EntriesIn(dir.path()), 4);  // novo, velho, tarde, pequeno
    }
}

// A name a folder has is refused by Write() where the batch looks at names there, and
// by the commit where it leaves them to it: the files before it are written, the folder
// stays as it was, nothing is left beside it, and it and the files after it stay pending.
// A folder made after Write() fails the commit the same way.
TEST(FileUtils, FileBatchNameOfAFolder) {
  struct Caso {
    const char* nome;
    TFileBatch::TNomes nomes;
    TFileBatch::TNovos novos;
    bool pastaAntesDoWrite;
  };
  const Caso casos[] = {
      {"names at Write", TFileBatch::TNomes::NaEscrita, TFileBatch::TNovos::AoLado, true},
      {"names at Write, folder made after it", TFileBatch::TNomes::NaEscrita,
       TFileBatch::TNovos::NoLugar, false},
      {"names at the commit, beside", TFileBatch::TNomes::NoCommit, TFileBatch::TNovos::AoLado,
       true},
      {"names at the commit, in place", TFileBatch::TNomes::NoCommit, TFileBatch::TNovos::NoLugar,
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::ScratchDir dir;
    if (c.pastaAntesDoWrite) fs::create_directories(dir / "b.xml/dentro");
    TFileBatch lote(c.nomes);
    lote.Write((dir / "a.xml").string(), "a");
    const bool recusadoNoWrite = c.nomes == TFileBatch::TNomes::NaEscrita && c.pastaAntesDoWrite;
    if (recusadoNoWrite) {
      EXPECT_THROW(lote.Write((dir / "b.xml").string(), "b"), EFileError);
    } else {
      lote.Write((dir / "b.xml").string(), "b");
    }
    lote.Write((dir / "c.xml").string(), "c");
    if (!c.pastaAntesDoWrite) fs::create_directories(dir / "b.xml/dentro");
    if (recusadoNoWrite) {
      lote.Commit(c.novos);
      EXPECT_EQ(kvtest::FileText(dir / "c.xml"), "c");
    } else {
      try {
        lote.Commit(c.novos);
        ADD_FAILURE() << "committed over a folder";
      } catch (const EFileError& e) {
        EXPECT_TRUE(std::string(e.what()).ends_with("b.xml: é uma pasta")) << e.what();
      }
      EXPECT_EQ(lote.Count(), 2u);
      EXPECT_FALSE(fs::exists(dir / "c.xml"));
    }
    EXPECT_EQ(kvtest::FileText(dir / "a.xml"), "a");
    EXPECT_TRUE(fs::is_directory(dir / "b.xml/dentro"));
    EXPECT_EQ(kvtest::EntriesIn(dir.path()), recusadoNoWrite ? 3 : 2);
  }
}

TEST(FileUtils, DeleteFilesByMask) {
  kvtest::ScratchDir dir;
  for (const char* name : {"a.xml", "B.XML", "c.txt", "d.xml.bak"})
    WriteToFile((dir / name).string(), "x");
  fs::create_directories(dir / "sub.xml");
  DeleteFilesByMask((dir / "*.xml").string());
  EXPECT_FALSE(fs::exists(dir / "a.xml"));
  EXPECT_FALSE(fs::exists(dir / "B.XML"));
  EXPECT_TRUE(fs::exists(dir / "c.txt"));
  EXPECT_TRUE(fs::exists(dir / "d.xml.bak"));
  EXPECT_TRUE(fs::exists(dir / "sub.xml"));
  DeleteFilesByMask((dir / "missing-folder/*.xml").string(), true);  // nothing to delete
}

}  // namespace

namespace {

// Names of the temporary files a writer leaves beside the file it writes
// (its process and random digits, as it prints them), told from every name
// that merely resembles one.
TEST(FileUtils, TempFileNames) {
  struct TCaso {
    const char* nome;
    bool temporario;
    long pid;
  };
  const TCaso casos[] = {
      {"eSocial-sit.xml.tmp4242-123456789", true, 4242},
      {"a.tmp1-0", true, 1},
      {"copia_folha.tmp2023-12", true, 2023},      // the pattern (the sweep asks for ".xml" too)
      {"eSocial-sit.xml.tmp123456789", false, 0},  // no writer
      {"anotacao2.xml.tmp7", false, 0},
      {"relatorio.tmp2024-05", false, 0},  // a leading zero: not printed by a writer
      {"a.xml.tmp042-5", false, 0},
      {"a.xml.tmp0-5", false, 0},
      {"a.xml.tmp42-1234567890", false, 0},  // ten digits
      {"a.xml.tmp1234567890-1", false, 0},
      {"eSocial-sit.xml.tmp", false, 0},
      {"notas.tmp", false, 0},
      {".tmp12-1", false, 0},
      {"a.tmpx12", false, 0},
      {"a.tmp12-", false, 0},
      {"a.tmp-12", false, 0},
      {"a.tmp12-3x", false, 0},
      {"a.tmp12_3", false, 0},
      {"copia.tmp2", false, 0},
      {"lote.xml", false, 0},
  };
  for (const TCaso& c : casos) {
    long pid = -1;
    EXPECT_EQ(IsTempFileName(c.nome, pid), c.temporario) << c.nome;
    if (c.temporario) {
      EXPECT_EQ(pid, c.pid) << c.nome;
    }
  }
}

// What a writer killed in the middle of a write leaves beside the file is
// removed; a running writer's recent file, a file of another final name, a
// link (even to such a file) and every other name stay; an old temporary
// file of a running writer goes. The files removed are named.
TEST(FileUtils, AbandonedTempFilesRemoved) {
  kvtest::ScratchDir dir;
  const fs::path alvo = dir / "eSocial-sit.xml";
  ASSERT_TRUE(kvtest::MorreGravando(
      [&] { WriteToFile(alvo.string(), std::string(128 * 1024, 'x')); }, 4096));
  std::vector<std::string> deixados;
  for (const auto& e : fs::directory_iterator(dir.path()))
    deixados.push_back(e.path().filename().string());
  ASSERT_EQ(deixados.size(), 1u);
  long pid = 0;
  ASSERT_TRUE(IsTempFileName(deixados[0], pid)) << deixados[0];
  EXPECT_FALSE(fs::exists(alvo));

  const std::string vivo = "lote.xml.tmp" + std::to_string(::getpid()) + "-7";
  const std::vector<std::string> ficam = {"notas.tmp",
                                          "eSocial-sit.xml.tmp",
                                          "a.tmp12-3x",
                                          vivo,
                                          "antigo.xml.tmp55",
                                          "relatorio.tmp2024-05",
                                          "velho.xml.tmp66",
                                          "copia_folha.tmp999999998-1",
                                          "ligacao.xml.tmp999999998-2"};
  const std::vector<std::string> velhos = {"velho.xml.tmp" + std::to_string(::getpid()) + "-8"};
  for (const std::string& nome : ficam)
    if (nome.rfind("ligacao", 0) != 0) std::ofstream(dir / nome) << "x";
  // A link named as the file of a writer that does not run (no process has
  // that number), to a file of the user's.
  fs::create_symlink(dir / "notas.tmp", dir / "ligacao.xml.tmp999999998-2");
  for (const std::string& nome : velhos) {
    std::ofstream(dir / nome) << "x";
    fs::last_write_time(dir / nome, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }

  const std::vector<fs::path> removidos = RemoveAbandonedTempFiles(dir.path(), ".xml");
  std::vector<std::string> nomes;
  for (const fs::path& r : removidos) nomes.push_back(r.filename().string());
  std::sort(nomes.begin(), nomes.end());
  std::vector<std::string> esperadosFora = velhos;
  esperadosFora.push_back(deixados[0]);
  std::sort(esperadosFora.begin(), esperadosFora.end());
  EXPECT_EQ(nomes, esperadosFora);
  std::vector<std::string> restam;
  for (const auto& e : fs::directory_iterator(dir.path()))
    restam.push_back(e.path().filename().string());
  std::sort(restam.begin(), restam.end());
  std::vector<std::string> esperados = ficam;
  std::sort(esperados.begin(), esperados.end());
  EXPECT_EQ(restam, esperados);
  EXPECT_TRUE(fs::is_symlink(dir / "ligacao.xml.tmp999999998-2"));
  EXPECT_EQ(kvtest::FileText(dir / "notas.tmp"), "x");
  EXPECT_TRUE(RemoveAbandonedTempFiles(dir / "nenhuma").empty());
}

}  // namespace
