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
#include <tuple>
#include <utility>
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

// Starts the program on a record's shortcut, presses "Gerar Arquivos e
// Enviar" and gives back the one event the service received ("" when the
// run did not send exactly one) and its history row.
std::pair<std::string, e2e::TLinhaHistorico> EnviaAtalho(e2e::TInstalacaoSimulada& inst,
                                                         const std::vector<std::string>& atalho) {
  SCOPED_TRACE("atalho " + atalho[0] + " " + atalho[1]);
  const size_t envios = inst.Servico().Requisicoes("envio").size();
  const size_t linhas = inst.Historico().size();
  {
    auto programa = inst.Abre(atalho);
    if (!programa) return {};
    e2e::Clica(programa->janela(), "btnGerar");
    EXPECT_TRUE(inst.prompt.Mensagens.empty()) << inst.prompt.Mensagens.front();
    EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
        << programa->frm().memo_Validacoes.Lines.Text();
  }
  std::vector<e2e::TEventoEnviado> eventos;
  const auto requisicoes = inst.Servico().Requisicoes("envio");
  for (size_t i = envios; i < requisicoes.size(); ++i)
    for (auto& e : e2e::EventosDoEnvio(requisicoes[i])) eventos.push_back(std::move(e));
  const auto historico = inst.Historico();
  if (eventos.size() != 1 || historico.size() != linhas + 1) {
    ADD_FAILURE() << eventos.size() << " eventos enviados, " << historico.size() - linhas
                  << " linhas novas no histórico";
    return {};
  }
  return {eventos[0].xml, historico.back()};
}

// A dismissal is due within days, before its month's payroll exists: in a
// company with two SEFIP sections and the payroll product's own columns,
// the S-2299 of an employee dismissed the month after the payroll month
// goes, with the allocation of the employee's last payroll, the one that
// month's S-1200 of the employee carries.
void DesligamentoAntesDaFolhaDoMes(e2e::TInstalacaoSimulada& inst) {
  const auto [remuneracao, linhaRemuneracao] = EnviaAtalho(inst, {"26", "00009"});
  const auto [desligamento, linhaDesligamento] = EnviaAtalho(inst, {"24", "00009"});
  EXPECT_EQ(e2e::Elemento(remuneracao, "perApur"), "2019-03");
  EXPECT_EQ(e2e::Elemento(desligamento, "dtDeslig"), "2019-04-10");
  const std::string lotacao = e2e::Elemento(remuneracao, "ideEstabLot/codLotacao");
  EXPECT_EQ(lotacao, "LOT00002");
  EXPECT_EQ(e2e::Elemento(desligamento, "ideEstabLot/codLotacao"), lotacao);
  for (const auto& [linha, evento, tipoReg] :
       {std::tuple{linhaRemuneracao, "S-1200", "52"}, {linhaDesligamento, "S-2299", "63"}}) {
    EXPECT_EQ(linha.evento, evento);
    EXPECT_EQ(linha.tipoReg, tipoReg);
    EXPECT_EQ(linha.registro, "00009");
    EXPECT_EQ(linha.codRet, "201");
    EXPECT_FALSE(linha.recibo.empty());
  }
}

const std::vector<TCaso> kCasos = {
    {"DesligamentoAntesDaFolhaDoMes", "--employees 9 --parts-columns --dismissal-after-payroll",
     DesligamentoAntesDaFolhaDoMes},
};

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
