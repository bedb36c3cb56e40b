// The remuneration builders (S-1200 of the month's staging rows and of a
// worker without bond's payment) over a sample company: events built by
// the dispatcher's walk, generated, signed and valid against the official
// XSDs with the staging rows' values; the payroll's edge rows; the lines of
// missing data.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/builders/folha_comum.h"
#include "app/run/rodada.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;
using namespace esS1200;

class Remuneracao : public ::testing::Test {
 protected:
  explicit Remuneracao(const std::string& args = "--employees 6 --payroll-cases") : e(args) {}
  void SetUp() override {
    e.Abre();
    frm.edt_MES_FOLHA.Text = "2019-03";
  }
  TDMeSocial& dm() { return e.dm(); }
  TS1200Collection& Lista() { return frm.VrexeSocial1().Eventos().Periodicos.S1200; }
  TEvtRemun& Ultimo() { return Lista().Items(Lista().Count() - 1).evtRemun(); }
  // S-1200 of one worker as the dispatcher's walk builds it.
  TEvtRemun& Gera(const std::string& codigo, bool empregado = true, int indApur = 1) {
    const int antes = Lista().Count();
    EXPECT_TRUE(
        kvtest::AbreTrabalhador(dm(), true, kvtest::CpfDe(dm(), empregado, codigo), indApur))
        << codigo;
    kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm(), true, empregado, codigo, indApur));
    EXPECT_EQ(Lista().Count(), antes + 1);
    return Ultimo();
  }
  static TRemunPer1200CollectionItem& Remun(TEvtRemun& ev, int dmDev = 0) {
    return ev.dmDev.Items(dmDev).infoPerApur().ideEstabLot.Items(0).remunPerApur.Items(0);
  }
  std::string Valido(TEvtRemun& ev) { return kvtest::Valido(ev.XML(), "evtRemun"); }
  std::string Coluna(xbase::TTable& t, const char* campo) {
    return TrimText(t.FieldByName(campo).AsString());
  }

  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
};

class RemuneracaoDoMes : public Remuneracao {
 protected:
  RemuneracaoDoMes() : Remuneracao("--employees 6") {}
};

