// Only the record the clerk picked goes out, and only once. The program is
// started as `kvesocial` starts it (TProgramaKV, on the offscreen platform)
// on one sample company whose settings name the local eSocial simulator, and
// driven as a clerk drives it: a pending row sent with boxes ticked on the
// events pages, the S-2206 step of "Envia Lote" with the same boxes, a
// shortcut start whose send answer is cut and that is started again (by the
// same shortcut, or by another record of the same table while the lot waits
// to be settled), a notice sent from the pending page, an intermittent call
// and a reinstatement whose rows keep the employee's code without its
// leading zeros, and the leaves' step meeting a leave without its health
// professional. Each case is one row of the table below: what the service
// received (each event Id once, whatever was sent again) and the history
// rows it left name the picked record only.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <map>
#include <ostream>
#include <set>

#include "foundation/util/text_utils.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace {

using e2e::TLinhaHistorico;

// The road a case takes.
enum class TCaminho {
  Pendencias,    // the "Pendências" page: the row ticked, "Enviar Selecionados"
  EtapaLote,     // "Envia Lote" with one step ticked, over an employee range
  Atalho,        // a shortcut start, "Gerar Arquivos e Enviar"
  AtalhoDeNovo,  // a shortcut start whose send answer is cut, started again and pressed
};

// A history row the case leaves: event, record type, key, and whose CPF
// the event carries ("FUNCIONA.00004"; "": not checked).
struct TLinhaEsperada {
  const char* evento;
  int tipoReg;
  const char* registro;
  const char* trabalhador = "";
};

struct TCaso {
  const char* nome;
  TCaminho caminho;
  // Pendências: event type and key of the row; EtapaLote: the step's box
  // and the first and last employee; Atalho: shortcut code and selection.
  std::vector<std::string> argumentos;
  // Boxes ticked on "Tabelas", "Não Periódicos" and "Periódicos" first.
  std::vector<const char*> caixas;
  // The sends answered with a cut, counted from the case's first send
  // (AtalhoDeNovo: the first start's press is the first).
  std::vector<int> cortados;
  // The one new history row per distinct event Id the service received,
  // in order; none listed: not checked (the case checks a line).
  std::vector<TLinhaEsperada> historico;
  // AtalhoDeNovo: the shortcut the program is started with again (none:
  // the same).
  std::vector<std::string> reabertura = {};
  // A validation line holding this text after the header naming the worker
  // of the leave without its health professional (empty: none looked for).
  const char* linhaDoTrabalhador = "";
};

// A failing case is named by its name.
void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

// The cases. The records of one case are never another's.
const TCaso kCasos[] = {
    {"PendenteComTabelaMarcada",
     TCaminho::Pendencias,
     {"S-1005", "2"},
     {"cbS1000", "cbS2300", "cbS1200"},
     {},
     {{"S-1005", 57, "2"}}},
    {"PendenteComRubricasMarcadas",
     TCaminho::Pendencias,
     {"S-2206", "00005"},
     {"cbS1010", "cbS2230", "cbS1210"},
     {},
     {{"S-2206", 59, "00005", "FUNCIONA.00005"}}},
    {"PassoAlteracoesComCaixasMarcadas",
     TCaminho::EtapaLote,
     {"c_Lote_2206", "6", "6"},
     {"cbS1010", "cbS2300", "cbS1200"},
     {},
     {{"S-2206", 59, "00006", "FUNCIONA.00006"}}},
    // The next start settles the lot before anything: the record it shows
    // has its receipt, and there is nothing left to press.
    {"AtalhoCortadoResolvidoNoInicio",
     TCaminho::AtalhoDeNovo,
     {"8", "7"},
     {},
     {1},
     {{"S-2200", 51, "00007", "FUNCIONA.00007"}}},
    // The lot's answer is cut again at the next start: the press settles it
    // and refuses the inclusion it was prepared with.
    {"AtalhoCortadoResolvidoAoPressionar",
     TCaminho::AtalhoDeNovo,
     {"8", "8"},
     {},
     {1, 2},
     {{"S-2200", 51, "00008", "FUNCIONA.00008"}}},
    // Another record of the same table started while the cut lot waits:
    // settling it writes its receipt back into that table, and the record
    // sent is still the one started.
    {"OutroAtalhoDepoisDoLoteResolvidoNoInicio",
     TCaminho::AtalhoDeNovo,
     {"28", "2"},
     {},
     {1},
     {{"S-2300", 61, "00002", "FOCADAUT.00002"}, {"S-2300", 61, "00003", "FOCADAUT.00003"}},
     {"28", "3"}},
    {"OutroAtalhoDepoisDoLoteResolvidoAoPressionar",
     TCaminho::AtalhoDeNovo,
     {"23", "4"},
     {},
     {1, 2},
     {{"S-2230", 64, "000004", "FUNCIONA.00014"}, {"S-2230", 64, "000005", "FUNCIONA.00018"}},
     {"23", "5"}},
    {"AvisoPrevioSaiDaLista",
     TCaminho::Pendencias,
     {"S-2250", "1"},
     {},
     {},
     {{"S-2250", 62, "00002", "FUNCIONA.00002"}}},
    {"ConvocacaoComCodigoSemZeros",
     TCaminho::Atalho,
     {"31", "1"},
     {},
     {},
     {{"S-2260", 67, "1", "FUNCIONA.00004"}}},
    {"ReintegracaoComCodigoSemZeros",
     TCaminho::Atalho,
     {"32", "1"},
     {},
     {},
     {{"S-2298", 68, "1", "FUNCIONA.00001"}}},
    {"AfastamentoSemProfissionalNomeiaSeuTrabalhador",
     TCaminho::EtapaLote,
     {"c_Lote_2230", "", ""},
     {},
     {},
     {},
     {},
     "Profissioal Saude não econtrado "},
};

