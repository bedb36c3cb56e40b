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

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/core/dm_esocial.h"
#include "platform/xbase/table.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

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

using TMarcas = std::pair<std::string, std::string>;  // P_2205, P_2206

// An employee's change marks, as the payroll product sets them when a change
// is made (no program open).
void MarcaAlteracao(e2e::TInstalacaoSimulada& inst, const std::string& codigo,
                    const TMarcas& marcas) {
  inst.AlteraTabelas([&](TDMeSocial& dm) {
    xbase::TTable& f = dm.adst_FUNCIONARIOS();
    ASSERT_TRUE(f.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)})) << codigo;
    f.Edit();
    f.FieldByName("P_2205").SetAsString(marcas.first);
    f.FieldByName("P_2206").SetAsString(marcas.second);
    f.Post();
  });
}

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

// An employee's contract change is sent and accepted; the payroll product
// marks a new one, and the program is started again for it. "Consulta
// Protocolo" on the protocol the page shows (the accepted change's) stores
// that answer again: the new change's mark stays, so it is still sent.
void NovaAlteracaoFicaMarcadaAposConsultarOProtocoloAntigo(e2e::TInstalacaoSimulada& inst) {
  const std::string codigo = "00005";
  MarcaAlteracao(inst, codigo, {"N", "S"});
  std::string antigo;
  {
    auto programa = inst.Abre({"21", codigo});
    ASSERT_TRUE(programa);
    e2e::Clica(programa->janela(), "btnGerar");
    ASSERT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
        << Espera(*programa);
    antigo = programa->frm().edProtocolo.Text;
  }
  ASSERT_FALSE(antigo.empty());
  ASSERT_EQ(inst.MarcasAlteracao(codigo), TMarcas("N", "N"));

  MarcaAlteracao(inst, codigo, {"N", "S"});
  {
    auto programa = inst.Abre({"21", codigo});
    ASSERT_TRUE(programa);
    ASSERT_EQ(programa->frm().edProtocolo.Text, antigo);
    const size_t consultas = inst.Servico().Requisicoes("consulta").size();
    e2e::Clica(programa->janela(), "BtnConsultaProtocolo");
    EXPECT_EQ(inst.Servico().Requisicoes("consulta").size(), consultas + 1);
    EXPECT_FALSE(programa->frm().edRecibo.Text.empty());
  }
  EXPECT_EQ(inst.MarcasAlteracao(codigo), TMarcas("N", "S"));
  const auto linhas = LinhasDe(inst, "S-2206", codigo);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].codRet, "201");
}

// An employee's contract change sent from the pending page while the service
// answers "in progress": the press gives up, and "Consulta Protocolo Lote"
// stores its answer later. The mark is cleared, and a second press finds
// nothing left to query or send.
void AlteracaoRespondidaPelaConsultaLoteLimpaAMarca(e2e::TInstalacaoSimulada& inst) {
  const std::string codigo = "00006";
  MarcaAlteracao(inst, codigo, {"N", "S"});
  {
    auto programa = inst.Abre();
    ASSERT_TRUE(programa);
    TJanelaPrincipal& j = programa->janela();
    inst.Servico().Roteiro("query = 101\n");
    j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
    QApplication::processEvents();
    auto* grade = kvtest::Controle<QTreeWidget>(j, "gridPendencias");
    ASSERT_TRUE(grade);
    QTreeWidgetItem* linha = e2e::LinhaPendente(grade, "S-2206", codigo);
    ASSERT_TRUE(linha) << "S-2206 " << codigo << " não está na lista";
    linha->setCheckState(1, Qt::Checked);
    const size_t envios = inst.Servico().Requisicoes("envio").size();
    e2e::Clica(j, "btnEnviarEvento");
    ASSERT_EQ(inst.Servico().Requisicoes("envio").size(), envios + 1);
    ASSERT_TRUE(inst.prompt.Mostrou(" Não houve rotorno da Consulta do Protocolo "))
        << Espera(*programa);

    inst.Servico().Roteiro("query = final\n");
    j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
    j.PagCont_Eventos()->setCurrentIndex(TfrmeSocial::peEnvioLote);
    QApplication::processEvents();
    e2e::Clica(j, "btn_Consulta_Protocolo_lote");
    const size_t consultas = inst.Servico().Requisicoes("consulta").size();
    e2e::Clica(j, "btn_Consulta_Protocolo_lote");
    EXPECT_EQ(inst.Servico().Requisicoes("consulta").size(), consultas);
    EXPECT_EQ(inst.Servico().Requisicoes("envio").size(), envios + 1);
  }
  EXPECT_EQ(inst.MarcasAlteracao(codigo), TMarcas("N", "N"));
  const auto linhas = LinhasDe(inst, "S-2206", codigo);
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].codRet, "201");
  EXPECT_FALSE(linhas[0].recibo.empty());
}

// The employer's S-1000 is answered; an employee's admission, started by its
// shortcut, waits for its answer when the program is closed (every query's
// connection was cut). Started again by the same shortcut, the program's
// first box asks for the admission's protocol, not the answered S-1000's.
void PrimeiraCaixaNomeiaOProtocoloQueAguarda(e2e::TInstalacaoSimulada& inst) {
  {
    auto programa = inst.Abre();
    ASSERT_TRUE(programa);
    e2e::Clica(programa->janela(), "cbS1000");
    e2e::Clica(programa->janela(), "btnGerar");
    ASSERT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
        << Espera(*programa);
  }
  const std::string codigo = "00007";
  std::string aguardando;
  inst.Servico().Roteiro("query = close\n");
  {
    auto programa = inst.Abre({"8", codigo});
    ASSERT_TRUE(programa);
    e2e::Clica(programa->janela(), "btnGerar");
    ASSERT_TRUE(inst.prompt.Mostrou(" Não houve rotorno da Consulta do Protocolo "))
        << Espera(*programa);
    aguardando = programa->frm().edProtocolo.Text;
  }
  ASSERT_FALSE(aguardando.empty());
  inst.Servico().Roteiro("query = final\n");
  auto programa = inst.Abre({"8", codigo});
  ASSERT_TRUE(programa);
  std::vector<std::string> caixas;
  for (const std::string& m : inst.prompt.Mensagens)
    if (m.rfind(" Favor Consulta Retorno ", 0) == 0) caixas.push_back(m);
  ASSERT_EQ(caixas.size(), 1u) << ::testing::PrintToString(inst.prompt.Mensagens);
  EXPECT_NE(caixas[0].find(" Protocolo:" + aguardando + "\r"), std::string::npos) << caixas[0];
  EXPECT_NE(caixas[0].find(" Registro:S-2200\r"), std::string::npos) << caixas[0];
}

const std::vector<TCaso> kCasos = {
    {"NovaAlteracaoFicaMarcadaAposConsultarOProtocoloAntigo", "--employees 8",
     NovaAlteracaoFicaMarcadaAposConsultarOProtocoloAntigo},
    {"AlteracaoRespondidaPelaConsultaLoteLimpaAMarca", "--employees 8",
     AlteracaoRespondidaPelaConsultaLoteLimpaAMarca},
    {"PrimeiraCaixaNomeiaOProtocoloQueAguarda", "--employees 8",
     PrimeiraCaixaNomeiaOProtocoloQueAguarda},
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
