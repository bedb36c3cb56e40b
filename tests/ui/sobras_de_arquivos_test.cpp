// A run of the program killed while it wrote a document leaves the file's
// temporary copy in the company's work folder; the next start removes it,
// and nothing else: no name that merely resembles it, no link.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/util/file_utils.h"
#include "tests/support/files.h"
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

// Killed while writing a query's answer and an event's document (in the work
// folder and the employer's): the next start removes those two temporary
// copies and says so in its log. Every other name stays: the clerk's files
// that look like them, a running writer's fresh copy, a link named like a
// killed writer's copy (and the file it leads to), and what lies in a folder
// reached through a link.
TEST(SobrasDeArquivos, InicioRemoveSoOTemporarioDeUmaGravacaoInterrompida) {
  TProgramaTeste t;
  const fs::path trabalho = t.Empresa() / "DocseSocial";
  const fs::path empregador = trabalho / "12345678000195";
  const fs::path logs = trabalho / "Logsxml";
  const fs::path fora = t.Raiz() / "fora";
  fs::create_directories(empregador);
  fs::create_directories(logs);
  fs::create_directories(fora);
  std::vector<fs::path> abandonados;
  for (const fs::path& arquivo : {trabalho / "eSocial-sit.xml", empregador / "S-1000.xml"}) {
    ASSERT_TRUE(MorreGravando([&] { WriteLogFile(arquivo.string(), std::string(128 * 1024, 'x')); },
                              64 * 1024));
    const std::vector<std::string> nomes = Temporarios(arquivo.parent_path());
    ASSERT_EQ(nomes.size(), 1u) << arquivo;
    abandonados.push_back(arquivo.parent_path() / nomes[0]);
  }
  // No process has the number 999999998: its "writer" does not run.
  const std::string semEscritor = ".tmp999999998-1";
  const std::vector<fs::path> doUsuario = {
      trabalho / "notas.tmp", trabalho / "eSocial-sit.xml.tmp", empregador / "copia.tmp2",
      trabalho / "relatorio.tmp2024-05", logs / "copia_folha.tmp2023-12",
      logs / "anotacao2.xml.tmp7", trabalho / "planilha.xls.tmp999999998-1",
      fora / ("S-2200.xml" + semEscritor),
      // A running writer's fresh copy (this process writes it).
      trabalho / ("S-2206.xml.tmp" + std::to_string(::getpid()) + "-42")};
  for (const fs::path& f : doUsuario) std::ofstream(f) << "do usuário";
  // A link named as a killed writer's copy, to the clerk's file; a folder
  // reached through a link.
  const fs::path ligacao = logs / ("lote.xml" + semEscritor);
  fs::create_symlink(trabalho / "notas.tmp", ligacao);
  fs::create_directory_symlink(fora, trabalho / "pasta-ligada");

  std::vector<std::string> log;
  t.frm().Ganchos().Registra = [&log](const std::string& linha) { log.push_back(linha); };
  ASSERT_TRUE(t.Abre()) << (t.prompt.Mensagens.empty() ? "" : t.prompt.Mensagens.back());
  for (const fs::path& f : abandonados) {
    EXPECT_FALSE(fs::exists(f)) << f;
    bool dito = false;
    for (const std::string& linha : log)
      dito = dito || (linha.find("removido") != std::string::npos &&
                      linha.find(f.string()) != std::string::npos);
    EXPECT_TRUE(dito) << f << "\n" << ::testing::PrintToString(log);
  }
  for (const fs::path& f : doUsuario) EXPECT_EQ(FileText(f), "do usuário") << f;
  EXPECT_TRUE(fs::is_symlink(ligacao));
}

}  // namespace
}  // namespace kvtest