TEST_F(RemuneracaoDoMes, CaminhadaDoMesGeradaAssinadaEValida) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  xbase::TQuery& grupos = dm().ADSq_ES1200CPFMes();
  grupos.ParamByName("xPeriodo") = "2019-03";
  grupos.ParamByName("xIndApur") = 1;
  grupos.Open();
  const int trabalhadores = grupos.RecordCount();
  frm.cbS1200.Checked = true;
  TRodada rodada(frm, frm.EntradaDaJanela());
  rodada.ConstroiEventos();
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  ASSERT_EQ(Lista().Count(), trabalhadores);  // 6 employees and 2 workers without bond
  ASSERT_EQ(trabalhadores, 8);
  frm.VrexeSocial1().Eventos().GerarXMLs();

  std::map<std::string, TEvtRemun*> porCpf;
  for (int i = 0; i < Lista().Count(); ++i) {
    TEvtRemun& ev = Lista().Items(i).evtRemun();
    Valido(ev);
    porCpf[ev.ideTrabalhador.cpfTrab] = &ev;
  }
  // Employee 1: salary, social security and the health plan, whose holder
  // (100.00) and dependant (30.00) amounts are each counted once.
  xbase::TTable& func = dm().adst_FUNCIONARIOS();
  TEvtRemun& um = *porCpf.at(kvtest::CpfDe(dm(), true, "00001"));
  EXPECT_EQ(um.ideEvento.IndApuracao, tpIndApuracao::iapuMensal);
  EXPECT_EQ(um.ideEvento.perApur, "2019-03");
  EXPECT_EQ(um.ideTrabalhador.nisTrab, Coluna(func, "NO_PIS_FUN"));
  ASSERT_EQ(um.dmDev.Count(), 1);
  EXPECT_EQ(um.dmDev.Items(0).ideDmDev, "FOL00001");
  EXPECT_EQ(um.dmDev.Items(0).codCateg, std::stoi(Coluna(func, "CODCATEG")));
  const TIdeEstabLotCollectionItem& estab = um.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0);
  EXPECT_EQ(estab.nrInsc, frm.edt_IDEMPREGADO.Text);
  EXPECT_EQ(estab.codLotacao, "LOT00001");
  TRemunPer1200CollectionItem& remun = Remun(um);
  EXPECT_EQ(remun.matricula, Coluna(func, "CD_ESOCIAL"));
  ASSERT_EQ(remun.itensRemun.Count(), 3);
  const struct {
    const char* rubrica;
    double qtd, fator, unit, total;
  } itens[] = {
      {"RUB001", 30, 1, 1680, 1680}, {"RUB011", 1, 8, 134.4, 134.4}, {"RUB014", 1, 1, 130, 130}};
  for (int i = 0; i < 3; ++i) {
    const TRubricaCollectionItem& it = remun.itensRemun.Items(i);
    EXPECT_EQ(it.codRubr, itens[i].rubrica) << i;
    EXPECT_EQ(it.ideTabRubr, "0001") << i;
    EXPECT_DOUBLE_EQ(it.qtdRubr, itens[i].qtd) << i;
    EXPECT_DOUBLE_EQ(it.fatorRubr, itens[i].fator) << i;
    EXPECT_DOUBLE_EQ(it.vrUnit, itens[i].unit) << i;
    EXPECT_DOUBLE_EQ(it.vrRubr, itens[i].total) << i;
  }
  const std::string xml = um.XML();
  EXPECT_NE(xml.find("<regANS>123456</regANS><vrPgTit>100.00</vrPgTit><detPlano><tpDep>03</tpDep>"),
            std::string::npos);
  EXPECT_NE(xml.find("<dtNascto>2010-10-10</dtNascto><vlrPgDep>30.00</vlrPgDep></detPlano>"),
            std::string::npos);
  ASSERT_EQ(remun.infoSaudeColet().detOper.Count(), 1);
  EXPECT_EQ(remun.infoSaudeColet().detOper.Items(0).detPlano.Count(), 1);
  EXPECT_EQ(kvtest::Elemento(xml, "grauExp"), "1");

  // Employee 2 has another employer: its 0.00 row is not sent.
  TEvtRemun& dois = *porCpf.at(kvtest::CpfDe(dm(), true, "00002"));
  ASSERT_TRUE(dois.ideTrabalhador.infoMVInst());
  EXPECT_EQ(dois.ideTrabalhador.infoMV().indMV, tpIndMV::imvDescontadaempregador);
  ASSERT_EQ(dois.ideTrabalhador.infoMV().remunOutrEmpr.Count(), 1);
  EXPECT_DOUBLE_EQ(dois.ideTrabalhador.infoMV().remunOutrEmpr.Items(0).vlrRemunOE, 2100.0);
  EXPECT_FALSE(Remun(dois).infoSaudeColetInst());

  // A worker without bond of category 701: its complementary data.
  xbase::TTable& aut = dm().adst_FOCADAUT();
  TEvtRemun& autonomo = *porCpf.at(kvtest::CpfDe(dm(), false, "00001"));
  ASSERT_TRUE(autonomo.ideTrabalhador.infoComplemInst());
  EXPECT_EQ(autonomo.ideTrabalhador.infoComplem().nmTrab, Coluna(aut, "NOME_AUT"));
  EXPECT_EQ(autonomo.dmDev.Items(0).codCateg, 701);
  EXPECT_EQ(Remun(autonomo).matricula, "");
  EXPECT_FALSE(Remun(autonomo).infoAgNocivoInst());
  ASSERT_TRUE(autonomo.dmDev.Items(0).infoComplContInst());
  EXPECT_EQ(autonomo.dmDev.Items(0).infoComplCont().codCBO, "252105");
  EXPECT_EQ(autonomo.dmDev.Items(0).infoComplCont().qtdDiasTrab, 20);
  EXPECT_EQ(Remun(autonomo).itensRemun.Items(0).codRubr, "RUB524");

  // Send rows: record type 52 for employees, 65 for workers without bond,
  // each with its demonstrative.
  const auto& linhas = rodada.Envio().Linhas();
  ASSERT_EQ(static_cast<int>(linhas.size()), trabalhadores);
  int semVinculo = 0;
  for (const TLinhaEnvio& l : linhas) {
    EXPECT_EQ(l.EVENTO, "S-1200");
    EXPECT_EQ(l.TIPO, "Remuneração 2019-03");
    EXPECT_EQ(l.IDEDMDEV.substr(3), l.REGISTRO);
    semVinculo += l.TIPO_REG == 65;
    if (l.TIPO_REG != 65) {
      EXPECT_EQ(l.TIPO_REG, 52);
    }
  }
  EXPECT_EQ(semVinculo, 2);
}

