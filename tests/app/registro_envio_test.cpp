// The send table: one row per built event, with its option, period, Id and
// demonstrative id.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/core/fonte_ids_evento.h"
#include "app/core/ids_evento.h"
#include "app/run/rodada_em_curso.h"
#include "esocial/events/eventos.h"
#include "tests/support/app/empresa_teste.h"

namespace {

TEST(RegistroEnvio, OpcaoPeloModoERetificacao) {
  struct Caso {
    TModoLancamento modo;
    bool retificacao;
    int opcao;
  };
  const Caso casos[] = {
      {TModoLancamento::mlInclusao, false, 1}, {TModoLancamento::mlAlteracao, false, 2},
      {TModoLancamento::mlExclusao, false, 3}, {TModoLancamento::mlInclusao, true, 2},
      {TModoLancamento::mlAlteracao, true, 2}, {TModoLancamento::mlExclusao, true, 2},
  };
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  TTabelaEnvio todas;
  for (const Caso& c : casos) {
    frm.chb_Retificacao.Checked = c.retificacao;
    TRodadaEmCurso rodada(frm, frm.EntradaDaJanela());
    rodada.Contexto().RegistraEventoLote(c.modo, 51, "Funcionário", "S-2200", "00001");
    ASSERT_EQ(rodada.Envio().RecordCount(), 1);
    EXPECT_EQ(rodada.Envio().Ultima().OPCAO, c.opcao)
        << static_cast<int>(c.modo) << " retificação " << c.retificacao;
    todas.Append(rodada.Envio().Ultima());
  }
  const TLinhaEnvio& l = todas[0];
  EXPECT_EQ(l.EVENTO, "S-2200");
  EXPECT_EQ(l.TIPO, "Funcionário");
  EXPECT_EQ(l.TIPO_REG, 51);
  EXPECT_EQ(l.REGISTRO, "00001");
  EXPECT_EQ(l.PERAPUR, "2019-03");
  EXPECT_TRUE(l.PROTOCOLO.empty() && l.COD_RETORNO.empty() && l.NR_ID.empty());
}

TEST(RegistroEnvio, TextosDeExibicaoCortadosChavesInteiras) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TRodadaEmCurso rodada(e.frm(), e.frm().EntradaDaJanela());
  rodada.Contexto().RegistraEventoLote(TModoLancamento::mlInclusao, 52, std::string(40, 'x'),
                                       "S-1200", "çççççççççççç");
  const TLinhaEnvio& l = rodada.Envio().Ultima();
  EXPECT_EQ(l.TIPO, std::string(30, 'x'));
  // A key is never cut: the run refuses it before sending.
  EXPECT_EQ(l.REGISTRO, "çççççççççççç");
}

// The builders take Ids from the run's Id source through their context, for
// the employer of the run's input.
TEST(RegistroEnvio, IdsUnicosNoLoteEGuardadosNaLinha) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TfrmeSocial& frm = e.frm();
  TEventos& ev = frm.VrexeSocial1().Eventos();
  TRodadaEmCurso rodada(frm, frm.EntradaDaJanela());
  TContextoConstrucao& c = rodada.Contexto();
  ASSERT_EQ(c.entrada.idEmpregador, frm.edt_IDEMPREGADO.Text);
  std::set<std::string> ids;
  // Three events of the same record in the same second ask for the same
  // sequence: each takes the next free one.
  for (int i = 0; i < 3; ++i) {
    c.RegistraEventoLote(TModoLancamento::mlInclusao, 56, "Empresa", "S-1000", "1");
    auto& evento = ev.Iniciais.S1000.Add().evtInfoEmpregador();
    evento.Id = "1";
    std::string id = c.AtribuiIdEvento(evento, 1);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(evento.Id, id);
    EXPECT_EQ(rodada.Envio().Ultima().NR_ID, id);
    ids.insert(id);
  }
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.begin()->substr(17, 14), "20190415102030");
  EXPECT_EQ(ids.begin()->substr(31), "00001");
  EXPECT_EQ(ids.rbegin()->substr(31), "00003");
  // An event generated later keeps the Id it was given.
  auto& evento = ev.Iniciais.S1000.Items(2).evtInfoEmpregador();
  EXPECT_EQ(evento.GerarChaveEsocial(TDateTime::Now(), "x", 9), *ids.rbegin());
  // Explicit sequences mixed with taken ones: every Id stays distinct, and
  // a sequence ahead of the last one given is kept.
  for (int seq : {10, 1, 2, 10, 11, 1}) {
    c.RegistraEventoLote(TModoLancamento::mlInclusao, 56, "Empresa", "S-1000", "1");
    EXPECT_TRUE(
        ids.insert(c.AtribuiIdEvento(ev.Iniciais.S1000.Add().evtInfoEmpregador(), seq)).second)
        << seq;
  }
  EXPECT_EQ(ids.count(ids.begin()->substr(0, 31) + "00010"), 1u);

  // Another company folder of the same employer, in the same installation
  // and the same second (another program, or this one started again): it
  // goes on after the Ids given here.
  namespace fs = std::filesystem;
  fs::copy(e.Empresa(), e.Raiz() / "FIRMA2", fs::copy_options::recursive);
  TPromptRoteiro prompt;
  TDMeSocial dm(prompt);
  TInicioPrograma inicio(dm, prompt);
  inicio.Ganchos().Relogio = [] { return kvtest::TEmpresaTeste::Agora(); };
  dm.Conecta((e.Raiz() / "FIRMA2").string(), e.Firma0().string(), e.Raiz().string());
  const std::string seguinte = inicio.IdsEvento().AtribuiIdEvento(
      ev.Iniciais.S1000.Add().evtInfoEmpregador(), c.entrada.idEmpregador, 1);
  EXPECT_EQ(seguinte, IdSeguinte(*ids.rbegin()));
  EXPECT_EQ(c.AtribuiIdEvento(ev.Iniciais.S1000.Add().evtInfoEmpregador(), 1),
            IdSeguinte(seguinte));
  // A file torn by a stop of the machine leaves the choice to the clock.
  const fs::path arquivo = e.Raiz() / "KVESOCIAL_IDS" / (seguinte.substr(2, 15) + ".ID");
  ASSERT_TRUE(fs::exists(arquivo));
  { std::ofstream(arquivo, std::ios::trunc) << "ID11"; }
  e.inicio().Ganchos().Relogio = [] { return TDateTime::FromDateTime(2019, 4, 15, 10, 21, 0); };
  EXPECT_EQ(c.AtribuiIdEvento(ev.Iniciais.S1000.Add().evtInfoEmpregador(), 7).substr(17),
            "2019041510210000007");
}

