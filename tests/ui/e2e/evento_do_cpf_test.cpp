// A remuneration (S-1200) or payment (S-1210) event is a CPF's, for one
// period and one apuration, on every road a clerk takes: the month's walk of
// "Gerar" (the "Periódicos" boxes), the batch's stage 3, and the shortcuts
// of a worker's remuneration or payments. The program is started as
// `kvesocial` starts it (TProgramaKV, on the offscreen platform) on a sample
// company where two people have two bonds each (employees 00002 and 00003;
// employee 00004 and worker without bond 00001) and every employee has a
// monthly and an annual (13th salary) statement in the month, whose settings
// name the local eSocial simulator. Each case is one row of the table below:
// a road, taken as the clerk takes it, and what the service received and the
// history kept afterwards:
//   - each demonstrative carries its own bond's registration and exposure
//     degree (none for a worker without bond), each vacation its own
//     employee's registration;
//   - one original event per kind, CPF, period and apuration, whichever bond
//     a road came by, and none more after its receipt;
//   - each history row keeps its event's own period: the month, or the year
//     alone of an annual one.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/util/text_utils.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

using e2e::Clica;
using e2e::TInstalacaoSimulada;

// One remuneration or payment event the service received.
struct TEventoFolha {
  std::string tipo;  // "evtRemun", "evtPgtos"
  std::string id, cpf, indApuracao, perApur, indRetif, xml;
  std::string Chave() const { return tipo + " " + cpf + " " + indApuracao + " " + perApur; }
};

std::vector<TEventoFolha> EventosDaFolha(TInstalacaoSimulada& inst) {
  std::vector<TEventoFolha> eventos;
  for (const auto& envio : inst.Servico().Requisicoes("envio"))
    for (const e2e::TEventoEnviado& e : e2e::EventosDoEnvio(envio)) {
      const bool remuneracao = e.xml.find("<evtRemun") != std::string::npos;
      if (!remuneracao && e.xml.find("<evtPgtos") == std::string::npos) continue;
      eventos.push_back({remuneracao ? "evtRemun" : "evtPgtos", e.id,
                         e2e::Elemento(e.xml, remuneracao ? "cpfTrab" : "cpfBenef"),
                         e2e::Elemento(e.xml, "indApuracao"), e2e::Elemento(e.xml, "perApur"),
                         e2e::Elemento(e.xml, "indRetif"), e.xml});
    }
  return eventos;
}

// The events received since `desde` (a count of EventosDaFolha before).
std::vector<TEventoFolha> Novos(TInstalacaoSimulada& inst, size_t desde) {
  std::vector<TEventoFolha> todos = EventosDaFolha(inst);
  return {todos.begin() + static_cast<long>(std::min(desde, todos.size())), todos.end()};
}

// The month's remuneration (or payment) groups of the staging tables: the
// CPFs of each apuration ("1" monthly, "2" annual) of March.
std::map<std::string, std::set<std::string>> GruposDoMes(const TInstalacaoSimulada& inst,
                                                         const char* tabela) {
  xbase::TConnection c(inst.Empresa().string());
  xbase::TTableOptions leitura;
  leitura.readOnly = true;
  xbase::TTable t(c, tabela, leitura);
  t.Open();
  std::map<std::string, std::set<std::string>> grupos;
  for (t.First(); !t.Eof(); t.Next()) {
    if (TrimText(t.FieldByName("PERAPUR").AsString()) != "2019-03") continue;
    grupos[TrimText(t.FieldByName("INDAPUR").AsString())].insert(
        TrimText(t.FieldByName("CPF").AsString()));
  }
  return grupos;
}

// The staging rows of a worker in March: its CPF and its first record
// number (of the apuration "1").
std::pair<std::string, std::string> LinhaDoTrabalhador(const TInstalacaoSimulada& inst,
                                                       const char* tabela, const char* tipo,
                                                       const char* codigo) {
  xbase::TConnection c(inst.Empresa().string());
  xbase::TTableOptions leitura;
  leitura.readOnly = true;
  xbase::TTable t(c, tabela, leitura);
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (TrimText(t.FieldByName("TP_TRAB").AsString()) == tipo &&
        TrimText(t.FieldByName("CODTRAB").AsString()) == codigo &&
        TrimText(t.FieldByName("INDAPUR").AsString()) == "1")
      return {TrimText(t.FieldByName("CPF").AsString()),
              TrimText(t.FieldByName("NO_REG").AsString())};
  ADD_FAILURE() << tabela << " " << tipo << " " << codigo;
  return {};
}

