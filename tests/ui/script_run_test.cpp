// scripts/run.sh, the README's run command, builds what it runs with one
// build command of one target: the build's progress goes once from 0 % to
// 100 % instead of starting again for each program of the demo.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace kvtest {
namespace {

void Escreve(const fs::path& arquivo, const std::string& texto, bool executavel = false) {
  fs::create_directories(arquivo.parent_path());
  std::ofstream(arquivo) << texto;
  if (executavel) fs::permissions(arquivo, fs::perms::owner_all);
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  return linhas;
}

struct TCasoRun {
  std::string argumentos;  // run.sh's command line
  std::string alvo;        // the one target built
};

void PrintTo(const TCasoRun& c, std::ostream* os) {
  *os << "run.sh " << c.argumentos;
}

class ScriptRun : public ::testing::TestWithParam<TCasoRun> {};

// The script from a copy of the source tree's scripts folder, with stand-ins
// for what it calls around the build: the dependency installer, cmake (which
// writes down each call) and the program it starts.
TEST_P(ScriptRun, UmaChamadaDeCompilacaoDeUmAlvo) {
  const TCasoRun& c = GetParam();
  ScratchDir dir("kvrun");
  const fs::path fonte = dir / "fonte", chamadas = dir / "cmake.log";
  fs::create_directories(fonte / "scripts");
  fs::copy_file(fs::path(KV_SOURCE_DIR) / "scripts" / "run.sh", fonte / "scripts" / "run.sh");
  Escreve(fonte / "scripts" / "install-deps.sh", "#!/bin/sh\nexit 0\n", true);
  Escreve(dir / "bin" / "cmake", "#!/bin/sh\necho \"$*\" >>" + ShellQuote(chamadas.string()) + "\n",
          true);
  Escreve(fonte / "build" / "app" / "ui" / "kvesocial", "#!/bin/sh\nexit 0\n", true);
  fs::create_directories(dir / "schemas");

  int status = -1;
  const std::string saida = kvtest::Run(
      "cd " + ShellQuote(dir.path().string()) +
          " && env PATH=" + ShellQuote((dir / "bin").string()) + ":\"$PATH\"" +
          " QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=" + ShellQuote((dir / "dados").string()) +
          " ESOCIAL_SCHEMAS=" + ShellQuote((dir / "schemas").string()) + " bash " +
          ShellQuote((fonte / "scripts" / "run.sh").string()) + " " + c.argumentos + " 2>&1",
      &status);
  // The demo stops after the build: the schema folder given is empty.
  EXPECT_EQ(status == 0, !c.argumentos.empty()) << saida;

  std::vector<std::string> compilacoes;
  for (const std::string& l : Linhas(FileText(chamadas)))
    if (l.find("--build") != std::string::npos) compilacoes.push_back(l);
  ASSERT_EQ(compilacoes.size(), 1u) << FileText(chamadas);
  const std::string& chamada = compilacoes[0];
  const auto alvo = chamada.find("--target ");
  ASSERT_NE(alvo, std::string::npos) << chamada;
  EXPECT_EQ(chamada.substr(alvo + 9), c.alvo) << chamada;
}

INSTANTIATE_TEST_SUITE_P(Casos, ScriptRun,
                         ::testing::Values(TCasoRun{"", "kvesocial-demo"},
                                           TCasoRun{"/dados/FIRMA1 ANA", "kvesocial"}),
                         [](const ::testing::TestParamInfo<TCasoRun>& caso) {
                           return caso.param.argumentos.empty() ? std::string("Demonstracao")
                                                                : std::string("EmpresaDoUsuario");
                         });

// The demo's target is a target of the build itself.
TEST(ScriptRunAlvo, DemonstracaoEhAlvoDaCompilacao) {
  const std::string alvos =
      FileText(fs::path(KV_BINARY_DIR) / "CMakeFiles" / "TargetDirectories.txt");
  EXPECT_NE(alvos.find("/kvesocial-demo.dir"), std::string::npos) << alvos;
}

}  // namespace
}  // namespace kvtest