TEST_F(Remuneracao, DecimoTerceiroEDuasCategorias) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // The 13th salary is annual: the year alone.
  TEvtRemun& anual = Gera("00001", true, 2);
  // A second bond of another category: one demonstrative each, in category order.
  TEvtRemun& duas = Gera("00003");
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  frm.VrexeSocial1().Eventos().GerarXMLs();

  Valido(anual);
  EXPECT_EQ(anual.ideEvento.IndApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(anual.ideEvento.perApur, "2019");
  ASSERT_EQ(anual.dmDev.Count(), 1);
  EXPECT_EQ(anual.dmDev.Items(0).ideDmDev, "13S00001");
  EXPECT_EQ(Remun(anual).itensRemun.Items(0).codRubr, "RUB008");
  EXPECT_EQ(anual.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0).codLotacao, "LOT00002");

  const std::string xml = Valido(duas);
  ASSERT_EQ(duas.dmDev.Count(), 2);
  EXPECT_EQ(duas.dmDev.Items(0).ideDmDev, "APR00003");
  EXPECT_EQ(duas.dmDev.Items(0).codCateg, 103);
  EXPECT_EQ(duas.dmDev.Items(1).ideDmDev, "FOL00003");
  ASSERT_EQ(Remun(duas, 0).itensRemun.Count(), 1);
  EXPECT_DOUBLE_EQ(Remun(duas, 0).itensRemun.Items(0).vrRubr, 800.0);
  // The second demonstrative has salary, social security and overtime.
  ASSERT_EQ(Remun(duas, 1).itensRemun.Count(), 3);
  EXPECT_DOUBLE_EQ(Remun(duas, 1).itensRemun.Items(2).vrRubr, 93.75);
  EXPECT_EQ(frm.UltimoEnvio().Ultima().IDEDMDEV, "APR00003");
}

TEST_F(Remuneracao, ExclusaoUmaVezPorTrabalhador) {
  // Employee 3 has two demonstratives: the walk excludes the worker's S-1200 once.
  kvtest::AcrescentaHistorico(dm(), 52, "00003", "1.1.0000000000000000003");
  frm.rdgOperacao.ItemIndex = 2;
  const auto& itens = frm.cbEvento.Items;
  frm.cbEvento.ItemIndex =
      static_cast<int>(std::find(itens.begin(), itens.end(), "S1200") - itens.begin());
  frm.edRetificador.Text = "1.1.0000000000000000003";
  ASSERT_TRUE(kvtest::AbreTrabalhador(dm(), true, kvtest::CpfDe(dm(), true, "00003")));
  ASSERT_EQ(dm().ADSq_ES1200().RecordCount(), 2);
  kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm(), true, true, "00003"));
  EXPECT_TRUE(dm().ADSq_ES1200().Eof());
  EXPECT_EQ(Lista().Count(), 0);
  EXPECT_EQ(frm.VrexeSocial1().Eventos().NaoPeriodicos.S3000.Count(), 1);
  EXPECT_EQ(frm.UltimoEnvio().RecordCount(), 1);
}

TEST_F(Remuneracao, RubricaSemCadastroViraLinha) {
  // Employee 2 has an item that EVENTOS no longer has: the event is not sent
  // with part of the pay missing.
  TEvtRemun& ev = Gera("00002");
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"Rubrica 777 não cadastrada em EVENTOS, trabalhador 00002"}));
  EXPECT_EQ(Remun(ev).itensRemun.Count(), 2);  // salary and social security
}