// The protocol of a history row an older copy of the program wrote.
const char kProtocoloAnterior[] = "1.2.201903.0000000000000000001";

// The history rows of the events received, each event with its own: a
// lot's rows are appended in its events' order, lot after lot.
std::vector<std::pair<TEventoFolha, e2e::TLinhaHistorico>> LinhasDosEventos(
    TInstalacaoSimulada& inst) {
  const std::vector<TEventoFolha> eventos = EventosDaFolha(inst);
  std::vector<e2e::TLinhaHistorico> linhas;
  for (const e2e::TLinhaHistorico& l : inst.Historico())
    if ((l.evento == "S-1200" || l.evento == "S-1210") && l.protocolo != kProtocoloAnterior)
      linhas.push_back(l);
  EXPECT_EQ(linhas.size(), eventos.size()) << "one history row per event sent";
  std::vector<std::pair<TEventoFolha, e2e::TLinhaHistorico>> pares;
  for (size_t i = 0; i < std::min(linhas.size(), eventos.size()); ++i) {
    EXPECT_TRUE(linhas[i].nrId.empty() || linhas[i].nrId == eventos[i].id) << linhas[i].codReg;
    pares.emplace_back(eventos[i], linhas[i]);
  }
  return pares;
}

// The history row of an event.
e2e::TLinhaHistorico LinhaDe(TInstalacaoSimulada& inst, const std::string& id) {
  for (const auto& [evento, linha] : LinhasDosEventos(inst))
    if (evento.id == id) return linha;
  ADD_FAILURE() << "no history row of " << id;
  return {};
}

// An employee's demonstrative ("FOL00003", "13S00003", "APR00003"): its
// employee's registration ("MAT00003"); none for a worker without bond's.
std::string MatriculaDoDemonstrativo(const std::string& ide) {
  for (const char* prefixo : {"FOL", "13S", "APR"})
    if (ide.size() == 8 && ide.rfind(prefixo, 0) == 0) return "MAT" + ide.substr(3);
  return {};
}

// What every road leaves: each demonstrative with its own bond's data, one
// original per kind, CPF, period and apuration, and each event's history row
// under the event's own period.
void ConfereEventos(TInstalacaoSimulada& inst) {
  std::map<std::string, int> originais;
  for (const auto& [e, linha] : LinhasDosEventos(inst)) {
    SCOPED_TRACE(e.Chave());
    if (e.indRetif == "1") ++originais[e.Chave()];
    EXPECT_EQ(linha.perapur, e.perApur) << "history row " << linha.codReg;
    for (const std::string& dm : e2e::Elementos(e.xml, "dmDev")) {
      const std::string ide = e2e::Elemento(dm, "ideDmDev");
      const std::string matricula = MatriculaDoDemonstrativo(ide);
      const std::vector<std::string> matriculas = e2e::Elementos(dm, "matricula");
      if (matricula.empty()) {
        EXPECT_TRUE(matriculas.empty()) << ide << " of a worker without bond: " << dm;
        EXPECT_EQ(e2e::Elemento(dm, "grauExp"), "") << ide;
      } else {
        EXPECT_EQ(matriculas, std::vector<std::string>{matricula}) << ide;
        EXPECT_NE(e2e::Elemento(dm, "grauExp"), "") << ide;
      }
    }
    // The sample's one vacation is employee 00002's.
    for (const std::string& ferias : e2e::Elementos(e.xml, "detPgtoFer"))
      EXPECT_EQ(e2e::Elemento(ferias, "matricula"), "MAT00002");
  }
  for (const auto& [chave, n] : originais) EXPECT_EQ(n, 1) << chave << " sent " << n << " times";
}

// The events of one kind and apuration received since `desde`, by CPF.
std::multiset<std::string> CpfsRecebidos(TInstalacaoSimulada& inst, size_t desde,
                                         const std::string& tipo, const std::string& apuracao) {
  std::multiset<std::string> cpfs;
  for (const TEventoFolha& e : Novos(inst, desde))
    if (e.tipo == tipo && e.indApuracao == apuracao) cpfs.insert(e.cpf);
  return cpfs;
}

std::multiset<std::string> Todos(const std::set<std::string>& cpfs) {
  return {cpfs.begin(), cpfs.end()};
}

