// The lot road when the network, the environment or a second copy of the
// program gets in the way. The program is started as `kvesocial` starts it
// (TProgramaKV on the offscreen platform) on a sample company whose settings
// name the local eSocial simulator, and the clerk's roads are taken: a press
// whose answer is cut, the program closed and started again (with a
// shortcut, in another environment, without network), pressed again. Nothing
// the service took is lost, sent twice or sent where it was not signed for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <map>
#include <set>

#include "app/ui/botao_preset.h"
#include "app/ui/janela_aguarde_qt.h"
#include "platform/xbase/connection.h"
#include "platform/xbase/table.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace fs = std::filesystem;

namespace {

using e2e::Clica;
using e2e::EnviaLote;
using e2e::FechaAguarde;
using e2e::Gera;

std::string Aparado(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// The lots the record still holds (not settled): number and state letter.
std::map<int64_t, std::string> LotesAbertos(const e2e::TInstalacaoSimulada& inst) {
  std::map<int64_t, std::string> lotes;
  xbase::TConnection c(inst.Empresa().string());
  if (!fs::exists(c.PathFor("ES_LOTE"))) return lotes;
  xbase::TTableOptions leitura;
  leitura.readOnly = true;
  xbase::TTable t(c, "ES_LOTE", leitura);
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string situacao = Aparado(t.FieldByName("SITUACAO").AsString());
    if (!situacao.empty()) lotes[t.FieldByName("LOTE").AsInteger()] = situacao;
  }
  return lotes;
}

// Writes a lot's state letter as a damaged row holds it.
void MudaSituacao(const e2e::TInstalacaoSimulada& inst, int64_t lote, const std::string& letra) {
  xbase::TConnection c(inst.Empresa().string());
  xbase::TTable t(c, "ES_LOTE");
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.FieldByName("LOTE").AsInteger() != lote) continue;
    t.Edit();
    t.FieldByName("SITUACAO").SetAsString(letra);
    t.Post();
  }
}

size_t Envios(e2e::TInstalacaoSimulada& inst) {
  return inst.Servico().Requisicoes("envio").size();
}

std::vector<std::string> IdsDoUltimoEnvio(e2e::TInstalacaoSimulada& inst) {
  const auto envios = inst.Servico().Requisicoes("envio");
  return envios.empty() ? std::vector<std::string>{} : kvtest::IdsDoEnvio(envios.back());
}

// Each of the events has one history row, with its receipt.
void ConfereRecibosUmaVez(e2e::TInstalacaoSimulada& inst, const std::vector<std::string>& ids) {
  std::map<std::string, int> linhas;
  std::set<std::string> recibos;
  for (const e2e::TLinhaHistorico& l : inst.Historico()) {
    if (std::find(ids.begin(), ids.end(), l.nrId) == ids.end()) continue;
    ++linhas[l.nrId];
    EXPECT_EQ(l.codRet, "201") << l.nrId;
    EXPECT_TRUE(recibos.insert(l.recibo).second) << "recibo repetido " << l.recibo;
  }
  for (const std::string& id : ids) EXPECT_EQ(linhas[id], 1) << id;
}

class LoteNoCaminho : public ::testing::Test {
 protected:
  void SetUp() override {
    KV_REQUIRE_SCHEMAS();
    inst_ = std::make_unique<e2e::TInstalacaoSimulada>("--employees 12");
  }
  e2e::TInstalacaoSimulada& inst() { return *inst_; }
  std::vector<std::string>& Mensagens() { return inst().prompt.Mensagens; }

  // A start, and a press of "Gerar Arquivos e Enviar" with `caixa`: both say
  // `trecho`. The program, left open.
  std::unique_ptr<TProgramaKV> InicioEPressaoDizem(const char* caixa, const std::string& trecho) {
    auto programa = inst().Abre();
    if (!programa) return programa;
    EXPECT_TRUE(inst().prompt.Mostrou(trecho)) << ::testing::PrintToString(Mensagens());
    Mensagens().clear();
    Gera(*programa, caixa);
    EXPECT_TRUE(inst().prompt.Mostrou(trecho)) << ::testing::PrintToString(Mensagens());
    return programa;
  }

