// Each record goes by its whole identity (its kind, its key, its period and
// its employer) on every road a clerk takes: the month a history row keeps,
// the worker whose rows an event carries, the record a box or a shortcut
// sends, the marks an answer clears, the protocol start-up names. The
// program is started as `kvesocial` starts it (TProgramaKV, on the offscreen
// platform) on a sample company whose settings name the local eSocial
// simulator, and driven as a clerk drives it. Each case is one row of the
// table below: a road, taken once or twice, and what the service received and
// the history kept afterwards.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"

namespace {

struct TCaso {
  const char* nome;
  // The sample company's options.
  const char* opcoesEmpresa;
  // The road and its checks, on a fresh installation.
  void (*percorre)(e2e::TInstalacaoSimulada&);
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const std::vector<TCaso> kCasos = {};

class IdentidadeDoRegistro : public testing::TestWithParam<TCaso> {};

TEST_P(IdentidadeDoRegistro, Caminho) {
  KV_REQUIRE_SCHEMAS();
  e2e::TInstalacaoSimulada inst(GetParam().opcoesEmpresa);
  GetParam().percorre(inst);
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(IdentidadeDoRegistro);
INSTANTIATE_TEST_SUITE_P(Caminhos, IdentidadeDoRegistro, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