// ---------------------------------------------------------------------------
// The clerk's presses.

void EscolheCombo(TProgramaKV& programa, const char* nome, int indice) {
  auto* combo = kvtest::Controle<QComboBox>(programa.janela(), nome);
  ASSERT_TRUE(combo) << nome;
  combo->setCurrentIndex(indice);
}

void DigitaMes(TProgramaKV& programa, const char* mes) {
  auto* campo = kvtest::Controle<QLineEdit>(programa.janela(), "edt_MES_FOLHA");
  ASSERT_TRUE(campo);
  campo->setText(mes);
}

// "Gerar" with a "Periódicos" box ticked, pressed until a press sends
// nothing more (a press sends at most one lot).
void GeraAteOFim(TInstalacaoSimulada& inst, TProgramaKV& programa, const char* caixa) {
  for (int i = 0; i < 20; ++i) {
    const size_t antes = EventosDaFolha(inst).size();
    e2e::Gera(programa, caixa);
    if (EventosDaFolha(inst).size() == antes) return;
  }
  ADD_FAILURE() << caixa << ": 20 presses and still sending";
}

// "Envia Lote" with the remuneration step of a period kind, or the
// payments' step.
void EnviaLoteDaFolha(TProgramaKV& programa, const char* passo, bool anual = false) {
  Clica(programa.janela(), passo);
  EscolheCombo(programa, "cbbPerApurLote", anual ? 1 : 0);
  Clica(programa.janela(), "Bnt_Lote_Tabelas");
  Clica(programa.janela(), passo);
}

// Starts the program on a shortcut and presses "Gerar": the events the
// service received of it.
std::vector<TEventoFolha> EnviaAtalho(TInstalacaoSimulada& inst,
                                      const std::vector<std::string>& atalho) {
  const size_t antes = EventosDaFolha(inst).size();
  auto programa = inst.Abre(atalho);
  if (!programa) return {};
  Clica(programa->janela(), "btnGerar");
  return Novos(inst, antes);
}

// A shortcut opened again after its event's receipt: the record is the
// event's, prepared as an alteration of its receipt (whichever bond it was
// sent under), and its inclusion is not sent again.
void ReabertoComORecibo(TInstalacaoSimulada& inst, const std::vector<std::string>& atalho,
                        const std::string& recibo) {
  SCOPED_TRACE("atalho " + atalho[0] + " " + atalho[1] + " de novo");
  const size_t antes = EventosDaFolha(inst).size();
  auto programa = inst.Abre(atalho);
  ASSERT_TRUE(programa);
  TfrmeSocial& f = programa->frm();
  EXPECT_EQ(f.rdgOperacao.ItemIndex, 1) << "prepared as an inclusion again";
  EXPECT_EQ(f.edRecibo.Text, recibo);
  e2e::EscolheRadio(programa->janela(), "rdgOperacao", 0);
  Clica(programa->janela(), "btnGerar");
  EXPECT_EQ(Novos(inst, antes).size(), 0u) << "the inclusion went again";
}

// The receipt of the history row of an event.
std::string ReciboDe(TInstalacaoSimulada& inst, const std::string& id) {
  return LinhaDe(inst, id).recibo;
}

// The ideDmDev of each demonstrative of an event.
std::set<std::string> Demonstrativos(const TEventoFolha& e) {
  std::set<std::string> ids;
  for (const std::string& dm : e2e::Elementos(e.xml, "dmDev"))
    ids.insert(e2e::Elemento(dm, "ideDmDev"));
  return ids;
}

// ---------------------------------------------------------------------------
// The roads.

// "Gerar" with the "Periódicos" boxes: the month's remuneration (monthly,
// then annual) and payments go, one event per CPF, and a second round
// sends nothing.
void CaminhadaDoGerar(TInstalacaoSimulada& inst) {
  const auto remuneracao = GruposDoMes(inst, "ES1200");
  const auto pagamentos = GruposDoMes(inst, "ES1210");
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  GeraAteOFim(inst, *programa, "cbS1200");
  EscolheCombo(*programa, "cbbPerApur", 1);
  GeraAteOFim(inst, *programa, "cbS1200");
  EscolheCombo(*programa, "cbbPerApur", 0);
  GeraAteOFim(inst, *programa, "cbS1210");
  EXPECT_EQ(CpfsRecebidos(inst, 0, "evtRemun", "1"), Todos(remuneracao.at("1")));
  EXPECT_EQ(CpfsRecebidos(inst, 0, "evtRemun", "2"), Todos(remuneracao.at("2")));
  EXPECT_EQ(CpfsRecebidos(inst, 0, "evtPgtos", "1"), Todos(pagamentos.at("1")));

  const size_t antes = EventosDaFolha(inst).size();
  e2e::Gera(*programa, "cbS1200");
  EscolheCombo(*programa, "cbbPerApur", 1);
  e2e::Gera(*programa, "cbS1200");
  e2e::Gera(*programa, "cbS1210");
  EXPECT_EQ(Novos(inst, antes).size(), 0u) << "the month went twice";
}