  // The employer's S-1000, sent and answered: the history's first row.
  void EnviaEmpregador() {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    Gera(*programa, "cbS1000");
    ASSERT_TRUE(Mensagens().empty()) << Mensagens().front();
  }

  // A press of the establishments (or of the shortcut's record) whose send
  // answer is cut on its way back, in a program left open: the lot is
  // recorded and the service took it. Its Ids.
  std::vector<std::string> LoteCortado(TProgramaKV& programa, const char* caixa = "cbS1005") {
    inst().Servico().Roteiro("send = cut\n");
    const size_t envios = Envios(inst());
    if (caixa) {
      Gera(programa, caixa);
    } else {
      Clica(programa.janela(), "btnGerar");
    }
    EXPECT_EQ(Envios(inst()), envios + 1);
    EXPECT_TRUE(inst().prompt.Mostrou("foi enviado, mas o eSocial não respondeu"))
        << ::testing::PrintToString(Mensagens());
    Mensagens().clear();
    inst().Servico().Roteiro("query = final\n");
    return IdsDoUltimoEnvio(inst());
  }
  // The same in a program closed afterwards.
  std::vector<std::string> LoteCortado(const std::vector<std::string>& atalho = {},
                                       const char* caixa = "cbS1005") {
    auto programa = inst().Abre(atalho);
    if (!programa) return {};
    return LoteCortado(*programa, caixa);
  }

 private:
  std::unique_ptr<e2e::TInstalacaoSimulada> inst_;
};

// After a cut answer the lot's send again fails: the network is down (the
// start and the press that send it cannot connect), or the service refuses
// the lot as a whole. The lot stays recorded (its first send may have
// reached the service, and it had) and nothing new is built in its place;
// once the fault is gone, the next start sends it again as it was and each
// event gets its first receipt, once.
TEST_F(LoteNoCaminho, ReenvioQueFalhaGuardaOLoteAteAResposta) {
  using TInst = e2e::TInstalacaoSimulada;
  struct TFalha {
    const char* nome;
    void (*falha)(TInst&);
    void (*volta)(TInst&);
    const char* trecho;
    size_t envios;  // the sends captured once the start and the press failed
  };
  const TFalha falhas[] = {
      {"sem conexão", [](TInst& i) { i.Servico().Inacessivel(true); },
       [](TInst& i) { i.Servico().Inacessivel(false); }, "não pôde ser enviado de novo", 1},
      {"recusado", [](TInst& i) { i.Servico().Roteiro("send = reject 404 1009\n"); },
       [](TInst& i) { i.Servico().Roteiro("query = final\n"); },
       "foi recusado pelo eSocial ao ser enviado de novo: 404", 3},
  };
  for (const TFalha& f : falhas) {
    SCOPED_TRACE(f.nome);
    if (&f != falhas) SetUp();
    const std::vector<std::string> ids = LoteCortado();
    ASSERT_GE(ids.size(), 2u);
    ASSERT_EQ(LotesAbertos(inst()).size(), 1u);

    f.falha(inst());
    {
      auto programa = InicioEPressaoDizem("cbS1005", f.trecho);
      ASSERT_TRUE(programa);
      EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(),
                "Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo envio.");
    }
    EXPECT_EQ(LotesAbertos(inst()).size(), 1u) << "the lot the service took is kept";
    EXPECT_EQ(Envios(inst()), f.envios);

    f.volta(inst());
    {
      auto programa = inst().Abre();
      ASSERT_TRUE(programa);
      EXPECT_TRUE(inst().prompt.Mostrou("Há lote enviado ao eSocial"));
      Mensagens().clear();
      Gera(*programa, "cbS1005");
      EXPECT_TRUE(Mensagens().empty()) << Mensagens().front();
      EXPECT_TRUE(kvtest::TemLinha(programa->frm().frmAguarde.Memo1.Lines,
                                   "Evento 1005 sem registros informados"));
    }
    ASSERT_EQ(Envios(inst()), f.envios + 1);
    EXPECT_EQ(IdsDoUltimoEnvio(inst()), ids);
    kvtest::ConfereReenviosIguais(inst().Servico().Requisicoes("envio"));
    ConfereRecibosUmaVez(inst(), ids);
    EXPECT_TRUE(LotesAbertos(inst()).empty());
  }
}