// Several programs of one installation giving Ids to one employer at the
// same time, all in one second: none is given twice.
TEST(RegistroEnvio, IdsDistintosEntreProgramasAoMesmoTempo) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  constexpr int kProgramas = 4, kIds = 400;
  std::vector<pid_t> filhos;
  for (int p = 0; p < kProgramas; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      std::ofstream saida(e.Raiz() / ("ids-" + std::to_string(p)));
      TEventos& ev = e.inicio().VrexeSocial1().Eventos();
      TFonteIdsEvento& fonte = e.inicio().IdsEvento();
      for (int i = 0; i < kIds; ++i) {
        ev.Clear();
        saida << fonte.AtribuiIdEvento(ev.Iniciais.S1000.Add().evtInfoEmpregador(),
                                       e.frm().edt_IDEMPREGADO.Text, 1)
              << "\n";
      }
      saida.close();
      _exit(saida ? 0 : 1);
    }
    filhos.push_back(pid);
  }
  for (pid_t pid : filhos) {
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  std::set<std::string> ids;
  for (int p = 0; p < kProgramas; ++p) {
    std::ifstream entrada(e.Raiz() / ("ids-" + std::to_string(p)));
    for (std::string id; std::getline(entrada, id);) {
      EXPECT_TRUE(FormaDeIdEvento(id)) << id;
      EXPECT_TRUE(ids.insert(id).second) << id;
    }
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kProgramas * kIds));
}

TEST(RegistroEnvio, IdSeguintePassaDaSequenciaAoSegundo) {
  const std::string empregador = "ID111222333000000";
  struct Caso {
    const char* id;
    const char* seguinte;
  };
  const Caso casos[] = {
      {"2019041510203000041", "2019041510203000042"},
      {"2019041510203099999", "2019041510203100000"},
      {"2019123123595999999", "2020010100000000000"},
      {"2019022823595999999", "2019030100000000000"},
      {"2020022823595999999", "2020022900000000000"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(IdSeguinte(empregador + c.id), empregador + c.seguinte) << c.id;
}

TEST(RegistroEnvio, IdeDmDevDaLinhaDoEvento) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  TRodadaEmCurso rodada(e.frm(), e.frm().EntradaDaJanela());
  rodada.Contexto().RegistraEventoLote(TModoLancamento::mlInclusao, 52, "Remuneração 2019-03",
                                       "S-1200", "00002");
  rodada.Contexto().RegistraIdeDmDev("DMDEV-00002-1");
  EXPECT_EQ(rodada.Envio().Ultima().IDEDMDEV, "DMDEV-00002-1");
}

TEST(RegistroEnvio, LinhaDeProgressoNaJanelaDeEspera) {
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  bool progresso = false;
  auto mostra = [&](const char* extra) {
    TEntradaRodada entrada = frm.EntradaDaJanela();
    entrada.construcao.eMostraMsgAguarde = progresso;
    TRodadaEmCurso rodada(frm, entrada);
    rodada.Estado().sEvento_Codigo = "S-2200";
    rodada.Estado().sEvento_Descricao = "Funcionário: Ana";
    rodada.Contexto().MostraMsgAguarde(extra);
  };
  mostra("x");
  EXPECT_TRUE(frm.frmAguarde.Memo1.Lines.Empty());
  progresso = true;
  mostra("");
  frm.check_Somente_Validar.Checked = true;
  mostra("fim");
  ASSERT_EQ(frm.frmAguarde.Memo1.Lines.Count(), 2);
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines[0], "Gerando/Enviando Evento:S-2200 Funcionário: Ana ");
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines[1], "Validando  Evento:S-2200 Funcionário: Ana fim");
}

TEST(RegistroEnvio, TransmissaoVaiParaOsMemosDeEnvioERetorno) {
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  frm.ExibeTransmissao("<lote/>", TeSocialEventos::eseEnvioLote);
  frm.ExibeTransmissao("<ret>\r\n</ret>", TeSocialEventos::eseRetornoLote);
  frm.ExibeTransmissao("<consulta/>", TeSocialEventos::eseEnvioConsulta);
  EXPECT_EQ(frm.Memo_Envio.Lines.Text(), "<consulta/>\r\n");
  EXPECT_EQ(frm.Memo_Retorno.Lines.Count(), 2);
}

}  // namespace
