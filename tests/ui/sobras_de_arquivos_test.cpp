// A run of the program killed while it wrote a document leaves the file's
// temporary copy in the company's work folder; the next start removes it,
// and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/util/file_utils.h"
#include "tests/support/outro_processo.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

std::vector<std::string> Temporarios(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) {
    long pid = 0;
    if (IsTempFileName(e.path().filename().string(), pid))
      nomes.push_back(e.path().filename().string());
  }
  return nomes;
}

TEST(SobrasDeArquivos, InicioRemoveOTemporarioDeUmaGravacaoInterrompida) {
  TProgramaTeste t;
  const fs::path trabalho = t.Empresa() / "DocseSocial";
  const fs::path empregador = trabalho / "12345678000195";
  fs::create_directories(empregador);
  // Killed while writing a query's answer and an event's document.
  for (const fs::path& arquivo : {trabalho / "eSocial-sit.xml", empregador / "S-1000.xml"}) {
    ASSERT_TRUE(MorreGravando([&] { WriteLogFile(arquivo.string(), std::string(128 * 1024, 'x')); },
                              64 * 1024));
    ASSERT_EQ(Temporarios(arquivo.parent_path()).size(), 1u) << arquivo;
  }
  // The user's own files, whatever their names.
  const std::vector<fs::path> doUsuario = {trabalho / "notas.tmp", trabalho / "eSocial-sit.xml.tmp",
                                           empregador / "copia.tmp2"};
  for (const fs::path& f : doUsuario) std::ofstream(f) << "do usuário";

  ASSERT_TRUE(t.Abre()) << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  EXPECT_TRUE(Temporarios(trabalho).empty());
  EXPECT_TRUE(Temporarios(empregador).empty());
  for (const fs::path& f : doUsuario) EXPECT_TRUE(fs::exists(f)) << f;
}

}  // namespace
}  // namespace kvtest