// A lot left without an answer by the copy that holds the company (still
// open, about to send it again) is not touched by a second copy started with
// a query-only shortcut (11, and 81 in production): that copy sends nothing.
// The first copy's next press sends it once; one history row per event.
TEST_F(LoteNoCaminho, AtalhoDeConsultaNaoEnviaOLoteDeOutraCopia) {
  for (const char* atalho : {"11", "81"}) {
    SCOPED_TRACE(atalho);
    if (std::string(atalho) != "11") SetUp();
    EnviaEmpregador();
    auto primeira = inst().Abre();
    ASSERT_TRUE(primeira);
    const std::vector<std::string> ids = LoteCortado(*primeira);
    const size_t envios = Envios(inst());
    {
      auto segunda = inst().Abre({atalho, "1"});
      ASSERT_TRUE(segunda);
      EXPECT_FALSE(inst().prompt.Mostrou("Há lote enviado ao eSocial"))
          << ::testing::PrintToString(Mensagens());
      EXPECT_FALSE(inst().prompt.Mostrou("Outro Usuário"));
    }
    EXPECT_EQ(Envios(inst()), envios) << "the query-only copy sent the lot";
    Mensagens().clear();
    Gera(*primeira, "cbS1005");
    EXPECT_TRUE(Mensagens().empty()) << Mensagens().front();
    primeira.reset();
    EXPECT_EQ(Envios(inst()), envios + 1);
    kvtest::ConfereReenviosIguais(inst().Servico().Requisicoes("envio"));
    ConfereRecibosUmaVez(inst(), ids);
    EXPECT_EQ(inst().Historico().size(), 1 + ids.size());
  }
}

// A lot signed for the restricted production is not sent to production:
// the company switched to production meanwhile. The start tells which lot
// waits for which environment and the press sends nothing (its records would
// go twice); back in its environment, the lot is settled as it was.
TEST_F(LoteNoCaminho, LoteSoVaiAoAmbienteEmQueFoiAssinado) {
  const std::vector<std::string> ids = LoteCortado();
  auto ambiente = [&](const char* esocial) {
    inst().AlteraTabelas([esocial](TDMeSocial& dm) {
      xbase::TTable& dados = dm.adst_DADOS();
      dados.First();
      dados.Edit();
      dados.FieldByName("ESOCIAL").SetAsString(esocial);
      dados.Post();
    });
  };
  ambiente("P");
  EXPECT_TRUE(InicioEPressaoDizem("cbS1000", "produção restrita"));
  EXPECT_EQ(Envios(inst()), 1u) << "nothing goes to production while the lot waits";
  EXPECT_EQ(LotesAbertos(inst()).size(), 1u);

  ambiente("H");
  {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    EXPECT_TRUE(inst().prompt.Mostrou("Há lote enviado ao eSocial"));
  }
  ASSERT_EQ(Envios(inst()), 2u);
  EXPECT_EQ(IdsDoUltimoEnvio(inst()), ids);
  ConfereRecibosUmaVez(inst(), ids);
  EXPECT_TRUE(LotesAbertos(inst()).empty());
}

// An employee's registration change (shortcut 18) and contract change (21)
// sent with the answer cut: the lot's record cleared the employee's change
// mark its event settles, and the next start settles the lot, accepted: the
// mark stays cleared, the other one set.
TEST_F(LoteNoCaminho, MarcasDeAlteracaoLimpasAoResolverOLote) {
  struct TCaso {
    const char* atalho;
    std::pair<std::string, std::string> marcas;  // P_2205, P_2206 afterwards
  };
  const TCaso casos[] = {{"18", {"N", "S"}}, {"21", {"S", "N"}}};
  const std::string codigo = "00005";
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.atalho);
    if (&c != casos) SetUp();
    inst().AlteraTabelas([&](TDMeSocial& dm) {
      xbase::TTable& f = dm.adst_FUNCIONARIOS();
      ASSERT_TRUE(f.Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
      f.Edit();
      f.FieldByName("P_2205").SetAsString("S");
      f.FieldByName("P_2206").SetAsString("S");
      f.Post();
    });
    const std::vector<std::string> ids = LoteCortado({c.atalho, codigo}, nullptr);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(inst().MarcasAlteracao(codigo), c.marcas);
    {
      auto programa = inst().Abre();
      ASSERT_TRUE(programa);
      EXPECT_TRUE(inst().prompt.Mostrou("Há lote enviado ao eSocial"));
    }
    ConfereRecibosUmaVez(inst(), ids);
    EXPECT_EQ(inst().MarcasAlteracao(codigo), c.marcas);
  }
}

