// Shared group writers of the event base: identification, employer kinds,
// table framing, processes, payroll groups and the repeated-group alert.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/esocial/evento_teste.h"
#include "tests/esocial/lista_limite_teste.h"
#include "tests/support/files.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"

namespace {

using kvtest::Ocorrencias;

// Keeps only the alerts about occurrence counts, so a test can check the list limit and ignore
// other alerts such as field-size messages.
std::vector<std::string> AlertasDeOcorrencia(const TEventoTeste& evento) {
  std::vector<std::string> lista;
  for (const auto& a : evento.Alertas())
    if (a.find("Número de ocorrências") != std::string::npos) lista.push_back(a);
  return lista;
}

// --- ideEmpregador: 8-digit root or the whole number, by employer kind.

struct EmpregadorCase {
  // Employer kind given to the event's constructor; it alone decides whether nrInsc is cut to its
  // first 8 digits.
  TEmpregador tipo;
  // Expected nrInsc text for the fixed 14-digit input "12345678000199".
  const char* nrInsc;
};

// Prints the kind as its integer so gtest names a failing case by number.
void PrintTo(const EmpregadorCase& c, std::ostream* os) {
  *os << static_cast<int>(c.tipo);
}

class IdeEmpregadorPorTipo : public ::testing::TestWithParam<EmpregadorCase> {};

// Every case writes the same CNPJ input, so any difference in nrInsc comes from the employer kind,
// and no kind may raise an alert.
TEST_P(IdeEmpregadorPorTipo, WritesRootOrWholeNumber) {
  TEventoTeste evento(TVersaoeSocial::ve02_05_00, GetParam().tipo);
  TIdeEmpregador emp;
  emp.TpInsc = tpTpInsc::tiCNPJ;
  emp.NrInsc = "12345678000199";
  evento.GerarIdeEmpregador(emp);
  EXPECT_EQ(evento.Saida(), std::string("<ideEmpregador><tpInsc>1</tpInsc><nrInsc>") +
                                GetParam().nrInsc + "</nrInsc></ideEmpregador>");
  EXPECT_TRUE(evento.Alertas().empty());
}

// Only the legal entity and the plain public body get the root "12345678"; the natural person and
// the four federal public body kinds keep all 14 digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IdeEmpregadorPorTipo,
    ::testing::Values(
        EmpregadorCase{TEmpregador::tePessoaJuridica, "12345678"},
        EmpregadorCase{TEmpregador::teOrgaoPublico, "12345678"},
        EmpregadorCase{TEmpregador::tePessoaFisica, "12345678000199"},
        EmpregadorCase{TEmpregador::teOrgaoPublicoExecutivoFederal, "12345678000199"},
        EmpregadorCase{TEmpregador::teOrgaoPublicoLegislativoFederal, "12345678000199"},
        EmpregadorCase{TEmpregador::teOrgaoPublicoJudiciarioFederal, "12345678000199"},
        EmpregadorCase{TEmpregador::teOrgaoPublicoAutonomoFederal, "12345678000199"}));

// A CPF is written whole, yet the length check on nrInsc still reports it as below the minimum, as
// exactly one alert naming the field.
TEST(IdeEmpregador, PersonWithCpfIsWrittenWholeAndReportedShort) {
  TEventoTeste evento(TVersaoeSocial::ve02_05_00, TEmpregador::tePessoaFisica);
  TIdeEmpregador emp;
  emp.TpInsc = tpTpInsc::tiCPF;
  emp.NrInsc = "12345678901";
  evento.GerarIdeEmpregador(emp);
  EXPECT_EQ(evento.Saida(),
            "<ideEmpregador><tpInsc>2</tpInsc><nrInsc>12345678901</nrInsc></ideEmpregador>");
  ASSERT_EQ(evento.Alertas().size(), 1u);
  EXPECT_NE(evento.Alertas()[0].find("nrInsc"), std::string::npos);
  EXPECT_NE(evento.Alertas()[0].find("Tamanho menor que o mínimo permitido"), std::string::npos);
}

// --- Snippets: one writer call and the exact text it writes.

struct SnippetCase {
  const char* nome;
  // Writer call under test; the lambdas below capture their inputs by value because the cases are
  // built in a function and run after it has returned.
  std::function<void(TEventoTeste&)> escrever;
  // Whole expected output; an empty string means the writer must write nothing at all.
  std::string xml;
};

