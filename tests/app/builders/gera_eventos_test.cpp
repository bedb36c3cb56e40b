// The generation dispatcher: its three roads, the walk order, the caps and
// the rows the next run continues from. Builders are stand-ins that record
// the key of the record they were given.

#include <gtest/gtest.h>

#include "app/run/gera_eventos.h"
#include "app/run/rodada_em_curso.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

class Dispatcher : public ::testing::Test {
 protected:
  explicit Dispatcher(const std::string& args = "--employees 6 --payroll-items 34") : e(args) {}
  void SetUp() override {
    e.Abre();
    frm.edt_EMPRESANOME.Text = "Empresa";
    Falso(TConstrutor::S3000, exclusao, "S-3000", 0);
    Falso(TConstrutor::S1010, rubricas, "S-1010", 49);
    Falso(TConstrutor::S1020, lotacoes, "S-1020", 47);
    Falso(TConstrutor::S2200, admissoes, "S-2200", 51);
    Falso(TConstrutor::S1200, remuneracoes, "S-1200", 52);
  }
  void Falso(TConstrutor c, kvtest::TConstrutorFalso& f, const char* evento, int tipo) {
    e.inicio().Construtores().Define(c, f.Funcao(evento, tipo));
  }
  // One run's events over the window's input, a walk going on from where
  // the last one stopped; what the run left of its state is kept.
  void Executa() {
    TEntradaRodada entrada = frm.EntradaDaJanela();
    entrada.inicioPercurso = parada;
    TRodadaEmCurso rodada(frm, entrada);
    GeraEventosSelecionados(frm, rodada, entrada);
    parada = rodada.ParadaPercurso();
    progresso = rodada.Contexto().entrada.eMostraMsgAguarde;
    grupo = rodada.Contexto().grupo;
    tipoTrabalhador = rodada.Estado().sTipoTrabalhador;
    envio = rodada.Envio();
  }
  const TLinhas& Aguarde() { return frm.frmAguarde.Memo1.Lines; }

  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  // What the last run left: where its walk stopped, its progress switch,
  // group and worker type.
  std::optional<TParadaPercurso> parada;
  bool progresso = false;
  int grupo = 0;
  std::string tipoTrabalhador;
  TTabelaEnvio envio;  // the last run's send table
  kvtest::TConstrutorFalso exclusao, rubricas, lotacoes, admissoes, remuneracoes;
};

TEST_F(Dispatcher, ExclusaoDireta) {
  // The exclusion builder appends no send row of its own.
  e.inicio().Construtores().Define(
      TConstrutor::S3000,
      [&](TContextoConstrucao&, const TChaveRegistro&) { exclusao.chamadas.push_back("S-3000"); });
  frm.cbS3000.Checked = true;
  frm.cbS1000.Checked = true;
  frm.rdgOperacao.ItemIndex = 2;
  frm.cbEvento.ItemIndex = 26;  // "S2200"
  Executa();
  EXPECT_EQ(exclusao.chamadas.size(), 1u);
  // Its row is appended by the dispatcher, so the receipt reaches the history.
  ASSERT_EQ(envio.RecordCount(), 1);
  const TLinhaEnvio& l = envio[0];
  EXPECT_EQ(l.EVENTO, "S-3000");
  EXPECT_EQ(l.TIPO, "Exclusão S2200");
  EXPECT_EQ(l.OPCAO, 3);
  EXPECT_EQ(l.TIPO_REG, 0);
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1000.Count(), 0);  // nothing else

  // Exclusion ticked with inclusion chosen: no direct road, the walk runs.
  exclusao.chamadas.clear();
  frm.rdgOperacao.ItemIndex = 0;
  Executa();
  EXPECT_TRUE(exclusao.chamadas.empty());
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1000.Count(), 1);

  // With a shortcut code the direct road is not taken either.
  frm.rdgOperacao.ItemIndex = 2;
  frm.Modo().iAtalho = 8;
  frm.cbS1000.Checked = false;
  Executa();
  EXPECT_TRUE(exclusao.chamadas.empty());
}

TEST_F(Dispatcher, AtalhoConstroiSoORegistroDoAtalho) {
  frm.Modo().iAtalho = 8;
  frm.Modo().registroArmado = TRegistroArmado{.atalho = 8,
                                              .selecao = "3",
                                              .chave = {TConstrutor::S2200, "00003"},
                                              .historico = {51, "00003"}};
  frm.rdgGrupo.ItemIndex = 0;
  e.dm().adst_FUNCIONARIOS().First();  // another employee current
  Executa();
  EXPECT_EQ(admissoes.chamadas, std::vector<std::string>{"00003"});
  EXPECT_EQ(grupo, 1);
  EXPECT_FALSE(progresso);
  EXPECT_EQ(envio.RecordCount(), 1);

  // S-1200 takes the prepared remuneration record (its key in the input, as
  // its preparation armed it); the ticked boxes are not walked: the
  // shortcut's event goes alone.
  frm.Modo().registroArmado = TRegistroArmado{.atalho = 26,
                                              .selecao = "2",
                                              .chave = {.tipo = TConstrutor::S1200,
                                                        .codigo = "00002",
                                                        .tipoTrabalhador = "F",
                                                        .periodo = "2019-03",
                                                        .indApuracao = "1"},
                                              .historico = {52, "00002", "2019-03", {}}};
  frm.Modo().iAtalho = 26;
  frm.cbS1010.Checked = true;
  Executa();
  ASSERT_EQ(remuneracoes.chamadas, std::vector<std::string>{"00002"});
  EXPECT_EQ(remuneracoes.chaves.front().periodo, "2019-03");
  EXPECT_EQ(grupo, 2);
  EXPECT_TRUE(rubricas.chamadas.empty());
  EXPECT_EQ(envio.RecordCount(), 1);

  // An unknown code builds nothing.
  frm.Modo().iAtalho = 99;
  frm.Modo().registroArmado->atalho = 99;
  frm.cbS1010.Checked = false;
  Executa();
  EXPECT_EQ(envio.RecordCount(), 0);
}

