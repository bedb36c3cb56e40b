// The payment builder (S-1210) over a sample company: the month's payments
// built by the dispatcher's walk, generated, signed and valid against the
// official XSDs with the staging rows' values; vacations (each with its own
// items, the category picker), earlier periods, alimony; the lines of
// missing data and the clean stops.

#include <gtest/gtest.h>

#include <map>

#include "app/core/funcoes_esocial.h"
#include "app/core/ids_evento.h"
#include "app/run/rodada.h"
#include "foundation/util/date_utils.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;
using namespace esS1210;

class Pagamentos : public ::testing::Test {
 protected:
  explicit Pagamentos(const std::string& args = "--employees 6 --payroll-cases") : e(args) {}
  void SetUp() override {
    e.Abre();
    frm.edt_MES_FOLHA.Text = "2019-03";
  }
  TDMeSocial& dm() { return e.dm(); }
  TS1210Collection& Lista() { return frm.VrexeSocial1().Eventos().Periodicos.S1210; }
  TEvtPgtos& Ultimo() { return Lista().Items(Lista().Count() - 1).evtPgtos(); }
  TEvtPgtos& Gera(const std::string& codigo, bool empregado = true) {
    const int antes = Lista().Count();
    EXPECT_TRUE(kvtest::AbreTrabalhador(dm(), false, kvtest::CpfDe(dm(), empregado, codigo)))
        << codigo;
    kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm(), false, empregado, codigo));
    EXPECT_EQ(Lista().Count(), antes + 1);
    return Ultimo();
  }
  std::string Valido(TEvtPgtos& ev) { return kvtest::Valido(ev.XML(), "evtPgtos"); }
  // The ES1210F rows of a payment, as (start, category).
  std::vector<std::pair<std::string, std::string>> FeriasGravadas(int noReg) {
    xbase::TTable t(dm().adsceSocial_EMPRESA(), "ES1210F");
    t.Open();
    std::vector<std::pair<std::string, std::string>> linhas;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("NO_REG").AsInteger() == noReg)
        linhas.emplace_back(t.FieldByName("DTINIGOZ").AsString(),
                            TrimText(t.FieldByName("CATEGOR").AsString()));
    return linhas;
  }
  // NO_REG of a worker's payment of a type.
  int Pagamento(const std::string& codigo, int tipo) {
    xbase::TTable t(dm().adsceSocial_EMPRESA(), "ES1210.DBF");
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      if (TrimText(t.FieldByName("CODTRAB").AsString()) == codigo &&
          t.FieldByName("TP_TRAB").AsString() == "F" &&
          t.FieldByName("TP_PGTO").AsInteger() == tipo)
        return static_cast<int>(t.FieldByName("NO_REG").AsInteger());
    ADD_FAILURE() << codigo << " " << tipo;
    return 0;
  }

  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
};

class PagamentosDoisVinculos : public Pagamentos {
 protected:
  PagamentosDoisVinculos() : Pagamentos("--employees 6 --shared-cpf") {}
};

// A person with two bonds: the S-1210 carries every bond's payments, each
// vacation with its own employee's registration, and is filed under the bond
// it is built for, never the CPF's first row.
TEST_F(PagamentosDoisVinculos, CadaPagamentoComOSeuVinculo) {
  struct TCaso {
    const char* codigo;
    bool empregado;
    int pagamentos;
    int tipoReg;
  };
  // Employee 00002: the month's pay and a vacation; 00003: the month's pay
  // and one of earlier periods; 00004 and worker without bond 00001: each
  // the month's pay.
  const TCaso casos[] = {{"00003", true, 4, 53}, {"00002", true, 4, 53}, {"00001", false, 2, 66}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.codigo);
    TEvtPgtos& ev = Gera(c.codigo, c.empregado);
    EXPECT_EQ(ev.IdeBenef.InfoPgto.Count(), c.pagamentos);
    for (int i = 0; i < ev.IdeBenef.InfoPgto.Count(); ++i) {
      TInfoPgtoItem& pgto = ev.IdeBenef.InfoPgto.Items(i);
      if (!pgto.detPgtoFerInst()) continue;
      ASSERT_EQ(pgto.detPgtoFer().Count(), 1);
      EXPECT_EQ(pgto.detPgtoFer().Items(0).matricula, "MAT00002");
    }
    EXPECT_EQ(frm.UltimoEnvio().Ultima().REGISTRO, c.codigo);
    EXPECT_EQ(frm.UltimoEnvio().Ultima().TIPO_REG, c.tipoReg);
  }
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