// "Validar sem Enviar" builds, signs and checks only: a lot left without an
// answer is not sent by it; the next press that sends settles it.
TEST_F(LoteNoCaminho, ValidarSemEnviarNaoTransmiteOLotePendente) {
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  const std::vector<std::string> ids = LoteCortado(*programa);
  Clica(programa->janela(), "check_Somente_Validar");
  Gera(*programa, "cbS1005");
  EXPECT_EQ(Envios(inst()), 1u) << "validating sent the pending lot";
  EXPECT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Simulação sem enviar selecionado.");
  EXPECT_EQ(LotesAbertos(inst()).size(), 1u);

  Clica(programa->janela(), "check_Somente_Validar");
  Mensagens().clear();
  Gera(*programa, "cbS1005");
  EXPECT_TRUE(Mensagens().empty()) << Mensagens().front();
  programa.reset();
  EXPECT_EQ(Envios(inst()), 2u);
  EXPECT_EQ(IdsDoUltimoEnvio(inst()), ids);
  ConfereRecibosUmaVez(inst(), ids);
}

// A lot waits for its answer; the next press queries it first, and the clerk
// closes the wait window once, during that query: the press stops there,
// builds and sends nothing. The presses: "Gerar Arquivos e Enviar", "Envia
// Lote", and "Enviar Selecionados" of the pending page with two rows ticked
// (each row a run of its own).
TEST_F(LoteNoCaminho, FecharAJanelaNaPrimeiraConsultaParaOAcionamento) {
  struct TCaso {
    const char* nome;
    void (*pressiona)(TProgramaKV&);
  };
  const TCaso casos[] = {
      {"Gerar", [](TProgramaKV& p) { Gera(p, "cbS1005"); }},
      {"Envia Lote", [](TProgramaKV& p) { EnviaLote(p, "c_Lote_1005"); }},
      {"Enviar Selecionados",
       [](TProgramaKV& p) {
         e2e::EnviaPendentes(p, {{"S-1005", "2"}, {"S-2206", "00005"}});
       }},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (&c != casos) SetUp();
    // The clerk closes the window once, at the press's first wait.
    int fechamentos = 1;
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    TProgramaKV* p = programa.get();
    programa->frm().Ganchos().Aguarda = [p, &fechamentos](int) {
      if (fechamentos > 0 && p->janela().Aguarde().isVisible()) {
        --fechamentos;
        FechaAguarde(*p);
      }
    };
    inst().Servico().Roteiro("query = 101\n");
    Gera(*programa, "cbS1000");
    ASSERT_EQ(Envios(inst()), 1u);
    ASSERT_EQ(programa->frm().frmAguarde.Memo1.Lines.Last(), "Consulta Protocolo abortada");

    fechamentos = 1;
    c.pressiona(*programa);
    EXPECT_EQ(Envios(inst()), 1u) << "the press went on after its window was closed";
    EXPECT_TRUE(kvtest::TemLinha(programa->frm().frmAguarde.Memo1.Lines, "interrompido"))
        << programa->frm().frmAguarde.Memo1.Lines.Text();
  }
}