// The employees' codes of the intermittent call and of the reinstatement
// kept without their leading zeros, as some payroll rows keep them.
void CodigosSemZeros(TDMeSocial& dm) {
  for (xbase::TTable* t : {&dm.adst_S2260(), &dm.adst_S2298()}) {
    for (t->First(); !t->Eof(); t->Next()) {
      if (t->FieldByName("NO_REG").AsInteger() != 1) continue;
      const std::string codigo = TrimText(t->FieldByName("CODIGO_FUN").AsString());
      t->Edit();
      t->FieldByName("CODIGO_FUN").SetAsString(std::to_string(std::stoi(codigo)));
      t->Post();
    }
  }
}

class RegistroUnico : public e2e::TSuiteInstalada<testing::TestWithParam<TCaso>> {
 protected:
  static void SetUpTestSuite() {
    // 20 employees at least: the cases name the eighteenth employee, the
    // fifth leave and the third worker without bond.
    if (!Instala(e2e::OpcoesEmpresa(20))) return;
    inst_->AlteraTabelas(CodigosSemZeros);
    // Whose CPF and name is whose, and the leave whose health professional
    // is not registered, as an independent reader finds them.
    const fs::path empresa = inst_->Empresa();
    for (const auto& l : kvtest::PythonDbfColumns(empresa / "FUNCIONA.DBF",
                                                  {"CODIGO_FUN", "CPF_FUN", "NOME_FUN"})) {
      lidos_["FUNCIONA." + l[0]] = l[1];
      nomes_[l[0]] = l[2];
    }
    for (const auto& l :
         kvtest::PythonDbfColumns(empresa / "FOCADAUT.DBF", {"CODCAD_AUT", "CPF_AUT"}))
      lidos_["FOCADAUT." + l[0]] = l[1];
    std::set<std::string> profissionais;
    for (const auto& l : kvtest::PythonDbfColumns(empresa / "ES_PROFS.DBF", {"NO_REG"}))
      profissionais.insert(l[0]);
    for (const auto& l :
         kvtest::PythonDbfColumns(empresa / "FUNAFA.DBF", {"COD_PROFS", "CODFUN_AFA"}))
      if (!profissionais.count(l[0]) && semProfissional_.empty()) semProfissional_ = l[1];
  }
  // The sends of the case numbered from 1 (the first one the case makes)
  // answered with a cut; the others as the service answers.
  void Cortes(const std::vector<int>& cortados) {
    const size_t antes = inst().Servico().Requisicoes("envio").size();
    std::string roteiro = "query = final\n";
    for (int n : cortados)
      roteiro += "[lot " + std::to_string(antes + static_cast<size_t>(n)) + "]\nsend = cut\n";
    inst().Servico().Roteiro(roteiro);
  }

