// The builders of a worker without employment bond (S-2300, S-2306,
// S-2399) over a sample company.

#include <gtest/gtest.h>

#include "app/builders/sem_vinculo_trabalhador.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;
using kvtest::Valido;

class SemVinculo : public ::testing::Test {
 public:
  void SetUp() override { e.Abre(); }
  TDMeSocial& dm() { return e.dm(); }
  TNaoPeriodicos& Eventos() { return frm.VrexeSocial1().Eventos().NaoPeriodicos; }
  // Puts the register on the worker, for the test to change its columns.
  void Trabalhador(const char* codigo) {
    // Locate leaves FOCADAUT on this worker's row, so the next Altera edits that worker; a failed
    // ASSERT here returns only from this helper, not from the test.
    ASSERT_TRUE(dm().adst_FOCADAUT().Locate({"CODCAD_AUT"}, {xbase::TValue(codigo)}));
  }

  // Workers without bond: 00001 self-employed (701), 00002 a director (721)
  // who left on 25/03/2019 with two payments that month, 00003 an intern
  // (901), 00004 (711).
  kvtest::TEmpresaTeste e{"--employees 20"};
  // Bound to e.frm() while the fixture is built, so it must stay declared after e, because members
  // are initialised in declaration order.
  TfrmeSocial& frm = e.frm();
};

// Builds four events for three workers, generates their XML once and checks each against its
// schema and the payroll data, then checks the recorded send rows.
TEST_F(SemVinculo, InicioAlteracaoETerminoGeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  Trabalhador("00001");
  kvtest::Constroi(frm, {TConstrutor::S2300, "00001"});
  Trabalhador("00003");
  // The intern's row is edited before both its S-2300 and S-2306 builds, so both events carry the
  // same end date, area and supervisor; the supervisor CPF is copied from the company row's CPF_BU
  // column.
  kvtest::Altera(dm().adst_FOCADAUT(),
                 {{"DTPREVTERM", "30/06/2020"},
                  {"EST_AREA", "Confeitaria"},
                  {"EST_CPFSUP", dm().adst_DADOS().FieldByName("CPF_BU").AsString()},
                  {"EST_NOMSUP", "Inês Magalhães Brandão"}});
  kvtest::Constroi(frm, {TConstrutor::S2300, "00003"});
  kvtest::Constroi(frm, {TConstrutor::S2306, "00003"});
  Trabalhador("00002");
  kvtest::Constroi(frm, {TConstrutor::S2399, "00002"});
  // Every build must leave the validation collector empty; the ASSERT stops the test before
  // generation if any line was added.
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);
  // Generation runs once, after all builds; Valido below takes each event's XML and its root
  // element name and returns the XML that the field checks read.
  frm.VrexeSocial1().Eventos().GerarXMLs();

  const std::string autonomo =
      Valido(Eventos().S2300.Items(0).EvtTSVInicio().XML(), "evtTSVInicio");
  // Puts the register back on 00001, so the CPF compared comes from the worker this event was
  // built for.
  Trabalhador("00001");
  EXPECT_EQ(kvtest::Elemento(autonomo, "cpfTrab"),
            dm().adst_FOCADAUT().FieldByName("CPF_AUT").AsString());
  EXPECT_EQ(kvtest::Elemento(autonomo, "racaCor"), "5");
  EXPECT_EQ(kvtest::Elemento(autonomo, "estCiv"), "2");
  EXPECT_EQ(kvtest::Elemento(autonomo, "grauInstr"), "09");
  EXPECT_EQ(kvtest::Elemento(autonomo, "cadIni"), "N");
  EXPECT_EQ(kvtest::Elemento(autonomo, "codCateg"), "701");
  EXPECT_EQ(kvtest::Elemento(autonomo, "natAtividade"), "1");
  // The self-employed start carries natAtividade but no infoComplementares; the intern below is
  // the opposite.
  EXPECT_EQ(autonomo.find("<infoComplementares>"), std::string::npos);

  const std::string estagiario =
      Valido(Eventos().S2300.Items(1).EvtTSVInicio().XML(), "evtTSVInicio");
  EXPECT_EQ(kvtest::Elemento(estagiario, "codCargo"), "CARGO00005");
  // The payroll's "O" is sent as the schema's compulsory internship.
  EXPECT_EQ(kvtest::Elemento(estagiario, "natEstagio"), "O");
  EXPECT_EQ(kvtest::Elemento(estagiario, "nivEstagio"), "2");
  EXPECT_EQ(kvtest::Elemento(estagiario, "dtPrevTerm"), "2020-06-30");
  EXPECT_EQ(estagiario.find("<natAtividade>"), std::string::npos);

  const std::string alteracao =
      Valido(Eventos().S2306.Items(0).EvtTSVAltContr().XML(), "evtTSVAltContr");
  EXPECT_EQ(kvtest::Elemento(alteracao, "codCateg"), "901");
  EXPECT_EQ(kvtest::Elemento(alteracao, "dtAlteracao"), "2019-04-15");
  EXPECT_EQ(kvtest::Elemento(alteracao, "natEstagio"), "O");
  // The edited supervisor name is expected without its accents.
  EXPECT_EQ(kvtest::Elemento(alteracao, "nmSuperv"), "Ines Magalhaes Brandao");

  const std::string termino =
      Valido(Eventos().S2399.Items(0).EvtTSVTermino().XML(), "evtTSVTermino");
  EXPECT_EQ(kvtest::Elemento(termino, "codCateg"), "721");
  // The end the payroll recorded, not the day of the run: the wait window has
  // no date to tell.
  EXPECT_EQ(kvtest::Elemento(termino, "dtTerm"), "2019-03-25");
  // Each memo line is checked on its own and printed on failure, so the offending line shows in
  // the output.
  for (const std::string& linha : frm.frmAguarde.Memo1.Lines)
    EXPECT_EQ(linha.find("data de término"), std::string::npos) << linha;
  EXPECT_EQ(kvtest::Elemento(termino, "mtvDesligTSV"), "01");
  // The two payments of the month, each under its section's allocation;
  // nothing the payroll does not hold.
  const std::string matriz = dm().adst_DADOS().FieldByName("CGC").AsString();
  // Both payments share ideDmDev 20 and rubric RUB521 but sit in separate ideEstabLot blocks:
  // LOT00001 with 2700.00 and LOT00002 with 1350.75, both under the company CGC with tpInsc 1.
  // ideTabRubr comes from BuscaIdeTabRubr, so the check holds whatever that value is.
  EXPECT_EQ(kvtest::Elemento(termino, "verbasResc"),
            "<dmDev><ideDmDev>20</ideDmDev><ideEstabLot><tpInsc>1</tpInsc><nrInsc>" + matriz +
                "</nrInsc><codLotacao>LOT00001</codLotacao><detVerbas><codRubr>RUB521</codRubr>"
                "<ideTabRubr>" +
                kvtest::Apoio(frm).BuscaIdeTabRubr() +
                "</ideTabRubr><vrRubr>2700.00</vrRubr>"
                "</detVerbas></ideEstabLot><ideEstabLot><tpInsc>1</tpInsc><nrInsc>" +
                matriz +
                "</nrInsc><codLotacao>LOT00002</codLotacao><detVerbas><codRubr>RUB521</codRubr>"
                "<ideTabRubr>" +
                kvtest::Apoio(frm).BuscaIdeTabRubr() +
                "</ideTabRubr><vrRubr>1350.75</vrRubr>"
                "</detVerbas></ideEstabLot></dmDev>");
  EXPECT_EQ(termino.find("<quarentena>"), std::string::npos);

  // One send row per build, in build order; 00003 appears twice, once for its start and once for
  // its alteration.
  kvtest::ConfereEnvio(frm.UltimoEnvio(), {{"S-2300", 61, "Autonomo", "00001"},
                                           {"S-2300", 61, "Autonomo", "00003"},
                                           {"S-2306", 79, "Autonomo", "00003"},
                                           {"S-2399", 80, "Autonomo", "00002"}});
}