// A row of the lot record the program cannot read (a state letter it does
// not know): the start and every press say which lot and what to do, and
// send nothing new; nothing the lot holds goes twice.
TEST_F(LoteNoCaminho, LinhaIlegivelDoRegistroParaOsEnvios) {
  LoteCortado();
  const auto lotes = LotesAbertos(inst());
  ASSERT_EQ(lotes.size(), 1u);
  const int64_t lote = lotes.begin()->first;
  MudaSituacao(inst(), lote, "X");
  const std::string nome = "O lote " + std::to_string(lote);
  {
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    EXPECT_TRUE(inst().prompt.Mostrou(nome)) << ::testing::PrintToString(Mensagens());
    EXPECT_TRUE(inst().prompt.Mostrou("ES_LOTE")) << ::testing::PrintToString(Mensagens());
    for (const auto& pressiona : {+[](TProgramaKV& p) { Gera(p, "cbS1005"); },
                                  +[](TProgramaKV& p) { EnviaLote(p, "c_Lote_1005"); }}) {
      Mensagens().clear();
      pressiona(*programa);
      ASSERT_EQ(Mensagens().size(), 1u) << ::testing::PrintToString(Mensagens());
      EXPECT_NE(Mensagens()[0].find(nome), std::string::npos) << Mensagens()[0];
    }
  }
  EXPECT_EQ(Envios(inst()), 1u);
  EXPECT_EQ(LotesAbertos(inst()), (std::map<int64_t, std::string>{{lote, "X"}}));
}

// The query service answers with a text that is not XML: the press of
// "Envia Lote" asks each protocol its tries and ends without an answer, and
// says so once, however many lots it queried: the table steps (a run each),
// and the contract-change step (a run of its own for each employee).
TEST_F(LoteNoCaminho, RespostaIlegivelUmaMensagemPorAcionamento) {
  struct TCaso {
    const char* nome;
    std::vector<const char*> passos;
    const char* funIni = "";
    const char* funFim = "";
  };
  const TCaso casos[] = {
      {"tabelas", {"c_Lote_1000", "c_Lote_1005", "c_Lote_1020"}},
      {"alterações contratuais", {"c_Lote_2206"}, "1", "3"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (&c != casos) SetUp();
    auto programa = inst().Abre();
    ASSERT_TRUE(programa);
    inst().Servico().Roteiro("query = garbage\n");
    for (const char* passo : c.passos) Clica(programa->janela(), passo);
    if (*c.funIni) {
      auto* ini = kvtest::Controle<QLineEdit>(programa->janela(), "edtFunIni");
      auto* fim = kvtest::Controle<QLineEdit>(programa->janela(), "edtFunFim");
      ASSERT_TRUE(ini && fim);
      ini->setText(c.funIni);
      fim->setText(c.funFim);
    }
    Clica(programa->janela(), "Bnt_Lote_Tabelas");
    EXPECT_GE(Envios(inst()), 3u);
    ASSERT_EQ(Mensagens().size(), 1u) << ::testing::PrintToString(Mensagens());
    EXPECT_EQ(Mensagens()[0].rfind(" Não houve rotorno da Consulta do Protocolo ", 0), 0u);
    EXPECT_NE(Mensagens()[0].find("ilegível"), std::string::npos);
    // The later protocols of the press: a line each.
    EXPECT_TRUE(kvtest::TemLinha(programa->frm().frmAguarde.Memo1.Lines,
                                 "sem resposta legível do webservice"));
  }
}

// A processed lot whose events were refused one by one (401 and 301): the
// batch's wait window lists each refused event with its code.
TEST_F(LoteNoCaminho, EventosRecusadosListadosNaJanelaDoLote) {
  auto programa = inst().Abre();
  ASSERT_TRUE(programa);
  inst().Servico().Roteiro("query = final\nevent 1 = 401 1234 \"Erro simulado\"\nevent 2 = 301\n");
  EnviaLote(*programa, "c_Lote_1005");
  const TLinhas& aguarde = programa->frm().frmAguarde.Memo1.Lines;
  const std::vector<std::string> ids = IdsDoUltimoEnvio(inst());
  ASSERT_GE(ids.size(), 2u);
  auto linhaDe = [&](const std::string& id) -> std::string {
    for (const std::string& l : aguarde)
      if (l.find(id) != std::string::npos) return l;
    return {};
  };
  EXPECT_NE(linhaDe(ids[0]).find("401"), std::string::npos) << aguarde.Text();
  EXPECT_NE(linhaDe(ids[1]).find("301"), std::string::npos) << aguarde.Text();
  for (size_t i = 2; i < ids.size(); ++i) EXPECT_TRUE(linhaDe(ids[i]).empty()) << aguarde.Text();
}

}  // namespace
