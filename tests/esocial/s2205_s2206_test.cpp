// Registration change S-2205 and contract change S-2206.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s2205_alt_cadastral.h"
#include "esocial/events/s2206_alt_contratual.h"
#include "tests/esocial/evento_trabalhador_xsd.h"
#include "tests/esocial/lista_limite_teste.h"
#include "tests/support/alteracoes_exemplo.h"
#include "tests/support/trabalhador_exemplo.h"

using ::testing::HasSubstr;
using ::testing::Not;
using namespace exemplo;

namespace {

using V = TVersaoeSocial;

// Builds the baseline registration change that every S-2205 case here starts from. Event
// identification, employer and worker data come from the shared example fillers. The optional
// owner is passed to the event's constructor so the XSD cases can attach a component, while the
// other tests build without one.
std::unique_ptr<TEvtAltCadastral> AlteracaoCadastral(IComponenteeSocial* dono = nullptr) {
  auto evento = std::make_unique<TEvtAltCadastral>(dono);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  PreencherAlteracaoCadastral(*evento);
  return evento;
}

// A foreign worker moving abroad, retired, with a disability and a
// foreigner's registration.
std::unique_ptr<TEvtAltCadastral> AlteracaoCadastralEstrangeira(
    IComponenteeSocial* dono = nullptr) {
  // Starts from the baseline and overwrites only the fields that differ, so anything not touched
  // below keeps its baseline value.
  auto evento = AlteracaoCadastral(dono);
  // Refills the event identification with the flag set to true, the same call the case registered
  // below as a rectification relies on.
  PreencherIdeEvento2(evento->IdeEvento, true);
  TTrabalhador& t = evento->Trabalhador;
  // Birthplace city is set to 0 and the state emptied, while country of birth and nationality are
  // given the same code.
  t.Nascimento.codMunic = 0;
  t.Nascimento.UF.clear();
  t.Nascimento.PaisNascto = "063";
  t.Nascimento.PaisNac = "063";
  t.Documentos.RNE = {"V1234567", "DPF", Data(2012, 6, 1)};
  t.ExtrangeiroSN = true;
  t.Endereco.Exterior = {"063", "Calle Florida", "250", "", "Centro", "Buenos Aires", "C1005"};
  t.TrabEstrangeiro = {Data(2012, 3, 20), tpClassTrabEstrang::ctBeneficiadoAcordoPaisesMercosul,
                       "N", "S"};
  t.InfoDeficiencia.DefFisica = tpSimNao::tpSim;
  t.InfoDeficiencia.infoCota = tpSimNao::tpSim;
  t.InfoDeficiencia.Observacao = "Amputação parcial do pé esquerdo";
  t.Aposentadoria.TrabAposent = tpSimNao::tpSim;
  return evento;
}

// Baseline contract change for every S-2206 case, built like the registration change but filled
// with the example contract data.
std::unique_ptr<TEvtAltContratual> AlteracaoContratual(IComponenteeSocial* dono = nullptr) {
  auto evento = std::make_unique<TEvtAltContratual>(dono);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  PreencherAlteracaoContratual(*evento);
  return evento;
}

// A temporary worker whose contract is extended.
std::unique_ptr<TEvtAltContratual> ProrrogacaoTemporario(IComponenteeSocial* dono = nullptr) {
  auto evento = AlteracaoContratual(dono);
  TAltContratual& alt = evento->AltContratual;
  // Resetting the effect date to its default leaves dtEf out of the XML, as the bond test below
  // checks.
  alt.dtEf = {};
  alt.dscAlt = "Prorrogação do contrato temporário";
  alt.infoRegimeTrab.InfoCeletista.TrabTemporario.justProrr =
      "Demanda sazonal de fim de ano prolongada";
  // The category and a fixed-term duration (type 2 in the output, ending 2020-08-31) go with the
  // extension justification, which is written inside trabTemp.
  alt.infoContrato.CodCateg = 106;
  alt.infoContrato.Duracao = {tpTpContr::PrazoDeterminado, Data(2020, 8, 31), tpSimNao::tpSim};
  return evento;
}

// An apprentice placed with a partner company.
std::unique_ptr<TEvtAltContratual> Aprendiz(IComponenteeSocial* dono = nullptr) {
  auto evento = AlteracaoContratual(dono);
  TAltContratual& alt = evento->AltContratual;
  alt.infoRegimeTrab.InfoCeletista.aprend = {tpTpInsc::tiCNPJ, "45997418000153"};
  // A base month of 0 is not written, so in the apprentice output aprend follows cnpjSindCategProf
  // directly, as RegimeChoices expects.
  alt.infoRegimeTrab.InfoCeletista.dtBase = 0;
  alt.infoContrato.CodCateg = 103;
  alt.infoContrato.Remuneracao = {1045.00, tpUndSalFixo::sfPorMes, ""};
  return evento;
}

// A servant promoted in the career of a body with a segregated pension plan
// (plan code "0" writes no infoEstatutario).
std::unique_ptr<TEvtAltContratual> Estatutario(IComponenteeSocial* dono, tpPlanRP plano) {
  auto evento = AlteracaoContratual(dono);
  TAltContratual& alt = evento->AltContratual;
  alt.Vinculo.TpRegPrev = tpTpRegPrev::rpRPPS;
  // The whole regime group is reset before the statutory part is filled, so no celetista data from
  // the baseline can reach the output.
  alt.infoRegimeTrab = {};
  PreencherEstatutario(alt.infoRegimeTrab.InfoEstatutario);
  alt.infoRegimeTrab.InfoEstatutario.tpPlanRP = plano;
  // Affiliations from the baseline are cleared so none appear in the statutory contract.
  alt.infoContrato.FiliacaoSindical.Clear();
  alt.infoContrato.CodCargo = "PROFEF2";
  alt.infoContrato.codCarreira = "MAGISTERIO";
  alt.infoContrato.dtIngrCarr = Data(2018, 2, 20);
  alt.infoContrato.CodCateg = 301;
  // A promotion is written as mtvAlter 1 inside servPubl, as the contract codes test expects.
  alt.infoContrato.servPubl().mtvAlter = tpMtvAlt::maPromocao;
  return evento;
}

}  // namespace