TEST_F(Dispatcher, EmpregadorERubricasJuntosParamNaRubrica) {
  frm.cbS1000.Checked = frm.cbS1010.Checked = frm.cbS1020.Checked = true;
  Executa();
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1000.Count(), 1);
  EXPECT_EQ(rubricas.chamadas.size(), 48u);
  EXPECT_TRUE(lotacoes.chamadas.empty());  // S-1010 ends the walk
  EXPECT_EQ(envio[0].EVENTO, "S-1000");
}

TEST_F(Dispatcher, RubricasEm48PorExecucaoERetomadaNaLinhaDeParada) {
  // 26 active items of the sample (one more is inactive) and 34 extra: 60 due.
  frm.cbS1010.Checked = true;
  xbase::TTable& eventos = e.dm().adst_EVENTOS();
  eventos.First();
  Executa();
  ASSERT_EQ(rubricas.chamadas.size(), 48u);
  EXPECT_EQ(rubricas.chamadas.front(), "001");
  EXPECT_EQ(std::count(rubricas.chamadas.begin(), rubricas.chamadas.end(), "099"), 0);
  // Stopped on the 48th due row, which is where the next run starts.
  EXPECT_EQ(eventos.FieldByName("CODIGO_EVE").AsString(), rubricas.chamadas.back());
  EXPECT_EQ(Aguarde().Last(), "Rubricas de:001 a " + rubricas.chamadas.back());
  for (const std::string& codigo : rubricas.chamadas)
    kvtest::AcrescentaHistorico(e.dm(), 49, codigo, "1.1." + codigo);

  // A code whose last receipted event was an exclusion is due again.
  kvtest::AcrescentaHistorico(e.dm(), 49, rubricas.chamadas.back(), "1.9.9", 3);
  const std::string ultimo = rubricas.chamadas.back();
  rubricas.chamadas.clear();
  Executa();
  ASSERT_EQ(rubricas.chamadas.size(), 13u);
  EXPECT_EQ(rubricas.chamadas.front(), ultimo);
  EXPECT_TRUE(eventos.Eof());
  EXPECT_EQ(Aguarde().Last(), "Rubricas de:" + ultimo + " a " + rubricas.chamadas.back());

  // At the end of the table nothing is left for the next run.
  rubricas.chamadas.clear();
  Executa();
  EXPECT_TRUE(rubricas.chamadas.empty());
}

TEST_F(Dispatcher, ValidarSemEnviarNaoLimitaAsRubricas) {
  frm.cbS1010.Checked = true;
  frm.check_Somente_Validar.Checked = true;
  e.dm().adst_EVENTOS().First();
  Executa();
  EXPECT_EQ(rubricas.chamadas.size(), 60u);
}

TEST_F(Dispatcher, TabelasDesdeOInicioComLinhaQuandoNadaEhDevido) {
  frm.cbS1020.Checked = true;
  Executa();
  EXPECT_EQ(lotacoes.chamadas.size(), 3u);  // the three ES_1020 rows
  EXPECT_TRUE(progresso);

  // Receipted (CDES_REG written back): nothing is due and the line says so.
  xbase::TTable& s1020 = e.dm().adst_S1020();
  for (s1020.First(); !s1020.Eof(); s1020.Next()) kvtest::Altera(s1020, {{"CDES_REG", 7}});
  lotacoes.chamadas.clear();
  frm.cbS1020.Checked = false;
  frm.cbS1005.Checked = true;
  xbase::TTable& s1005 = e.dm().adst_S1005();
  for (s1005.First(); !s1005.Eof(); s1005.Next()) kvtest::Altera(s1005, {{"CDES_REG", 3}});
  frm.cbS1020.Checked = true;
  Executa();
  EXPECT_TRUE(lotacoes.chamadas.empty());
  EXPECT_EQ(envio.RecordCount(), 0);
  ASSERT_GE(Aguarde().Count(), 2);
  EXPECT_EQ(Aguarde()[Aguarde().Count() - 2], "Evento 1005 sem registros informados");
  EXPECT_EQ(Aguarde().Last(), "Evento 1020 sem registros informados");
}

