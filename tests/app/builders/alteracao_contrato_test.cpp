// The change builders (S-2205, S-2206) over a sample company: every
// employee's changes generated, signed and valid against the official XSDs
// with the rows' values; only the current dependants sent; the dates of the
// change; and the lines of missing or unusable data.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;
using kvtest::TColunas;

// Fixture over a fresh five-employee sample company, opened before each test; frm is bound when
// the fixture is built, so e must stay declared before frm, because members are initialized in
// declaration order.
class Alteracao : public ::testing::Test {
 public:
  void SetUp() override { e.Abre(); }
  TDMeSocial& dm() { return e.dm(); }
  void Altera(const std::string& codigo, const TColunas& colunas) {
    kvtest::AlteraFuncionario(dm(), codigo, colunas);
  }
  // The non-periodic events in the order they were built, so Items(i) of S2205 or S2206 is the
  // i-th event of that kind built in this test.
  TNaoPeriodicos& Eventos() { return frm.VrexeSocial1().Eventos().NaoPeriodicos; }

  kvtest::TEmpresaTeste e{"--employees 5"};
  TfrmeSocial& frm = e.frm();
};

// Each employee's S-2205 and S-2206 are built in turn, so Items(i) of both collections belong to
// codigos[i]. The collector must be empty before the XML is generated, and the ASSERT stops the
// test otherwise.
TEST_F(Alteracao, TodosOsFuncionariosGeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  const char* codigos[] = {"00001", "00002", "00003", "00004", "00005"};
  for (const char* c : codigos) {
    kvtest::Constroi(frm, {TConstrutor::S2205, c});
    kvtest::Constroi(frm, {TConstrutor::S2206, c});
  }
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  // XML() is read only after this call has generated and signed every built event.
  frm.VrexeSocial1().Eventos().GerarXMLs();
  std::vector<std::string> cad, con;
  for (int i = 0; i < 5; ++i) {
    // Valido checks the XSD and the xmlsec signature, then returns the XML unchanged, so the
    // element checks below read the signed text.
    cad.push_back(
        kvtest::Valido(Eventos().S2205.Items(i).EvtAltCadastral().XML(), "evtAltCadastral"));
    con.push_back(
        kvtest::Valido(Eventos().S2206.Items(i).EvtAltContratual().XML(), "evtAltContratual"));
  }

  xbase::TTable& f = dm().adst_FUNCIONARIOS();
  // Puts the table on employee 00001, so FieldByName reads the same row the first events were
  // built from.
  kvtest::PoeFuncionario(dm(), "00001");
  EXPECT_EQ(kvtest::Elemento(cad[0], "cpfTrab"), f.FieldByName("CPF_FUN").AsString());
  EXPECT_EQ(kvtest::Elemento(cad[0], "dtAlteracao"), "2019-04-15");  // the clock's day
  EXPECT_EQ(kvtest::Elemento(cad[0], "tpLograd"), "R");
  // Employee 00001 has one current dependant; cad[1] is employee 00002.
  EXPECT_EQ(Eventos().S2205.Items(0).EvtAltCadastral().Trabalhador.Dependente.Count(), 1);
  // The foreigner's only dependant is marked removed: none is sent.
  EXPECT_EQ(Eventos().S2205.Items(1).EvtAltCadastral().Trabalhador.Dependente.Count(), 0);
  // The XML agrees with the object: no dependant group at all.
  EXPECT_EQ(cad[1].find("<dependente>"), std::string::npos);
  EXPECT_EQ(kvtest::Elemento(cad[1], "nrRne"), "V1234567");
  // The foreigner's document goes as RNE, and no RIC element is written.
  EXPECT_EQ(cad[1].find("<RIC>"), std::string::npos);

  EXPECT_EQ(kvtest::Elemento(con[0], "matricula"), "MAT00001");
  EXPECT_EQ(kvtest::Elemento(con[0], "nisTrab"), f.FieldByName("NO_PIS_FUN").AsString());
  EXPECT_EQ(kvtest::Elemento(con[0], "dtAlteracao"), "2019-04-15");
  EXPECT_EQ(Eventos().S2206.Items(0).EvtAltContratual().AltContratual.dtALteracao,
            TDateTime::FromDate(2019, 4, 15));  // without the time
  EXPECT_EQ(kvtest::Elemento(con[0], "cnpjSindCategProf"), "17217985000104");
  EXPECT_EQ(kvtest::Elemento(con[0], "tmpParc"), "0");
  EXPECT_EQ(kvtest::Elemento(con[0], "observacao"),
            "Funcionario com observacao registrada no memo.");  // written without accents
  // Elemento returns the element's inner XML, child tags included; con[3] is employee 00004.
  EXPECT_EQ(kvtest::Elemento(con[3], "duracao"),
            "<tpContr>2</tpContr><dtTerm>2019-12-31</dtTerm>");  // no clauAssec
  // The domestic worker's work place is the employer's home; no service taker.
  EXPECT_EQ(kvtest::Elemento(con[4], "codCateg"), "104");
  EXPECT_EQ(con[4].find("<localTrabGeral>"), std::string::npos);
  EXPECT_NE(con[4].find("<localTrabDom><tpLograd>AV</tpLograd>"), std::string::npos);

  // Ten rows are expected in build order, alternating S-2205 (58) and S-2206 (59) for each code.
  std::vector<kvtest::TEnvioEsperado> envio;
  for (const char* c : codigos) {
    envio.push_back({"S-2205", 58, "Funcionário", c});
    envio.push_back({"S-2206", 59, "Funcionário", c});
  }
  kvtest::ConfereEnvio(frm.UltimoEnvio(), envio);
}

