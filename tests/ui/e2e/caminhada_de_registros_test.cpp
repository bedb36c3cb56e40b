// A walk of single records, as the S-2206 step of "Envia Lote" and the
// pending page's "Enviar Selecionados" take it, over records whose events
// already wait for the service's answer, and the protocol field a walk
// leaves behind. The program is started as `kvesocial` starts it
// (TProgramaKV on the offscreen platform) on a sample company whose settings
// name the local eSocial simulator, and driven as a clerk drives it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

using e2e::Clica;

// The road of a walk.
enum class TCaminho {
  EtapaLote,   // "Envia Lote" with the contract-change step over employees 5 to 6
  Pendencias,  // the pending page: the contract-change rows of 5 and 6 ticked
};

struct TCaso {
  const char* nome;
  TCaminho caminho;
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const TCaso kCaminhos[] = {{"PassoAlteracoes", TCaminho::EtapaLote},
                           {"EnviarSelecionados", TCaminho::Pendencias}};

// The employees the walks send, in the order walked.
const std::vector<std::string> kFuncionarios = {"00005", "00006"};

// The contract changes of kFuncionarios sent by the road of `caminho`.
void Caminha(TProgramaKV& programa, TCaminho caminho) {
  if (caminho == TCaminho::EtapaLote) return e2e::EnviaAlteracoesContratuais(programa, "5", "6");
  std::vector<std::pair<std::string, std::string>> linhas;
  for (const std::string& codigo : kFuncionarios) linhas.emplace_back("S-2206", codigo);
  e2e::EnviaPendentes(programa, linhas);
}

// The protocol the service was last asked about.
std::string UltimoProtocoloConsultado(e2e::TInstalacaoSimulada& inst) {
  const auto consultas = inst.Servico().Requisicoes("consulta");
  if (consultas.empty()) return {};
  return kvtest::Elemento(kvtest::FileText(consultas.back()), "protocoloEnvio");
}

class CaminhadaDeRegistros : public testing::TestWithParam<TCaso> {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    inst_ = std::make_unique<e2e::TInstalacaoSimulada>("--employees 12");
  }
  e2e::TInstalacaoSimulada& inst() { return *inst_; }
  std::vector<std::string>& Mensagens() { return inst_->prompt.Mensagens; }
  size_t Envios() { return inst_->Servico().Requisicoes("envio").size(); }

 private:
  std::unique_ptr<e2e::TInstalacaoSimulada> inst_;
};

// Each employee's contract change waits for the service's answer when the
// walk is taken again: nothing is sent, the clerk is told once in the press,
// naming the record, and the walk's closing lines name every record that was
// not sent and why.
TEST_P(CaminhadaDeRegistros, RegistrosAguardandoUmaCaixaPorAcionamento) {
  const TCaso& c = GetParam();
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  inst().Servico().Roteiro("query = 101\n");
  Caminha(*programa, c.caminho);
  ASSERT_EQ(Envios(), kFuncionarios.size());

  Mensagens().clear();
  Caminha(*programa, c.caminho);
  EXPECT_EQ(Envios(), kFuncionarios.size()) << "a record waiting for its answer was sent again";
  std::vector<std::string> caixas;
  std::string todas;
  for (const std::string& m : Mensagens()) {
    todas += m + "\n";
    if (m.find("aguarda a resposta do eSocial") != std::string::npos) caixas.push_back(m);
  }
  ASSERT_EQ(caixas.size(), 1u) << todas;
  EXPECT_NE(caixas[0].find(kFuncionarios[0]), std::string::npos) << caixas[0];
  const TLinhas& aguarde = programa->frm().frmAguarde.Memo1.Lines;
  for (const std::string& codigo : kFuncionarios) {
    bool nomeado = false;
    for (const std::string& l : aguarde)
      nomeado = nomeado || (l.find(codigo + ": não enviado") != std::string::npos &&
                            l.find("aguarda a resposta do eSocial") != std::string::npos);
    EXPECT_TRUE(nomeado) << codigo << "\n" << aguarde.Text();
  }
}

// After a walk whose last lot is still unanswered the protocol field holds
// that lot's protocol, not the one it held before the walk: "Consulta
// Protocolo" asks the service about the walk's last lot.
TEST_P(CaminhadaDeRegistros, ProtocoloDaUltimaRodadaFicaNoCampo) {
  const TCaso& c = GetParam();
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  e2e::Gera(*programa, "cbS1000");
  const std::string antes = programa->frm().edProtocolo.Text;
  ASSERT_FALSE(antes.empty());

  inst().Servico().Roteiro("query = 101\n");
  Caminha(*programa, c.caminho);
  ASSERT_EQ(Envios(), 1 + kFuncionarios.size());
  const std::string ultimo = UltimoProtocoloConsultado(inst());
  ASSERT_FALSE(ultimo.empty());
  ASSERT_NE(ultimo, antes);
  EXPECT_EQ(programa->frm().edProtocolo.Text, ultimo);

  Clica(programa->janela(), "BtnConsultaProtocolo");
  EXPECT_EQ(UltimoProtocoloConsultado(inst()), ultimo);
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Caminhos, CaminhadaDeRegistros, testing::ValuesIn(kCaminhos), NomeDoCaso);

}  // namespace
