// An answer settles only what its event carried, and a record the program
// sent is not armed again. The program is started as `kvesocial` starts it
// (TProgramaKV, on the offscreen platform) on a sample company whose settings
// name the local eSocial simulator, and driven as a clerk drives it; between
// two starts the payroll product changes its tables. Each case is one row of
// the table below, on a fresh installation:
//   - an employee's contract change whose answer comes late (the press gives
//     up on it), while the payroll product marks a second change: the late
//     answer, settled at the next start or by "Consulta Protocolo", leaves
//     the new mark set, and the next press sends the new change;
//   - a change the service refuses (the event, the lot when processed, the
//     lot when sent) leaves the employee's mark set;
//   - a window started for one record whose walk of pending records sends
//     that very record: "Gerar" sends nothing again, and the clerk is told.

#include <gtest/gtest.h>

#include <QWidget>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/stages/pagina_geracao.h"
#include "tests/support/captura.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

using TMarcas = std::pair<std::string, std::string>;  // P_2205, P_2206

const std::string kFuncionario = "00005";

std::string Espera(TProgramaKV& programa) {
  return programa.frm().frmAguarde.Memo1.Lines.Text();
}

// The history rows of a record's event (no program open).
std::vector<e2e::TLinhaHistorico> LinhasDe(const e2e::TInstalacaoSimulada& inst,
                                           const std::string& evento, const std::string& registro) {
  std::vector<e2e::TLinhaHistorico> linhas;
  for (const e2e::TLinhaHistorico& l : inst.Historico())
    if (l.evento == evento && l.registro == registro) linhas.push_back(l);
  return linhas;
}

size_t Envios(e2e::TInstalacaoSimulada& inst) {
  return inst.Servico().Requisicoes("envio").size();
}

// Shortcut 21 on the employee, "Gerar" pressed: the contract change sent.
void EnviaAlteracao(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre({"21", kFuncionario});
  ASSERT_TRUE(programa);
  e2e::Clica(programa->janela(), "btnGerar");
}

// The employee's contract change is sent and its answer does not come in
// time (the press gives up); the payroll product marks a second change
// meanwhile. The late answer (201) is settled by `liquida`: the second mark
// stays, and the next press sends the second change.
void MarcaNovaDuranteRespostaAtrasada(e2e::TInstalacaoSimulada& inst,
                                      void (*liquida)(e2e::TInstalacaoSimulada&)) {
  e2e::MarcaAlteracao(inst, kFuncionario, {"N", "S"});
  inst.Servico().Roteiro("query = 101\n");
  EnviaAlteracao(inst);
  ASSERT_TRUE(inst.prompt.Mostrou(" Não houve rotorno da Consulta do Protocolo "));
  ASSERT_EQ(LinhasDe(inst, "S-2206", kFuncionario).size(), 1u);
  ASSERT_TRUE(LinhasDe(inst, "S-2206", kFuncionario)[0].codRet.empty());

  e2e::MarcaAlteracao(inst, kFuncionario, {"N", "S"});
  liquida(inst);
  const auto linhas = LinhasDe(inst, "S-2206", kFuncionario);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].codRet, "201");
  EXPECT_EQ(inst.MarcasAlteracao(kFuncionario), TMarcas("N", "S")) << "the second change was lost";

  inst.Servico().Roteiro("query = final\n");
  const size_t envios = Envios(inst);
  EnviaAlteracao(inst);
  EXPECT_EQ(Envios(inst), envios + 1);
  const auto depois = LinhasDe(inst, "S-2206", kFuncionario);
  ASSERT_EQ(depois.size(), 2u);
  EXPECT_EQ(depois[1].codRet, "201");
  EXPECT_EQ(inst.MarcasAlteracao(kFuncionario), TMarcas("N", "N"));
}

// The late answer settled by the next start (the lots left unsettled go
// first).
void LiquidaNoInicio(e2e::TInstalacaoSimulada& inst) {
  inst.Servico().Roteiro("query = final\n");
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
}

// The late answer still missing at the next start; it comes, and the clerk
// presses "Consulta Protocolo" on the protocol the window shows.
void LiquidaPelaConsulta(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  const auto linhas = LinhasDe(inst, "S-2206", kFuncionario);
  ASSERT_EQ(programa->frm().edProtocolo.Text, linhas.at(0).protocolo);
  inst.Servico().Roteiro("query = final\n");
  e2e::Clica(programa->janela(), "BtnConsultaProtocolo");
  EXPECT_FALSE(programa->frm().edRecibo.Text.empty()) << Espera(*programa);
}

