// Beneficiary registration S-2400: the beneficiary and the benefit's start,
// change and end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s2400_cd_ben_pr_rp.h"
#include "tests/esocial/evento_trabalhador_xsd.h"
#include "tests/support/trabalhador_exemplo.h"

using ::testing::HasSubstr;
using namespace exemplo;

namespace {

// One benefit number shared by start, change and end, so all three refer to the same benefit.
constexpr const char* kNrBeneficio = "2020000187";

// Base for every other builder: beneficiary, birth, Brazilian address and plan type, but no
// benefit group, so infoBeneficio holds only tpPlanRP. The owner may stay null when a test only
// generates XML.
std::unique_ptr<TEvtCdBenPrRP> Beneficiario(IComponenteeSocial* dono = nullptr) {
  auto evento = std::make_unique<TEvtCdBenPrRP>(dono);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  evento->ideBenef.cpfBenef = "86204975102";
  evento->ideBenef.nmBenefic = "Benedita Conceição Rocha";
  TDadosBenef& dados = evento->ideBenef.dadosBenef;
  PreencherNascimento(dados.dadosNasc);
  dados.dadosNasc.dtNascto = Data(1955, 11, 30);
  dados.dadosNasc.NmMae = "Rosa Conceição";
  // Leaves the father's name empty, whatever the helper set.
  dados.dadosNasc.NmPai.clear();
  PreencherEnderecoBrasil(dados.endereco.Brasil);
  evento->infoBeneficio.tpPlanRP = tpPlanRP::prpPlanoFinanceiro;
  return evento;
}

// Start and change share the TBeneficio type, so one helper fills either group; only tpBenef,
// number, start date and amount are set.
void PreencherBeneficio(TBeneficio& b, double valor) {
  b.tpBenef = 1;
  b.nrBenefic = kNrBeneficio;
  b.dtIniBenef = Data(2020, 1, 1);
  b.vrBenef = valor;
}

// A retired servant's pension starts.
std::unique_ptr<TEvtCdBenPrRP> Inicio(IComponenteeSocial* dono = nullptr) {
  auto evento = Beneficiario(dono);
  PreencherBeneficio(evento->infoBeneficio.iniBeneficio(), 4875.32);
  return evento;
}

// A survivor's pension paid to a widow living abroad.
std::unique_ptr<TEvtCdBenPrRP> PensaoPorMorte(IComponenteeSocial* dono = nullptr) {
  auto evento = Beneficiario(dono);
  // The first field is written as paisResid, 245 here. The test expects exterior right after the
  // opening endereco tag, even though Beneficiario filled the Brazilian address.
  evento->ideBenef.dadosBenef.endereco.Exterior = {"245",   "Rua Augusta", "120",     "3.º Esq.",
                                                   "Baixa", "Lisboa",      "1100-053"};
  TBeneficio& pensao = evento->infoBeneficio.iniBeneficio();
  PreencherBeneficio(pensao, 3210.00);
  // Type 11 replaces the 1 set by PreencherBeneficio. infoPenMorte takes the quota id and a CPF,
  // written as idQuota and cpfInst.
  pensao.tpBenef = 11;
  pensao.infoPenMorte() = {"QUOTA-01", "15350946056"};
  return evento;
}

std::unique_ptr<TEvtCdBenPrRP> Alteracao(IComponenteeSocial* dono = nullptr) {
  auto evento = Beneficiario(dono);
  PreencherIdeEvento2(evento->IdeEvento, true);
  PreencherBeneficio(evento->infoBeneficio.altBeneficio(), 5120.00);
  return evento;
}

std::unique_ptr<TEvtCdBenPrRP> Termino(IComponenteeSocial* dono = nullptr) {
  auto evento = Beneficiario(dono);
  // The fields in order are tpBenef 1, nrBenefic, dtFimBenef and mtvFim 1.
  evento->infoBeneficio.fimBeneficio() = {1, kNrBeneficio, Data(2021, 6, 30), 1};
  return evento;
}

// Cuts from the opening tag through the closing one; 16 is the length of "</infoBeneficio>". Both
// tags must be present in the XML.
std::string InfoBeneficio(const std::string& xml) {
  const auto ini = xml.find("<infoBeneficio>");
  const auto fim = xml.find("</infoBeneficio>");
  return xml.substr(ini, fim + 16 - ini);
}

}  // namespace