TEST_F(Remuneracao, PlanoDoEmpregadoEDemonstrativo02) {
  // Without plan rows, the 9219 item's total goes to the employee's own plan.
  kvtest::AlteraLinhas(dm(), "ES1200SA.DBF", "NO_REG", 1, {{"NO_REG", 999}});
  TEvtRemun& semLinhas = Gera("00001");
  ASSERT_EQ(Remun(semLinhas).infoSaudeColet().detOper.Count(), 1);
  const TDetOperCollectionItem& oper = Remun(semLinhas).infoSaudeColet().detOper.Items(0);
  EXPECT_DOUBLE_EQ(oper.vrPgTit, 130.0);
  EXPECT_EQ(oper.regANS, "123456");
  EXPECT_EQ(oper.detPlano.Count(), 0);

  // Demonstrative "02" sends no plan rows.
  kvtest::AlteraLinhas(dm(), "ES1200SA.DBF", "NO_REG", 999, {{"NO_REG", 1}});
  kvtest::AlteraLinhas(dm(), "ES1200.DBF", "NO_REG", 1, {{"IDEDMDEV", "02"}});
  EXPECT_FALSE(Remun(Gera("00001")).infoSaudeColetInst());

  // A dependant's amount without a dependant kind is the holder's.
  kvtest::AlteraLinhas(dm(), "ES1200.DBF", "NO_REG", 1, {{"IDEDMDEV", "FOL00001"}});
  kvtest::AlteraLinhas(dm(), "ES1200SA.DBF", "NO_REG", 1, {{"TPDEP", ""}});
  const TDetOperCollectionItem& titular = Remun(Gera("00001")).infoSaudeColet().detOper.Items(0);
  EXPECT_DOUBLE_EQ(titular.vrPgTit, 130.0);
  EXPECT_EQ(titular.detPlano.Count(), 0);
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Remuneracao, LinhasDeDadosEmFalta) {
  struct Caso {
    const char* nome;
    const char* tabela;
    const char* chave;
    xbase::TValue valor;
    std::vector<std::pair<const char*, xbase::TValue>> colunas;
    Linhas esperadas;
  };
  const Caso casos[] = {
      {"categoria em branco",
       "ES1200.DBF",
       "NO_REG",
       1,
       {{"CODCATEG", ""}},
       {"Categoria  não informada"}},
      {"categoria que não é número",
       "ES1200.DBF",
       "NO_REG",
       1,
       {{"CODCATEG", "1X1"}},
       {"ES1200.CODCATEG valor \"1X1\" não é um número inteiro"}},
      {"incidência de IR em branco",
       "EVENTOS.DBF",
       "CODIGO_EVE",
       "001",
       {{"CODINCIRRF", ""}},
       {"codIncIRRF  não informado evento: 001"}},
      {"natureza em branco",
       "EVENTOS.DBF",
       "CODIGO_EVE",
       "011",
       {{"NATRUBR", ""}},
       {"CodNaturezaRubr  não informado evento:011"}},
      {"rubrica sem código eSocial",
       "EVENTOS.DBF",
       "CODIGO_EVE",
       "001",
       {{"CD_ESOCIAL", ""}},
       {"codRubr incorreta  001"}},
      {"registro ANS longo demais",
       "FOPLANO.DBF",
       "COD_PLA",
       "00001",
       {{"REG_ANS", "1234567"}},
       {"regANS Operadora Plano de Saude  00001 Invalido, maximo 6 digitos"}},
      {"operadora sem CNPJ",
       "FOPLANO.DBF",
       "COD_PLA",
       "00001",
       {{"CNPJ_PLA", ""}},
       {"CNPJ Operadora Plano de Saude  00001 não encontrado"}},
      {"plano que não existe",
       "ES1200SA.DBF",
       "NO_REG",
       1,
       {{"COD_PLANO", "00009"}},
       {"Plano de Saude  00009 não encontrado"}},
      {"linha de plano sem código",
       "ES1200SA.DBF",
       "NO_REG",
       1,
       {{"COD_PLANO", ""}},
       {"Código Plano de Saude  não encontrado"}},
      {"dependente sem nascimento",
       "ES1200SA.DBF",
       "NO_REG",
       1,
       {{"DTNASCTO", xbase::TValue()}},
       {"DtNascto  não encontrado no Dependente:Dependente 00001"}},
      {"sindicato que não existe",
       "FUNCIONA.DBF",
       "CODIGO_FUN",
       "00001",
       {{"SINDIC_FUN", "999"}},
       {"Sindicato  999", "Entidade Sindicato:999"}},
      {"código de item que não é número",
       "ES1200RE.DBF",
       "CODIGO_EVE",
       "014",
       {{"CODIGO_EVE", "0A1"}},
       {"ES1200RE.CODIGO_EVE valor \"0A1\" não é um número inteiro"}},
  };
  for (const Caso& c : casos) {
    kvtest::TEmpresaTeste outra("--employees 2");
    outra.Abre();
    outra.frm().edt_MES_FOLHA.Text = "2019-03";
    kvtest::AlteraLinhas(outra.dm(), c.tabela, c.chave, c.valor, c.colunas);
    kvtest::Constroi(outra.frm(), kvtest::ChaveTrabalhador(outra.dm(), true, true, "00001"));
    EXPECT_EQ(kvtest::LinhasDeValidacao(outra.frm()), c.esperadas) << c.nome;
  }
}

