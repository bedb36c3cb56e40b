// Conditions of the employer and table events: which elements each writes
// for which data and layout, their over-limit alerts and their failures.

#include <gtest/gtest.h>

#include "tests/support/esocial_component.h"

#include <string>
#include <vector>

#include "tests/esocial/evento_teste.h"
#include "tests/support/eventos_tabela_dados.h"
#include "tests/support/texto.h"

using namespace tabelas_teste;

namespace {

using V = TVersaoeSocial;

// Sets the layout before generating, so one filled event can be checked in several layouts; the
// default is 2.4.02. Events here are made with nullptr, so GerarXML only writes; it is not signed
// or validated.
std::string Gerar(TeSocialEvento& evento, V layout = V::ve02_04_02) {
  evento.SetVersaoDF(layout);
  EXPECT_TRUE(evento.GerarXML());
  return evento.XML();
}

bool Contem(const std::string& texto, const std::string& trecho) {
  return texto.find(trecho) != std::string::npos;
}

using kvtest::Ocorrencias;

// The one alert of an over-limit list: its tag, description and maximum.
void ExpectAlertaUnico(const TeSocialEvento& evento, const std::string& tag,
                       const std::string& descricao, int maximo) {
  // Exactly one alert must exist. Only its end is compared, so whatever the writer puts before
  // "ID:/" does not matter. For example, tag "softwareHouse", description "Lista de Software
  // House" and maximum 99 must end with "ID:/softwareHouse(Lista de Software House) - Número de
  // ocorrências maior que o máximo permitido - Máximo 99.".
  const auto& alertas = evento.Gerador().ListaDeAlertas;
  ASSERT_EQ(alertas.size(), 1u);
  const std::string fim = "ID:/" + tag + "(" + descricao +
                          ") - Número de ocorrências maior que o máximo permitido - Máximo " +
                          std::to_string(maximo) + ".";
  EXPECT_TRUE(alertas[0].ends_with(fim)) << alertas[0];
}

// --- S-1000

TEST(S1000, EmployerWithCpfGetsNoCompanyOnlyElements) {
  TevtInfoEmpregador e(nullptr);
  PreencherS1000ProdutorRural(e, Operacao::Inclusao);
  // Asserting natJurid is filled shows that its absence below comes from the writer's rule for
  // this employer, not from empty data.
  ASSERT_FALSE(e.infoEmpregador.infoCadastro().NatJurid.empty());
  const std::string xml = Gerar(e);
  for (const char* tag : {"<natJurid>", "<indCoop>", "<indConstr>", "<indEntEd>"})
    EXPECT_FALSE(Contem(xml, tag)) << tag;
  EXPECT_TRUE(Contem(xml, "<indDesFolha>0</indDesFolha>"));
}

TEST(S1000, ContributionOptionOnlyIn250ForRuralClassesWithAChoice) {
  struct Caso {
    V layout;
    TpClassTrib classe;
    TpIndOpcCP opcao;
    const char* esperado;  // nullptr: not written
  };
  // Only layout 2.5.00 writes indOpcCP, and only for classes 21, 07 and 08 with a chosen option.
  // For example, class 07 with icpComercializacao gives 1. Class 99, icpNenhum, and layouts 2.4.01
  // and 2.4.02 give no element.
  const Caso casos[] = {
      {V::ve02_05_00, TpClassTrib::ct21, TpIndOpcCP::icpFolhaPagamento, "<indOpcCP>2</indOpcCP>"},
      {V::ve02_05_00, TpClassTrib::ct07, TpIndOpcCP::icpComercializacao, "<indOpcCP>1</indOpcCP>"},
      {V::ve02_05_00, TpClassTrib::ct08, TpIndOpcCP::icpFolhaPagamento, "<indOpcCP>2</indOpcCP>"},
      {V::ve02_05_00, TpClassTrib::ct99, TpIndOpcCP::icpFolhaPagamento, nullptr},
      {V::ve02_05_00, TpClassTrib::ct21, TpIndOpcCP::icpNenhum, nullptr},
      {V::ve02_04_02, TpClassTrib::ct21, TpIndOpcCP::icpFolhaPagamento, nullptr},
      {V::ve02_04_01, TpClassTrib::ct07, TpIndOpcCP::icpComercializacao, nullptr},
  };
  for (const Caso& c : casos) {
    TevtInfoEmpregador e(nullptr);
    PreencherS1000ProdutorRural(e, Operacao::Inclusao);
    e.infoEmpregador.infoCadastro().ClassTrib = c.classe;
    e.infoEmpregador.infoCadastro().IndOpcCP = c.opcao;
    const std::string xml = Gerar(e, c.layout);
    if (c.esperado)
      EXPECT_TRUE(Contem(xml, c.esperado)) << ClassTribToText(c.classe);
    else
      EXPECT_FALSE(Contem(xml, "<indOpcCP>")) << ClassTribToText(c.classe);
  }
}

TEST(S1000, AnEmployerThatChoseNoContributionOptionSendsNone) {
  TevtInfoEmpregador e(nullptr);
  PreencherS1000ProdutorRural(e, Operacao::Inclusao);
  // Resetting infoCadastro leaves the contribution option at its default, so class 07 alone must
  // not produce indOpcCP.
  e.infoEmpregador.infoCadastro() = {};
  e.infoEmpregador.infoCadastro().ClassTrib = TpClassTrib::ct07;
  EXPECT_FALSE(Contem(Gerar(e, V::ve02_05_00), "<indOpcCP>"));
}

TEST(S1000, ExemptionDatesLeftAtZeroAreOmittedCertificateDatesAlwaysWritten) {
  TevtInfoEmpregador e(nullptr);
  PreencherS1000OrgaoPublico(e, Operacao::Inclusao);
  TDadosIsencao& isencao = e.infoEmpregador.infoCadastro().DadosIsencao();
  // Dates reset to their default value are left out, while the certificate dates are written even
  // though the test does not touch them.
  isencao.DtProtRenov = {};
  isencao.DtDou = {};
  const std::string xml = Gerar(e);
  EXPECT_FALSE(Contem(xml, "<dtProtRenov>"));
  EXPECT_FALSE(Contem(xml, "<dtDou>"));
  EXPECT_TRUE(Contem(xml, "<dtEmisCertif>2017-06-01</dtEmisCertif>"));
  EXPECT_TRUE(Contem(xml, "<dtVencCertif>2020-05-31</dtVencCertif>"));
}

TEST(S1000, PublicBodyDataNeedsNrSiafiComplementaryGroupMayBeEmpty) {
  TevtInfoEmpregador e(nullptr);
  PreencherEmpregador(e, Operacao::Inclusao);
  TInfoCadastro& cad = e.infoEmpregador.infoCadastro();
  // Filling infoEnte and infoEFR without an nrSiafi writes no infoOP, yet infoComplementares is
  // still written, empty.
  cad.InfoOp.infoEnte.nmEnte = "Município de Campinas";
  cad.InfoOp.infoEFR.cnpjEFR = "00394460000141";
  const std::string xml = Gerar(e);
  EXPECT_FALSE(Contem(xml, "<infoOP>"));
  EXPECT_TRUE(Contem(xml, "<infoComplementares></infoComplementares>"));
}

TEST(S1000, OneHundredSoftwareHousesAreAllWrittenWithOneAlert) {
  TevtInfoEmpregador e(nullptr);
  PreencherS1000(e, Operacao::Inclusao);
  auto& lista = e.infoEmpregador.infoCadastro().SoftwareHouse;
  while (lista.Count() < 100) lista.Add() = lista[0];
  const std::string xml = Gerar(e);
  EXPECT_EQ(Ocorrencias(xml, "<softwareHouse>"), 100);
  ExpectAlertaUnico(e, "softwareHouse", "Lista de Software House", 99);
}

TEST(S1000, AnInclusionNeverWritesNovaValidade) {
  TevtInfoEmpregador e(nullptr);
  PreencherS1000(e, Operacao::Inclusao);
  // novaValidade is filled, but an inclusion must leave it out anyway.
  e.infoEmpregador.novaValidade().IniValid = "2020-01";
  EXPECT_FALSE(Contem(Gerar(e), "<novaValidade>"));
}

// --- S-1005

TEST(S1005, ApprenticeEducationalEntityOnlyWhenTheQuotaIsNotWaived) {
  // The entity flag is written for the partially waived and obliged quotas, not for the waived
  // one.
  for (auto [contApr, escreve] : {std::pair{tpContApr::caDispensado, false},
                                  std::pair{tpContApr::caDispensadoParcialmente, true},
                                  std::pair{tpContApr::caObrigado, true}}) {
    TEvtTabEstab e(nullptr);
    PreencherS1005(e, Operacao::Inclusao);
    e.infoEstab.DadosEstab().infoTrab.infoApr.contApr = contApr;
    EXPECT_EQ(Contem(Gerar(e), "<contEntEd>S</contEntEd>"), escreve) << ContAprToText(contApr);
  }
}

TEST(S1005, EmployerWithCpfGetsNoAdjustedRates) {
  TEvtTabEstab e(nullptr);
  PreencherS1005(e, Operacao::Inclusao);
  // With a CPF employer aliqRat is still written, while fap and aliqRatAjust are left out.
  e.ideEmpregador = {{tpTpInsc::tiCPF, "12345678909"}};
  const std::string xml = Gerar(e);
  EXPECT_TRUE(Contem(xml, "<aliqRat>2</aliqRat>"));
  EXPECT_FALSE(Contem(xml, "<fap>"));
  EXPECT_FALSE(Contem(xml, "<aliqRatAjust>"));
}

TEST(S1005, OptionalGroupsAppearOnlyOnceRead) {
  TEvtTabEstab e(nullptr);
  PreencherComum(e, Operacao::Inclusao, 2);
  e.infoEstab.IdeEstab = {tpTpInsc::tiCNO, "900123456789", "2019-01", ""};
  e.infoEstab.DadosEstab().cnaePrep = "4120400";
  std::string xml = Gerar(e);
  // infoTrab is written with default regPt and contApr even though the test never touches it.
  // infoPCD, infoCaepf and infoObra are absent until their accessors are called.
  EXPECT_TRUE(Contem(xml, "<infoTrab><regPt>0</regPt><infoApr><contApr>0</contApr></infoApr>"))
      << xml;
  for (const char* tag : {"<infoPCD>", "<infoCaepf>", "<infoObra>"})
    EXPECT_FALSE(Contem(xml, tag)) << tag;
  e.infoEstab.DadosEstab().infoObra().indSubstPatrObra =
      tpIndSubstPatronalObra::ispPatronalNaoSubstituida;
  // Calling the accessor with no assignment is enough for infoCaepf and infoPCD to be written,
  // with their default values.
  e.infoEstab.DadosEstab().infoCaepf();
  e.infoEstab.DadosEstab().infoTrab.infoPCD();
  xml = Gerar(e);
  EXPECT_TRUE(Contem(xml, "<infoObra><indSubstPatrObra>2</indSubstPatrObra></infoObra>"));
  EXPECT_TRUE(Contem(xml, "<infoCaepf><tpCaepf>1</tpCaepf></infoCaepf>"));
  EXPECT_TRUE(Contem(xml, "<infoPCD><contPCD>0</contPCD></infoPCD>"));
}

TEST(S1005, OneHundredEducationalEntitiesAlert) {
  TEvtTabEstab e(nullptr);
  PreencherS1005(e, Operacao::Inclusao);
  auto& lista = e.infoEstab.DadosEstab().infoTrab.infoApr.infoEntEduc;
  while (lista.Count() < 100) lista.Add() = lista[0];
  EXPECT_EQ(Ocorrencias(Gerar(e), "<infoEntEduc>"), 100);
  ExpectAlertaUnico(e, "infoEntEduc", "Lista de Informações das Entidades Educativas", 99);
}

// An establishment event that counts its destructions.
class TEvtTabEstabContado : public TEvtTabEstab {
 public:
  // Holds a reference, so the counter must outlive the event.
  explicit TEvtTabEstabContado(int& destruidos) : TEvtTabEstab(nullptr), destruidos_(destruidos) {}
  ~TEvtTabEstabContado() override { ++destruidos_; }