void RespostaAtrasadaNoInicio(e2e::TInstalacaoSimulada& inst) {
  MarcaNovaDuranteRespostaAtrasada(inst, LiquidaNoInicio);
}

void RespostaAtrasadaPelaConsulta(e2e::TInstalacaoSimulada& inst) {
  MarcaNovaDuranteRespostaAtrasada(inst, LiquidaPelaConsulta);
}

// The employee's change is refused as the script says: the mark stays set,
// so the change is still to be sent.
void Recusa(e2e::TInstalacaoSimulada& inst, const char* roteiro, const char* codRet) {
  e2e::MarcaAlteracao(inst, kFuncionario, {"N", "S"});
  inst.Servico().Roteiro(roteiro);
  EnviaAlteracao(inst);
  const auto linhas = LinhasDe(inst, "S-2206", kFuncionario);
  if (codRet) {
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].codRet, codRet);
    EXPECT_TRUE(linhas[0].recibo.empty());
  } else {
    EXPECT_TRUE(linhas.empty());
  }
  EXPECT_EQ(inst.MarcasAlteracao(kFuncionario), TMarcas("N", "S"));
}

void EventoRecusado(e2e::TInstalacaoSimulada& inst) {
  Recusa(inst, "query = final\nevent 1 = 401\n", "401");
}

void LoteRecusadoNoProcessamento(e2e::TInstalacaoSimulada& inst) {
  Recusa(inst, "query = reject 301\n", "301");
}

void LoteRecusadoNoEnvio(e2e::TInstalacaoSimulada& inst) {
  Recusa(inst, "send = reject 402\n", nullptr);
}

// Started with `8 3`, the clerk sends employee 00003's admission from the
// pending page ("Enviar Selecionados"): the window's own record is used up.
// "Gerar" is not armed again, the clerk is told why, and its handler, called
// all the same, sends nothing; the history holds the admission once.
void CaminhadaEnviaORegistroDaJanela(e2e::TInstalacaoSimulada& inst) {
  {
    auto programa = inst.Abre({"8", "3"});
    ASSERT_TRUE(programa);
    ASSERT_TRUE(programa->frm().Modo().bEvento_Individual());
    e2e::EnviaPendentes(*programa, {{"S-2200", "00003"}});
    ASSERT_EQ(LinhasDe(inst, "S-2200", "00003").size(), 1u);
    const size_t envios = Envios(inst);
    EXPECT_FALSE(kvtest::Controle<QWidget>(programa->janela(), "btnGerar")->isEnabled());
    EXPECT_FALSE(programa->frm().Modo().bEvento_Individual());
    bool dito = false;
    for (const std::string& m : inst.prompt.Mensagens)
      dito = dito || (m.find("Funcionário S-2200 3: O eSocial já recebeu") != std::string::npos &&
                      m.find("a inclusão não é enviada de novo") != std::string::npos);
    EXPECT_TRUE(dito) << ::testing::PrintToString(inst.prompt.Mensagens);
    TPaginaGeracao(programa->frm()).btnGerarClick();
    EXPECT_EQ(Envios(inst), envios) << Espera(*programa);
  }
  const auto linhas = LinhasDe(inst, "S-2200", "00003");
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].opcao, "1");
  EXPECT_EQ(linhas[0].codRet, "201");
}

const std::vector<e2e::TCaminho> kCasos = {
    {"RespostaAtrasadaNoInicio", "--employees 8", RespostaAtrasadaNoInicio},
    {"RespostaAtrasadaPelaConsulta", "--employees 8", RespostaAtrasadaPelaConsulta},
    {"EventoRecusado", "--employees 8", EventoRecusado},
    {"LoteRecusadoNoProcessamento", "--employees 8", LoteRecusadoNoProcessamento},
    {"LoteRecusadoNoEnvio", "--employees 8", LoteRecusadoNoEnvio},
    {"CaminhadaEnviaORegistroDaJanela", "--employees 6", CaminhadaEnviaORegistroDaJanela},
};

class OQueARespostaLiquida : public testing::TestWithParam<e2e::TCaminho> {};

TEST_P(OQueARespostaLiquida, Caminho) {
  KV_REQUIRE_SCHEMAS();
  e2e::Percorre(GetParam());
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OQueARespostaLiquida);
INSTANTIATE_TEST_SUITE_P(Caminhos, OQueARespostaLiquida, testing::ValuesIn(kCasos),
                         e2e::NomeDoCaminho);

}  // namespace