// Only one event is built in this fixture, so Items(0) is employee 00005's. The empty work place
// must leave both place groups blank without a validation line, while type 3 with an end date
// becomes a fixed-term contract ending 30/06/2019.
TEST_F(Alteracao, DomesticoSemLocalNaoMandaLocalEContratoAPrazo) {
  Altera("00005", {{"CD_LOTRA", ""}, {"CONT_TP", "3"}, {"CONT_DTTER", "30/06/2019"}});
  kvtest::Constroi(frm, {TConstrutor::S2206, "00005"});
  const TInfoContratoS2206& ct =
      Eventos().S2206.Items(0).EvtAltContratual().AltContratual.infoContrato;
  EXPECT_EQ(ct.LocalTrabalho.LocalTrabDom.TpLograd, "");
  EXPECT_EQ(ct.LocalTrabalho.LocalTrabGeral.NrInsc, "");
  EXPECT_EQ(ct.Duracao.TpContr, tpTpContr::PrazoDeterminado);
  EXPECT_EQ(ct.Duracao.dtTerm, TDateTime::FromDate(2019, 6, 30));
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

// Each case edits one employee and expects exactly the listed lines from one builder.
TEST_F(Alteracao, LinhasDeDadosEmFaltaOuInvalidos) {
  struct Caso {
    const char* nome;
    const char* codigo;
    TConstrutor gera;
    TColunas colunas;
    Linhas esperadas;
  };
  const Caso casos[] = {
      {"RG sem expedição",
       "00001",
       TConstrutor::S2205,
       {{"CI_DTEXP", xbase::TValue()}},
       {"Trabalhador.Documentos.RG.DtExped não informado"}},
      {"RNE sem expedição",
       "00002",
       TConstrutor::S2205,
       {{"RNE_DTEX", xbase::TValue()}},
       {"Trabalhador.RNE.DtExped não informado"}},
      {"OC sem expedição",
       "00001",
       TConstrutor::S2205,
       {{"OC_NO", "12345"}, {"OC_EMIS", "CRM"}},
       {"Trabalhador.OC.DtExped não informado"}},
      {"CNH sem validade",
       "00005",
       TConstrutor::S2205,
       {{"CNH_DTVAL", xbase::TValue()}},
       {"Trabalhador.CNH.DtVal não informado"}},
      {"sem nascimento",
       "00001",
       TConstrutor::S2205,
       {{"DT_NAS_FUN", xbase::TValue()}},
       {"Trabalhador.Nascimento.DtNascto não informado"}},
      {"sem UF do endereço",
       "00001",
       TConstrutor::S2205,
       {{"ESTADO_FUN", ""}},
       {"Trabalhador.Endereco.Brasil.UF não informado"}},
      {"sindicato sem data base",
       "00001",
       TConstrutor::S2206,
       {{"SINDIC_FUN", "009"}},
       {"Sindicato  009", "Entidade Sindicato:009",
        "InfoRegimeTrab.InfoCeletista.dtBase Data Base não informada"}},
      {"sem categoria",
       "00001",
       TConstrutor::S2206,
       {{"CODCATEG", ""}},
       {"FUNCIONA.CODCATEG não informado"}},
      {"unidade de salário desconhecida",
       "00001",
       TConstrutor::S2206,
       {{"TP_SAL_FUN", "9"}},
       {"BuscaTipoSalarioFixo 9"}},
      {"observação de 256 caracteres",
       "00001",
       TConstrutor::S2206,
       {{"OBS_FUN", "Observação: " + std::string(244, 'x')}},
       {"Observacoes.observacao mais de 255 caracteres (FUNCIONA.OBS_FUN)"}},
  };
  // Every case gets a company of its own, so one case's edits never reach the next. SCOPED_TRACE
  // names the case in any failure.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    kvtest::TEmpresaTeste outra{"--employees 5"};
    outra.Abre();
    // A fatal failure here returns from the whole test, so the remaining cases do not run.
    ASSERT_NO_FATAL_FAILURE(kvtest::AlteraFuncionario(outra.dm(), c.codigo, c.colunas));
    kvtest::Constroi(outra.frm(), {c.gera, c.codigo});
    EXPECT_EQ(kvtest::LinhasDeValidacao(outra.frm()), c.esperadas);
  }
}

// Locate stops on the first dependant row of employee 00001, and only that row loses its birth
// date. The expected line is compared character for character.
TEST_F(Alteracao, DependenteSemNascimento) {
  xbase::TTable& d = dm().adst_DEPENDENTES();
  ASSERT_TRUE(d.Locate({"CODIGO_FUN"}, {xbase::TValue("00001")}));
  d.Edit();
  d.FieldByName("DTNASC_DEP").SetValue(xbase::TValue());
  d.Post();
  kvtest::Constroi(frm, {TConstrutor::S2205, "00001"});
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm), Linhas{"Depedend.DtNacto não informado"});
}

}  // namespace
