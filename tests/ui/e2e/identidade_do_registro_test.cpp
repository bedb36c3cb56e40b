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
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/core/dm_esocial.h"
#include "app/stages/pagina_geracao.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/captura.h"
#include "tests/support/files.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

using e2e::Clica;

// The events of one kind ("evtRemun") the service received from request
// number `desde` on.
size_t EventosRecebidos(e2e::TInstalacaoSimulada& inst, const std::string& tipo, size_t desde = 0) {
  const auto envios = inst.Servico().Requisicoes("envio");
  size_t n = 0;
  for (size_t i = desde; i < envios.size(); ++i)
    for (const e2e::TEventoEnviado& e : e2e::EventosDoEnvio(envios[i]))
      n += e.xml.find("<" + tipo) != std::string::npos;
  return n;
}

// ---------------------------------------------------------------------------
// The month a run sends is the month its history rows keep.

// The payroll rows of every ES1200 row moved to another month.
void MudaMesDaFolha(const e2e::TInstalacaoSimulada& inst, const std::string& periodo) {
  xbase::TConnection c(inst.Empresa().string());
  xbase::TTable t(c, "ES1200");
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("PERAPUR").SetAsString(periodo);
    t.Post();
  }
}

// "Envia Lote" with the remuneration step, for the month typed on the page:
// the S-1200 events the service received.
size_t EnviaRemuneracaoDoMes(e2e::TInstalacaoSimulada& inst, const char* mes) {
  const size_t antes = inst.Servico().Requisicoes("envio").size();
  auto programa = inst.Abre();
  if (!programa) return 0;
  TJanelaPrincipal& j = programa->janela();
  auto* campoMes = kvtest::Controle<QLineEdit>(j, "edt_MES_FOLHA");
  if (!campoMes) return 0;
  campoMes->setText(mes);
  Clica(j, "c_Lote_1200");
  Clica(j, "Bnt_Lote_Tabelas");
  return EventosRecebidos(inst, "evtRemun", antes);
}

// The payroll rows are March's and the company opens on April: a press for
// March keeps March in the history, a second one sends nothing, and April's
// own rows still go.
void MesDiferenteDoInicio(e2e::TInstalacaoSimulada& inst) {
  inst.AlteraTabelas([](TDMeSocial& dm) {
    xbase::TTable& dados = dm.adst_DADOS();
    dados.First();
    dados.Edit();
    dados.FieldByName("MES_FO").SetAsString("04/2019");
    dados.Post();
  });
  const size_t marco = EnviaRemuneracaoDoMes(inst, "2019-03");
  ASSERT_GT(marco, 0u);
  size_t linhas = 0;
  for (const e2e::TLinhaHistorico& l : inst.Historico()) {
    if (l.evento != "S-1200") continue;
    ++linhas;
    EXPECT_EQ(l.perapur, "2019-03") << "histórico " << l.codReg << " de " << l.registro;
  }
  EXPECT_EQ(linhas, marco);

  EXPECT_EQ(EnviaRemuneracaoDoMes(inst, "2019-03"), 0u) << "March was sent twice";

  MudaMesDaFolha(inst, "2019-04");
  EXPECT_EQ(EnviaRemuneracaoDoMes(inst, "2019-04"), marco) << "April's rows did not go";
}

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

// ---------------------------------------------------------------------------
// A worker is its type and its code.

// The demonstratives ES1200 holds for a worker code, by worker type.
std::map<std::string, std::set<std::string>> DemonstrativosDoCodigo(
    const e2e::TInstalacaoSimulada& inst, const std::string& codigo) {
  xbase::TConnection c(inst.Empresa().string());
  xbase::TTableOptions leitura;
  leitura.readOnly = true;
  xbase::TTable t(c, "ES1200", leitura);
  t.Open();
  std::map<std::string, std::set<std::string>> porTipo;
  for (t.First(); !t.Eof(); t.Next())
    if (TrimText(t.FieldByName("CODTRAB").AsString()) == codigo)
      porTipo[TrimText(t.FieldByName("TP_TRAB").AsString())].insert(
          TrimText(t.FieldByName("IDEDMDEV").AsString()));
  return porTipo;
}

// Shortcut 26 on employee 00002, whose code a worker without bond shares:
// the S-1200 sent carries the employee's demonstratives only.
void RemuneracaoDoFuncionarioComCodigoDeAutonomo(e2e::TInstalacaoSimulada& inst) {
  const auto porTipo = DemonstrativosDoCodigo(inst, "00002");
  ASSERT_EQ(porTipo.size(), 2u) << "the sample has no worker without bond 00002 paid in the month";
  auto programa = inst.Abre({"26", "2"});
  ASSERT_TRUE(programa);
  Clica(programa->janela(), "btnGerar");
  const auto envios = inst.Servico().Requisicoes("envio");
  ASSERT_EQ(envios.size(), 1u);
  const auto eventos = e2e::EventosDoEnvio(envios[0]);
  ASSERT_EQ(eventos.size(), 1u);
  const std::vector<std::string> dmDev = e2e::Elementos(eventos[0].xml, "ideDmDev");
  EXPECT_EQ(std::set<std::string>(dmDev.begin(), dmDev.end()), porTipo.at("F")) << eventos[0].xml;
}

// ---------------------------------------------------------------------------
// Pending rows.

// Ticks the pending row of an event and key and sends it ("Enviar
// Selecionados").
void EnviaPendente(TJanelaPrincipal& j, const std::string& tipo, const std::string& registro) {
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
  QApplication::processEvents();
  auto* grade = kvtest::Controle<QTreeWidget>(j, "gridPendencias");
  ASSERT_TRUE(grade);
  QTreeWidgetItem* linha = e2e::LinhaPendente(grade, tipo, registro);
  ASSERT_TRUE(linha) << tipo << " " << registro;
  linha->setCheckState(1, Qt::Checked);
  Clica(j, "btnEnviarEvento");
}