class PagamentosDoMes : public Pagamentos {
 protected:
  PagamentosDoMes() : Pagamentos("--employees 6") {}
};

TEST_F(PagamentosDoMes, CaminhadaDoMesGeradaAssinadaEValida) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  xbase::TQuery& grupos = dm().ADSq_ES1210CPFMes();
  grupos.ParamByName("xPeriodo") = "2019-03";
  grupos.ParamByName("xIndApur") = 1;
  grupos.Open();
  frm.cbS1210.Checked = true;
  TRodada rodada(frm, frm.EntradaDaJanela());
  rodada.ConstroiEventos();
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  ASSERT_EQ(Lista().Count(), 8);  // 6 employees and 2 workers without bond
  frm.VrexeSocial1().Eventos().GerarXMLs();
  std::map<std::string, TEvtPgtos*> porCpf;
  for (int i = 0; i < Lista().Count(); ++i) {
    TEvtPgtos& ev = Lista().Items(i).evtPgtos();
    Valido(ev);
    porCpf[ev.IdeBenef.CpfBenef] = &ev;
  }

  // Employee 1: salary, social security and alimony paid.
  TEvtPgtos& um = *porCpf.at(kvtest::CpfDe(dm(), true, "00001"));
  EXPECT_EQ(um.IdeEvento.perApur, "2019-03");
  ASSERT_EQ(um.IdeBenef.InfoPgto.Count(), 1);
  TInfoPgtoItem& pgto = um.IdeBenef.InfoPgto.Items(0);
  EXPECT_EQ(pgto.TpPgto, tpTpPgto::tpPgtoRemun1200);
  EXPECT_EQ(FormatDateMask(pgto.DtPgto), "05/04/2019");
  TdetPgtoFlItem& fl = pgto.detPgtoFl.Items(0);
  EXPECT_EQ(fl.perRef, "2019-03");
  EXPECT_EQ(fl.ideDmDev, "FOL00001");
  EXPECT_NEAR(fl.vrLiq, 1545.6, 0.001);
  ASSERT_EQ(fl.retPagtoTot().Count(), 3);
  EXPECT_EQ(fl.retPagtoTot().Items(0).codRubr, "RUB001");
  EXPECT_DOUBLE_EQ(fl.retPagtoTot().Items(0).vrRubr, 1680.0);
  TRubricasComPensaoItem& pensao = fl.retPagtoTot().Items(2);
  EXPECT_EQ(pensao.codRubr, "RUB016");
  ASSERT_TRUE(pensao.pensaoAlimInst());
  ASSERT_EQ(pensao.penAlim().Count(), 1);
  EXPECT_EQ(pensao.penAlim().Items(0).nmBenefic, "Cecília Damião");
  EXPECT_DOUBLE_EQ(pensao.penAlim().Items(0).vlrPensao, 300.0);
  EXPECT_FALSE(fl.retPagtoTot().Items(0).pensaoAlimInst());

  // Employee 2: the month's pay and a vacation payment of its own.
  TEvtPgtos& dois = *porCpf.at(kvtest::CpfDe(dm(), true, "00002"));
  ASSERT_EQ(dois.IdeBenef.InfoPgto.Count(), 2);
  TInfoPgtoItem& ferias = dois.IdeBenef.InfoPgto.Items(1);
  EXPECT_EQ(ferias.TpPgto, tpTpPgto::tpPgtoFerias);
  ASSERT_EQ(ferias.detPgtoFer().Count(), 1);
  const TDetPgtoFerItem& fer = ferias.detPgtoFer().Items(0);
  EXPECT_EQ(fer.codCateg, 101);
  EXPECT_EQ(FormatDateMask(fer.dtIniGoz), "02/03/2019");
  EXPECT_EQ(fer.qtDias, 30);
  EXPECT_DOUBLE_EQ(fer.vrLiq, 2100.0);
  xbase::TTable& func = dm().adst_FUNCIONARIOS();
  ASSERT_TRUE(func.Locate({"CODIGO_FUN"}, {xbase::TValue("00002")}));
  EXPECT_EQ(fer.matricula, TrimText(func.FieldByName("CD_ESOCIAL").AsString()));
  ASSERT_EQ(fer.detRubrFer.Count(), 2);
  EXPECT_EQ(fer.detRubrFer.Items(0).codRubr, "RUB006");
  EXPECT_DOUBLE_EQ(fer.detRubrFer.Items(0).vrRubr, 1800.0);
  EXPECT_DOUBLE_EQ(fer.detRubrFer.Items(1).vrRubr, 600.0);

  // Employee 3: a payment of earlier periods.
  TEvtPgtos& tres = *porCpf.at(kvtest::CpfDe(dm(), true, "00003"));
  ASSERT_EQ(tres.IdeBenef.InfoPgto.Count(), 2);
  TInfoPgtoItem& anterior = tres.IdeBenef.InfoPgto.Items(1);
  EXPECT_EQ(anterior.TpPgto, tpTpPgto::tpPgtoCompAnt);
  ASSERT_EQ(anterior.detPgtoAnt().Count(), 1);
  EXPECT_EQ(anterior.detPgtoAnt().Items(0).codCateg, 101);
  EXPECT_DOUBLE_EQ(anterior.detPgtoAnt().Items(0).infoPgtoAnt.Items(0).vrBcIRRF, 350.0);

  // Send rows: 53 for employees, 66 for workers without bond, each with its
  // first payment's demonstrative.
  int semVinculo = 0;
  for (const TLinhaEnvio& l : rodada.Envio().Linhas()) {
    EXPECT_EQ(l.EVENTO, "S-1210");
    EXPECT_EQ(l.TIPO, "Renum. Pgto 2019-03");
    EXPECT_EQ(l.IDEDMDEV.substr(3), l.REGISTRO);
    semVinculo += l.TIPO_REG == 66;
    if (l.TIPO_REG != 66) {
      EXPECT_EQ(l.TIPO_REG, 53);
    }
  }
  EXPECT_EQ(semVinculo, 2);
}