// Data the event cannot be generated without is the worker's line, not a
// schema error when the lot is generated: other employers' rows that are all
// zero (a multiple bond without any pay), and a worker without bond of a
// category without registration whose birth date is blank.
TEST_F(RemuneracaoDoMes, LinhaEmVezDeErroDeEsquema) {
  struct Caso {
    const char* nome;
    const char* tabela;
    const char* chave;
    xbase::TValue valor;
    kvtest::TColunas colunas;
    const char* trabalhador;
    bool empregado;
    Linhas esperadas;
  };
  const Caso casos[] = {
      {"outras empresas sem valor",
       "ES1200OE.DBF",
       "NO_REG",
       2,
       {{"VLRRENUMOE", 0.0}},
       "00002",
       true,
       {"ES1200OE.VLRRENUMOE remuneração em outras empresas não informada"}},
      {"sem vínculo sem nascimento",
       "FOCADAUT.DBF",
       "CODCAD_AUT",
       "00001",
       {{"DATA_NAS", xbase::TValue()}},
       "00001",
       false,
       {"FOCADAUT.DATA_NAS não informado"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::AlteraLinhas(dm(), c.tabela, c.chave, c.valor, c.colunas);
    frm.ColetorValidacoes().Limpa();
    Gera(c.trabalhador, c.empregado);
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
  }
}

TEST_F(Remuneracao, SemMovimentoDoTrabalhador) {
  // A key whose month has no row of the worker: nothing is built, and the
  // wait window names the record, whatever rows another worker's query left.
  ASSERT_TRUE(kvtest::AbreTrabalhador(dm(), true, kvtest::CpfDe(dm(), true, "00002")));
  kvtest::Constroi(frm, {.tipo = TConstrutor::S1200,
                         .codigo = "00001",
                         .tipoTrabalhador = "F",
                         .periodo = "2018-01",
                         .indApuracao = "1"});
  EXPECT_EQ(Lista().Count(), 0);
  EXPECT_EQ(frm.UltimoEnvio().RecordCount(), 0);
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(),
            "Remuneração - S-1200 00001: registro não encontrado, nada é enviado.");
}

TEST(SequencialTrabalhador, CodigoEDeslocamentoDoSemVinculo) {
  const struct {
    const char* codigo;
    bool empregado;
    int esperado;
  } casos[] = {{"00015", true, 15}, {"00015", false, 80015}, {"19999", false, 99999},
               {"20000", false, 0}, {"99999", true, 99999},  {"", true, 0},
               {"12A", false, 0},   {"123456", true, 0}};
  for (const auto& c : casos)
    EXPECT_EQ(SequencialTrabalhador(c.codigo, c.empregado), c.esperado)
        << c.codigo << " " << c.empregado;
}

class RemuneracaoDoisVinculos : public Remuneracao {
 protected:
  RemuneracaoDoisVinculos() : Remuneracao("--employees 6 --shared-cpf") {}
};

// A person with two bonds (employees 00002 and 00003; employee 00004 and
// worker without bond 00001): the event carries every bond's demonstrative,
// each with its own bond's registration and exposure degree (a worker without
// bond's none), whichever bond it is built for, and is filed under that bond.
TEST_F(RemuneracaoDoisVinculos, CadaDemonstrativoComOSeuVinculo) {
  struct TCaso {
    const char* codigo;
    bool empregado;
    std::map<std::string, std::string> matriculas;  // by demonstrative ("": none)
    int tipoReg;
  };
  const std::map<std::string, std::string> dois = {{"FOL00002", "MAT00002"},
                                                   {"FOL00003", "MAT00003"}};
  const std::map<std::string, std::string> comSemVinculo = {{"FOL00004", "MAT00004"},
                                                            {"AUT00001", ""}};
  const TCaso casos[] = {{"00002", true, dois, 52},
                         {"00003", true, dois, 52},
                         {"00004", true, comSemVinculo, 52},
                         {"00001", false, comSemVinculo, 65}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.codigo);
    TEvtRemun& ev = Gera(c.codigo, c.empregado);
    std::map<std::string, std::string> matriculas;
    for (int i = 0; i < ev.dmDev.Count(); ++i) {
      const TRemunPer1200CollectionItem& remun = Remun(ev, i);
      matriculas[ev.dmDev.Items(i).ideDmDev] = remun.matricula;
      EXPECT_EQ(remun.infoAgNocivoInst(), !remun.matricula.empty());
    }
    EXPECT_EQ(matriculas, c.matriculas);
    EXPECT_EQ(frm.UltimoEnvio().Ultima().REGISTRO, c.codigo);
    EXPECT_EQ(frm.UltimoEnvio().Ultima().TIPO_REG, c.tipoReg);
  }
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

class RemuneracaoCodigosIguais : public Remuneracao {
 protected:
  RemuneracaoCodigosIguais() : Remuneracao("--employees 75") {}
};

TEST_F(RemuneracaoCodigosIguais, SemVinculoComCodigoDeEmpregado) {
  // Employee 15 and worker without bond 15 in the same second: their own
  // sequences, their own record types, and each checks its own records.
  TEvtRemun& empregado = Gera("00015");
  TEvtRemun& semVinculo = Gera("00015", false);
  EXPECT_EQ(kvtest::SequenciaDoId(empregado.Id), "00015");
  EXPECT_EQ(kvtest::SequenciaDoId(semVinculo.Id), "80015");
  const auto& linhas = frm.UltimoEnvio().Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].TIPO_REG, 52);
  EXPECT_EQ(linhas[1].TIPO_REG, 65);
  EXPECT_EQ(linhas[1].REGISTRO, "00015");
  EXPECT_EQ(linhas[1].NR_ID, semVinculo.Id);
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");

  // The employee row the table was left on does not count for the worker
  // without bond, whose own function does.
  kvtest::AlteraLinhas(dm(), "FUNCIONA.DBF", "CODIGO_FUN", "00015", {{"SINDIC_FUN", "999"}});
  kvtest::AlteraLinhas(dm(), "FOCADAUT.DBF", "CODCAD_AUT", "00015", {{"CODFUN_AUT", "00777"}});
  ASSERT_TRUE(dm().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue("00015")}));
  Gera("00015", false);
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm), (Linhas{"Função  00777"}));
}