namespace kvtest {

// Each named builder is handed to the shared XSD fixture for the layouts EmTodosOsLeiautes
// returns. Montar wraps the builder, and NomeDoCaso turns the given name into the test case name.
INSTANTIATE_TEST_SUITE_P(S2205, EventoTrabalhadorXsd,
                         ::testing::ValuesIn(EmTodosOsLeiautes(
                             TTipoEvento::teS2205,
                             {{"Cadastral", Montar(&AlteracaoCadastral)},
                              {"EstrangeiraRetificacao", Montar(&AlteracaoCadastralEstrangeira)}})),
                         NomeDoCaso);

// Both statutory cases share one builder with a bound plan. The financial plan writes
// infoEstatutario with tpPlanRP 1, while the other plan leaves infoRegimeTrab empty, as
// RegimeChoices shows.
INSTANTIATE_TEST_SUITE_P(
    S2206, EventoTrabalhadorXsd,
    ::testing::ValuesIn(EmTodosOsLeiautes(
        TTipoEvento::teS2206,
        {{"Celetista", Montar(&AlteracaoContratual)},
         {"CeletistaTemporario", Montar(&ProrrogacaoTemporario)},
         {"CeletistaAprendiz", Montar(&Aprendiz)},
         {"EstatutarioPlanoFinanceiro", Montar(&Estatutario, tpPlanRP::prpPlanoFinanceiro)},
         {"EstatutarioSemPlano", Montar(&Estatutario, tpPlanRP::prpPlanoPrevidenciarioOuUnico)}})),
    NomeDoCaso);

}  // namespace kvtest

