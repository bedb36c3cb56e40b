// The batch page's stages over a sample company against the local eSocial
// simulator: stage 1 with the real table builders (60 payroll items in two
// runs), stage 2 and stage 3 with stand-in builders for the worker kinds
// (each stand-in records the record the stage positioned and builds a real
// S-1000, so every run is a real lot), the stop tests, the contract-change
// range, and the page's controls.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "app/core/tipos_registro.h"
#include "app/run/rodada_em_curso.h"
#include "app/stages/etapas_lote.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/app/rodada_teste.h"
#include "tests/support/conexoes_tcp.h"
#include "tests/support/files.h"
#include "tests/support/sample_install.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"

namespace {

// The times the program gave its freed memory back to the system
// (malloc_trim, counted below).
std::atomic<int> devolucoesDeMemoria{0};

}  // namespace

// The C library's malloc_trim, counted: the program's own call comes here.
extern "C" int malloc_trim(size_t pad) __THROW {
  devolucoesDeMemoria.fetch_add(1);
  using TMallocTrim = int (*)(size_t);
  static const auto original = reinterpret_cast<TMallocTrim>(dlsym(RTLD_NEXT, "malloc_trim"));
  return original ? original(pad) : 0;
}

namespace {

namespace fs = std::filesystem;

using kvtest::TemLinha;
using kvtest::Texto;

// The ES_HIST rows by event code: how many, and how many with a receipt.
std::map<std::string, std::pair<int, int>> Historico(kvtest::TRodadaTeste& r) {
  xbase::TConnection c(r.empresa.Empresa().string());
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  std::map<std::string, std::pair<int, int>> m;
  for (h.First(); !h.Eof(); h.Next()) {
    auto& [linhas, recibos] = m[Texto(h, "EVENTO")];
    ++linhas;
    if (!Texto(h, "NR_RECIBO").empty()) ++recibos;
  }
  return m;
}

class Etapas : public ::testing::Test {
 protected:
  void Prepara(const std::string& args) {
    KV_REQUIRE_SCHEMAS();
    r = std::make_unique<kvtest::TRodadaTeste>(args);
    lote = std::make_unique<TEtapasLote>(r->inicio().Etapas());
    frm().edt_MES_FOLHA.Text = "2019-03";
    frm().cbbPerApurLote.Items = {"Mensal", "Anual"};
    frm().cbbPerApurLote.ItemIndex = 0;
  }
  TfrmeSocial& frm() { return r->frm(); }
  TDMeSocial& dm() { return r->dm(); }
  const TLinhas& Aguarde() { return frm().frmAguarde.Memo1.Lines; }

  // A company of six workers whose admissions each send a real lot, one a
  // worker (their codes recorded in `admissoes`).
  void PreparaAdmissoes(std::vector<std::string>& admissoes) {
    Prepara("--employees 6");
    r->inicio().Construtores().Define(
        TConstrutor::S2200,
        Substituto(admissoes,
                   [](TContextoConstrucao&, const TChaveRegistro& k) { return k.codigo; }));
  }

  // A stand-in for a worker builder: records what `chave` reads of the key
  // it is given and builds a real S-1000, so the run sends a real lot; for
  // the keys in `faltando` it records a missing value instead.
  TFuncaoConstrutor Substituto(
      std::vector<std::string>& chamadas,
      std::function<std::string(TContextoConstrucao&, const TChaveRegistro&)> chave,
      std::set<std::string> faltando = {}) {
    return [&chamadas, chave, faltando](TContextoConstrucao& f, const TChaveRegistro& argumento) {
      const std::string k = chave(f, argumento);
      chamadas.push_back(k);
      if (faltando.count(k)) {
        f.estado.sEvento_Codigo = "S-2xxx";
        f.validacoes.ChecaCampoObrigatorio("Dado do trabalhador " + k, "", "");
        return;
      }
      xbase::TTable& empregador = f.dm.adst_S1000();
      empregador.First();
      f.construtores.Gera(f, {TConstrutor::S1000, Texto(empregador, "NO_REG")});
      f.grupo = 0;  // the S-1000's own lot group
    };
  }