void PrintTo(const SnippetCase& c, std::ostream* os) {
  *os << c.nome;
}

class Snippet : public ::testing::TestWithParam<SnippetCase> {};

// Compares the full output, so any extra, missing or reordered tag fails the case.
TEST_P(Snippet, WritesExactly) {
  TEventoTeste evento;
  GetParam().escrever(evento);
  EXPECT_EQ(evento.Saida(), GetParam().xml);
}

// Fills every field, receipt number included, so each expected string shows whether a writer
// chooses to print the receipt.
TIdeEvento3 IdeEvento(tpIndRetificacao indRetif) {
  TIdeEvento3 ide;
  ide.TpAmb = TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  ide.VerProc = "KV1.0";
  ide.indRetif = indRetif;
  ide.NrRecibo = "1.2.0000000000000000001";
  ide.IndApuracao = tpIndApuracao::iapuMensal;
  ide.perApur = "2019-03";
  return ide;
}

// Common tail of every identification group: taProducaoRestrita writes 2 and peAplicEmpregador
// writes 1.
const std::string kIdeCampos = "<tpAmb>2</tpAmb><procEmi>1</procEmi><verProc>KV1.0</verProc>";
const std::string kRecibo = "<nrRecibo>1.2.0000000000000000001</nrRecibo>";
const std::string kApuracao = "<indApuracao>1</indApuracao><perApur>2019-03</perApur>";