TEST(TEvtAltCadastral, BirthDataFromLayout0402AndCpfOnlyInIdeTrabalhador) {
  // Runs over three layouts. Birth data must appear only from ve02_04_02 on, which is false for
  // ve02_04_01 and true for the other two; the comparison relies on the enum's ordering.
  for (V versao : {V::ve02_04_01, V::ve02_04_02, V::ve02_05_00}) {
    auto evento = AlteracaoCadastral();
    evento->SetVersaoDF(versao);
    // Each pass builds a fresh event, so output from one layout cannot carry into the next.
    evento->GerarXML();
    const std::string& xml = evento->XML();
    EXPECT_EQ(xml.find("<nascimento>") != std::string::npos, versao >= V::ve02_04_02)
        << VersaoeSocialToText(versao);
    EXPECT_THAT(xml, HasSubstr("<ideTrabalhador><cpfTrab>52998224725</cpfTrab></ideTrabalhador>"
                               "<alteracao><dtAlteracao>2020-01-15</dtAlteracao>"
                               "<dadosTrabalhador><nisTrab>12056234566</nisTrab>"));
    // find equal to rfind means the tag occurs exactly once, so the CPF is written only inside
    // ideTrabalhador and is not repeated in the worker data.
    EXPECT_EQ(xml.find("<cpfTrab>"), xml.rfind("<cpfTrab>"));
    EXPECT_THAT(xml, Not(HasSubstr("indPriEmpr")));
  }
}

// Each case builds an event, generates it and looks for the fragment that shows which regime
// branch the writer took.
TEST(TEvtAltContratual, RegimeChoices) {
  struct Caso {
    const char* nome;
    std::function<std::unique_ptr<TEvtAltContratual>()> montar;
    std::string regime;
  } casos[] = {
      {"CLT", [] { return AlteracaoContratual(); },
       "<infoRegimeTrab><infoCeletista><tpRegJor>1</tpRegJor><natAtividade>1</natAtividade>"
       "<dtBase>05</dtBase><cnpjSindCategProf>60701190000104</cnpjSindCategProf>"
       "</infoCeletista></infoRegimeTrab>"},
      {"CLT without the union's CNPJ",
       [] {
         auto e = AlteracaoContratual();
         // With the union CNPJ cleared and a plan set on the statutory part, the expected output
         // switches to infoEstatutario with tpPlanRP 1, and no infoCeletista is expected.
         e->AltContratual.infoRegimeTrab.InfoCeletista.cnpjSindCategProf.clear();
         e->AltContratual.infoRegimeTrab.InfoEstatutario.tpPlanRP = tpPlanRP::prpPlanoFinanceiro;
         return e;
       },
       "<infoRegimeTrab><infoEstatutario><tpPlanRP>1</tpPlanRP></infoEstatutario>"
       "</infoRegimeTrab>"},
      {"statutory, plan code 0",
       [] { return Estatutario(nullptr, tpPlanRP::prpPlanoPrevidenciarioOuUnico); },
       "<infoRegimeTrab></infoRegimeTrab>"},
      {"temporary", [] { return ProrrogacaoTemporario(); },
       "<trabTemp><justProrr>Demanda sazonal de fim de ano prolongada</justProrr></trabTemp>"},
      {"apprentice", [] { return Aprendiz(); },
       "<cnpjSindCategProf>60701190000104</cnpjSindCategProf><aprend><tpInsc>1</tpInsc>"
       "<nrInsc>45997418000153</nrInsc></aprend></infoCeletista>"},
  };
  // Cases run independently, and a failure reports its case through the streamed name.
  for (const Caso& c : casos) {
    auto evento = c.montar();
    evento->GerarXML();
    EXPECT_THAT(evento->XML(), HasSubstr(c.regime)) << c.nome;
  }
}

TEST(TEvtAltContratual, BaseMonthWithTwoDigitsOnlyWhenGiven) {
  auto evento = AlteracaoContratual();
  // Month 3 is written zero-padded as 03. Setting 0 and regenerating on the same object must drop
  // the tag, so the test relies on each GerarXML producing the XML afresh.
  evento->AltContratual.infoRegimeTrab.InfoCeletista.dtBase = 3;
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("<dtBase>03</dtBase>"));
  evento->AltContratual.infoRegimeTrab.InfoCeletista.dtBase = 0;
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), Not(HasSubstr("dtBase")));
}