  std::unique_ptr<kvtest::TRodadaTeste> r;
  std::unique_ptr<TEtapasLote> lote;
};

TEST_F(Etapas, Etapa1ComSessentaRubricasEmDuasExecucoes) {
  Prepara("--employees 3 --payroll-items 34");
  int devidas = 0;
  for (xbase::TTable& e = dm().adst_EVENTOS(); !e.Eof(); e.Next())
    if (Texto(e, "STATUS_EVE") != "N") ++devidas;
  ASSERT_EQ(devidas, 60);
  for (TCheckBox* c : {&frm().c_Lote_1000, &frm().c_Lote_1005, &frm().c_Lote_1020,
                       &frm().c_Lote_1030, &frm().c_Lote_1050, &frm().c_Lote_1010})
    c->Checked = true;

  lote->Bnt_Lote_TabelasClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  ASSERT_TRUE(frm().memo_Validacoes.Lines.Empty()) << frm().memo_Validacoes.Lines.Text();

  // One lot per kind, and the payroll items in two: 48, then 12.
  std::vector<int> rubricasPorLote;
  int lotes = 0;
  for (const fs::path& envio : r->Requisicoes("envio")) {
    ++lotes;
    const int n = kvtest::Ocorrencias(kvtest::FileText(envio), "<evtTabRubrica");
    if (n > 0) rubricasPorLote.push_back(n);
  }
  EXPECT_EQ(rubricasPorLote, (std::vector<int>{48, 12}));
  EXPECT_EQ(lotes, 7);

  const auto h = Historico(*r);
  for (const char* evento : {"S-1000", "S-1005", "S-1020", "S-1030", "S-1050", "S-1010"}) {
    ASSERT_TRUE(h.count(evento)) << evento;
    EXPECT_EQ(h.at(evento).first, h.at(evento).second) << evento << ": every row receipted";
  }
  EXPECT_EQ(h.at("S-1010").first, 60);
  EXPECT_EQ(h.at("S-1030").first, 10);  // the job without a description is skipped

  EXPECT_TRUE(TemLinha(Aguarde(), "Lote enviado"));
  EXPECT_TRUE(TemLinha(Aguarde(), "Geração Finalizada."));
  // The page keeps the user's ticks; the event boxes are left unticked.
  EXPECT_TRUE(frm().c_Lote_1010.Checked);
  EXPECT_FALSE(frm().cbS1010.Checked || frm().cbS1030.Checked || frm().cbS1000.Checked);

  // A second press finds nothing due in the walks.
  const size_t antes = r->Requisicoes("envio").size();
  frm().c_Lote_1000.Checked = frm().c_Lote_1005.Checked = frm().c_Lote_1020.Checked = false;
  frm().c_Lote_1050.Checked = false;
  lote->Bnt_Lote_TabelasClick();
  EXPECT_EQ(r->Requisicoes("envio").size(), antes);
}

// Each step's runs build the step's kind alone: an event box ticked on
// another page, or the exclusion page set for a direct exclusion, changes
// nothing of what the stages send; and a step that finds nothing due sends
// nothing, whatever the steps before it sent.
TEST_F(Etapas, PassoConstroiSoSeuTipo) {
  Prepara("--employees 3");
  frm().cbS1000.Checked = true;
  frm().cbS3000.Checked = true;
  frm().rdgOperacao.ItemIndex = 2;
  frm().cbEvento.Items = {"S1000", "S1005"};
  frm().cbEvento.ItemIndex = 0;
  frm().c_Lote_1005.Checked = true;
  lote->Bnt_Lote_TabelasClick();
  ASSERT_EQ(r->Requisicoes("envio").size(), 1u);
  const std::string envio = kvtest::FileText(r->Requisicoes("envio")[0]);
  EXPECT_GE(kvtest::Ocorrencias(envio, "<evtTabEstab"), 1);
  EXPECT_EQ(kvtest::Ocorrencias(envio, "<evtInfoEmpregador"), 0);
  EXPECT_EQ(kvtest::Ocorrencias(envio, "<evtExclusao"), 0);
  EXPECT_EQ(Historico(*r).count("S-1000"), 0u);
  EXPECT_TRUE(frm().cbS1000.Checked && frm().cbS3000.Checked);  // the pages as they were

  // The employer's step sends, the establishments' finds nothing due.
  frm().cbS1000.Checked = frm().cbS3000.Checked = false;
  frm().rdgOperacao.ItemIndex = 0;
  frm().c_Lote_1000.Checked = true;
  r->Avanca(5);
  lote->Bnt_Lote_TabelasClick();
  ASSERT_EQ(r->Requisicoes("envio").size(), 2u);
  EXPECT_EQ(kvtest::Ocorrencias(kvtest::FileText(r->Requisicoes("envio")[1]), "<evtInfoEmpregador"),
            1);
  EXPECT_TRUE(TemLinha(Aguarde(), "Lote enviado"));
  EXPECT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
}

TEST_F(Etapas, Etapa2ParaNoTrabalhadorSemDados) {
  Prepara("--employees 5");
  std::vector<std::string> admissoes, semVinculo, afastamentos;
  auto funcionario = [](TContextoConstrucao&, const TChaveRegistro& k) { return k.codigo; };
  std::vector<std::string> ativos;
  for (xbase::TTable& t = dm().adst_FUNCIONARIOS(); !t.Eof(); t.Next())
    if (Texto(t, "SITUAC_FUN") != "D") ativos.push_back(Texto(t, "CODIGO_FUN"));
  ASSERT_GE(ativos.size(), 4u);
  r->inicio().Construtores().Define(TConstrutor::S2200,
                                    Substituto(admissoes, funcionario, {ativos[2]}));
  r->inicio().Construtores().Define(TConstrutor::S2300, Substituto(semVinculo, funcionario));
  r->inicio().Construtores().Define(TConstrutor::S2230, Substituto(afastamentos, funcionario));
  frm().c_Lote_2200.Checked = frm().c_Lote_2300.Checked = frm().c_Lote_2230.Checked = true;
  // The month's payroll ticked too: the whole initial load in one press.
  frm().c_Lote_1200.Checked = frm().c_Lote_1210.Checked = true;

  lote->Bnt_Lote_TabelasClick();
  // Two employees sent, the third stops the stages before the other steps.
  EXPECT_EQ(admissoes, (std::vector<std::string>{ativos[0], ativos[1], ativos[2]}));
  EXPECT_TRUE(semVinculo.empty());
  EXPECT_TRUE(afastamentos.empty());
  EXPECT_EQ(r->Requisicoes("envio").size(), 2u);
  EXPECT_TRUE(TemLinha(frm().memo_Validacoes.Lines, "Dado do trabalhador " + ativos[2]));
  EXPECT_TRUE(TemLinha(Aguarde(), "Favor verificar as Validações."));
  // The closing lines name every ticked step the stop left out, the month's
  // payroll included.
  EXPECT_TRUE(TemLinha(Aguarde(), "Passos não executados: S-2300, S-2230, S-1200, S-1210"))
      << Aguarde().Text();
  EXPECT_FALSE(frm().cbS2200.Checked);
  EXPECT_TRUE(frm().c_Lote_2300.Checked && frm().c_Lote_2230.Checked);
  EXPECT_EQ(Historico(*r).at("S-1000").second, 2);
}

// A press of many runs (one lot a worker) gives the memory they freed back
// to the system once, when it ends: a look at the whole heap and the faults
// of touching its pages again after each run cost a third of a run's own
// time. A press of "Gerar" (one run) gives it back once too.
TEST_F(Etapas, MemoriaDevolvidaUmaVezPorPressionamento) {
  std::vector<std::string> admissoes;
  PreparaAdmissoes(admissoes);
  frm().c_Lote_2200.Checked = true;
  const int antes = devolucoesDeMemoria.load();
  lote->Bnt_Lote_TabelasClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  ASSERT_GE(admissoes.size(), 4u);
  EXPECT_EQ(r->Requisicoes("envio").size(), admissoes.size());
  EXPECT_TRUE(TemLinha(Aguarde(), "Geração Finalizada.")) << Aguarde().Text();
  EXPECT_EQ(devolucoesDeMemoria.load() - antes, 1);

  frm().c_Lote_2200.Checked = false;
  frm().cbS1005.Checked = true;
  r->Avanca(5);
  const int antesDoGerar = devolucoesDeMemoria.load();
  TPaginaGeracao(frm()).btnGerarClick();
  EXPECT_EQ(r->Requisicoes("envio").size(), admissoes.size() + 1);
  EXPECT_EQ(devolucoesDeMemoria.load() - antesDoGerar, 1);
}

// A press's lots and their queries go over one TLS connection to the
// service, kept open between them: no handshake per request.
TEST_F(Etapas, UmaConexaoParaOsLotesEConsultasDoPressionamento) {
  std::vector<std::string> admissoes;
  PreparaAdmissoes(admissoes);
  frm().c_Lote_1000.Checked = frm().c_Lote_2200.Checked = true;
  const int porta = r->servico->Processo().port();
  std::set<std::string> conexoes;
  r->AoEsperar = [&](int) {
    for (const std::string& c : kvtest::ConexoesCom(porta)) conexoes.insert(c);
  };
  lote->Bnt_Lote_TabelasClick();
  for (const std::string& c : kvtest::ConexoesCom(porta)) conexoes.insert(c);
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  ASSERT_GE(admissoes.size(), 4u);
  EXPECT_EQ(r->Requisicoes("envio").size(), admissoes.size() + 1);
  EXPECT_GE(r->Requisicoes("consulta").size(), admissoes.size() + 1);
  EXPECT_EQ(conexoes.size(), 1u);
}

TEST_F(Etapas, AlteracoesNaFaixaNaoDesmarcamSemVinculoUmS2300PorTrabalhador) {
  Prepara("--employees 12");
  std::vector<std::string> alteracoes, semVinculo;
  r->inicio().Construtores().Define(
      TConstrutor::S2206, Substituto(alteracoes, [](TContextoConstrucao&, const TChaveRegistro& k) {
        return k.codigo;
      }));
  r->inicio().Construtores().Define(
      TConstrutor::S2300, Substituto(semVinculo, [](TContextoConstrucao&, const TChaveRegistro& k) {
        return k.codigo;
      }));
  // The first eligible worker gets a second payment row.
  std::set<std::string> elegiveis;
  for (xbase::TTable& a = dm().adst_FOCADAUT(); !a.Eof(); a.Next()) {
    const std::string cat = Texto(a, "CODCATEG");
    if (cat != "701" && cat != "711" && cat != "712") elegiveis.insert(Texto(a, "CODCAD_AUT"));
  }
  std::set<std::string> comPagamento;
  std::map<std::string, int> pagamentos;
  for (xbase::TTable& p = dm().adst_FOAUTONOMO(); !p.Eof(); p.Next())
    ++pagamentos[Texto(p, "CODAUT_AUT")];
  for (const auto& [codigo, n] : pagamentos)
    if (elegiveis.count(codigo)) comPagamento.insert(codigo);
  ASSERT_FALSE(comPagamento.empty()) << "the fixture has a worker without bond paid";
  {
    xbase::TTable& p = dm().adst_FOAUTONOMO();
    p.Append();
    p.FieldByName("CODIGO_AUT").SetAsInteger(900);
    p.FieldByName("CODAUT_AUT").SetAsString(*comPagamento.begin());
    p.FieldByName("VRSAL_AUT").SetValue(xbase::TValue(100.0));
    p.Post();
  }

  frm().c_Lote_2206.Checked = true;
  lote->c_Lote_2206PropertiesChange();
  EXPECT_EQ(frm().edtFunIni.Text, "1");
  EXPECT_EQ(frm().edtFunFim.Text, "12");
  EXPECT_TRUE(frm().edtFunIni.Enabled);
  frm().edtFunIni.Text = "7";
  frm().edtFunFim.Text = "12";
  frm().c_Lote_2300.Checked = true;
  lote->Bnt_Lote_TabelasClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();

  // 00009 is dismissed; the range compares the codes as text.
  EXPECT_EQ(alteracoes, (std::vector<std::string>{"00007", "00008", "00010", "00011", "00012"}));
  // The S-2300 stage still ran, once per worker however many payments.
  EXPECT_EQ(std::set<std::string>(semVinculo.begin(), semVinculo.end()), comPagamento);
  EXPECT_EQ(semVinculo.size(), comPagamento.size());
  // No contract change was built again in front of the S-2300 runs.
  EXPECT_EQ(alteracoes.size(), 5u);
  EXPECT_FALSE(frm().Modo().bEvento_Individual());
  EXPECT_TRUE(frm().c_Lote_2206.Checked && frm().c_Lote_2300.Checked);
}

TEST_F(Etapas, Etapa3AnualUsaIndicador2EParaSemDeixarS1200Marcado) {
  Prepara("--employees 6");
  // Two workers' rows of the month become annual.
  std::set<std::string> anuais, todos;
  {
    xbase::TTable& t = dm().Tabela("adst_FUNCIONARIOS");
    (void)t;
    xbase::TConnection c(r->empresa.Empresa().string());
    xbase::TTable es(c, "ES1200");
    es.Open();
    for (es.First(); !es.Eof(); es.Next()) {
      todos.insert(Texto(es, "CODTRAB"));
      if (anuais.size() < 2 || anuais.count(Texto(es, "CODTRAB"))) {
        anuais.insert(Texto(es, "CODTRAB"));
        es.Edit();
        es.FieldByName("INDAPUR").SetAsInteger(2);
        es.Post();
      }
    }
  }
  ASSERT_GT(todos.size(), anuais.size());
  std::vector<std::string> remuneracoes;
  r->inicio().Construtores().Define(
      TConstrutor::S1200,
      Substituto(remuneracoes,
                 [](TContextoConstrucao&, const TChaveRegistro& trab) { return trab.codigo; }));
  frm().c_Lote_1200.Checked = true;
  lote->c_Lote_1200Click();
  EXPECT_TRUE(frm().cbbPerApurLote.Enabled);
  frm().cbbPerApurLote.ItemIndex = 1;  // "Anual"
  lote->Bnt_Lote_TabelasClick();
  EXPECT_EQ(std::set<std::string>(remuneracoes.begin(), remuneracoes.end()), anuais);
  EXPECT_FALSE(frm().cbS1200.Checked);

  // A worker with missing data stops the stage; the remuneration box is
  // left unticked and the payments do not run.
  std::vector<std::string> outra, pagamentos;
  r->inicio().Construtores().Define(
      TConstrutor::S1200,
      Substituto(outra,
                 [](TContextoConstrucao&, const TChaveRegistro& trab) { return trab.codigo; },
                 {*anuais.begin()}));
  r->inicio().Construtores().Define(
      TConstrutor::S1210,
      Substituto(pagamentos,
                 [](TContextoConstrucao&, const TChaveRegistro& trab) { return trab.codigo; }));
  frm().c_Lote_1210.Checked = true;
  r->Avanca(5);
  lote->Bnt_Lote_TabelasClick();
  EXPECT_FALSE(outra.empty());
  EXPECT_TRUE(pagamentos.empty());
  EXPECT_FALSE(frm().cbS1200.Checked);
  EXPECT_TRUE(TemLinha(frm().memo_Validacoes.Lines, "Dado do trabalhador"));
}

// The press reads the page once: a month changed on screen while the
// remuneration step runs is not the payments step's month.
TEST_F(Etapas, OPressionamentoLeAPaginaUmaVez) {
  Prepara("--employees 3");
  std::vector<std::string> remuneracoes, pagamentos;
  const auto trabalhador = [](TContextoConstrucao&, const TChaveRegistro& trab) {
    return trab.codigo;
  };
  const TFuncaoConstrutor s1200 = Substituto(remuneracoes, trabalhador);
  r->inicio().Construtores().Define(TConstrutor::S1200,
                                    [this, s1200](TContextoConstrucao& c, const TChaveRegistro& a) {
                                      frm().edt_MES_FOLHA.Text = "2000-01";
                                      s1200(c, a);
                                    });
  r->inicio().Construtores().Define(TConstrutor::S1210, Substituto(pagamentos, trabalhador));
  frm().c_Lote_1200.Checked = frm().c_Lote_1210.Checked = true;
  lote->Bnt_Lote_TabelasClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  EXPECT_FALSE(remuneracoes.empty());
  EXPECT_FALSE(pagamentos.empty());
  EXPECT_EQ(lote->EntradaDaPagina().mesFolha, "2000-01");
}

// What a step's run sees of the builders' input: the page as it stood at the
// press for the first run, then what each run's builders left of it (the
// operation, the exclusion page's fields) for the next, in the step's own
// lot group; after the press the page shows what the last run left.
struct TVisto {
  std::string tipo;
  int operacao, eventoExclusao;
  std::string cpf, nis;
  bool somenteValidar;
  int grupo;
  bool operator==(const TVisto&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TVisto& v) {
  return os << v.tipo << " op " << v.operacao << " ev " << v.eventoExclusao << " cpf " << v.cpf
            << " nis " << v.nis << " val " << v.somenteValidar << " grupo " << v.grupo;
}
TVisto Visto(const std::string& tipo, const TContextoConstrucao& c) {
  const TEntradaConstrucao& e = c.entrada;
  return {tipo,          e.operacao,       e.eventoExclusao, e.cpfExcluido,
          e.nisExcluido, e.somenteValidar, c.grupo};
}

TEST_F(Etapas, OQueOConstrutorMudouChegaAsExecucoesSeguintes) {
  Prepara("--employees 4");
  std::vector<TVisto> vistos;
  // The employer's builder changes the operation, the exclusion page and its
  // group; each admission changes the CPF the next one sees.
  r->inicio().Construtores().Define(TConstrutor::S1000,
                                    [&](TContextoConstrucao& c, const TChaveRegistro&) {
                                      vistos.push_back(Visto("S-1000", c));
                                      c.entrada.operacao = 2;
                                      c.entrada.eventoExclusao = 1;
                                      c.entrada.cpfExcluido = "11122233344";
                                      c.entrada.nisExcluido = "12345678901";
                                      c.grupo = 2;
                                    });
  r->inicio().Construtores().Define(
      TConstrutor::S1020,
      [&](TContextoConstrucao& c, const TChaveRegistro&) { vistos.push_back(Visto("S-1020", c)); });
  int admissoes = 0;
  r->inicio().Construtores().Define(TConstrutor::S2200,
                                    [&](TContextoConstrucao& c, const TChaveRegistro&) {
                                      vistos.push_back(Visto("S-2200", c));
                                      c.entrada.cpfExcluido = "cpf-" + std::to_string(++admissoes);
                                    });
  int ativos = 0;
  for (xbase::TTable& t = dm().adst_FUNCIONARIOS(); !t.Eof(); t.Next())
    if (Texto(t, "SITUAC_FUN") != "D") ++ativos;
  ASSERT_GE(ativos, 2);
  frm().rdgOperacao.ItemIndex = 1;
  frm().cbEvento.Items = {"S1000", "S2299", "S2300"};
  frm().cbEvento.ItemIndex = 0;
  frm().edCPF.Text = "00000000000";
  frm().edNIS.Text = "nis";
  frm().check_Somente_Validar.Checked = true;  // the stages always send
  frm().c_Lote_1000.Checked = frm().c_Lote_1020.Checked = frm().c_Lote_2200.Checked = true;

  lote->Bnt_Lote_TabelasClick();
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();

  std::vector<TVisto> esperados = {{"S-1000", 1, 0, "00000000000", "nis", false, 0}};
  const size_t lotacoes = static_cast<size_t>(std::count_if(
      vistos.begin(), vistos.end(), [](const TVisto& v) { return v.tipo == "S-1020"; }));
  ASSERT_GE(lotacoes, 1u);
  for (size_t i = 0; i < lotacoes; ++i)
    esperados.push_back({"S-1020", 2, 1, "11122233344", "12345678901", false, 0});
  esperados.push_back({"S-2200", 2, 1, "11122233344", "12345678901", false, 1});
  for (int i = 1; i < ativos; ++i)
    esperados.push_back({"S-2200", 2, 1, "cpf-" + std::to_string(i), "12345678901", false, 1});
  EXPECT_EQ(vistos, esperados);
  // The page shows what the last run left.
  EXPECT_EQ(frm().rdgOperacao.ItemIndex, 2);
  EXPECT_EQ(frm().cbEvento.ItemIndex, 1);
  EXPECT_EQ(frm().edCPF.Text, "cpf-" + std::to_string(ativos));
  EXPECT_EQ(frm().edNIS.Text, "12345678901");
  EXPECT_EQ(frm().rdgGrupo.ItemIndex, 1);
  EXPECT_FALSE(frm().check_Somente_Validar.Checked);

  // The next press starts from the page as it stands.
  vistos.clear();
  frm().rdgOperacao.ItemIndex = 0;
  frm().c_Lote_1000.Checked = frm().c_Lote_2200.Checked = false;
  r->Avanca(5);
  lote->Bnt_Lote_TabelasClick();
  ASSERT_FALSE(vistos.empty());
  EXPECT_EQ(vistos.front(),
            (TVisto{"S-1020", 0, 1, "cpf-" + std::to_string(ativos), "12345678901", false, 0}));
}

// A run that raises hands the next run what its builders changed all the
// same, as the page shows it.
TEST_F(Etapas, UmaExecucaoQueFalhaLevaOQueOConstrutorMudou) {
  Prepara("--employees 3");
  std::vector<TVisto> vistos;
  r->inicio().Construtores().Define(TConstrutor::S1000,
                                    [&](TContextoConstrucao& c, const TChaveRegistro&) {
                                      vistos.push_back(Visto("S-1000", c));
                                      c.entrada.operacao = 1;
                                      c.entrada.cpfExcluido = "99988877766";
                                      throw std::runtime_error("tabela S1000 ilegível");
                                    });
  r->inicio().Construtores().Define(
      TConstrutor::S1020,
      [&](TContextoConstrucao& c, const TChaveRegistro&) { vistos.push_back(Visto("S-1020", c)); });
  frm().c_Lote_1000.Checked = frm().c_Lote_1020.Checked = true;
  lote->Bnt_Lote_TabelasClick();
  ASSERT_GE(vistos.size(), 2u);
  EXPECT_EQ(vistos[0], (TVisto{"S-1000", 0, -1, "", "", false, 0}));
  EXPECT_EQ(vistos[1], (TVisto{"S-1020", 1, -1, "99988877766", "", false, 0}));
  EXPECT_TRUE(TemLinha(r->prompt().Mensagens, "tabela S1000 ilegível"));
  EXPECT_EQ(frm().rdgOperacao.ItemIndex, 1);
}

// The contract changes' step prepares each employee as the single-record
// shortcut does, which may leave the page set for that employee (the
// operation "alteration", the rectification of the employee's last contract
// change and its receipt). The steps after it build their own kinds from
// the press's input: their events are never sent as rectifications of that
// employee's receipt.
TEST_F(Etapas, AsEtapasAposAsAlteracoesNaoHerdamARetificacaoDoFuncionario) {
  Prepara("--employees 12");
  {
    // Employee 00007's contract change was sent and receipted before.
    THistorico& historico = r->historico();
    TTabelaEnvio envio;
    envio.IncluirRegistro_Vt_Envio(1, Numero(TTipoRegistro::AlteracaoContratual), "Funcionário",
                                   "S-2206", "00007", "2019-03");
    envio.Ultima().NR_ID = "ID-2206";
    ASSERT_TRUE(
        historico.VT_Atualiza_Protocolo(envio, "201", "01/04/2019", "", "P2206", "1", "ok"));
    ASSERT_TRUE(historico.Grava_Consulta_Protocolo("ID-2206", "P2206", "201",
                                                   "1.1.0000000000000002206", "ok"));
  }
  struct TVistoRetificacao {
    std::string tipo;
    int operacao;
    bool retificacao;
    std::string recibo;
  };
  std::vector<TVistoRetificacao> vistos;
  auto registra = [&](const char* tipo) {
    return [&vistos, tipo](TContextoConstrucao& c, const TChaveRegistro&) {
      vistos.push_back({tipo, c.entrada.operacao, c.entrada.retificacao, c.entrada.recibo});
    };
  };
  r->inicio().Construtores().Define(TConstrutor::S2206, registra("S-2206"));
  r->inicio().Construtores().Define(TConstrutor::S2300, registra("S-2300"));
  r->inicio().Construtores().Define(TConstrutor::S1200, registra("S-1200"));
  frm().c_Lote_2206.Checked = true;
  lote->c_Lote_2206PropertiesChange();
  frm().edtFunIni.Text = frm().edtFunFim.Text = "7";
  frm().c_Lote_2300.Checked = frm().c_Lote_1200.Checked = true;
  lote->Bnt_Lote_TabelasClick();

  ASSERT_FALSE(vistos.empty());
  // The employee's own run rectifies the employee's last contract change.
  EXPECT_EQ(vistos.front().tipo, "S-2206");
  EXPECT_EQ(vistos.front().operacao, 1);
  EXPECT_TRUE(vistos.front().retificacao);
  EXPECT_EQ(vistos.front().recibo, "1.1.0000000000000002206");
  size_t depois = 0;
  for (const TVistoRetificacao& v : vistos) {
    if (v.tipo == "S-2206") continue;
    ++depois;
    EXPECT_EQ(v.operacao, 0) << v.tipo;
    EXPECT_FALSE(v.retificacao) << v.tipo;
    EXPECT_TRUE(v.recibo.empty()) << v.tipo << " " << v.recibo;
  }
  EXPECT_GE(depois, 2u);
}

// A lot of the contract-change step left without an answer ends the step:
// no other employee is sent (each would send that lot again first), and the
// press's report says the lot goes again.
TEST_F(Etapas, LoteSemRespostaNaAlteracaoContratualEncerraOPasso) {
  Prepara("--employees 3");
  std::vector<std::string> alteracoes;
  r->inicio().Construtores().Define(
      TConstrutor::S2206, Substituto(alteracoes, [](TContextoConstrucao&, const TChaveRegistro& k) {
        return k.codigo;
      }));
  r->Roteiro("[lot 1]\nsend = cut\n");
  frm().c_Lote_2206.Checked = true;
  lote->c_Lote_2206PropertiesChange();  // every active employee
  ASSERT_NE(frm().edtFunIni.Text, frm().edtFunFim.Text);
  lote->Bnt_Lote_TabelasClick();
  EXPECT_EQ(alteracoes.size(), 1u);
  EXPECT_EQ(r->Requisicoes("envio").size(), 1u);
  EXPECT_TRUE(TemLinha(Aguarde(),
                       "Lote sem resposta do eSocial: os mesmos eventos vão de novo no próximo "
                       "envio."));
  EXPECT_FALSE(TemLinha(Aguarde(), "Geração Finalizada."));
}

// The press's work takes its input from its caller: the steps it names run,
// whatever the page's boxes say, and the page's month and range are not
// read.
TEST_F(Etapas, OEnvioTomaAEntradaDeQuemChama) {
  Prepara("--employees 3");
  std::vector<std::string> remuneracoes;
  r->inicio().Construtores().Define(
      TConstrutor::S1200,
      Substituto(remuneracoes,
                 [](TContextoConstrucao&, const TChaveRegistro& t) { return t.codigo; }));
  TEntradaLote entrada = lote->EntradaDaPagina();
  entrada.etapas = {TConstrutor::S1005, TConstrutor::S1200};
  frm().c_Lote_1000.Checked = true;  // not in the input: not sent
  frm().edt_MES_FOLHA.Text = "2000-01";
  entrada.mesFolha = "2019-03";
  const TResultadoLote resultado = lote->EnviaLote(entrada);
  ASSERT_TRUE(r->prompt().Mensagens.empty()) << r->prompt().Mensagens.front();
  ASSERT_GE(r->Requisicoes("envio").size(), 2u);
  // The first lot is the establishments': the employer's step did not run.
  const std::string primeiro = kvtest::FileText(r->Requisicoes("envio")[0]);
  EXPECT_GE(kvtest::Ocorrencias(primeiro, "<evtTabEstab"), 1);
  EXPECT_EQ(kvtest::Ocorrencias(primeiro, "<evtInfoEmpregador"), 0);
  EXPECT_FALSE(remuneracoes.empty());
  // The press's result says it step by step; the page is not written.
  EXPECT_TRUE(resultado.loteEnviado);
  ASSERT_EQ(resultado.passos.size(), 2u);
  EXPECT_TRUE(resultado.Passo(TConstrutor::S1005)->executado);
  EXPECT_GE(resultado.Passo(TConstrutor::S1005)->eventosEnviados, 1);
  EXPECT_FALSE(TemLinha(Aguarde(), "Lote enviado"));
}

// A payroll month without movement is said at the end of the press: the
// query of the pending lots that follows each step clears the wait window.
TEST_F(Etapas, MesSemMovimentoDitoNoFim) {
  Prepara("--employees 3");
  frm().edt_MES_FOLHA.Text = "2001-01";
  frm().c_Lote_1000.Checked = frm().c_Lote_1200.Checked = frm().c_Lote_1210.Checked = true;
  lote->Bnt_Lote_TabelasClick();
  ASSERT_EQ(r->Requisicoes("envio").size(), 1u) << "the employer's lot only";
  EXPECT_TRUE(TemLinha(Aguarde(), "S-1200: Sem Movimento de Funcionários ou TSV"))
      << Aguarde().Text();
  EXPECT_TRUE(TemLinha(Aguarde(), "S-1210: Sem Movimento de Funcionários ou TSV"))
      << Aguarde().Text();
  EXPECT_FALSE(TemLinha(Aguarde(), "Passos não executados")) << Aguarde().Text();
}

TEST_F(Etapas, SemCaixaOuSemConfiguracaoNadaEnviado) {
  Prepara("--employees 3");
  lote->Bnt_Lote_TabelasClick();
  // Nothing went: "Lote enviado" is never said over it.
  EXPECT_FALSE(TemLinha(Aguarde(), "Lote enviado"));
  EXPECT_TRUE(TemLinha(Aguarde(), "Não enviado, favor verificar o motivo"));

  frm().edt_IDTRANSMISSOR.Text.clear();
  frm().c_Lote_1000.Checked = true;
  lote->Bnt_Lote_TabelasClick();
  EXPECT_TRUE(TemLinha(frm().memo_Validacoes.Lines, "ID TRANSMISSOR"));
  EXPECT_TRUE(r->Requisicoes("envio").empty());
  EXPECT_TRUE(TemLinha(Aguarde(), "Favor verificar as Validações."));
  EXPECT_TRUE(TemLinha(Aguarde(), "Passos não executados: S-1000")) << Aguarde().Text();
}

TEST_F(Etapas, FaixaDeFuncionariosConferida) {
  Prepara("--employees 12");
  lote->buscaFuncionarioInicialFinal();
  EXPECT_EQ(lote->fun_ini, 1);
  EXPECT_EQ(lote->fun_fim, 12);
  frm().edtFunIni.Text = "9";
  frm().edtFunFim.Text = "4";
  lote->edtFunIniExit();
  EXPECT_EQ(r->prompt().Mensagens.back(),
            " Funcionário inicial não deve ser maior que funcionário final. ");
  EXPECT_EQ(frm().edtFunIni.Text, "1");
  EXPECT_EQ(frm().edtFunFim.Text, "12");
  EXPECT_EQ(lote->FocoPedido, "edtFunIni");
  frm().edtFunFim.Text = "40";
  lote->edtFunFimExit();
  EXPECT_EQ(r->prompt().Mensagens.back(), " Funcionário não cadastrado ou demitido ");
  EXPECT_EQ(frm().edtFunFim.Text, "12");
  frm().c_Lote_2206.Checked = false;
  lote->c_Lote_2206PropertiesChange();
  EXPECT_FALSE(frm().edtFunIni.Enabled || frm().edtFunFim.Enabled);
}

}  // namespace