  // The boxes ticked on their pages, as a clerk ticks them.
  static void Marca(TJanelaPrincipal& j, const std::vector<const char*>& caixas) {
    for (const char* caixa : caixas) {
      const std::string nome = caixa;
      const int pagina = nome == "cbS1000" || nome == "cbS1005" || nome == "cbS1010"
                             ? TfrmeSocial::peTabelas
                         : nome == "cbS1200" || nome == "cbS1210" ? TfrmeSocial::pePeriodicos
                                                                  : TfrmeSocial::peNaoPeriodicos;
      j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
      j.PagCont_Eventos()->setCurrentIndex(pagina);
      QApplication::processEvents();
      e2e::Clica(j, caixa);
    }
  }

  void Pendencias(const TCaso& c) {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    TJanelaPrincipal& j = programa->janela();
    Marca(j, c.caixas);
    j.PageControl1()->setCurrentIndex(TfrmeSocial::pgPendencias);
    QApplication::processEvents();
    auto* grade = kvtest::Controle<QTreeWidget>(j, "gridPendencias");
    ASSERT_TRUE(grade);
    QTreeWidgetItem* linha = e2e::LinhaPendente(grade, c.argumentos[0], c.argumentos[1]);
    ASSERT_TRUE(linha) << c.argumentos[0] << " " << c.argumentos[1] << " não está na lista";
    linha->setCheckState(1, Qt::Checked);
    e2e::Clica(j, "btnEnviarEvento");
    EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
    // The list read again leaves the row sent out (every active employee
    // stays a candidate for a contract change).
    if (c.argumentos[0] != "S-2206") {
      EXPECT_FALSE(e2e::LinhaPendente(grade, c.argumentos[0], c.argumentos[1]))
          << c.argumentos[0] << " " << c.argumentos[1] << " ainda pendente";
    }
  }

  void EtapaLote(const TCaso& c) {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    TJanelaPrincipal& j = programa->janela();
    Marca(j, c.caixas);
    j.PagCont_Eventos()->setCurrentIndex(TfrmeSocial::peEnvioLote);
    QApplication::processEvents();
    e2e::Clica(j, c.argumentos[0].c_str());
    auto* ini = kvtest::Controle<QLineEdit>(j, "edtFunIni");
    auto* fim = kvtest::Controle<QLineEdit>(j, "edtFunFim");
    ASSERT_TRUE(ini && fim);
    ini->setText(QString::fromStdString(c.argumentos[1]));
    fim->setText(QString::fromStdString(c.argumentos[2]));
    e2e::Clica(j, "Bnt_Lote_Tabelas");
    EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
    if (!*c.linhaDoTrabalhador) return;
    // The line of the leave without its professional is headed by that
    // leave's worker.
    ASSERT_FALSE(semProfissional_.empty());
    const std::string esperado =
        "Funcionário:" + nomes_[semProfissional_] + " " + c.linhaDoTrabalhador;
    const std::string validacoes = programa->frm().memo_Validacoes.Lines.Text();
    EXPECT_NE(validacoes.find(esperado), std::string::npos) << esperado << "\n" << validacoes;
  }

  void Atalho(const TCaso& c) {
    auto programa = inst().Abre(c.argumentos);
    ASSERT_TRUE(programa);
    e2e::Clica(programa->janela(), "btnGerar");
    EXPECT_TRUE(inst().prompt.Mensagens.empty()) << inst().prompt.Mensagens.front();
    EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
        << programa->frm().frmAguarde.Memo1.Lines.Text();
  }