 private:
  int& destruidos_;
};

// Replacing an item's event destroys the previous one at once (count 1). Destroying the collection
// at the end of the block destroys the current one (count 2), so neither event is freed twice or
// leaked.
TEST(S1005, AnItemGivenAnEventOwnsItAndFreesEachEventOnce) {
  int destruidos = 0;
  {
    TS1005Collection lista(nullptr);
    TS1005CollectionItem& item = lista.Add();
    item.SetevtTabEstab(std::make_unique<TEvtTabEstabContado>(destruidos));
    auto segundo = std::make_unique<TEvtTabEstabContado>(destruidos);
    TEvtTabEstab* endereco = segundo.get();
    item.SetevtTabEstab(std::move(segundo));
    EXPECT_EQ(destruidos, 1);  // the replaced one
    // The item hands back the exact object it was given, not a copy.
    EXPECT_EQ(&item.evtTabEstab(), endereco);
    PreencherS1005(item.evtTabEstab(), Operacao::Inclusao);
    EXPECT_TRUE(Contem(Gerar(item.evtTabEstab()), "<nrInsc>11222333000262</nrInsc>"));
  }
  EXPECT_EQ(destruidos, 2);
}

// --- S-1010

TEST(S1010, WithoutLawsuitsWritesNoProcessGroupsAndLeavesThreeListsCreated) {
  TEvtTabRubrica e(nullptr);
  PreencherComum(e, Operacao::Inclusao, 3);
  e.InfoRubrica.ideRubrica = {"1001", "", "2019-01", ""};
  e.InfoRubrica.DadosRubrica().dscRubr = "Salário mensal";
  const std::string xml = Gerar(e);
  EXPECT_FALSE(Contem(xml, "<ideProcesso"));
  EXPECT_FALSE(Contem(xml, "<ideTabRubr>"));
  const TDadosRubrica& dados = e.InfoRubrica.DadosRubrica();
  // Writing creates the IRRF, FGTS and SIND lists but not the CP one. The count check runs after
  // the Inst checks, so its accessor does not affect them.
  EXPECT_FALSE(dados.ideProcessoCPInst());
  EXPECT_TRUE(dados.ideProcessoIRRFInst() && dados.ideProcessoFGTSInst() &&
              dados.ideProcessoSINDInst());
  EXPECT_EQ(e.InfoRubrica.DadosRubrica().IdeProcessoSIND().Count(), 0);
}

TEST(S1010, BlankSuspensionCodeIsNotWrittenCpProcessesComeFirst) {
  TEvtTabRubrica e(nullptr);
  PreencherComum(e, Operacao::Inclusao, 3);
  e.InfoRubrica.ideRubrica = {"1001", "KV01", "2019-01", ""};
  TDadosRubrica& dados = e.InfoRubrica.DadosRubrica();
  // The lists are filled SIND, IRRF, CP, but the document must still write CP, IRRF, SIND. An IRRF
  // suspension code of only spaces is treated as blank and omitted.
  dados.IdeProcessoSIND().Add().nrProc = "10045678920174036100";
  dados.IdeProcessoIRRF().Add() = {"50012345620194036100", "   "};
  dados.IdeProcessoCP().Add().nrProc = "00012345620194036100";
  const std::string xml = Gerar(e);
  EXPECT_FALSE(Contem(xml, "<codSusp>"));
  const auto cp = xml.find("<ideProcessoCP>");
  EXPECT_LT(cp, xml.find("<ideProcessoIRRF>"));
  EXPECT_LT(xml.find("<ideProcessoIRRF>"), xml.find("<ideProcessoSIND>"));
}

TEST(S1010, OneHundredIncomeTaxLawsuitsAlertWithTheListName) {
  TEvtTabRubrica e(nullptr);
  PreencherS1010(e, Operacao::Inclusao);
  auto& lista = e.InfoRubrica.DadosRubrica().IdeProcessoIRRF();
  while (lista.Count() < 100) lista.Add() = lista[0];
  EXPECT_EQ(Ocorrencias(Gerar(e), "<ideProcessoIRRF>"), 100);
  // The alert's description carries the list's tag after "Lista de Processos: ".
  ExpectAlertaUnico(e, "ideProcessoIRRF", "Lista de Processos: ideProcessoIRRF", 99);
}

// --- S-1020

TEST(S1020, InscriptionKindOnlyForSectionTypesTwoToNine) {
  struct Caso {
    const char* tpLotacao;
    tpTpInsc tpInsc;
    const char* esperado;  // nullptr: no tpInsc
  };
  // tpInsc is written for section types 02 to 09 only, so 01 and 10 omit it while nrInsc is always
  // written. For example, "05" with CAEPF gives 3.
  const Caso casos[] = {{"01", tpTpInsc::tiCNPJ, nullptr},
                        {"10", tpTpInsc::tiCNPJ, nullptr},
                        {"02", tpTpInsc::tiCNPJ, "<tpInsc>1</tpInsc>"},
                        {"05", tpTpInsc::tiCAEPF, "<tpInsc>3</tpInsc>"},
                        {"09", tpTpInsc::tiCNO, "<tpInsc>4</tpInsc>"},
                        {"06", tpTpInsc::tiCPF, "<tpInsc>2</tpInsc>"}};
  for (const Caso& c : casos) {
    TevtTabLotacao e(nullptr);
    PreencherS1020(e, Operacao::Inclusao);
    TDadosLotacao& dados = e.infoLotacao.dadosLotacao();
    dados.tpLotacao = c.tpLotacao;
    dados.tpInsc = c.tpInsc;
    dados.nrInsc = "11222333000262";
    const std::string xml = Gerar(e);
    // Searching from dadosLotacao keeps the employer's own tpInsc, written earlier in the
    // document, from matching.
    const auto dadosLotacao = xml.substr(xml.find("<dadosLotacao>"));
    if (c.esperado)
      EXPECT_TRUE(Contem(dadosLotacao, c.esperado)) << c.tpLotacao;
    else
      EXPECT_FALSE(Contem(dadosLotacao, "<tpInsc>")) << c.tpLotacao;
    EXPECT_TRUE(Contem(dadosLotacao, "<nrInsc>11222333000262</nrInsc>")) << c.tpLotacao;
  }
}

TEST(S1020, SectionTypeThatIsNoNumberFailsThatEventWithAClearMessage) {
  // An empty string, letters, mixed text and "0,1" must each raise instead of writing. The message
  // starts with "ID: ", the Id and CR LF, then names the section.
  for (const char* tpLotacao : {"", "AB", "1A", "0,1"}) {
    TevtTabLotacao e(nullptr);
    PreencherS1020(e, Operacao::Inclusao);
    e.infoLotacao.dadosLotacao().tpLotacao = tpLotacao;
    e.SetVersaoDF(V::ve02_04_02);
    try {
      e.GerarXML();
      ADD_FAILURE() << "no failure for \"" << tpLotacao << "\"";
    } catch (const std::exception& erro) {
      EXPECT_EQ(std::string(erro.what()), "ID: " + e.Id + "\r\n S-1020: tpLotacao \"" + tpLotacao +
                                              "\" da lotação \"LOT-FABRICA\" não é um número "
                                              "inteiro");
    }
  }
  // An exclusion writes no section data, so the type is not read.
  TevtTabLotacao exclusao(nullptr);
  // An exclusion writes only ideLotacao, so an invalid type there raises nothing.
  PreencherS1020(exclusao, Operacao::Exclusao);
  exclusao.infoLotacao.dadosLotacao().tpLotacao = "AB";
  EXPECT_TRUE(Contem(Gerar(exclusao), "<exclusao><ideLotacao>"));
}

TEST(S1020, SuspensionCodeKeepsAllFourteenDigits) {
  TevtTabLotacao e(nullptr);
  PreencherS1020(e, Operacao::Inclusao);
  // Surrounding spaces are trimmed from the suspension code and all 14 digits are kept, with no
  // alert.
  e.infoLotacao.dadosLotacao().fPasLotacao.infoProcJudTerceiros().procJudTerceiro[0].codSusp =
      " 98765432109876 ";
  EXPECT_TRUE(Contem(Gerar(e), "<codSusp>98765432109876</codSusp>"));
  EXPECT_TRUE(e.Gerador().ListaDeAlertas.empty());
}

TEST(S1020, PartialContractAndThirdPartyLawsuitsOnlyWhenGiven) {
  TevtTabLotacao e(nullptr);
  PreencherS1020ObraParcial(e, Operacao::Inclusao);
  TDadosLotacao& dados = e.infoLotacao.dadosLotacao();
  // An empty contractor inscription and an emptied lawsuit list each leave their whole group out.
  dados.infoEmprParcial.NrInscContrat.clear();
  dados.fPasLotacao.infoProcJudTerceiros().procJudTerceiro.Clear();
  const std::string xml = Gerar(e);
  EXPECT_FALSE(Contem(xml, "<infoEmprParcial>"));
  EXPECT_FALSE(Contem(xml, "<infoProcJudTerceiros>"));
}

TEST(S1020, OneHundredThirdPartyLawsuitsAlertUnderTheirEnclosingGroup) {
  TevtTabLotacao e(nullptr);
  PreencherS1020(e, Operacao::Inclusao);
  auto& lista = e.infoLotacao.dadosLotacao().fPasLotacao.infoProcJudTerceiros().procJudTerceiro;
  while (lista.Count() < 100) lista.Add() = lista[0];
  EXPECT_EQ(Ocorrencias(Gerar(e), "<procJudTerceiro>"), 100);
  // The alert is named after the enclosing infoProcJudTerceiros group, not the repeated
  // procJudTerceiro element.
  ExpectAlertaUnico(e, "infoProcJudTerceiros", "Lista de Processos Judic. Terceiros", 99);
}

// --- S-1030, S-1035, S-1040

TEST(S1030, WithoutPublicPositionWritesNameAndOccupationOnly) {
  TEvtTabCargo e(nullptr);
  PreencherS1030(e, Operacao::Inclusao);
  EXPECT_TRUE(Contem(Gerar(e),
                     "<dadosCargo><nmCargo>Costureira de maquina reta e overloque</nmCargo>"
                     "<codCBO>763210</codCBO></dadosCargo>"));
}

// Events whose validation fails, to see how each wraps the failure.
template <class E>
class ComValidacaoFalha : public E {
 public:
  // Overrides Validar to always throw. Here it is only reached through events made with a test
  // component, so GerarXML gets as far as validation.
  explicit ComValidacaoFalha(TVrexeSocial* componente) : E(componente) {}