// The admissions the history holds, by employee, in order.
std::vector<std::string> AdmissoesNoHistorico(const e2e::TInstalacaoSimulada& inst) {
  std::vector<std::string> registros;
  for (const e2e::TLinhaHistorico& l : inst.Historico())
    if (l.evento == "S-2200") registros.push_back(l.registro);
  return registros;
}

// ---------------------------------------------------------------------------
// The "Não Periódicos" boxes build a record once.

// The workers whose admission the service received (cpfTrab), in order.
std::vector<std::string> AdmissoesRecebidas(e2e::TInstalacaoSimulada& inst) {
  std::vector<std::string> cpfs;
  for (const auto& envio : inst.Servico().Requisicoes("envio")) {
    const std::string lote = e2e::LoteDoEnvelope(kvtest::FileText(envio));
    for (const e2e::TEventoEnviado& e : e2e::EventosDoEnvio(envio)) {
      if (e.xml.find("<evtAdmissao") == std::string::npos) continue;
      EXPECT_NE(lote.find("grupo=\"2\""), std::string::npos) << "admission out of group 2";
      cpfs.push_back(e2e::Elemento(e.xml, "cpfTrab"));
    }
  }
  return cpfs;
}

// "Gerar" with "Evento Admissão (S-2200)" ticked, twice, then after a walk of
// a pending admission and once more: no admission goes twice, and the press
// that would repeat one names the employee.
void AdmissaoDaCaixa(e2e::TInstalacaoSimulada& inst) {
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  TJanelaPrincipal& j = programa->janela();
  Clica(j, "cbS2200");
  Clica(j, "btnGerar");
  ASSERT_EQ(AdmissoesRecebidas(inst).size(), 1u);

  inst.prompt.Mensagens.clear();
  Clica(j, "btnGerar");
  EXPECT_EQ(AdmissoesRecebidas(inst).size(), 1u) << "the same admission went twice";
  std::string todas;
  for (const std::string& m : inst.prompt.Mensagens) todas += m + "\n";
  EXPECT_NE(todas.find("Funcionário S-2200 0000"), std::string::npos) << todas;
  EXPECT_NE(todas.find("já recebeu"), std::string::npos) << todas;

  // A pending admission sent by a walk; the box pressed again after it.
  EnviaPendente(j, "S-2200", "00004");
  ASSERT_EQ(AdmissoesRecebidas(inst).size(), 2u);
  Clica(j, "btnGerar");
  const std::vector<std::string> cpfs = AdmissoesRecebidas(inst);
  EXPECT_EQ(std::set<std::string>(cpfs.begin(), cpfs.end()).size(), cpfs.size())
      << "an admission went twice";
}

// ---------------------------------------------------------------------------
// A shortcut whose record is not found sends nothing.

// Shortcuts 6 (establishment) and 25 (employer) with a number no row has:
// "Gerar" is not armed, and its handler, called all the same, sends
// nothing (no other row of the table stands for the record).
void AtalhoSemRegistro(e2e::TInstalacaoSimulada& inst) {
  for (const char* atalho : {"6", "25"}) {
    auto programa = inst.Abre({atalho, "99"});
    ASSERT_TRUE(programa);
    EXPECT_FALSE(kvtest::Controle<QWidget>(programa->janela(), "btnGerar")->isEnabled())
        << "atalho " << atalho;
    EXPECT_FALSE(programa->frm().Modo().bEvento_Individual()) << "atalho " << atalho;
    TPaginaGeracao(programa->frm()).btnGerarClick();
    EXPECT_TRUE(inst.Servico().Requisicoes("envio").empty()) << "atalho " << atalho;
  }
}

// ---------------------------------------------------------------------------
// A walk of pending rows keeps the shortcut's record.

// A window started for employee 00003's admission sends another pending
// admission first: afterwards "Gerar" still sends 00003's.
void CaminhadaNaJanelaDoAtalho(e2e::TInstalacaoSimulada& inst) {
  {
    auto programa = inst.Abre({"8", "3"});
    ASSERT_TRUE(programa);
    TJanelaPrincipal& j = programa->janela();
    const std::string descricao = programa->frm().edt_Evento_Individual_Descricao.Text;
    EnviaPendente(j, "S-2200", "00004");
    ASSERT_TRUE(programa->frm().Modo().bEvento_Individual()) << "the shortcut's record was dropped";
    EXPECT_EQ(programa->frm().edt_Evento_Individual_Descricao.Text, descricao);
    Clica(j, "btnGerar");
  }
  EXPECT_EQ(AdmissoesNoHistorico(inst), (std::vector<std::string>{"00004", "00003"}));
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
    {"MesDiferenteDoInicio", "--employees 6", MesDiferenteDoInicio},
    {"RemuneracaoDoFuncionarioComCodigoDeAutonomo", "--employees 6",
     RemuneracaoDoFuncionarioComCodigoDeAutonomo},
    {"AdmissaoDaCaixa", "--employees 6", AdmissaoDaCaixa},
    {"AtalhoSemRegistro", "--employees 6", AtalhoSemRegistro},
    {"CaminhadaNaJanelaDoAtalho", "--employees 6", CaminhadaNaJanelaDoAtalho},
    {"DesligamentoAntesDaFolhaDoMes", "--employees 9 --parts-columns --dismissal-after-payroll",
     DesligamentoAntesDaFolhaDoMes},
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