TEST_F(Remuneracao, AtalhoDoSemVinculo) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  xbase::TTable& aut = dm().adst_FOCADAUT();
  xbase::TTable& pag = dm().adst_FOAUTONOMO();
  for (const char* codigo : {"00001", "00002"}) {
    // The worker's first payment: the key the payment's shortcut gives.
    ASSERT_TRUE(pag.Locate({"CODAUT_AUT"}, {xbase::TValue(codigo)}));
    const std::string pagamento = kvtest::Texto(pag, "CODIGO_AUT");
    aut.First();
    kvtest::Constroi(frm, {TConstrutor::S1200TSV, pagamento});
  }
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  frm.VrexeSocial1().Eventos().GerarXMLs();
  TEvtRemun& contribuinte = Lista().Items(0).evtRemun();  // category 701
  TEvtRemun& outro = Lista().Items(1).evtRemun();         // category 721
  Valido(contribuinte);
  Valido(outro);
  EXPECT_EQ(kvtest::SequenciaDoId(contribuinte.Id), "00001");
  EXPECT_TRUE(contribuinte.ideTrabalhador.infoComplemInst());
  EXPECT_FALSE(outro.ideTrabalhador.infoComplemInst());
  EXPECT_EQ(contribuinte.dmDev.Items(0).ideDmDev, "10");
  EXPECT_EQ(outro.dmDev.Items(0).codCateg, 721);
  const TRubricaCollection& itens = Remun(contribuinte).itensRemun;
  ASSERT_EQ(itens.Count(), 2);
  EXPECT_EQ(itens.Items(0).codRubr, "524");
  EXPECT_DOUBLE_EQ(itens.Items(0).vrRubr, 2600.0);
  EXPECT_EQ(itens.Items(1).codRubr, "13");
  EXPECT_NEAR(itens.Items(1).vrRubr, 286.0, 0.001);
  EXPECT_EQ(Remun(outro).itensRemun.Items(0).codRubr, "521");
  EXPECT_EQ(Remun(outro).indSimples, tpIndSimples::idsIntegralmente);
  EXPECT_EQ(contribuinte.dmDev.Items(0).infoPerApur().ideEstabLot.Items(0).codLotacao, "LOT00001");
  EXPECT_EQ(frm.UltimoEnvio().Ultima().TIPO, "Remuneração TSV");
  EXPECT_EQ(frm.UltimoEnvio().Ultima().TIPO_REG, 65);
}