  // Start, press, the answer cut; start again (by the same shortcut, or
  // another record's) and press when the button lets the clerk.
  void AtalhoDeNovo(const TCaso& c) {
    {
      auto programa = inst().Abre(c.argumentos);
      ASSERT_TRUE(programa);
      e2e::Clica(programa->janela(), "btnGerar");
      EXPECT_TRUE(inst().prompt.Mostrou("o eSocial não respondeu"));
    }
    const bool mesmoRegistro = c.reabertura.empty();
    auto programa = inst().Abre(mesmoRegistro ? c.argumentos : c.reabertura);
    ASSERT_TRUE(programa);
    EXPECT_TRUE(inst().prompt.Mostrou("Há lote enviado ao eSocial"));
    auto* gerar = kvtest::Controle<QAbstractButton>(programa->janela(), "btnGerar");
    ASSERT_TRUE(gerar);
    // The start settles the lot unless its answer is cut again.
    const bool resolvidoNoInicio = c.cortados.size() == 1;
    if (mesmoRegistro && resolvidoNoInicio) {
      // The record is shown with its receipt and nothing is left to send.
      EXPECT_FALSE(gerar->isEnabled());
      EXPECT_TRUE(inst().prompt.Mostrou("recebeu o evento deste registro")) << Mensagens();
      EXPECT_EQ(programa->frm().rdgOperacao.ItemIndex, 1);
      EXPECT_FALSE(programa->frm().edRecibo.Text.empty());
      gerar->click();  // a disabled button sends nothing
      return;
    }
    e2e::Clica(programa->janela(), "btnGerar");
    if (mesmoRegistro) {
      // One box, naming the record.
      std::vector<std::string> caixas;
      for (const std::string& m : inst().prompt.Mensagens)
        if (m.find("a inclusão não é enviada de novo") != std::string::npos) caixas.push_back(m);
      ASSERT_EQ(caixas.size(), 1u) << Mensagens();
      EXPECT_NE(caixas[0].find("Funcionário S-2200 " + c.argumentos[1] + ":"), std::string::npos)
          << caixas[0];
    } else {
      EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Geração Finalizada.")
          << programa->frm().frmAguarde.Memo1.Lines.Text();
    }
  }

  std::string Mensagens() const {
    std::string texto;
    for (const std::string& m : inst_->prompt.Mensagens) texto += m + "\n";
    return texto;
  }

  // "FUNCIONA.00007", "FOCADAUT.00002": the worker's CPF; the employees'
  // names by code; the employee of the leave whose health professional is
  // not registered.
  static std::map<std::string, std::string> lidos_, nomes_;
  static std::string semProfissional_;
};

std::map<std::string, std::string> RegistroUnico::lidos_;
std::map<std::string, std::string> RegistroUnico::nomes_;
std::string RegistroUnico::semProfissional_;

TEST_P(RegistroUnico, SoORegistroEscolhidoEUmaVez) {
  const TCaso& c = GetParam();
  const auto envios = inst().Servico().Requisicoes("envio").size();
  const size_t linhas = inst().Historico().size();
  Cortes(c.cortados);
  switch (c.caminho) {
    case TCaminho::Pendencias:
      Pendencias(c);
      break;
    case TCaminho::EtapaLote:
      EtapaLote(c);
      break;
    case TCaminho::Atalho:
      Atalho(c);
      break;
    case TCaminho::AtalhoDeNovo:
      AtalhoDeNovo(c);
      break;
  }
  inst().Servico().Roteiro("query = final\n");
  if (c.historico.empty()) return;

  // Every event the service received, each Id once (a lot sent again keeps
  // its events' Ids), in the order first received.
  std::vector<e2e::TEventoEnviado> eventos;
  std::set<std::string> ids;
  const auto requisicoes = inst().Servico().Requisicoes("envio");
  for (size_t i = envios; i < requisicoes.size(); ++i)
    for (auto& e : e2e::EventosDoEnvio(requisicoes[i]))
      if (ids.insert(e.id).second) eventos.push_back(std::move(e));
  const auto todas = inst().Historico();
  const std::vector<TLinhaHistorico> novas(todas.begin() + static_cast<long>(linhas), todas.end());
  ASSERT_EQ(eventos.size(), c.historico.size()) << "eventos recebidos pelo eSocial";
  ASSERT_EQ(novas.size(), c.historico.size()) << "linhas novas no histórico";
  for (size_t i = 0; i < novas.size(); ++i) {
    const TLinhaEsperada& esperada = c.historico[i];
    const TLinhaHistorico& h = novas[i];
    EXPECT_EQ(h.evento, esperada.evento);
    EXPECT_EQ(h.tipoReg, std::to_string(esperada.tipoReg));
    EXPECT_EQ(h.registro, esperada.registro);
    EXPECT_EQ(h.opcao, "1");
    EXPECT_EQ(h.codRet, "201");
    EXPECT_FALSE(h.recibo.empty());
    EXPECT_NE(eventos[i].id.find(h.nrId), std::string::npos) << eventos[i].id << " / " << h.nrId;
    if (*esperada.trabalhador) {
      EXPECT_EQ(e2e::Elemento(eventos[i].xml, "cpfTrab"), lidos_[esperada.trabalhador]);
    }
  }
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, RegistroUnico, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