TEST_F(Dispatcher, FuncoesHorariosEProcessos) {
  kvtest::TConstrutorFalso funcoes, horarios, processos;
  Falso(TConstrutor::S1030, funcoes, "S-1030", 48);
  Falso(TConstrutor::S1050, horarios, "S-1050", 50);
  Falso(TConstrutor::S1070, processos, "S-1070", 55);
  // Job 00001 was receipted; 00011 has no description.
  kvtest::AcrescentaHistorico(e.dm(), 48, "00001", "1.1.1");
  kvtest::AcrescentaHistorico(e.dm(), 50, "001", "1.1.2");
  e.dm().adst_FUNCAO().First();
  frm.cbS1030.Checked = frm.cbS1050.Checked = true;
  Executa();
  EXPECT_EQ(funcoes.chamadas.size(), 9u);
  EXPECT_EQ(funcoes.chamadas.front(), "00002");
  EXPECT_EQ(Aguarde().Last(), "Funções de:00002 a 00011");
  EXPECT_TRUE(horarios.chamadas.empty());  // S-1030 ends the walk
  EXPECT_FALSE(progresso);

  frm.cbS1030.Checked = false;
  Executa();
  EXPECT_EQ(horarios.chamadas, (std::vector<std::string>{"002", "003"}));
  frm.cbS1050.Checked = false;
  frm.cbS1070.Checked = true;
  Executa();
  EXPECT_EQ(processos.chamadas.size(), 2u);  // the judicial and the administrative
  EXPECT_FALSE(progresso);
}

TEST_F(Dispatcher, GrupoDeTrabalhadoresParaNaLinhaDeValidacao) {
  xbase::TQuery& grupos = e.dm().ADSq_ES1200CPFMes();
  grupos.ParamByName("xPeriodo") = "2019-03";
  grupos.ParamByName("xIndApur") = 1;
  grupos.Open();
  ASSERT_GE(grupos.RecordCount(), 4);
  // The third worker has missing data.
  e.inicio().Construtores().Define(TConstrutor::S1200, [&](TContextoConstrucao& f,
                                                           const TChaveRegistro& chave) {
    remuneracoes.chamadas.push_back(chave.codigo);
    remuneracoes.chaves.push_back(chave);
    f.RegistraEventoLote(TModoLancamento::mlInclusao, 52, "Remuneração", "S-1200", chave.codigo);
    if (remuneracoes.chamadas.size() == 3) f.validacoes.ChecaCampoObrigatorio("CpfTrab", "", "");
  });
  frm.cbS1200.Checked = true;
  frm.cbS2200.Checked = true;  // after S-1200: never reached
  Executa();
  EXPECT_EQ(remuneracoes.chamadas.size(), 3u);
  EXPECT_FALSE(frm.ColetorValidacoes().Texto().empty());  // the run sends nothing
  EXPECT_EQ(grupos.RecNo(), 3);                           // the walk ended on the third group
  EXPECT_EQ(grupo, 2);
  EXPECT_EQ(tipoTrabalhador, "F");
  EXPECT_TRUE(admissoes.chamadas.empty());
  // Each worker's key names the group: the month, its apuration and the CPF.
  for (const TChaveRegistro& chave : remuneracoes.chaves) {
    EXPECT_EQ(chave.periodo, "2019-03");
    EXPECT_EQ(chave.indApuracao, "1");
    EXPECT_EQ(chave.cpf.size(), 11u);
  }
}

class DispatcherMuitosTrabalhadores : public Dispatcher {
 protected:
  DispatcherMuitosTrabalhadores() : Dispatcher("--employees 60") {}
};

TEST_F(DispatcherMuitosTrabalhadores, GruposAte49EventosERetomada) {
  xbase::TQuery& grupos = e.dm().ADSq_ES1200CPFMes();
  grupos.ParamByName("xPeriodo") = "2019-03";
  grupos.ParamByName("xIndApur") = 1;
  grupos.Open();
  const int total = grupos.RecordCount();
  ASSERT_GT(total, 49);
  // Employees (52) and workers without bond (65) may share a code.
  std::vector<std::pair<int, std::string>> construidos;
  e.inicio().Construtores().Define(
      TConstrutor::S1200, [&](TContextoConstrucao&, const TChaveRegistro& chave) {
        remuneracoes.chamadas.push_back(chave.codigo);
        construidos.emplace_back(chave.tipoTrabalhador == "F" ? 52 : 65, chave.codigo);
      });
  frm.cbS1200.Checked = true;
  Executa();
  ASSERT_EQ(remuneracoes.chamadas.size(), 49u);
  EXPECT_EQ(grupos.RecNo(), 49);
  for (const auto& [tipo, cod] : construidos)
    kvtest::AcrescentaHistorico(e.dm(), tipo, cod, "1.1." + cod, 1, "2019-03");
  remuneracoes.chamadas.clear();
  Executa();  // the next run starts on group 49, already receipted
  EXPECT_EQ(static_cast<int>(remuneracoes.chamadas.size()), total - 49);
  EXPECT_TRUE(grupos.Eof());
}

}  // namespace
