// Leave event S-2230: start, rectification and end chosen by their dates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s2230_afast_temp.h"
#include "tests/esocial/evento_trabalhador_xsd.h"
#include "tests/esocial/lista_limite_teste.h"
#include "tests/support/trabalhador_exemplo.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;
using namespace exemplo;

namespace {

// Shared base for every S-2230 case, filling identification, employer and bond with no leave data.
// Which of the start and end groups is written depends on which dates are set afterwards.
std::unique_ptr<TEvtAfastTemp> Afastamento(IComponenteeSocial* dono = nullptr) {
  auto evento = std::make_unique<TEvtAfastTemp>(dono);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  PreencherIdeVinculo(evento->IdeVinculo);
  return evento;
}

// Appends one certificate with the given CID and day count and a fixed issuer. infoAtestado()
// gives the list that Add extends, so repeated calls add several certificates.
void AdicionarAtestado(TiniAfastamento& ini, const std::string& cid, int dias) {
  TinfoAtestadoItem& atestado = ini.infoAtestado().Add();
  atestado.codCID = cid;
  atestado.qtDiasAfast = dias;
  atestado.Emitente() = {"Dr. João Batista Moreira", tpIdeOC::idCRM, "123456", "SP"};
}

// Sick leave beyond 15 days for an illness unrelated to work.
std::unique_ptr<TEvtAfastTemp> InicioDoenca(IComponenteeSocial* dono = nullptr) {
  auto evento = Afastamento(dono);
  TiniAfastamento& ini = evento->infoAfastamento.iniAfastamento;
  // The start date is what makes iniAfastamento be written. This reason is expected as code 03.
  ini.DtIniAfast = Data(2020, 2, 10);
  ini.codMotAfast = tpMotivosAfastamento::mtvAcidenteDoencaNaoTrabalho;
  ini.infoMesmoMtv = tpSimNao::tpNao;
  ini.tpAcidTransito = tpTpAcidTransito::tpatNao;
  ini.Observacao = "Afastamento superior a 15 dias";
  AdicionarAtestado(ini, "M545", 30);
  return evento;
}

// A work accident on the road.
std::unique_ptr<TEvtAfastTemp> InicioAcidenteTransito(IComponenteeSocial* dono = nullptr) {
  auto evento = InicioDoenca(dono);
  TiniAfastamento& ini = evento->infoAfastamento.iniAfastamento;
  // The reason changes to code 01, and a collision is written as tpAcidTransito 2. Everything
  // else, the certificate included, comes from the illness case.
  ini.codMotAfast = tpMotivosAfastamento::mtvAcidenteDoencaTrabalho;
  ini.tpAcidTransito = tpTpAcidTransito::tpatColisao;
  return evento;
}

// A worker without NIS: the schema takes nisTrab as optional, so it is left
// out without an alert.
std::unique_ptr<TEvtAfastTemp> InicioSemNis(IComponenteeSocial* dono = nullptr) {
  auto evento = InicioDoenca(dono);
  // An empty NIS is left out with no alert, as WorkerWithoutNisLeavesItOut checks.
  evento->IdeVinculo.nisTrab.clear();
  return evento;
}

std::unique_ptr<TEvtAfastTemp> InicioCessao(IComponenteeSocial* dono = nullptr) {
  auto evento = Afastamento(dono);
  TiniAfastamento& ini = evento->infoAfastamento.iniAfastamento;
  ini.DtIniAfast = Data(2020, 4, 1);
  ini.codMotAfast = tpMotivosAfastamento::mtvCessaoRequisicao;
  // The assignment is expected as infoCessao with cnpjCess and infOnus 2 under reason 14.
  ini.infoCessao = {"33000167000101", tpInfOnus::ocCessionario};
  return evento;
}

std::unique_ptr<TEvtAfastTemp> InicioMandatoSindical(IComponenteeSocial* dono = nullptr) {
  auto evento = Afastamento(dono);
  TiniAfastamento& ini = evento->infoAfastamento.iniAfastamento;
  ini.DtIniAfast = Data(2020, 5, 4);
  ini.codMotAfast = tpMotivosAfastamento::mtvMandatoSindical;
  // The union mandate, with the union as payer, is expected as infoMandSind with infOnusRemun 2.
  ini.infoMandSind = {kCnpjSindicato, tpOnusRemun::orSindicato};
  return evento;
}

// The sick leave again, its start date corrected after an administrative review.
std::unique_ptr<TEvtAfastTemp> Retificacao(IComponenteeSocial* dono = nullptr) {
  auto evento = InicioDoenca(dono);
  // Refills the identification with the flag set, moves the start one day later and adds
  // infoRetif, expected as origRetif 2 and tpProc 1.
  PreencherIdeEvento2(evento->IdeEvento, true);
  evento->infoAfastamento.iniAfastamento.DtIniAfast = Data(2020, 2, 11);
  evento->infoAfastamento.infoRetif = {2, tpTpProc::tpAdministrativo, "00123456720208260100"};
  return evento;
}

std::unique_ptr<TEvtAfastTemp> Termino(IComponenteeSocial* dono = nullptr) {
  auto evento = Afastamento(dono);
  // Only the end date is set, so fimAfastamento is the only group written.
  evento->infoAfastamento.fimAfastamento.dtTermAfast = Data(2020, 3, 10);
  return evento;
}

// Maternity leave sent once its end is known.
std::unique_ptr<TEvtAfastTemp> InicioETermino(IComponenteeSocial* dono = nullptr) {
  auto evento = Afastamento(dono);
  TiniAfastamento& ini = evento->infoAfastamento.iniAfastamento;
  ini.DtIniAfast = Data(2020, 6, 1);
  // Both dates are set, so both groups appear in one event, and the reason is expected as code 17.
  ini.codMotAfast = tpMotivosAfastamento::mtvLicencaMaternidade120Dias;
  ini.infoMesmoMtv = tpSimNao::tpSim;
  evento->infoAfastamento.fimAfastamento.dtTermAfast = Data(2020, 9, 28);
  return evento;
}

// Cuts from the start of the opening tag to the end of the closing tag. 18 is the length of
// "</infoAfastamento>", so the closing tag is kept, and both tags must be present in the XML.
std::string Corpo(const std::string& xml) {
  const auto ini = xml.find("<infoAfastamento");
  const auto fim = xml.find("</infoAfastamento>");
  return xml.substr(ini, fim + 18 - ini);
}

}  // namespace