TEST_F(Pagamentos, CadaFeriasComAsSuasRubricas) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  TEvtPgtos& ev = Gera("00004");
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  frm.VrexeSocial1().Eventos().GerarXMLs();
  Valido(ev);
  TInfoPgtoItem& pgto = ev.IdeBenef.InfoPgto.Items(1);
  ASSERT_EQ(pgto.detPgtoFer().Count(), 2);
  const struct {
    const char* inicio;
    int dias;
    double ferias, terco;
  } esperadas[] = {{"02/03/2019", 10, 750, 250}, {"20/03/2019", 20, 1400, 400}};
  for (int i = 0; i < 2; ++i) {
    const TDetPgtoFerItem& fer = pgto.detPgtoFer().Items(i);
    EXPECT_EQ(FormatDateMask(fer.dtIniGoz), esperadas[i].inicio) << i;
    EXPECT_EQ(fer.qtDias, esperadas[i].dias) << i;
    ASSERT_EQ(fer.detRubrFer.Count(), 2) << i;
    EXPECT_DOUBLE_EQ(fer.detRubrFer.Items(0).vrRubr, esperadas[i].ferias) << i;
    EXPECT_DOUBLE_EQ(fer.detRubrFer.Items(1).vrRubr, esperadas[i].terco) << i;
  }
}

TEST_F(Pagamentos, CategoriaEscolhidaGravadaNaPropriaFerias) {
  const int noReg = Pagamento("00004", 7);
  kvtest::AlteraLinhas(dm(), "ES1210F", "DTINIGOZ", "20/03/2019", {{"CATEGOR", ""}});
  e.prompt.Escolhas.push_back(ListaCategorias()[2]);  // "103 Empregado - Aprendiz"
  TEvtPgtos& ev = Gera("00004");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
  EXPECT_EQ(ev.IdeBenef.InfoPgto.Items(1).detPgtoFer().Items(1).codCateg, 103);
  // Written into the second vacation's row, the first left as it was.
  EXPECT_EQ(FeriasGravadas(noReg), (std::vector<std::pair<std::string, std::string>>{
                                       {"02/03/2019", "101"}, {"20/03/2019", "103"}}));
}