namespace kvtest {

// Each named builder, wrapped by Montar, becomes one case for every layout EmTodosOsLeiautes
// returns, tied to event type S-2400. NomeDoCaso names the instances.
INSTANTIATE_TEST_SUITE_P(S2400, EventoTrabalhadorXsd,
                         ::testing::ValuesIn(EmTodosOsLeiautes(
                             TTipoEvento::teS2400, {{"SomenteBeneficiario", Montar(&Beneficiario)},
                                                    {"Inicio", Montar(&Inicio)},
                                                    {"PensaoPorMorte", Montar(&PensaoPorMorte)},
                                                    {"Alteracao", Montar(&Alteracao)},
                                                    {"Termino", Montar(&Termino)}})),
                         NomeDoCaso);

}  // namespace kvtest

// The expected name lacks the accents of the input, so the generated XML drops them.
TEST(TEvtCdBenPrRP, BeneficiaryWithBirthUnderDadosNascAndItsAddress) {
  auto evento = Inicio();
  evento->GerarXML();
  EXPECT_THAT(evento->XML(),
              HasSubstr("<ideBenef><cpfBenef>86204975102</cpfBenef><nmBenefic>Benedita Conceicao "
                        "Rocha</nmBenefic><dadosBenef><dadosNasc><dtNascto>1955-11-30</dtNascto>"));
  EXPECT_THAT(evento->XML(), HasSubstr("</dadosNasc><endereco><brasil><tpLograd>R</tpLograd>"));

  auto exterior = PensaoPorMorte();
  exterior->GerarXML();
  EXPECT_THAT(exterior->XML(), HasSubstr("<endereco><exterior><paisResid>245</paisResid>"));
}

// With no group read, infoBeneficio carries only tpPlanRP, where code 1 stands for
// prpPlanoFinanceiro.
TEST(TEvtCdBenPrRP, BenefitGroupsOnlyOnceRead) {
  auto nenhum = Beneficiario();
  nenhum->GerarXML();
  EXPECT_EQ(InfoBeneficio(nenhum->XML()), "<infoBeneficio><tpPlanRP>1</tpPlanRP></infoBeneficio>");

  auto inicio = Inicio();
  inicio->GerarXML();
  EXPECT_EQ(InfoBeneficio(inicio->XML()),
            "<infoBeneficio><tpPlanRP>1</tpPlanRP><iniBeneficio><tpBenef>1</tpBenef>"
            "<nrBenefic>2020000187</nrBenefic><dtIniBenef>2020-01-01</dtIniBenef>"
            "<vrBenef>4875.32</vrBenef></iniBeneficio></infoBeneficio>");

  // Reading the change group is enough to write it, with its mandatory
  // elements empty.
  inicio->infoBeneficio.altBeneficio();
  inicio->GerarXML();
  EXPECT_THAT(InfoBeneficio(inicio->XML()),
              HasSubstr("</iniBeneficio><altBeneficio><tpBenef>0</tpBenef><nrBenefic/>"
                        "<dtIniBenef/><vrBenef>0.00</vrBenef></altBeneficio>"));
  // Two alerts, matching the two elements written empty, nrBenefic and dtIniBenef.
  EXPECT_EQ(inicio->Gerador().ListaDeAlertas.size(), 2u);
}

// The survivor's pension is set only in iniBeneficio, while change and end are filled too.
// infoPenMorte must appear once, which find equal to rfind proves.
TEST(TEvtCdBenPrRP, SurvivorsPensionOnlyInTheBenefitThatHasIt) {
  auto evento = PensaoPorMorte();
  PreencherBeneficio(evento->infoBeneficio.altBeneficio(), 3300.00);
  evento->infoBeneficio.fimBeneficio() = {11, kNrBeneficio, Data(2022, 1, 31), 2};
  evento->GerarXML();
  const std::string info = InfoBeneficio(evento->XML());
  EXPECT_THAT(info, HasSubstr("<vrBenef>3210.00</vrBenef><infoPenMorte><idQuota>QUOTA-01</idQuota>"
                              "<cpfInst>15350946056</cpfInst></infoPenMorte></iniBeneficio>"));
  EXPECT_THAT(info, HasSubstr("<vrBenef>3300.00</vrBenef></altBeneficio><fimBeneficio><tpBenef>11"
                              "</tpBenef><nrBenefic>2020000187</nrBenefic><dtFimBenef>2022-01-31"
                              "</dtFimBenef><mtvFim>2</mtvFim></fimBeneficio>"));
  EXPECT_EQ(info.find("<infoPenMorte>"), info.rfind("<infoPenMorte>"));
}
