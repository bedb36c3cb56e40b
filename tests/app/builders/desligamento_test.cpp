// The dismissal builder (S-2299) over a sample company: a paid and a worked
// notice generated, signed and valid against the official XSD with the
// rescission's values; the legal notice when the record has no days; what
// is left out before the periodic start and for transfers; the exclusion;
// and the lines of missing or unusable data.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;

// Each test gets a freshly opened 20-employee company. `frm` is declared after `e` so the
// reference binds to a company that is already constructed; swapping the two fields would bind it
// to a member not yet built.
class Desligamento : public ::testing::Test {
 public:
  // Opening here puts every table that `dm()` and `frm` reach in place before any test body runs.
  void SetUp() override { e.Abre(); }
  TDMeSocial& dm() { return e.dm(); }
  // Each build of an S-2299 appends to this collection. `Ultimo` takes the item at Count()-1,
  // which is the event of the most recent build in the test.
  TS2299Collection& Lista() { return frm.VrexeSocial1().Eventos().NaoPeriodicos.S2299; }
  TEvtDeslig& Ultimo() { return Lista().Items(Lista().Count() - 1).EvtDeslig(); }
  // Puts the employee and the rescission record on `codigo`, for the test to
  // change their columns.
  void Posiciona(const std::string& codigo) {
    // The builder reads whatever rows the cursors are on, so both tables must point at the same
    // employee code before `Constroi`. An ASSERT failure here only leaves this helper.
    ASSERT_TRUE(dm().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
    ASSERT_TRUE(dm().adst_FORECISA().Locate({"CODFUN_REC"}, {xbase::TValue(codigo)}));
  }
  // Checks the event's XML against the `evtDeslig` root and returns the text that the `Elemento`
  // lookups below read from.
  std::string Valido(TEvtDeslig& evento) { return kvtest::Valido(evento.XML(), "evtDeslig"); }

  // Employees 9 and 18 are dismissed: 9 with a paid notice of 33 days and a
  // health plan, 18 with the notice worked.
  kvtest::TEmpresaTeste e{"--employees 20"};
  // Page of the company in `e`; the builders read their inputs from its controls and collect their
  // validation lines in it.
  TfrmeSocial& frm = e.frm();
};

TEST_F(Desligamento, AvisoIndenizadoEAvisoTrabalhadoGeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  // Signing must be prepared before `GerarXMLs`, which signs and validates every event built here.
  kvtest::PreparaAssinatura(frm);
  Posiciona("00009");
  // Built in this order, employee 9 is item 0 and employee 18 is item 1 of the list and of the
  // send rows.
  kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
  Posiciona("00018");
  kvtest::Constroi(frm, {TConstrutor::S2299, "00018"});
  // Stops before generation if either build reported a line, since the XML checks below assume
  // complete events.
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  // After a successful build the group selection is expected to end on 1.
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);
  frm.VrexeSocial1().Eventos().GerarXMLs();

