// The builders over a company whose tables hold only the columns the payroll
// product writes (sample-company --parts-columns): without the columns this
// program added, each builder does what it does without them, and where the
// event cannot go without the missing information the worker's (or record's)
// line names it; never an exception, never another record's data.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

using Linhas = std::vector<std::string>;

class ColunasDasPartes : public ::testing::Test {
 public:
  void SetUp() override {
    e.Abre();
    frm.edt_MES_FOLHA.Text = "2019-03";
  }
  TDMeSocial& dm() { return e.dm(); }
  TNaoPeriodicos& NaoPeriodicos() { return frm.VrexeSocial1().Eventos().NaoPeriodicos; }
  TPeriodicos& Periodicos() { return frm.VrexeSocial1().Eventos().Periodicos; }
  // The validation text starts with the event's header: the worker's name.
  void ComecaCom(const std::string& cabecalho) {
    EXPECT_EQ(frm.ColetorValidacoes().Texto().rfind(cabecalho, 0), 0u)
        << frm.ColetorValidacoes().Texto();
  }

  // Employee 00009 is dismissed; worker without bond 00001 (701) has a leave
  // with a disease code, 00002 (a director) left in the month.
  kvtest::TEmpresaTeste e{"--employees 9 --parts-columns"};
  TfrmeSocial& frm = e.frm();
};

// The complementary-information row without the substitution indicator keeps
// it in PERCREDCON: 1 or 2 say it (and are sent as the percentage), zero says
// nothing is substituted, any other value leaves it unknown.
TEST_F(ColunasDasPartes, S1280ComOIndicadorNoPercentual) {
  ASSERT_FALSE(dm().adst_S1280().HasField("INDSUBPAT"));
  struct Caso {
    double percentual;
    bool grupo;
    tpIndSubstPatrOpPort indicador;
    Linhas esperadas;
  };
  const Caso casos[] = {
      {0, false, {}, {}},
      {1, true, tpIndSubstPatrOpPort::spIntegralmenteSubstituida, {}},
      {2, true, tpIndSubstPatrOpPort::spParcialmenteSubstituida, {}},
      {40,
       false,
       {},
       {"ES_1280.INDSUBPAT indicativo de substituição da contribuição patronal não "
        "informado (a tabela não tem a coluna)"}}};
  dm().adst_S1280().First();
  const std::string registro = kvtest::Texto(dm().adst_S1280(), "NO_REG");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.percentual);
    kvtest::Altera(dm().adst_S1280(), {{"PERCREDCON", c.percentual}});
    frm.ColetorValidacoes().Limpa();
    kvtest::Constroi(frm, {TConstrutor::S1280, registro});
    TEvtInfoComplPer& ev =
        Periodicos().S1280.Items(Periodicos().S1280.Count() - 1).EvtInfoComplPer();
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
    ASSERT_EQ(ev.infoSubstPatrInst(), c.grupo);
    if (!c.grupo) continue;
    EXPECT_EQ(ev.InfoSubstPatr().indSubstPatr, c.indicador);
    EXPECT_EQ(ev.InfoSubstPatr().percRedContrib, c.percentual);
  }
}

// The end of a worker without bond whose register keeps no end date is the
// day the event is sent, and the wait window says which date went; the
// payments, which carry no date, send no amounts.
TEST_F(ColunasDasPartes, S2399TerminaNaDataDoEnvio) {
  ASSERT_FALSE(dm().adst_FOCADAUT().HasField("DESLIG_DT"));
  kvtest::Constroi(frm, {TConstrutor::S2399, "00002"});
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
  const TInfoTSVTermino& termino = NaoPeriodicos().S2399.Items(0).EvtTSVTermino().InfoTSVTermino;
  EXPECT_EQ(termino.dtTerm.value, TDateTime::FromDate(2019, 4, 15).value);
  const TLinhas& aguarde = frm.frmAguarde.Memo1.Lines;
  EXPECT_NE(
      std::find(aguarde.begin(), aguarde.end(), "data de término: 15/04/2019, a data do envio"),
      aguarde.end())
      << aguarde.Text();
  EXPECT_TRUE(termino.verbasResc.dmDev.IsEmpty());
}