namespace kvtest {

INSTANTIATE_TEST_SUITE_P(S2230, EventoTrabalhadorXsd,
                         ::testing::ValuesIn(EmTodosOsLeiautes(
                             TTipoEvento::teS2230,
                             {{"InicioDoenca", Montar(&InicioDoenca)},
                              {"InicioAcidenteTransito", Montar(&InicioAcidenteTransito)},
                              {"InicioSemNis", Montar(&InicioSemNis)},
                              {"InicioCessao", Montar(&InicioCessao)},
                              {"InicioMandatoSindical", Montar(&InicioMandatoSindical)},
                              {"Retificacao", Montar(&Retificacao)},
                              {"Termino", Montar(&Termino)},
                              {"InicioETermino", Montar(&InicioETermino)}})),
                         NomeDoCaso);

}  // namespace kvtest

TEST(TEvtAfastTemp, PartsChosenByTheirDates) {
  struct Caso {
    const char* nome;
    // A plain function pointer is enough because every builder shares one signature, and each is
    // called with a null owner.
    std::unique_ptr<TEvtAfastTemp> (*montar)(IComponenteeSocial*);
    std::string corpo;
  } casos[] = {
      {"end only", Termino,
       "<infoAfastamento><fimAfastamento><dtTermAfast>2020-03-10</dtTermAfast></fimAfastamento>"
       "</infoAfastamento>"},
      {"start and end", InicioETermino,
       "<infoAfastamento><iniAfastamento><dtIniAfast>2020-06-01</dtIniAfast>"
       "<codMotAfast>17</codMotAfast></iniAfastamento><fimAfastamento>"
       "<dtTermAfast>2020-09-28</dtTermAfast></fimAfastamento></infoAfastamento>"},
      {"rectification", Retificacao,
       "</iniAfastamento><infoRetif><origRetif>2</origRetif><tpProc>1</tpProc>"
       "<nrProc>00123456720208260100</nrProc></infoRetif></infoAfastamento>"},
      {"work-unrelated illness", InicioDoenca,
       "<codMotAfast>03</codMotAfast><infoMesmoMtv>N</infoMesmoMtv>"
       "<observacao>Afastamento superior a 15 dias</observacao><infoAtestado><codCID>M545</codCID>"
       "<qtdDiasAfast>30</qtdDiasAfast><emitente><nmEmit>Dr. Joao Batista Moreira</nmEmit>"
       "<ideOC>1</ideOC><nrOc>123456</nrOc><ufOC>SP</ufOC></emitente></infoAtestado>"
       "</iniAfastamento>"},
      {"road accident", InicioAcidenteTransito,
       "<codMotAfast>01</codMotAfast><infoMesmoMtv>N</infoMesmoMtv>"
       "<tpAcidTransito>2</tpAcidTransito><observacao>"},
      {"assignment", InicioCessao,
       "<codMotAfast>14</codMotAfast><infoCessao><cnpjCess>33000167000101</cnpjCess>"
       "<infOnus>2</infOnus></infoCessao></iniAfastamento>"},
      {"union mandate", InicioMandatoSindical,
       "<infoMandSind><cnpjSind>60701190000104</cnpjSind><infOnusRemun>2</infOnusRemun>"
       "</infoMandSind></iniAfastamento>"},
  };
  // Only the infoAfastamento part is searched. The illness case expects the issuer's name with its
  // accented letter written unaccented, so that conversion is part of what is checked.
  for (const Caso& c : casos) {
    auto evento = c.montar(nullptr);
    evento->GerarXML();
    EXPECT_THAT(Corpo(evento->XML()), HasSubstr(c.corpo)) << c.nome;
  }
}