  const std::string indenizado = Valido(Lista().Items(0).EvtDeslig());
  // Posiciona("00018") moved the cursor, so employee 9's row is located again before its CPF is
  // compared.
  ASSERT_TRUE(dm().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue("00009")}));
  EXPECT_EQ(kvtest::Elemento(indenizado, "cpfTrab"),
            dm().adst_FUNCIONARIOS().FieldByName("CPF_FUN").AsString());
  EXPECT_EQ(kvtest::Elemento(indenizado, "matricula"), "MAT00009");
  EXPECT_EQ(kvtest::Elemento(indenizado, "mtvDeslig"), "02");
  EXPECT_EQ(kvtest::Elemento(indenizado, "dtDeslig"), "2019-03-20");
  EXPECT_EQ(kvtest::Elemento(indenizado, "indPagtoAPI"), "S");
  // The dismissal date and the record's 33 days, not the day of the run.
  EXPECT_EQ(kvtest::Elemento(indenizado, "dtProjFimAPI"), "2019-04-22");
  EXPECT_EQ(kvtest::Elemento(indenizado, "ideDmDev"), "20");
  // The allocation the employee's remuneration of the month carries.
  EXPECT_EQ(kvtest::Elemento(indenizado, "codLotacao"), "LOT00001");
  EXPECT_EQ(kvtest::Elemento(indenizado, "infoAgNocivo"), "<grauExp>1</grauExp>");
  EXPECT_EQ(indenizado.find("<infoSimples>"), std::string::npos);  // INDSIMP blank
  // Fixed columns in their order, the item-code columns, then the movement.
  const TideEstabLotItem& primeiro = Lista()
                                         .Items(0)
                                         .EvtDeslig()
                                         .InfoDeslig.VerbasResc()
                                         .dmDev.Items(0)
                                         .infoPerApur()
                                         .ideEstabLot.Items(0);
  struct Verba {
    const char* codRubr;
    double qtd;
    double valor;
  };
  // Order and values of the paid notice's items; only RUB002 has a quantity other than 1 (10).
  const Verba esperadas[] = {{"RUB500", 1, 850.40}, {"RUB501", 1, 1500.00}, {"RUB502", 1, 620.33},
                             {"RUB603", 1, 310.00}, {"RUB020", 1, 120.00},  {"RUB018", 1, 45.10},
                             {"RUB002", 10, 98.50}, {"RUB014", 1, 150.00}};
  // Checking the count first keeps the loop's index inside `esperadas`.
  ASSERT_EQ(primeiro.detVerbas.Count(), static_cast<int>(std::size(esperadas)));
  for (int i = 0; i < primeiro.detVerbas.Count(); ++i) {
    EXPECT_EQ(primeiro.detVerbas.Items(i).codRubr, esperadas[i].codRubr) << i;
    EXPECT_DOUBLE_EQ(primeiro.detVerbas.Items(i).qtdRubr, esperadas[i].qtd) << i;
    EXPECT_DOUBLE_EQ(primeiro.detVerbas.Items(i).vrRubr, esperadas[i].valor) << i;
  }
  // Pins the serialized order inside `detVerbas`: `ideTabRubr` follows `codRubr` directly.
  EXPECT_NE(indenizado.find("<detVerbas><codRubr>RUB002</codRubr><ideTabRubr>"), std::string::npos);
  // The plan deduction (nature 9219) goes to the operator of the employee's plan.
  ASSERT_TRUE(dm().adst_FOPLANO().Locate({"COD_PLA"}, {xbase::TValue("00001")}));
  EXPECT_EQ(kvtest::Elemento(indenizado, "detOper"),
            "<cnpjOper>" + dm().adst_FOPLANO().FieldByName("CNPJ_PLA").AsString() +
                "</cnpjOper><regANS>123456</regANS><vrPgTit>150.00</vrPgTit>");

  // Item 1 is employee 18, whose notice was worked: no projected end date, no notice item, no plan
  // group.
  const std::string trabalhado = Valido(Lista().Items(1).EvtDeslig());
  EXPECT_EQ(kvtest::Elemento(trabalhado, "indPagtoAPI"), "N");
  EXPECT_EQ(trabalhado.find("<dtProjFimAPI>"), std::string::npos);
  EXPECT_EQ(trabalhado.find("RUB501"), std::string::npos);            // no paid notice
  EXPECT_EQ(trabalhado.find("<infoSaudeColet>"), std::string::npos);  // no plan

  // One send row per build, in build order; S-2299 rows carry record type 63 and the employee code
  // as REGISTRO.
  const auto& linhas = frm.UltimoEnvio().Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0].EVENTO, "S-2299");
  EXPECT_EQ(linhas[0].TIPO_REG, 63);
  EXPECT_EQ(linhas[0].TIPO, "Rescisão");
  EXPECT_EQ(linhas[0].REGISTRO, "00009");
  EXPECT_EQ(linhas[1].REGISTRO, "00018");
}