// The shortcut's S-1200 of a worker without bond is the worker's in the
// month: it carries every payment of the month, whichever was picked, one
// group per tax allocation with each rubric's sum; another month's payment
// stays out, and picked alone it goes alone. Worker 00002 was paid 2,700.00
// (social security 297.00) on 05/03 through section 00001 (payment 2) and
// 1,350.75 (148.58) on 25/03 through section 00002 (payment 3); each case
// adds to the payments before.
TEST_F(Remuneracao, AtalhoDoSemVinculoLevaTodosOsPagamentosDoMes) {
  struct TPagamento {
    int codigo;
    double valor, gps;
    TDateTime data;
  };
  struct TGrupo {
    const char* lotacao;
    double valor, gps;
  };
  struct TCaso {
    const char* nome;
    std::vector<TPagamento> acrescenta;  // through section 00001
    int escolhido;                       // CODIGO_AUT
    std::vector<TGrupo> esperados;
  };
  const TGrupo primeira = {"LOT00001", 2700.0, 297.0};
  const TGrupo segunda = {"LOT00002", 1350.75, 148.58};
  const TCaso casos[] = {
      {"pago duas vezes no mês", {}, 3, {primeira, segunda}},
      {"qualquer dos dois escolhido", {}, 2, {primeira, segunda}},
      {"terceiro pagamento na mesma lotação",
       {{9, 100.0, 11.0, TDateTime::FromDate(2019, 3, 20)}},
       3,
       {{"LOT00001", 2800.0, 308.0}, segunda}},
      {"pagamento de outro mês fica de fora",
       {{10, 500.0, 55.0, TDateTime::FromDate(2019, 4, 5)}},
       2,
       {{"LOT00001", 2800.0, 308.0}, segunda}},
      {"escolhido de outro mês vai sozinho", {}, 10, {{"LOT00001", 500.0, 55.0}}},
  };
  xbase::TTable& aut = dm().adst_FOCADAUT();
  xbase::TTable& pag = dm().adst_FOAUTONOMO();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const TPagamento& p : c.acrescenta) {
      pag.Append();
      pag.FieldByName("CODIGO_AUT").SetAsInteger(p.codigo);
      pag.FieldByName("CODAUT_AUT").SetAsString("00002");
      pag.FieldByName("SECAO_AUT").SetAsString("00001");
      pag.FieldByName("VRSAL_AUT").SetAsFloat(p.valor);
      pag.FieldByName("VR_GPS").SetAsFloat(p.gps);
      pag.FieldByName("DIAS_TRAB").SetAsInteger(5);
      pag.FieldByName("DATA_PAG").SetAsDateTime(p.data);
      pag.Post();
    }
    aut.First();  // the payment names its worker
    kvtest::Constroi(frm, {TConstrutor::S1200TSV, std::to_string(c.escolhido)});
    ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
    TEvtRemun& ev = Ultimo();
    EXPECT_EQ(frm.UltimoEnvio().Ultima().REGISTRO, "00002");
    ASSERT_EQ(ev.dmDev.Count(), 1);
    const TIdeEstabLotCollection& grupos = ev.dmDev.Items(0).infoPerApur().ideEstabLot;
    ASSERT_EQ(grupos.Count(), static_cast<int>(c.esperados.size()));
    for (int i = 0; i < grupos.Count(); ++i) {
      const TGrupo& g = c.esperados[static_cast<size_t>(i)];
      EXPECT_EQ(grupos.Items(i).codLotacao, g.lotacao) << i;
      const TRubricaCollection& itens = grupos.Items(i).remunPerApur.Items(0).itensRemun;
      ASSERT_EQ(itens.Count(), 2) << i;
      EXPECT_EQ(itens.Items(0).codRubr, "521") << i;  // category 721
      EXPECT_DOUBLE_EQ(itens.Items(0).vrRubr, g.valor) << i;
      EXPECT_EQ(itens.Items(1).codRubr, "13") << i;
      EXPECT_DOUBLE_EQ(itens.Items(1).vrRubr, g.gps) << i;
    }
  }
}

}  // namespace