// A leave of a worker without bond carries no days nor issuer of its own:
// its certificates cover the days from its start to its end, and take
// neither from an employee's leave; a leave not yet ended cannot tell them.
TEST_F(ColunasDasPartes, S2230SemVinculoComOsDiasDoProprioAfastamento) {
  struct Caso {
    xbase::TValue fim;
    int dias;
    Linhas esperadas;
  };
  const Caso casos[] = {{xbase::TValue("18/03/2019"), 16, {}},
                        {xbase::TValue("03/03/2019"), 1, {}},
                        {xbase::TValue(),
                         0,
                         {"AUTAFA.DTFIM_AFA dias de afastamento dos atestados não informados: sem "
                          "a data de término do afastamento"}}};
  // The employee leave the tables stand on has days and an issuer.
  ASSERT_TRUE(dm().adst_FUNAFA().Locate({"CODIGO_AFA"}, {xbase::TValue("000001")}));
  kvtest::Altera(dm().adst_FUNAFA(), {{"DIAS_AFA", 40}});
  dm().adst_ES_PROFS().First();
  ASSERT_FALSE(dm().adst_AUTAFA().HasField("DIAS_AFA"));
  ASSERT_TRUE(dm().adst_FOCADAUT().Locate({"CODCAD_AUT"}, {xbase::TValue("00001")}));
  const std::string nome = kvtest::Texto(dm().adst_FOCADAUT(), "NOME_AUT");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.fim.AsString());
    dm().adst_AUTAFA().First();
    kvtest::Altera(dm().adst_AUTAFA(), {{"DTINI_AFA", "03/03/2019"}, {"DTFIM_AFA", c.fim}});
    frm.ColetorValidacoes().Limpa();
    kvtest::Constroi(frm, {TConstrutor::S2230TSV, "000001"});
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
    if (!c.esperadas.empty()) ComecaCom("Evento:S-2230 TSV:" + nome);
    auto& atestados = NaoPeriodicos()
                          .S2230.Items(NaoPeriodicos().S2230.Count() - 1)
                          .EvtAfastTemp()
                          .infoAfastamento.iniAfastamento.infoAtestado();
    ASSERT_EQ(atestados.Count(), 1);
    EXPECT_EQ(atestados.Items(0).codCID, "M54");
    EXPECT_EQ(atestados.Items(0).qtDiasAfast, c.dias);
    EXPECT_FALSE(atestados.Items(0).emitenteInst());
  }
}

// Who bears an assigned employee's pay: without its own column, the code the
// payroll keeps in the accident type's column.
TEST_F(ColunasDasPartes, S2230CessaoComOOnusNoTipoDeAcidente) {
  struct Caso {
    const char* tipo;
    tpInfOnus onus;
    Linhas esperadas;
  };
  const Caso casos[] = {{"1", tpInfOnus::ocCedente, {}},
                        {"2", tpInfOnus::ocCessionario, {}},
                        {"3", tpInfOnus::ocCedenteCessionario, {}},
                        {"", {}, {"FUNAFA.TPACIDTRA não informado"}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    ASSERT_TRUE(dm().adst_FUNAFA().Locate({"CODIGO_AFA"}, {xbase::TValue("000900")}));
    kvtest::Altera(dm().adst_FUNAFA(), {{"TPACIDTRA", c.tipo}});
    frm.ColetorValidacoes().Limpa();
    kvtest::Constroi(frm, {TConstrutor::S2230, "000900"});
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
    if (!c.esperadas.empty()) continue;
    TEvtAfastTemp& ev =
        NaoPeriodicos().S2230.Items(NaoPeriodicos().S2230.Count() - 1).EvtAfastTemp();
    EXPECT_EQ(ev.infoAfastamento.iniAfastamento.infoCessao.infOnus, c.onus);
  }
}

// Without the employee's section column, the dismissal's tax allocation is
// the one the employee's remuneration of the month carries, never the
// section another row left.
TEST_F(ColunasDasPartes, S2299ComALotacaoDaRemuneracaoDoMes) {
  ASSERT_FALSE(dm().adst_FUNCIONARIOS().HasField("SECAO_FUN"));
  xbase::TTable remuneracoes(dm().adsceSocial_EMPRESA(), "ES1200");
  remuneracoes.Open();
  ASSERT_TRUE(remuneracoes.Locate({"CODTRAB"}, {xbase::TValue("00009")}));
  const std::string lotacao = kvtest::Texto(remuneracoes, "CODLOTACAO");
  ASSERT_FALSE(lotacao.empty());
  dm().adst_SECAO().Last();
  kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
  auto& verbas = NaoPeriodicos().S2299.Items(0).EvtDeslig().InfoDeslig.VerbasResc();
  EXPECT_EQ(verbas.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0).codLotacao, lotacao);
}

// A payment without its date cannot be told to be the month's: the days
// worked (an optional value) are left out rather than read from another one.
TEST_F(ColunasDasPartes, S1200SemVinculoSemDataDoPagamento) {
  kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm(), true, false, "00001"));
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
  esS1200::TDMDevCollectionItem& dmDev = Periodicos().S1200.Items(0).evtRemun().dmDev.Items(0);
  ASSERT_TRUE(dmDev.infoComplContInst());
  EXPECT_EQ(dmDev.infoComplCont().qtdDiasTrab, 0);
}

}  // namespace