// "Envia Lote" with stage 3: the monthly S-1200, the payments and the
// annual S-1200 (in the order the case gives), each CPF's once; the steps
// pressed again send nothing.
void EtapaDoLote(TInstalacaoSimulada& inst, bool anualPrimeiro) {
  const auto remuneracao = GruposDoMes(inst, "ES1200");
  const auto pagamentos = GruposDoMes(inst, "ES1210");
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez == 0 ? "primeira vez" : "de novo");
    const size_t antes = EventosDaFolha(inst).size();
    EnviaLoteDaFolha(*programa, "c_Lote_1200", anualPrimeiro);
    EnviaLoteDaFolha(*programa, "c_Lote_1210");
    EnviaLoteDaFolha(*programa, "c_Lote_1200", !anualPrimeiro);
    if (vez == 1) {
      EXPECT_EQ(Novos(inst, antes).size(), 0u) << "the month went twice";
      continue;
    }
    EXPECT_EQ(CpfsRecebidos(inst, 0, "evtRemun", "1"), Todos(remuneracao.at("1")));
    EXPECT_EQ(CpfsRecebidos(inst, 0, "evtRemun", "2"), Todos(remuneracao.at("2")));
    EXPECT_EQ(CpfsRecebidos(inst, 0, "evtPgtos", "1"), Todos(pagamentos.at("1")));
  }
}

void EtapaDoLoteMensalPrimeiro(TInstalacaoSimulada& inst) {
  EtapaDoLote(inst, false);
}

void EtapaDoLoteAnualPrimeiro(TInstalacaoSimulada& inst) {
  EtapaDoLote(inst, true);
}

// An older copy of the program sent employee 00001's remuneration of March
// and kept the month alone in its history row (no apuration): the row is the
// monthly event's. The batch's monthly step sends every other CPF's, the
// annual step every CPF's, 00001's too.
void HistoricoAnteriorEMensal(TInstalacaoSimulada& inst) {
  const auto remuneracao = GruposDoMes(inst, "ES1200");
  const std::string cpf = LinhaDoTrabalhador(inst, "ES1200", "F", "00001").first;
  inst.AlteraTabelas([](TDMeSocial& dm) {
    xbase::TTable& h = dm.adst_ES_HIST();
    h.Append();
    h.FieldByName("COD_REG").SetAsInteger(1);
    h.FieldByName("EVENTO").SetAsString("S-1200");
    h.FieldByName("TIPO").SetAsString("Remuneração 2019-03");
    h.FieldByName("TIPO_REG").SetAsInteger(52);
    h.FieldByName("REGISTRO").SetAsString("00001");
    h.FieldByName("OPCAO").SetAsInteger(1);
    h.FieldByName("PROTOCOLO").SetAsString(kProtocoloAnterior);
    h.FieldByName("PERAPUR").SetAsString("2019-03");
    h.FieldByName("NR_RECIBO").SetAsString("1.1.0000000000000000001");
    h.FieldByName("COD_RET").SetAsString("201");
    h.Post();
  });
  auto programa = inst.Abre();
  ASSERT_TRUE(programa);
  EnviaLoteDaFolha(*programa, "c_Lote_1200", false);
  EnviaLoteDaFolha(*programa, "c_Lote_1200", true);
  std::set<std::string> mensais = remuneracao.at("1");
  mensais.erase(cpf);
  EXPECT_EQ(CpfsRecebidos(inst, 0, "evtRemun", "1"), Todos(mensais));
  EXPECT_EQ(CpfsRecebidos(inst, 0, "evtRemun", "2"), Todos(remuneracao.at("2")));
}