// The dismissal date is 2019-03-20. For 21/03/2018 there is no full year, giving 30. For
// 20/03/2015 there are exactly 4 years, giving 30+12=42. For 21/03/2015 there are 3 years, one day
// short of 4, giving 39. For 1990 there are 29 years, 30+87=117, capped at 90.
TEST_F(Desligamento, SemDiasNoRegistroOAvisoEhOLegalPeloTempoDeServico) {
  Posiciona("00009");
  // An empty `TValue` clears the days column, so the builder must derive the notice from the
  // admission date.
  kvtest::Altera(dm().adst_FORECISA(), {{"QTDDIASAV", xbase::TValue()}});
  struct Caso {
    const char* admissao;
    double dias;
  };
  // 30 days and 3 per full year of service, at most 90.
  const Caso casos[] = {
      {"21/03/2018", 30}, {"20/03/2015", 42}, {"21/03/2015", 39}, {"01/01/1990", 90}};
  for (const Caso& c : casos) {
    kvtest::Altera(dm().adst_FUNCIONARIOS(), {{"DT_ADM_FUN", c.admissao}});
    kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
    // The comparison is on the day count of `TDateTime`, so adding the days gives the expected end
    // date.
    EXPECT_DOUBLE_EQ(Ultimo().InfoDeslig.dtProjFimAPI.value,
                     TDateTime::FromDate(2019, 3, 20).value + c.dias)
        << c.admissao;
  }
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Desligamento, AntesDoInicioDosPeriodicosOuPorTransferenciaSemVerbas) {
  Posiciona("00009");
  // A periodic start of 2019-04-01 falls after the 2019-03-20 dismissal, so the build leaves the
  // rescission amounts out.
  e.inicio().DadosInicio().dDataInicioPeriodicos = TDateTime::FromDate(2019, 4, 1);
  kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
  EXPECT_FALSE(Ultimo().InfoDeslig.verbasRescInst());
  // Clearing the start again makes the second omission come from the transfer motive alone.
  e.inicio().DadosInicio().dDataInicioPeriodicos = TDateTime();
  kvtest::Altera(dm().adst_FORECISA(), {{"MTVDESL", "11"}, {"CNPJSUC", "11222333000181"}});
  kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
  EXPECT_FALSE(Ultimo().InfoDeslig.verbasRescInst());
  EXPECT_EQ(Ultimo().InfoDeslig.SucessaoVinc.CnpjEmpSucessora, "11222333000181");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Desligamento, ExclusaoPreencheAPaginaEGeraS3000) {
  Posiciona("00009");
  // Operation 2 turns the S-2299 build into an S-3000, filling the exclusion page from the
  // employee's row.
  frm.rdgOperacao.ItemIndex = 2;
  frm.edRetificador.Text = "1.2.0000000000000000001";
  kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
  // No S-2299 is added; the only event built is the exclusion.
  EXPECT_EQ(Lista().Count(), 0);
  ASSERT_EQ(frm.VrexeSocial1().Eventos().NaoPeriodicos.S3000.Count(), 1);
  EXPECT_EQ(frm.cbEvento.Text(), "S2299");
  EXPECT_EQ(frm.edCPF.Text, dm().adst_FUNCIONARIOS().FieldByName("CPF_FUN").AsString());
  EXPECT_EQ(frm.edNIS.Text, dm().adst_FUNCIONARIOS().FieldByName("NO_PIS_FUN").AsString());
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

// The plan code is read as the rest of the program reads it: "1" is plan
// 00001, whose operator carries the rescission's plan deduction.
TEST_F(Desligamento, PlanoDeSaudeDoCodigoSemZerosAEsquerda) {
  Posiciona("00009");
  // "1" has no leading zeros, yet it must still find plan 00001.
  kvtest::Altera(dm().adst_FUNCIONARIOS(), {{"COD_PLANO", "1"}});
  kvtest::Constroi(frm, {TConstrutor::S2299, "00009"});
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
  ASSERT_TRUE(dm().adst_FOPLANO().Locate({"COD_PLA"}, {xbase::TValue("00001")}));
  auto& verbas = Ultimo().InfoDeslig.VerbasResc().dmDev.Items(0).infoPerApur();
  auto& operadoras = verbas.ideEstabLot.Items(0).infoSaudeColet().detOper;
  ASSERT_EQ(operadoras.Count(), 1);
  EXPECT_EQ(operadoras.Items(0).cnpjOper, dm().adst_FOPLANO().FieldByName("CNPJ_PLA").AsString());
  // 150.0 is the same deduction value that the signed test expects in `vrPgTit`.
  EXPECT_EQ(operadoras.Items(0).vrPgTit, 150.0);
}

// Each case opens its own 9-employee company, so one case's column changes never reach the next.
TEST_F(Desligamento, LinhasDeDadosEmFaltaOuInvalidos) {
  struct Caso {
    const char* nome;
    // Pointer to the data module's accessor for the table being changed, called as
    // `(dm.*tabela)()`.
    xbase::TTable& (TDMeSocial::*tabela)();
    kvtest::TColunas colunas;
    Linhas esperadas;
  };
  const Caso casos[] = {
      {"sem data de demissão",
       &TDMeSocial::adst_FORECISA,
       {{"DT_DEM", xbase::TValue()}},
       {"FORECISA.DT_DEM não informado"}},
      {"valor sem o código da verba",
       &TDMeSocial::adst_FORECISA,
       {{"EVE43", ""}, {"CAM46_2", 12.5}},
       {"FORECISA.EVE43 não informado"}},
      {"código de verba que não é número",
       &TDMeSocial::adst_FORECISA,
       {{"EVE51", "X1"}, {"CAM47_2", 3.0}},
       {"FORECISA.EVE51 valor \"X1\" não é um número inteiro"}},
      {"verba que não existe",
       &TDMeSocial::adst_FORECISA,
       {{"EVE53", "777"}, {"CA53_2", 3.0}},
       {"Busca_CodRubr 777"}},
      {"indicador do Simples desconhecido",
       &TDMeSocial::adst_FORECISA,
       {{"INDSIMP", "7"}},
       {"BuscatpIndSimples 7"}},
      {"cumprimento do aviso desconhecido",
       &TDMeSocial::adst_FORECISA,
       {{"INDCUMAV", "8"}},
       {"BuscaTipoIndicadorCumprimentoAviso 8"}},
      {"sem grau de exposição",
       &TDMeSocial::adst_FUNCIONARIOS,
       {{"OCOR_FUN", ""}},
       {"BuscaGrauExpAgNocivo não informado"}},
      {"desconto de plano sem plano",
       &TDMeSocial::adst_FUNCIONARIOS,
       {{"COD_PLANO", ""}},
       {"FUNCIONA.COD_PLANO não informado"}},
  };
  for (const Caso& c : casos) {
    // Labels every failure inside the iteration with the case name.
    SCOPED_TRACE(c.nome);
    kvtest::TEmpresaTeste outra{"--employees 9"};
    outra.Abre();
    TfrmeSocial& f = outra.frm();
    ASSERT_TRUE(outra.dm().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue("00009")}));
    ASSERT_TRUE(outra.dm().adst_FORECISA().Locate({"CODFUN_REC"}, {xbase::TValue("00009")}));
    // Applies the case's changes to the row just located, on the table that the case names.
    kvtest::Altera((outra.dm().*c.tabela)(), c.colunas);
    kvtest::Constroi(f, {TConstrutor::S2299, "00009"});
    // The whole list is compared in order, so each broken field must produce exactly its one line
    // and nothing else.
    EXPECT_EQ(kvtest::LinhasDeValidacao(f), c.esperadas);
  }
}

}  // namespace
