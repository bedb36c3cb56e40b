// What the window shows once a press, or a start that settled the lots left
// unsettled, is over: the generate button back in the clerk's hands, the
// protocol and receipt fields naming one lot, the lines that warn the clerk
// still there after the wait window closed, and the service's message of
// each event on the protocol page. The program is started as `kvesocial`
// starts it (TProgramaKV on the offscreen platform) on a sample company
// whose settings name the local eSocial simulator, and driven as a clerk
// drives it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/janela_aguarde_qt.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

using e2e::Clica;
using e2e::EnviaLote;
using e2e::FechaAguarde;
using e2e::Gera;

bool GerarHabilitado(TProgramaKV& programa) {
  programa.janela().ParaTela(false);
  auto* gerar = kvtest::Controle<QPushButton>(programa.janela(), "btnGerar");
  return gerar && gerar->isEnabled();
}

const std::vector<std::pair<std::string, std::string>> kAlteracoes = {{"S-2206", "00005"},
                                                                      {"S-2206", "00006"}};

// The lot the protocol and receipt fields show.
struct TLoteMostrado {
  std::string protocolo, recibo;
};
TLoteMostrado LoteMostrado(TProgramaKV& programa) {
  programa.janela().ParaTela(false);
  auto texto = [&](const char* nome) {
    auto* campo = kvtest::Controle<QLineEdit>(programa.janela(), nome);
    return campo ? campo->text().trimmed().toStdString() : std::string();
  };
  return {texto("edProtocolo"), texto("edRecibo")};
}

class DepoisDoAcionamento : public testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    inst_ = std::make_unique<e2e::TInstalacaoSimulada>(opcoes_);
  }
  e2e::TInstalacaoSimulada& inst() { return *inst_; }
  std::vector<std::string>& Mensagens() { return inst_->prompt.Mensagens; }
  size_t Envios() { return inst_->Servico().Requisicoes("envio").size(); }

  // Both fields name one lot of the history: its protocol and a receipt
  // the history holds under it (no program may be open).
  void ConfereMesmoLote(const TLoteMostrado& lote) {
    ASSERT_FALSE(lote.protocolo.empty());
    ASSERT_FALSE(lote.recibo.empty()) << lote.protocolo;
    bool doLote = false;
    for (const e2e::TLinhaHistorico& h : inst().Historico())
      doLote = doLote || (h.protocolo == lote.protocolo && h.recibo == lote.recibo);
    EXPECT_TRUE(doLote) << "Protocolo " << lote.protocolo << ", Nº Recibo " << lote.recibo;
  }

  std::string opcoes_ = "--employees 12";

 private:
  std::unique_ptr<e2e::TInstalacaoSimulada> inst_;
};

// After "Envia Lote" the generate button works again, on every page: no
// single record was armed, so none was used up.
TEST_F(DepoisDoAcionamento, GerarHabilitadoDepoisDoLote) {
  struct TCaso {
    const char* nome;
    std::function<void(TProgramaKV&)> envia;
  };
  const TCaso casos[] = {
      {"tabelas", [](TProgramaKV& p) { EnviaLote(p, "c_Lote_1005"); }},
      {"alterações contratuais",
       [](TProgramaKV& p) { e2e::EnviaAlteracoesContratuais(p, "5", "6"); }},
      {"nada marcado", [](TProgramaKV& p) { Clica(p.janela(), "Bnt_Lote_Tabelas"); }},
  };
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(GerarHabilitado(*programa));
    c.envia(*programa);
    FechaAguarde(*programa);
    EXPECT_TRUE(GerarHabilitado(*programa));
  }
  const size_t envios = Envios();
  Mensagens().clear();
  Gera(*programa, "cbS1000");
  EXPECT_EQ(Envios(), envios + 1) << ::testing::PrintToString(Mensagens());
}