// One road sends a CPF's event by one of its bonds (`envia`); afterwards the
// month's walk sends every other CPF's, never that one's again, and the
// shortcut of each bond finds the event's receipt.
void DepoisDoEventoDoCpf(TInstalacaoSimulada& inst, const TEventoFolha& evento, const char* caixa,
                         const std::vector<std::vector<std::string>>& atalhos) {
  const size_t antes = EventosDaFolha(inst).size();
  {
    auto programa = inst.Abre();
    ASSERT_TRUE(programa);
    GeraAteOFim(inst, *programa, caixa);
  }
  const std::vector<TEventoFolha> walk = Novos(inst, antes);
  EXPECT_FALSE(walk.empty()) << "the walk sent nothing";
  for (const TEventoFolha& e : walk)
    EXPECT_NE(e.Chave(), evento.Chave()) << "the walk sent the CPF's event again";
  const std::string recibo = ReciboDe(inst, evento.id);
  ASSERT_FALSE(recibo.empty());
  for (const auto& atalho : atalhos) ReabertoComORecibo(inst, atalho, recibo);
}

// Shortcut 26 on employee 00003, whose CPF employee 00002 shares: the CPF's
// S-1200 carries both bonds' demonstratives, filed under 00003.
void Remuneracao26NoSegundoVinculo(TInstalacaoSimulada& inst) {
  const std::vector<TEventoFolha> enviados = EnviaAtalho(inst, {"26", "3"});
  ASSERT_EQ(enviados.size(), 1u);
  EXPECT_EQ(Demonstrativos(enviados[0]), (std::set<std::string>{"FOL00002", "FOL00003"}));
  const e2e::TLinhaHistorico linha = LinhaDe(inst, enviados[0].id);
  EXPECT_EQ(linha.tipoReg, "52");
  EXPECT_EQ(linha.registro, "00003");
  DepoisDoEventoDoCpf(inst, enviados[0], "cbS1200", {{"26", "2"}, {"26", "3"}});
}

// Shortcut 27 on employee 00003: the CPF's S-1210 carries both bonds'
// payments (employee 00002's vacation with its own registration), filed
// under 00003, never under the CPF's first row.
void Pagamentos27NoSegundoVinculo(TInstalacaoSimulada& inst) {
  const std::vector<TEventoFolha> enviados = EnviaAtalho(inst, {"27", "3"});
  ASSERT_EQ(enviados.size(), 1u);
  EXPECT_EQ(e2e::Elementos(enviados[0].xml, "detPgtoFer").size(), 1u);
  const e2e::TLinhaHistorico linha = LinhaDe(inst, enviados[0].id);
  EXPECT_EQ(linha.tipoReg, "53");
  EXPECT_EQ(linha.registro, "00003");
  DepoisDoEventoDoCpf(inst, enviados[0], "cbS1210", {{"27", "2"}, {"27", "3"}});
}

// Shortcut 30 on the payment of worker without bond 00001, whose CPF
// employee 00004 shares: the CPF's S-1210 is filed under the worker.
void Pagamentos30DoSemVinculo(TInstalacaoSimulada& inst) {
  const std::vector<TEventoFolha> enviados = EnviaAtalho(inst, {"30", "1"});
  ASSERT_EQ(enviados.size(), 1u);
  const e2e::TLinhaHistorico linha = LinhaDe(inst, enviados[0].id);
  EXPECT_EQ(linha.tipoReg, "66");
  EXPECT_EQ(linha.registro, "00001");
  DepoisDoEventoDoCpf(inst, enviados[0], "cbS1210", {{"27", "4"}, {"30", "1"}});
}

// Shortcut 46 on the remuneration row of worker without bond 00001: the
// CPF's S-1200 carries employee 00004's demonstrative with its registration
// and exposure, and the worker's without.
void Remuneracao46DoSemVinculo(TInstalacaoSimulada& inst) {
  const auto [cpf, noReg] = LinhaDoTrabalhador(inst, "ES1200", "A", "00001");
  const std::vector<TEventoFolha> enviados = EnviaAtalho(inst, {"46", noReg});
  ASSERT_EQ(enviados.size(), 1u);
  EXPECT_EQ(enviados[0].cpf, cpf);
  EXPECT_EQ(Demonstrativos(enviados[0]), (std::set<std::string>{"FOL00004", "AUT00001"}));
  const e2e::TLinhaHistorico linha = LinhaDe(inst, enviados[0].id);
  EXPECT_EQ(linha.tipoReg, "65");
  EXPECT_EQ(linha.registro, "00001");
  DepoisDoEventoDoCpf(inst, enviados[0], "cbS1200", {{"26", "4"}, {"46", noReg}});
}