// Builds with a fixed company start date and reads the event objects directly, without signing or
// XML generation.
TEST_F(SemVinculo, EscolhasDosTrabalhadoresSemVinculo) {
  // Started before the company's start in eSocial: an initial registration.
  Trabalhador("00001");
  const TDateTime inicio = TDateTime::FromDate(2019, 1, 1);
  // ConstroiComInicio takes the company's eSocial start as an argument; this test passes the same
  // 2019-01-01 to every build.
  kvtest::ConstroiComInicio(frm, inicio, {TConstrutor::S2300, "00001"});
  EXPECT_EQ(Eventos().S2300.Items(0).EvtTSVInicio().infoTSVInicio.cadIni, tpSimNao::tpSim);
  // An intern without a level is in higher education; level 8 is "8".
  Trabalhador("00003");
  // An empty TValue clears the column, which the builder reads as no level.
  kvtest::Altera(dm().adst_FOCADAUT(), {{"NIVESTAGIO", xbase::TValue()}});
  kvtest::ConstroiComInicio(frm, inicio, {TConstrutor::S2300, "00003"});
  // Each build appends, so this intern start is Items(1) and the next one is Items(2).
  EXPECT_EQ(Eventos()
                .S2300.Items(1)
                .EvtTSVInicio()
                .infoTSVInicio.infoComplementares.infoEstagiario.nivEstagio,
            tpNivelEstagio::nvSuperior);
  // The register is still on 00003 and keeps the cleared level until this edit sets level 8 and
  // nature N.
  kvtest::Altera(dm().adst_FOCADAUT(), {{"NIVESTAGIO", 8}, {"NATESTAGIO", "N"}});
  kvtest::ConstroiComInicio(frm, inicio, {TConstrutor::S2300, "00003"});
  const TinfoEstagiario& est =
      Eventos().S2300.Items(2).EvtTSVInicio().infoTSVInicio.infoComplementares.infoEstagiario;
  EXPECT_EQ(NivelEstagioToText(est.nivEstagio), "8");
  EXPECT_EQ(est.natEstagio, tpNatEstagio::neNaoObrigatorio);
  // A category 201 with NATATIVIDA "2" changes to the rural nature.
  Trabalhador("00004");
  // This edit persists, so the S-2399 build for the same worker below still sees category 201.
  kvtest::Altera(dm().adst_FOCADAUT(), {{"CODCATEG", 201}, {"NATATIVIDA", "2"}});
  kvtest::ConstroiComInicio(frm, inicio, {TConstrutor::S2306, "00004"});
  EXPECT_EQ(Eventos().S2306.Items(0).EvtTSVAltContr().infoTSVAlteracao.natAtividade,
            tpNatAtividade::navRural);
  // A worker without payments in the month of the end sends no amounts.
  Trabalhador("00004");
  // With the end moved to 10/05/2019 the test expects an empty dmDev, because that month holds no
  // payments for this worker.
  kvtest::Altera(dm().adst_FOCADAUT(), {{"DESLIG_DT", "10/05/2019"}});
  kvtest::ConstroiComInicio(frm, inicio, {TConstrutor::S2399, "00004"});
  EXPECT_TRUE(Eventos().S2399.Items(0).EvtTSVTermino().InfoTSVTermino.verbasResc.dmDev.IsEmpty());
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

// Each case edits one worker's row, builds one event and compares the validation lines that build
// produced.
TEST_F(SemVinculo, LinhasDeDadosEmFalta) {
  struct Caso {
    const char* nome;
    const char* trabalhador;
    kvtest::TColunas colunas;
    TConstrutor gera;
    Linhas esperadas;
  };
  // Edits are not undone between cases, so their order matters: "sem categoria" sets DESLIG_DT
  // back to 25/03/2019 after "término sem data" emptied it, and "início sem data de admissão"
  // restores CODCATEG 701.
  const Caso casos[] = {
      {"término sem data",
       "00002",
       {{"DESLIG_DT", xbase::TValue()}},
       TConstrutor::S2399,
       {"FOCADAUT.DESLIG_DT não informado"}},
      {"sem categoria",
       "00002",
       {{"CODCATEG", xbase::TValue()}, {"DESLIG_DT", "25/03/2019"}},
       TConstrutor::S2399,
       {"FOCADAUT.CODCATEG não informado"}},
      {"início sem categoria",
       "00001",
       {{"CODCATEG", xbase::TValue()}},
       TConstrutor::S2300,
       {"FOCADAUT.CODCATEG não informado"}},
      {"início sem data de admissão",
       "00001",
       {{"CODCATEG", 701}, {"DATA_ADM", xbase::TValue()}},
       TConstrutor::S2300,
       {"Data de Admissão não informada não informado"}},
      {"início sem sexo nem número",
       "00001",
       {{"DATA_ADM", "01/02/2017"}, {"SEXO", ""}, {"NRO_AUT", ""}},
       TConstrutor::S2300,
       {"Trabalhador.Nascimento.SEXO não informado",
        "Trabalhador.Endereco.Brasil.Nr não informado"}},
      {"início sem UF",
       "00001",
       {{"SEXO", "1"}, {"NRO_AUT", "12"}, {"ESTADO_AUT", ""}},
       TConstrutor::S2300,
       {"Trabalhador.Endereco.Brasil.UF não informado"}},
      {"diretor sem remuneração e função que não existe",
       "00002",
       {{"CODCATEG", 721}, {"VR_SAL_AUT", xbase::TValue()}, {"CODFUN_AUT", "00099"}},
       TConstrutor::S2300,
       {"Trabalhador.Remuneracao.VrSalFx não informado", "Função  00099"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Clears the lines left by the previous case, so the comparison sees only this build's lines.
    frm.ColetorValidacoes().Limpa();
    Trabalhador(c.trabalhador);
    kvtest::Altera(dm().adst_FOCADAUT(), c.colunas);
    kvtest::Constroi(frm, {c.gera, c.trabalhador});
    // The collector's lines are compared in order and as whole strings.
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
  }
}

// The nature of an internship in the schema's codes, whatever the payroll
// wrote: "O" (or the older "S") compulsory, "N" not.
TEST(NaturezaEstagio, CodigosDoEsquema) {
  struct Caso {
    const char* codigo;
    std::optional<tpNatEstagio> esperado;
  };
  // Upper and lower case "O" both count; an empty code and an unknown letter both give nullopt.
  const Caso casos[] = {{"O", tpNatEstagio::neObrigatiorio},
                        {"o", tpNatEstagio::neObrigatiorio},
                        {"S", tpNatEstagio::neObrigatiorio},
                        {"N", tpNatEstagio::neNaoObrigatorio},
                        {"", std::nullopt},
                        {"X", std::nullopt}};
  for (const Caso& c : casos) EXPECT_EQ(NaturezaEstagio(c.codigo), c.esperado) << c.codigo;
}

}  // namespace