  void Validar(TeSocialSchema) override { throw std::runtime_error("esquema recusou"); }
};

// The S-1040 message starts with the Id alone, while S-1030 starts with "ID: " and the Id. Both
// then have CR LF, a space and the original text.
TEST(TabelaFalhas, FunctionEventWrapsFailuresWithoutTheIdPrefix) {
  auto componente = kvtest::TestComponent(TVersaoeSocial::ve02_04_02);
  ComValidacaoFalha<TEvtTabFuncao> funcao(componente.get());
  PreencherS1040(funcao, Operacao::Inclusao);
  ComValidacaoFalha<TEvtTabCargo> cargo(componente.get());
  PreencherS1030(cargo, Operacao::Inclusao);
  try {
    funcao.GerarXML();
    ADD_FAILURE();
  } catch (const std::exception& erro) {
    EXPECT_EQ(std::string(erro.what()), funcao.Id + "\r\n esquema recusou");
  }
  try {
    cargo.GerarXML();
    ADD_FAILURE();
  } catch (const std::exception& erro) {
    EXPECT_EQ(std::string(erro.what()), "ID: " + cargo.Id + "\r\n esquema recusou");
  }
}

// --- S-1050, S-1060, S-1070, S-1080

TEST(S1050, VariableIntervalWritesKindAndDurationOnly) {
  TEvtTabHorTur e(nullptr);
  PreencherS1050(e, Operacao::Inclusao);
  // Entry 1 is the variable interval. Even with start and end times filled, only kind 2 and
  // duration 15 are written.
  auto& variavel = e.InfoHorContratual.dadosHorContratual().horarioIntervalo[1];
  variavel.iniInterv = "1500";
  variavel.termInterv = "1515";
  EXPECT_TRUE(Contem(Gerar(e),
                     "<horarioIntervalo><tpInterv>2</tpInterv><durInterv>15</durInterv>"
                     "</horarioIntervalo>"));
}

TEST(S1060, RiskFactorsAlertFromOneThousand) {
  // 999 factors give no alert; 1000 give exactly one, with maximum 999, and all 1000 are still
  // written.
  for (int quantidade : {999, 1000}) {
    TEvtTabAmbiente e(nullptr);
    PreencherS1060(e, Operacao::Inclusao);
    auto& lista = e.infoAmbiente.dadosAmbiente().fatorRisco;
    while (lista.Count() < quantidade) lista.Add() = lista[0];
    EXPECT_EQ(Ocorrencias(Gerar(e), "<fatorRisco>"), quantidade);
    if (quantidade == 999)
      EXPECT_TRUE(e.Gerador().ListaDeAlertas.empty());
    else
      ExpectAlertaUnico(e, "fatorRisco", "Lista de Fator de Risco", 999);
  }
}

TEST(S1070, NoteOnlyFrom2402) {
  // observacao is absent in 2.4.01 and written from 2.4.02 on.
  for (auto [layout, escreve] : {std::pair{V::ve02_04_01, false}, std::pair{V::ve02_04_02, true},
                                 std::pair{V::ve02_05_00, true}}) {
    TEvtTabProcesso e(nullptr);
    PreencherS1070(e, Operacao::Inclusao);
    EXPECT_EQ(Contem(Gerar(e, layout), "<observacao>"), escreve) << VersaoeSocialToText(layout);
  }
}

TEST(S1070, AdministrativeProcessWithoutCourtDataWritesItsIndicatorsOnly) {
  TEvtTabProcesso e(nullptr);
  PreencherComum(e, Operacao::Inclusao, 10);
  // An administrative process writes dadosProc with only indMatProc: the authorship indicator set
  // below does not appear, and neither does any court data.
  e.InfoProcesso.ideProcesso = {tpTpProc::tpAdministrativo, "10880123456201911", "2019-01", ""};
  e.InfoProcesso.dadosProc().indAutoria = tpindAutoria::iaOutraEntidade;
  e.InfoProcesso.dadosProc().indMatProc = tpIndMatProc::impOutros;
  EXPECT_TRUE(Contem(Gerar(e), "<dadosProc><indMatProc>99</indMatProc></dadosProc>"));
}

TEST(S1080, RatesAreAlwaysWrittenWithFourDecimals) {
  TEvtTabOperPort e(nullptr);
  PreencherS1080(e, Operacao::Inclusao);
  // Rates are always written with four decimals: fap 1 gives "1.0000" and an adjusted rate of 0
  // gives "0.0000".
  e.InfoOperPortuario.dadosOperPortuario() = {tpAliqRat::arat1, 1, 0};
  EXPECT_TRUE(Contem(Gerar(e),
                     "<aliqRat>1</aliqRat><fap>1.0000</fap>"
                     "<aliqRatAjust>0.0000</aliqRatAjust>"));
}

}  // namespace