TEST(TEvtAltContratual, BondHoldsOnlyTheSocialSecurityRegime) {
  auto evento = ProrrogacaoTemporario();
  // Registration number and preliminary receipt are set only to show they stay out: the expected
  // vinculo holds tpRegPrev alone.
  evento->AltContratual.Vinculo.Matricula = "000123";
  evento->AltContratual.Vinculo.NrRecInfPrelim = "1.1.0000000000098765432";
  evento->GerarXML();
  const std::string& xml = evento->XML();
  EXPECT_THAT(xml, HasSubstr("<vinculo><tpRegPrev>1</tpRegPrev></vinculo>"));
  // A fixed-term contract carries no clauAssec here; an unset effect date is left out.
  EXPECT_THAT(xml, HasSubstr("<duracao><tpContr>2</tpContr><dtTerm>2020-08-31</dtTerm></duracao>"));
  // dscAlt directly follows dtAlteracao, so the unset effect date wrote nothing between them.
  EXPECT_THAT(xml, HasSubstr("<dtAlteracao>2020-03-01</dtAlteracao><dscAlt>"));
  EXPECT_THAT(xml, Not(HasSubstr("dtEf")));
}

TEST(TEvtAltContratual, ContractCodesScheduleAndPublicServiceReason) {
  // In the statutory case with the financial plan, the contract lists job, category, career and
  // career entry date in that order and closes with servPubl.
  auto evento = Estatutario(nullptr, tpPlanRP::prpPlanoFinanceiro);
  evento->GerarXML();
  EXPECT_THAT(
      evento->XML(),
      HasSubstr("<infoContrato><codCargo>PROFEF2</codCargo><codCateg>301</codCateg>"
                "<codCarreira>MAGISTERIO</codCarreira><dtIngrCarr>2018-02-20</dtIngrCarr>"));
  EXPECT_THAT(evento->XML(),
              HasSubstr("<servPubl><mtvAlter>1</mtvAlter></servPubl></infoContrato>"));

  auto clt = AlteracaoContratual();
  // Remote work as the hours regime writes no horContratual, and a celetista event writes no
  // servPubl.
  clt->AltContratual.infoRegimeTrab.InfoCeletista.TpRegJor =
      tpTpRegJor::rjTeletrabalhoPrevistoIncisoIIIArt62CLT;
  clt->GerarXML();
  EXPECT_THAT(clt->XML(), Not(HasSubstr("horContratual")));
  EXPECT_THAT(clt->XML(), Not(HasSubstr("servPubl")));
}

// Dependants of a registration change and union affiliations of a contract change.
INSTANTIATE_TEST_SUITE_P(
    S2205S2206, ListaRepetida,
    ::testing::Values(ListaCase{"dependente", 99, "Lista de Dependentes",
                                [](int n) {
                                  // Builder for n dependants. The list is cleared first so the
                                  // count is exactly n whatever the filler added, and each name
                                  // carries its 1-based index.
                                  auto evento = AlteracaoCadastral();
                                  auto& lista = evento->Trabalhador.Dependente;
                                  lista.Clear();
                                  for (int i = 1; i <= n; ++i) {
                                    TDependenteCollectionItem& dep = lista.Add();
                                    dep.tpDep = tpTpDep::tdAgregadoOutros;
                                    dep.nmDep = "Dependente " + std::to_string(i);
                                    dep.dtNascto = Data(2000, 1, 1);
                                  }
                                  return EscritaDoEvento(*evento);
                                },
                                "evtAltCadastral-v02_04_01.xsd", nullptr, "<dadosTrabalhador>"},
                      ListaCase{"filiacaoSindical", 2, "Lista de Filiação Sindical",
                                [](int n) {
                                  // Same pattern for n union affiliations, each with the same
                                  // CNPJ. Clearing the list first gives an exact count.
                                  auto evento = AlteracaoContratual();
                                  auto& lista = evento->AltContratual.infoContrato.FiliacaoSindical;
                                  lista.Clear();
                                  for (int i = 0; i < n; ++i)
                                    lista.Add().CnpjSindTrab = "45997418000153";
                                  return EscritaDoEvento(*evento);
                                },
                                "evtAltContratual-v02_04_01.xsd", nullptr, "<infoContrato>"}),
    NomeDaLista);