// A shortcut's record prepared for March; the clerk types `outroMes` in
// "Mês da Folha" and presses: nothing goes (never March's rows under another
// month), and the box says why (`porque`); back on March the event goes
// under March, once, and the shortcut opened again finds its receipt.
void MesTrocadoAntesDeGerar(TInstalacaoSimulada& inst, const std::vector<std::string>& atalho,
                            const char* outroMes, const std::string& porque) {
  std::vector<TEventoFolha> enviados;
  {
    auto programa = inst.Abre(atalho);
    ASSERT_TRUE(programa);
    EXPECT_EQ(programa->frm().edt_MES_FOLHA.Text, "2019-03");
    DigitaMes(*programa, outroMes);
    inst.prompt.Mensagens.clear();
    Clica(programa->janela(), "btnGerar");
    EXPECT_TRUE(EventosDaFolha(inst).empty()) << "sent under the month typed";
    EXPECT_TRUE(inst.prompt.Mostrou(porque)) << ::testing::PrintToString(inst.prompt.Mensagens);
    DigitaMes(*programa, "2019-03");
    Clica(programa->janela(), "btnGerar");
    enviados = EventosDaFolha(inst);
  }
  ASSERT_EQ(enviados.size(), 1u);
  EXPECT_EQ(enviados[0].perApur, "2019-03");
  EXPECT_EQ(LinhaDe(inst, enviados[0].id).perapur, "2019-03");
  ReabertoComORecibo(inst, atalho, ReciboDe(inst, enviados[0].id));
}

// The window's month is May; shortcut 29 names a payment of 05/03: its
// remuneration is March's (the box shows it), and May typed in the box sends
// nothing.
void Remuneracao29DeOutroMes(TInstalacaoSimulada& inst) {
  inst.AlteraTabelas([](TDMeSocial& dm) {
    xbase::TTable& dados = dm.adst_DADOS();
    dados.First();
    dados.Edit();
    dados.FieldByName("MES_FO").SetAsString("05/2019");
    dados.Post();
  });
  MesTrocadoAntesDeGerar(inst, {"29", "1"}, "2019-05", "é do período 2019-03");
}

// Shortcut 27 prepared for March, April typed: April has no payments of the
// employee.
void Pagamentos27MesTrocado(TInstalacaoSimulada& inst) {
  MesTrocadoAntesDeGerar(inst, {"27", "5"}, "2019-04", "sem movimento no Mês da Folha 2019-04");
}

struct TCaso {
  const char* nome;
  void (*percorre)(TInstalacaoSimulada&);
  // The sample company's options besides the shared CPFs and the 13th
  // salary.
  const char* opcoes = "";
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const TCaso kCasos[] = {
    {"CaminhadaDoGerar", CaminhadaDoGerar},
    {"EtapaDoLoteMensalPrimeiro", EtapaDoLoteMensalPrimeiro},
    // The tables with the payroll product's columns only: the history
    // without the event Id column.
    {"EtapaDoLoteAnualPrimeiro", EtapaDoLoteAnualPrimeiro, " --parts-columns"},
    {"HistoricoAnteriorEMensal", HistoricoAnteriorEMensal},
    {"Remuneracao26NoSegundoVinculo", Remuneracao26NoSegundoVinculo},
    {"Pagamentos27NoSegundoVinculo", Pagamentos27NoSegundoVinculo},
    {"Pagamentos30DoSemVinculo", Pagamentos30DoSemVinculo},
    {"Remuneracao46DoSemVinculo", Remuneracao46DoSemVinculo},
    {"Remuneracao29DeOutroMes", Remuneracao29DeOutroMes},
    {"Pagamentos27MesTrocado", Pagamentos27MesTrocado},
};

class EventoDoCpf : public testing::TestWithParam<TCaso> {};

TEST_P(EventoDoCpf, Caminho) {
  KV_REQUIRE_SCHEMAS();
  TInstalacaoSimulada inst(e2e::OpcoesEmpresa(6) + " --shared-cpf --annual-payroll" +
                           GetParam().opcoes);
  GetParam().percorre(inst);
  ConfereEventos(inst);
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Caminhos, EventoDoCpf, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