TEST_F(Pagamentos, ParadasLimpasDasFerias) {
  // Cancelled category: the user is told, nothing is sent and the vacation
  // row keeps "0" (asked again next time).
  const int noReg = Pagamento("00004", 7);
  kvtest::AlteraLinhas(dm(), "ES1210F", "DTINIGOZ", "20/03/2019", {{"CATEGOR", ""}});
  e.prompt.Escolhas.push_back("");
  Gera("00004");
  EXPECT_TRUE(e.prompt.Mostrou("Funcionário sem categoria informada nas férias!"));
  EXPECT_EQ(FeriasGravadas(noReg), (std::vector<std::pair<std::string, std::string>>{
                                       {"02/03/2019", "101"}, {"20/03/2019", "0"}}));
  EXPECT_EQ(
      kvtest::LinhasDeValidacao(frm),
      (Linhas{"Categoria das férias  trabalhador 00004: geração interrompida, nada enviado"}));
  EXPECT_FALSE(frm.Modo().bFecharSolicitado);

  // A vacation without items of its own.
  frm.ColetorValidacoes().Limpa();
  kvtest::AlteraLinhas(dm(), "ES1210F", "DTINIGOZ", "20/03/2019", {{"CATEGOR", "101"}});
  kvtest::AlteraLinhas(dm(), "ES1210RF.DBF", "DTINIGOZ", "20/03/2019",
                       {{"DTINIGOZ", "21/03/2019"}});
  Gera("00004");
  EXPECT_TRUE(e.prompt.Mostrou("Não foram encontradas as rubricas referentes as férias"));
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"Rubricas das férias  trabalhador 00004: geração interrompida, nada enviado"}));
}

TEST_F(Pagamentos, LinhasDeDadosEmFalta) {
  // Item 777 was removed from EVENTOS after the payment was written.
  kvtest::AlteraLinhas(dm(), "ES1210RP.DBF", "CODIGO_EVE", "011", {{"CODIGO_EVE", "777"}});
  kvtest::AlteraLinhas(dm(), "ES1210.DBF", "CODTRAB", "00001",
                       {{"PER_REF", "2019/03"}, {"TP_PGTO", 4}, {"DT_PGTO", xbase::TValue()}});
  kvtest::AlteraLinhas(dm(), "ES1210PA", "CODIGO_EVE", "016", {{"NMBENEFIC", ""}});
  kvtest::AlteraLinhas(dm(), "EVENTOS.DBF", "CODIGO_EVE", "006", {{"CODINCIRRF", ""}});
  Gera("00001");
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"ES1210.PER_REF valor \"2019/03\" não é um período AAAA-MM",
                    "EvtPgto.DTPgto não informado", "BuscaTpPgto1210 4",
                    "Rubrica 777 não cadastrada em EVENTOS, trabalhador 00001",
                    "nmBenefic  não informado Colaborador:00001"}));
  frm.ColetorValidacoes().Limpa();
  Gera("00002");
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"Rubrica 777 não cadastrada em EVENTOS, trabalhador 00002",
                    "codIncIRRF  não informado evento:006"}));
}

class PagamentosCodigosIguais : public Pagamentos {
 protected:
  PagamentosCodigosIguais() : Pagamentos("--employees 75") {}
};

TEST_F(PagamentosCodigosIguais, SemVinculoNuncaTomaOIdDoEmpregado) {
  TEvtPgtos& semVinculo = Gera("00015", false);
  TEvtPgtos& empregado = Gera("00015");
  EXPECT_EQ(kvtest::SequenciaDoId(semVinculo.Id), "80015");
  // The employee's own sequence was passed within the same second: the next
  // free one, never the worker's.
  EXPECT_EQ(empregado.Id, IdSeguinte(semVinculo.Id));
  EXPECT_EQ(frm.UltimoEnvio().Linhas()[0].TIPO_REG, 66);
  EXPECT_EQ(frm.UltimoEnvio().Linhas()[1].TIPO_REG, 53);
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

// A company whose alimony table predates the item column: the window closes
// with the payroll product's message and nothing is sent.
class PagamentosPensaoAntiga : public Pagamentos {
 protected:
  void SetUp() override {
    std::filesystem::remove(e.Empresa() / "ES1210PA");
    xbase::TConnection conexao(e.Empresa().string());
    xbase::TTable::TCreateOptions opcoes;
    opcoes.exactFileName = true;
    xbase::TTable::Create(conexao, "ES1210PA",
                          {{"NO_REG", 'N', 10},
                           {"CPFBENIF", 'C', 11},
                           {"DTNASCBEN", 'D', 8},
                           {"NMBENEFIC", 'C', 40},
                           {"VRPENSAO", 'N', 12, 2}},
                          opcoes);
    Pagamentos::SetUp();
  }
};

TEST_F(PagamentosPensaoAntiga, TabelaSemCodigoDoItemFechaAJanelaSemEnviar) {
  kvtest::Constroi(frm, kvtest::ChaveTrabalhador(dm(), false, true, "00001"));
  EXPECT_TRUE(frm.Modo().bFecharSolicitado);
  EXPECT_TRUE(e.prompt.Mostrou("Tabela ES1210PA (Pensão) não está atualizada."));
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"ES1210PA  tabela desatualizada, nada enviado"}));
}

}  // namespace