TEST(TEvtAfastTemp, WorkerWithoutNisLeavesItOut) {
  auto evento = InicioSemNis();
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), ::testing::Not(HasSubstr("nisTrab")));
  // Besides omitting nisTrab, generation must raise no alert for it.
  EXPECT_TRUE(evento->Gerador().ListaDeAlertas.empty());
}

TEST(TEvtAfastTemp, NothingGivenLeavesAnEmptyGroup) {
  auto evento = Afastamento();
  // A time of day on the zero date is no date.
  evento->infoAfastamento.iniAfastamento.DtIniAfast.value = 0.5;
  // A burden set without a start date writes no infoCessao, so the group is expected to be empty.
  evento->infoAfastamento.iniAfastamento.infoCessao.infOnus = tpInfOnus::ocCedente;
  evento->GerarXML();
  EXPECT_EQ(Corpo(evento->XML()), "<infoAfastamento></infoAfastamento>");
}

TEST(TEvtAfastTemp, CertificatesWithoutIssuerAndOmittedCid) {
  auto evento = InicioDoenca();
  // The second certificate has only a day count, so it is expected right after the first with no
  // codCID and no emitente.
  TinfoAtestadoItem& semEmitente = evento->infoAfastamento.iniAfastamento.infoAtestado().Add();
  semEmitente.qtDiasAfast = 5;
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("</infoAtestado><infoAtestado><qtdDiasAfast>5</qtdDiasAfast>"
                                       "</infoAtestado></iniAfastamento>"));
}

INSTANTIATE_TEST_SUITE_P(S2230, ListaRepetida,
                         ::testing::Values(ListaCase{
                             "infoAtestado", 9, "Lista de Informações de Atestados",
                             [](int n) {
                               // The single certificate added by InicioDoenca is cleared, then n
                               // are added with day counts 1 to n, so the count is exact.
                               auto evento = InicioDoenca();
                               TiniAfastamento& ini = evento->infoAfastamento.iniAfastamento;
                               ini.infoAtestado().Clear();
                               for (int i = 1; i <= n; ++i) AdicionarAtestado(ini, "M545", i);
                               return EscritaDoEvento(*evento);
                             },
                             "evtAfastTemp-v02_04_01.xsd", nullptr,
                             "<infoAfastamento><iniAfastamento>"}),
                         NomeDaLista);