// The cases differ only in the writer and its flags: the receipt appears only on a rectification,
// and indApuracao with perApur sits between the receipt and the common fields.
std::vector<SnippetCase> Identificacao() {
  const auto original = IdeEvento(tpIndRetificacao::ireOriginal);
  const auto retif = IdeEvento(tpIndRetificacao::ireRetificacao);
  // ProcEmi is never set on ide4, yet the expected text carries procEmi 1, so this case also
  // depends on that field's default writing 1.
  TIdeEvento4 ide4;
  ide4.TpAmb = TpTpAmb::taProducaoRestrita;
  ide4.VerProc = "KV1.0";
  ide4.perApur = "2019";
  ide4.IndApuracao = tpIndApuracao::ipaAnual;
  return {
      {"IdeEventoGroup", [=](auto& e) { e.GerarIdeEvento(original); },
       "<ideEvento>" + kIdeCampos + "</ideEvento>"},
      {"IdeEventoFieldsOnly", [=](auto& e) { e.GerarIdeEvento(original, false); }, kIdeCampos},
      {"IdeEvento2OriginalHidesReceipt", [=](auto& e) { e.GerarIdeEvento2(original); },
       "<ideEvento><indRetif>1</indRetif>" + kIdeCampos + "</ideEvento>"},
      {"IdeEvento2Rectification", [=](auto& e) { e.GerarIdeEvento2(retif); },
       "<ideEvento><indRetif>2</indRetif>" + kRecibo + kIdeCampos + "</ideEvento>"},
      {"IdeEvento2WithoutGroup", [=](auto& e) { e.GerarIdeEvento2(retif, false, true); },
       "<indRetif>2</indRetif>" + kRecibo},
      {"IdeEvento3Rectification", [=](auto& e) { e.GerarIdeEvento3(retif); },
       "<ideEvento><indRetif>2</indRetif>" + kRecibo + kApuracao + kIdeCampos + "</ideEvento>"},
      {"IdeEvento3WithoutRectification", [=](auto& e) { e.GerarIdeEvento3(retif, false); },
       "<ideEvento>" + kApuracao + kIdeCampos + "</ideEvento>"},
      {"IdeEvento4", [=](auto& e) { e.GerarIdeEvento4(ide4); },
       "<ideEvento><indApuracao>2</indApuracao><perApur>2019</perApur>" + kIdeCampos +
           "</ideEvento>"},
  };
}
// The test name is the case's nome, so names must be unique and valid gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Identification, Snippet, ::testing::ValuesIn(Identificacao()),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// Each case gives a group whose condition fails or holds only in part, with the exact text that is
// left, often nothing.
std::vector<SnippetCase> GruposOpcionais() {
  TIdeVinculo semNis;
  semNis.cpfTrab = "12345678901";
  // Category 901 lets nisTrab be left out with no alert, unlike category 101 in the test below.
  semNis.codCateg = 901;
  TIdeFolhaPagto folhaVazia;
  // The empty second field leaves only iniValid inside the group, under the tag name passed to the
  // writer.
  TIdePeriodo periodo{"2019-01", ""};
  // A suspension code made only of spaces counts as empty, so codSusp is left out.
  TProcesso brancos{"123", "   "};
  TProcesso comSusp{"123", "0001"};
  TinfoSimples nenhum;
  // idsIntegralmente writes indSimples 1; the default value writes no group at all.
  TinfoSimples integral{tpIndSimples::idsIntegralmente};
  TQuarentena semData;
  return {
      {"IdeVinculoCategoryWithoutNis", [=](auto& e) { e.GerarIdeVinculo(semNis); },
       "<ideVinculo><cpfTrab>12345678901</cpfTrab><codCateg>901</codCateg></ideVinculo>"},
      {"IdeFolhaPagtoWithoutPeriod", [=](auto& e) { e.GerarIdeFolhaPagto(folhaVazia); }, ""},
      {"ModeInclusion",
       [](auto& e) {
         // Open and close must get the same mode: the first writes the opening tag and the second
         // its matching closing tag.
         e.AbrirGrupoModoLancamento(TModoLancamento::mlInclusao);
         e.FecharGrupoModoLancamento(TModoLancamento::mlInclusao);
       },
       "<inclusao></inclusao>"},
      {"ModeChange",
       [](auto& e) {
         e.AbrirGrupoModoLancamento(TModoLancamento::mlAlteracao);
         e.FecharGrupoModoLancamento(TModoLancamento::mlAlteracao);
       },
       "<alteracao></alteracao>"},
      {"ModeExclusion",
       [](auto& e) {
         e.AbrirGrupoModoLancamento(TModoLancamento::mlExclusao);
         e.FecharGrupoModoLancamento(TModoLancamento::mlExclusao);
       },
       "<exclusao></exclusao>"},
      {"NewValidityWithoutEnd", [=](auto& e) { e.GerarIdePeriodo(periodo, "novaValidade"); },
       "<novaValidade><iniValid>2019-01</iniValid></novaValidade>"},
      {"ProcessBlankSuspension", [=](auto& e) { e.GerarProcesso("infoProc", brancos); },
       "<infoProc><nrProc>123</nrProc></infoProc>"},
      {"ProcessWithSuspension", [=](auto& e) { e.GerarProcesso("infoProc", comSusp); },
       "<infoProc><nrProc>123</nrProc><codSusp>0001</codSusp></infoProc>"},
      {"SimplesNone", [=](auto& e) { e.GerarInfoSimples(nenhum); }, ""},
      {"SimplesOrdinal", [=](auto& e) { e.GerarInfoSimples(integral); },
       "<infoSimples><indSimples>1</indSimples></infoSimples>"},
      {"QuarantineWithoutDate", [=](auto& e) { e.GerarQuarentena(semData); }, ""},
  };
}
INSTANTIATE_TEST_SUITE_P(OptionalGroups, Snippet, ::testing::ValuesIn(GruposOpcionais()),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// Outside the categories that may lack it, a missing nisTrab is still written as an empty element
// and reported once.
TEST(IdeVinculo, MissingNisIsReportedOutsideTheCategoriesWithoutIt) {
  TEventoTeste evento;
  TIdeVinculo vinculo;
  vinculo.cpfTrab = "12345678901";
  vinculo.codCateg = 101;
  evento.GerarIdeVinculo(vinculo);
  EXPECT_NE(evento.Saida().find("<nisTrab/>"), std::string::npos);
  ASSERT_EQ(evento.Alertas().size(), 1u);
  EXPECT_NE(evento.Alertas()[0].find("nisTrab"), std::string::npos);
}

// The health and safety events make nisTrab optional for any bond.
TEST(IdeVinculo, OptionalNisIsLeftOutWhenMissingAndWrittenWhenGiven) {
  // Both category 0 and category 101 are tried, so the optional flag must override the category
  // rule of the test above.
  for (int codCateg : {0, 101}) {
    TEventoTeste evento;
    TIdeVinculo vinculo;
    vinculo.cpfTrab = "12345678901";
    vinculo.codCateg = codCateg;
    // The second argument true marks nisTrab optional.
    evento.GerarIdeVinculo(vinculo, true);
    EXPECT_EQ(evento.Saida().find("nisTrab"), std::string::npos) << codCateg;
    EXPECT_EQ(evento.Alertas(), std::vector<std::string>{}) << codCateg;

    // The same event is reused; after the second write only the presence of the given value is
    // checked.
    vinculo.nisTrab = "17032856118";
    evento.GerarIdeVinculo(vinculo, true);
    EXPECT_NE(evento.Saida().find("<nisTrab>17032856118</nisTrab>"), std::string::npos);
  }
}

// --- aliqGilrat: FAP fields only for a CNPJ employer; processes only once read.

TEST(AliqGilRat, CpfEmployerWritesRateAndProcessesOnly) {
  // For a CPF employer the writer drops fap and aliqRatAjust although both are set, and keeps the
  // rate and the process group.
  TEventoTeste evento;
  TIdeEmpregador emp;
  emp.TpInsc = tpTpInsc::tiCPF;
  TAliqGilRat aliq;
  aliq.AliqRat = tpAliqRat::arat2;
  aliq.Fap = 1.5;
  aliq.AliqRatAjust = 3;
  // Assigning through ProcAdmJudFap() creates the group; tpJudicial writes tpProc 2.
  aliq.ProcAdmJudFap() = {{"0001234", "77"}, tpTpProc::tpJudicial};
  evento.GerarAliqGilRat(emp, aliq, "aliqGilrat");
  EXPECT_EQ(evento.Saida(),
            "<aliqGilrat><aliqRat>2</aliqRat><procAdmJudFap><tpProc>2</tpProc>"
            "<nrProc>0001234</nrProc><codSusp>77</codSusp></procAdmJudFap></aliqGilrat>");
}

// fap and aliqRatAjust come out with four decimals: 1.5 becomes 1.5000.
TEST(AliqGilRat, CnpjEmployerWritesFapAndAdjustedRate) {
  TEventoTeste evento;
  TIdeEmpregador emp;
  emp.TpInsc = tpTpInsc::tiCNPJ;
  TAliqGilRat aliq;
  aliq.AliqRat = tpAliqRat::arat1;
  aliq.Fap = 1.5;
  aliq.AliqRatAjust = 1.5;
  evento.GerarAliqGilRat(emp, aliq, "aliqGilrat");
  EXPECT_EQ(evento.Saida(),
            "<aliqGilrat><aliqRat>1</aliqRat><fap>1.5000</fap>"
            "<aliqRatAjust>1.5000</aliqRatAjust></aliqGilrat>");
  // Neither process group was ever read, and writing must leave both uncreated.
  EXPECT_FALSE(aliq.procAdmJudRatInst());
  EXPECT_FALSE(aliq.procAdmJudFapInst());
}

// --- Payroll groups.

TEST(IdeEstabLot, WritesOnlyTheGroupsThatWereRead) {
  // Of the optional subgroups only infoAgNocivo is touched, so it alone appears after detVerbas.
  TEventoTeste evento;
  TideEstabLotCollection lista;
  auto& estab = lista.Add();
  estab.tpInsc = tpTpInsc::tiCNPJ;
  estab.nrInsc = "12345678000199";
  estab.codLotacao = "L1";
  auto& rubr = estab.detVerbas.Add();
  rubr.codRubr = "001";
  rubr.ideTabRubr = "T1";
  // qtdRubr and vrRubr take two decimals: 30 becomes 30.00 and 1234.5 becomes 1234.50.
  rubr.qtdRubr = 30;
  rubr.vrRubr = 1234.5;
  estab.infoAgNocivo().grauExp = tpGrauExp::ge2;
  evento.GerarIdeEstabLot(lista);
  EXPECT_EQ(evento.Saida(),
            "<ideEstabLot><tpInsc>1</tpInsc><nrInsc>12345678000199</nrInsc>"
            "<codLotacao>L1</codLotacao><detVerbas><codRubr>001</codRubr>"
            "<ideTabRubr>T1</ideTabRubr><qtdRubr>30.00</qtdRubr><vrRubr>1234.50</vrRubr>"
            "</detVerbas><infoAgNocivo><grauExp>2</grauExp></infoAgNocivo></ideEstabLot>");
  // Writing left the unread subgroups uncreated.
  EXPECT_FALSE(estab.infoSaudeColetInst());
  EXPECT_FALSE(estab.infoSimplesInst());
}

// tpTrib is written only while the second argument keeps its default; false drops it.
TEST(ProcJudTrab, TributeOnlyWhenAsked) {
  TEventoTeste evento;
  TProcJudTrabCollection lista;
  auto& proc = lista.Add();
  proc.tpTrib = tpTpTributo::tptPrevidenciaria;
  proc.nrProcJud = "99";
  proc.codSusp = 5;
  evento.GerarProcJudTrab(lista);
  EXPECT_EQ(evento.Saida(),
            "<procJudTrab><tpTrib>2</tpTrib><nrProcJud>99</nrProcJud><codSusp>5</codSusp>"
            "</procJudTrab>");
  // Same event reused; each exact comparison holds only the latest call's text, so output does not
  // pile up between calls.
  evento.GerarProcJudTrab(lista, false);
  EXPECT_EQ(evento.Saida(),
            "<procJudTrab><nrProcJud>99</nrProcJud><codSusp>5</codSusp></procJudTrab>");
  // A suspension code keeps all 14 digits.
  proc.codSusp = 98765432109876;
  evento.GerarProcJudTrab(lista, false);
  EXPECT_EQ(evento.Saida(),
            "<procJudTrab><nrProcJud>99</nrProcJud><codSusp>98765432109876</codSusp>"
            "</procJudTrab>");
}

// The schemas require codSusp in layout 2.4.01 only.
TEST(ProcJudTrab, UnsetSuspensionCodeIsLeftOutWhereOptional) {
  // One case per layout: a zero codSusp is still written as 0 in 2.4.01 and left out in 2.4.02 and
  // 2.5.00, while a nonzero code is written in 2.5.00.
  struct {
    TVersaoeSocial versao;
    int64_t codSusp;
    const char* esperado;
  } casos[] = {
      {TVersaoeSocial::ve02_04_01, 0, "<nrProcJud>99</nrProcJud><codSusp>0</codSusp>"},
      {TVersaoeSocial::ve02_04_02, 0, "<nrProcJud>99</nrProcJud>"},
      {TVersaoeSocial::ve02_05_00, 0, "<nrProcJud>99</nrProcJud>"},
      {TVersaoeSocial::ve02_05_00, 7, "<nrProcJud>99</nrProcJud><codSusp>7</codSusp>"},
  };
  for (const auto& c : casos) {
    TEventoTeste evento(c.versao);
    TProcJudTrabCollection lista;
    auto& proc = lista.Add();
    proc.nrProcJud = "99";
    proc.codSusp = c.codSusp;
    evento.GerarProcJudTrab(lista, false);
    EXPECT_EQ(evento.Saida(), std::string("<procJudTrab>") + c.esperado + "</procJudTrab>")
        << VersaoeSocialToText(c.versao);
    // Leaving the zero code out must not raise a missing-field alert.
    EXPECT_EQ(evento.Alertas(), std::vector<std::string>{});
  }
}

// Eleven items, the first three worth 0: eight groups are written, but the count of 11 still
// passes the limit of 10 and gives one alert.
TEST(RemunOutrEmpr, SkipsItemsWithoutValueButCountsThemForTheLimit) {
  TEventoTeste evento;
  TRemunOutrEmprCollection lista;
  for (int i = 0; i < 11; ++i) lista.add().vlrRemunOE = i < 3 ? 0 : 100;
  evento.GerarRemunOutrEmpr(lista);
  EXPECT_EQ(Ocorrencias(evento.Saida(), "<remunOutrEmpr>"), 8);
  ASSERT_EQ(AlertasDeOcorrencia(evento).size(), 1u);
  EXPECT_NE(AlertasDeOcorrencia(evento)[0].find("Máximo 10."), std::string::npos);
}

// --- Repeated groups: every item written; one alert above the layout's maximum.

std::vector<std::string> AlertasDeOcorrencia(const std::vector<std::string>& alertas) {
  // Same filter as at the top, over a bare alert list such as the one held in TListaEscrita.
  std::vector<std::string> lista;
  for (const auto& a : alertas)
    if (a.find("Número de ocorrências") != std::string::npos) lista.push_back(a);
  return lista;
}

// Turns a writer call into a function of the item count: each call builds a fresh event and a
// collection of n default items, writes them and returns the output and alerts with the generated
// flag set.
template <class Colecao, class Escrita>
std::function<TListaEscrita(int)> ListaDe(Escrita escrita) {
  return [escrita](int n) {
    TEventoTeste e;
    Colecao lista;
    for (int i = 0; i < n; ++i) lista.Add();
    escrita(e, lista);
    return TListaEscrita{true, e.Saida(), e.Alertas()};
  };
}

}  // namespace