// A start that settled a lot left without its answer gives the generate
// button back, and the protocol and receipt fields show the settled lot;
// also when the service refused the lot as a whole (its events get no
// return code).
TEST_F(DepoisDoAcionamento, InicioQueResolveOLoteDevolveOGerar) {
  struct TCaso {
    const char* nome;
    const char* roteiro;                       // the fault the lot met
    const char* trecho;                        // what the start tells
    const char* resposta = "query = final\n";  // the service's answer at the start
    bool recibo = true;                        // the lot's events were receipted
  };
  const TCaso casos[] = {
      {"resposta do envio cortada", "send = cut\n", "Há lote enviado ao eSocial"},
      {"consulta sem resposta final", "query = 101\n", "Favor Consulta Retorno"},
      {"lote recusado na consulta", "query = 101\n", "Favor Consulta Retorno",
       "query = reject 301\n", false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (&c != casos) SetUp();
    {
      auto programa = inst().Abre();
      ASSERT_TRUE(programa);
      inst().Servico().Roteiro(c.roteiro);
      Gera(*programa, "cbS1005");
      ASSERT_EQ(Envios(), 1u);
    }
    inst().Servico().Roteiro(c.resposta);
    TLoteMostrado lote;
    {
      auto programa = inst().Abre();
      ASSERT_TRUE(programa);
      EXPECT_TRUE(inst().prompt.Mostrou(c.trecho)) << ::testing::PrintToString(Mensagens());
      FechaAguarde(*programa);
      EXPECT_TRUE(GerarHabilitado(*programa));
      lote = LoteMostrado(*programa);
    }
    if (c.recibo) {
      ConfereMesmoLote(lote);
    } else {
      EXPECT_FALSE(lote.protocolo.empty());
      EXPECT_EQ(lote.recibo, "");
    }
  }
}

// A start whose settling receipted the very record its shortcut names: the
// generate button stays disabled, and the kept warnings say why, after the
// wait window and the box are gone.
TEST_F(DepoisDoAcionamento, InicioQueUsaORegistroDoAtalhoDizPorQue) {
  const std::vector<std::string> atalho = {"21", "00005"};
  {
    auto programa = inst().Abre(atalho);
    ASSERT_TRUE(programa);
    inst().Servico().Roteiro("send = cut\n");
    Clica(programa->janela(), "btnGerar");
    ASSERT_EQ(Envios(), 1u);
  }
  inst().Servico().Roteiro("query = final\n");
  auto programa = inst().Abre(atalho);
  ASSERT_TRUE(programa);
  FechaAguarde(*programa);
  EXPECT_FALSE(GerarHabilitado(*programa));
  auto* avisos = kvtest::Controle<QPlainTextEdit>(programa->janela(), "memo_Avisos");
  ASSERT_TRUE(avisos);
  EXPECT_TRUE(avisos->isVisible());
  const std::string texto = avisos->toPlainText().toStdString();
  EXPECT_NE(texto.find("00005"), std::string::npos) << texto;
  EXPECT_NE(texto.find("O eSocial já recebeu o evento deste registro"), std::string::npos) << texto;
}

// After a walk of pending rows the protocol and receipt fields show the
// walk's last lot, not the receipt of the lot sent before it.
TEST_F(DepoisDoAcionamento, CaminhadaDeixaProtocoloEReciboDoMesmoLote) {
  TLoteMostrado antes, depois;
  {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    Gera(*programa, "cbS1000");
    antes = LoteMostrado(*programa);
    ASSERT_FALSE(antes.recibo.empty());
    e2e::EnviaPendentes(*programa, kAlteracoes);
    ASSERT_EQ(Envios(), 3u);
    depois = LoteMostrado(*programa);
  }
  EXPECT_NE(depois.protocolo, antes.protocolo);
  ConfereMesmoLote(depois);
}

// The lines that warn the clerk stay where they can be read after the wait
// window closed: the date of end the program took for a worker without an
// employment bond (the payroll's register keeps none), and the records a
// walk did not send.
TEST_F(DepoisDoAcionamento, AvisosFicamDepoisDaJanelaDeEspera) {
  struct TCaso {
    const char* nome;
    std::vector<std::string> atalho;
    std::function<void(TProgramaKV&, e2e::TInstalacaoSimulada&)> aciona;
    std::vector<std::string> avisos;  // a part of each line kept
  };
  const TCaso casos[] = {
      {"data de término do S-2399",
       {"43", "2"},
       [](TProgramaKV& p, e2e::TInstalacaoSimulada&) { Clica(p.janela(), "btnGerar"); },
       {"data de término: ", ", a data do envio"}},
      {"registros que a caminhada não enviou",
       {},
       [](TProgramaKV& p, e2e::TInstalacaoSimulada& i) {
         i.Servico().Roteiro("query = 101\n");
         e2e::EnviaPendentes(p, kAlteracoes);
         FechaAguarde(p);
         i.prompt.Mensagens.clear();
         e2e::EnviaPendentes(p, kAlteracoes);  // both wait for their answers: neither goes again
       },
       {"00005: não enviado", "00006: não enviado"}},
  };
  // The payroll product's columns only: no end date for the worker.
  opcoes_ = "--employees 12 --parts-columns";
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    auto programa = inst().Abre(c.atalho);
    ASSERT_TRUE(programa);
    c.aciona(*programa, inst());
    FechaAguarde(*programa);
    ASSERT_FALSE(programa->janela().Aguarde().isVisible());
    programa->janela().PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
    QApplication::processEvents();
    programa->janela().ParaTela(false);
    auto* avisos = kvtest::Controle<QPlainTextEdit>(programa->janela(), "memo_Avisos");
    ASSERT_TRUE(avisos);
    EXPECT_TRUE(avisos->isVisible());
    const std::string texto = avisos->toPlainText().toStdString();
    for (const std::string& aviso : c.avisos)
      EXPECT_NE(texto.find(aviso), std::string::npos) << aviso << "\n" << texto;
  }
}

// An event the service refused shows its message on the protocol page's
// grid: the history keeps it in DESCRICAO.
TEST_F(DepoisDoAcionamento, MensagemDoEventoRecusadoNaConsultaProtocolo) {
  std::string id;
  {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    inst().Servico().Roteiro("query = final\nevent 1 = 401 1234 \"Erro simulado\"\n");
    Gera(*programa, "cbS1005");
    ASSERT_EQ(Envios(), 1u);
    FechaAguarde(*programa);
    QTableWidget* grade = e2e::PaginaConsultaProtocolo(*programa);
    ASSERT_TRUE(grade);
    const int mensagem = e2e::ColunaDoTitulo(grade, "MENSAGEM");
    const int codRet = e2e::ColunaDoTitulo(grade, "COD_RET");
    const int nrReg = e2e::ColunaDoTitulo(grade, "COD_REG");
    ASSERT_GE(mensagem, 0);
    ASSERT_GE(codRet, 0);
    int recusados = 0;
    for (int l = 0; l < grade->rowCount(); ++l) {
      if (grade->item(l, codRet)->text().trimmed() != "401") continue;
      ++recusados;
      id = grade->item(l, nrReg)->text().trimmed().toStdString();
      EXPECT_FALSE(grade->item(l, mensagem)->text().trimmed().isEmpty()) << "COD_REG " << id;
    }
    ASSERT_EQ(recusados, 1);
  }
  for (const e2e::TLinhaHistorico& h : inst().Historico()) {
    if (h.codReg != id) continue;
    EXPECT_EQ(h.codRet, "401");
    EXPECT_FALSE(h.descricao.empty());
  }
}

}  // namespace