// Writes exactly the maximum and then one more; both must keep every item, and only the second may
// raise an occurrence alert.
TEST_P(ListaRepetida, NeverCutsAndAlertsOnlyAboveTheMaximum) {
  const ListaCase& c = GetParam();
  // Counts only the plain opening tag of the group, so the tally equals the number of items
  // written.
  const std::string tag = std::string("<") + c.grupo + ">";
  {
    const TListaEscrita r = c.escrever(c.maximo);
    ASSERT_TRUE(r.gerado);
    EXPECT_EQ(Ocorrencias(r.xml, tag), c.maximo);
    EXPECT_EQ(AlertasDeOcorrencia(r.alertas), std::vector<std::string>{});
  }
  const TListaEscrita r = c.escrever(c.maximo + 1);
  ASSERT_TRUE(r.gerado);
  EXPECT_EQ(Ocorrencias(r.xml, tag), c.maximo + 1);
  // For remunOutrEmpr at 11 items the alert must end with "ID:/remunOutrEmpr(Lista de Informações
  // de Remuneração) - Número de ocorrências maior que o máximo permitido - Máximo 10.".
  const std::string fim = std::string(c.caminho) + " ID:/" + c.grupo + "(" + c.descricao +
                          ") - Número de ocorrências maior que o máximo permitido - Máximo " +
                          std::to_string(c.maximo) + ".";
  const auto alertas = AlertasDeOcorrencia(r.alertas);
  ASSERT_EQ(alertas.size(), 1u);
  // The alert opens with "TAG:" and the document as written up to the list.
  if (*c.caminho)
    EXPECT_THAT(alertas[0],
                ::testing::AllOf(::testing::StartsWith("TAG:"), ::testing::EndsWith(fim)));
  else
    EXPECT_EQ(alertas[0], "TAG:" + fim);
}

namespace {

// Each case gives the group tag, the maximum the writer enforces, the description quoted in the
// alert, a writer for n items and the schema file that declares the group.
std::vector<ListaCase> Listas() {
  return {
      {"dependente", 99, "Lista de Dependentes",
       ListaDe<TDependenteCollection>([](auto& e, auto& l) { e.GerarDependente(l); }),
       "evtAdmissao-v02_05_00.xsd"},
      {"filiacaoSindical", 2, "Lista de Filiação Sindical",
       ListaDe<TFiliacaoSindical>([](auto& e, auto& l) { e.GerarFiliacaoSindical(l); }),
       "evtAdmissao-v02_05_00.xsd"},
      {"horario", 99, "Lista de Diárias do Horário Contatual",
       ListaDe<THorarioCollection>([](auto& e, auto& l) { e.GerarHorario(l); }),
       "evtAdmissao-v02_05_00.xsd"},
      {"ideTrabSubstituido", 9, "Lista de Trabalhadores Substituido",
       ListaDe<TIdeTrabSubstituidoCollection>(
           [](auto& e, auto& l) { e.GerarIdeTrabSubstituido(l); }),
       "evtAdmissao-v02_05_00.xsd"},
      {"detVerbas", 200, "Lista de detVerbas",
       ListaDe<TRubricaCollection>([](auto& e, auto& l) { e.GerarItensRemun(l, "detVerbas"); }),
       "evtDeslig-v02_05_00.xsd"},
      {"penAlim", 99, "Lista de penAlim",
       ListaDe<TPensaoAlimCollection>([](auto& e, auto& l) { e.GerarPenAlim(l, "penAlim"); }),
       "evtPgtos-v02_05_00.xsd"},
      {"procJudTrab", 99, "Lista de Processos Judiciais",
       ListaDe<TProcJudTrabCollection>([](auto& e, auto& l) { e.GerarProcJudTrab(l); }),
       "evtRemun-v02_05_00.xsd"},
      {"detOper", 99, "Lista de Detalhamento de valores",
       ListaDe<TDetOperCollection>([](auto& e, auto& l) { e.GerarDetOper(l); }),
       "evtRemun-v02_05_00.xsd"},
      {"detPlano", 99, "Lista de Informações do Dependentes",
       ListaDe<TDetPlanoCollection>([](auto& e, auto& l) { e.GerarDetPlano(l); }),
       "evtRemun-v02_05_00.xsd"},
      {"nfs", 9999, "Lista de Notas Fiscais",
       ListaDe<TNfsColecao>([](auto& e, auto& l) { e.GerarNfs(l); }), "evtAqProd-v02_05_00.xsd"},
      {"remunOutrEmpr", 10, "Lista de Informações de Remuneração",
       [](int n) {
         // remunOutrEmpr needs its own writer: items worth 0 are skipped, so default items would
         // write nothing, and each item here is given the value 1.
         TEventoTeste e;
         TRemunOutrEmprCollection lista;
         for (int i = 0; i < n; ++i) lista.add().vlrRemunOE = 1;
         e.GerarRemunOutrEmpr(lista);
         return TListaEscrita{true, e.Saida(), e.Alertas()};
       },
       "evtRemun-v02_05_00.xsd", "the writer keeps its alert at 10 items, below the schema's 999"},
      {"ideEstabLot", 24, "Lista de Identificação de Estabecimentos/Lotação",
       ListaDe<TideEstabLotCollection>([](auto& e, auto& l) { e.GerarIdeEstabLot(l); }),
       "evtDeslig-v02_05_00.xsd"},
      {"observacoes", 99, "Lista de Observações",
       ListaDe<TObservacoesCollection>([](auto& e, auto& l) { e.GerarObservacoes(l); }),
       "evtAdmissao-v02_05_00.xsd"},
  };
}
// The group's maxOccurs in the schema's text: the first element declaration of that name.
std::string MaxOccursNoEsquema(const std::filesystem::path& xsd, const std::string& grupo) {
  // Returns "" when no declaration of the name is found, "1" when the tag has no maxOccurs, which
  // is the XML Schema default, and otherwise the attribute text such as "99" or "unbounded".
  std::smatch m;
  const std::string conteudo = kvtest::FileText(xsd);
  // The [^>]* parts keep the match inside a single tag, and regex_search stops at the first
  // declaration in file order.
  const std::regex declaracao("<xs:element[^>]*name=\"" + grupo + "\"[^>]*>");
  if (!std::regex_search(conteudo, m, declaracao)) return "";
  std::smatch maximo;
  const std::string tag = m.str();
  if (!std::regex_search(tag, maximo, std::regex("maxOccurs=\"([^\"]*)\""))) return "1";
  return maximo[1].str();
}

}  // namespace

// With an abaixo reason the writer's maximum must stay below the schema's limit; otherwise it must
// equal the schema's value as text.
TEST_P(ListaRepetida, MaximumIsTheSchemasUnlessBelowOnPurpose) {
  KV_REQUIRE_SCHEMAS();
  const ListaCase& c = GetParam();
  const std::string noEsquema = MaxOccursNoEsquema(kvtest::SchemasDir() / c.xsd, c.grupo);
  ASSERT_FALSE(noEsquema.empty()) << c.grupo << " não declarado em " << c.xsd;
  if (c.abaixo) {
    // stoi runs only when the value is not "unbounded", since || stops at the first true test.
    EXPECT_TRUE(noEsquema == "unbounded" || std::stoi(noEsquema) > c.maximo)
        << c.grupo << ": " << c.abaixo;
  } else {
    EXPECT_EQ(noEsquema, std::to_string(c.maximo)) << c.grupo << " em " << c.xsd;
  }
}

// Both ListaRepetida tests run over these same cases.
INSTANTIATE_TEST_SUITE_P(Limits, ListaRepetida, ::testing::ValuesIn(Listas()), NomeDaLista);
