// Admission events: the preliminary record S-2190 and the admission S-2200.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "esocial/events/s2190_adm_prelim.h"
#include "esocial/events/s2200_admissao.h"
#include "tests/esocial/evento_trabalhador_xsd.h"
#include "tests/esocial/lista_limite_teste.h"
#include "tests/support/trabalhador_exemplo.h"

using ::testing::HasSubstr;
using ::testing::Not;
using namespace exemplo;

namespace {

// Each builder returns a filled event owned by a unique_ptr. A null owner gives a write-only
// event, and the instantiations below pass the builders to Montar.
std::unique_ptr<TEvtAdmPrelim> AdmissaoPreliminar(IComponenteeSocial* dono = nullptr) {
  auto evento = std::make_unique<TEvtAdmPrelim>(dono);
  PreencherIdeEvento(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  // The fields are given in order: the worker's CPF, the birth date, then the admission date.
  evento->InfoRegPrelim = {kCpfTrabalhadora, Data(1988, 4, 12), Data(2019, 5, 2)};
  return evento;
}

// estatutario chooses the statutory bond. Only the CLT bond carries the preliminary-record
// receipt.
std::unique_ptr<TEvtAdmissao> Admissao(IComponenteeSocial* dono = nullptr,
                                       bool estatutario = false) {
  auto evento = std::make_unique<TEvtAdmissao>(dono);
  PreencherIdeEvento2(evento->IdeEvento);
  PreencherEmpregador(evento->IdeEmpregador);
  PreencherTrabalhador(evento->Trabalhador);
  if (estatutario) {
    PreencherVinculoEstatutario(evento->Vinculo);
  } else {
    PreencherVinculoCeletista(evento->Vinculo);
    evento->Vinculo.NrRecInfPrelim = "1.1.0000000000098765432";
  }
  return evento;
}

// A rectified admission of a worker taken over from another company, who
// lives abroad, changed CPF and starts on leave.
std::unique_ptr<TEvtAdmissao> AdmissaoPorSucessao(IComponenteeSocial* dono = nullptr) {
  // Starts from the CLT admission and overrides it. The preliminary receipt is cleared because
  // this admission comes by succession.
  auto evento = Admissao(dono);
  PreencherIdeEvento2(evento->IdeEvento, true);
  TTrabalhador& t = evento->Trabalhador;
  t.ExtrangeiroSN = true;
  // The foreign address fields are given in the order of Exterior's members.
  t.Endereco.Exterior = {"063",         "Avenida Corrientes", "1234",    "Piso 3",
                         "San Nicolás", "Buenos Aires",       "C1043AAZ"};
  TVinculo& v = evento->Vinculo;
  v.NrRecInfPrelim.clear();
  v.InfoRegimeTrab.InfoCeletista.TpAdmissao =
      tpTpAdmissao::taTransfPorMotivoSucessaoIncorporacaoCisaoOuFuso;
  v.InfoContrato.Duracao = {tpTpContr::PrazoDeterminado, Data(2020, 5, 1), tpSimNao::tpNao};
  v.InfoContrato.observacoes.Add().observacao = "Transferência por incorporação";
  v.SucessaoVinc.tpInscAnt = tpTpInsc::tiCNPJ;
  v.SucessaoVinc.cnpjEmpregAnt = "33000167000101";
  v.SucessaoVinc.MatricAnt = "A-7781";
  v.SucessaoVinc.dtTransf = Data(2019, 5, 1);
  // The fields of mudancaCPF are given in the order of its members.
  v.mudancaCPF = {"71460238001", "000123", Data(2019, 3, 10), "CPF regularizado"};
  v.Afastamento = {Data(2019, 5, 2), tpMotivosAfastamento::mtvAcidenteDoencaNaoTrabalho};
  return evento;
}

}  // namespace

namespace kvtest {

INSTANTIATE_TEST_SUITE_P(S2190, EventoTrabalhadorXsd,
                         ::testing::ValuesIn(EmTodosOsLeiautes(
                             TTipoEvento::teS2190, {{"Preliminar", Montar(&AdmissaoPreliminar)}})),
                         NomeDoCaso);

// Three S-2200 cases are registered; Montar also fixes Admissao's estatutario argument as false or
// true.
INSTANTIATE_TEST_SUITE_P(
    S2200, EventoTrabalhadorXsd,
    ::testing::ValuesIn(EmTodosOsLeiautes(TTipoEvento::teS2200,
                                          {{"Celetista", Montar(&Admissao, false)},
                                           {"Estatutario", Montar(&Admissao, true)},
                                           {"SucessaoRetificacao", Montar(&AdmissaoPorSucessao)}})),
    NomeDoCaso);

}  // namespace kvtest

// Without Preparar the clock is not fixed, so only the start of the Id is checked.
TEST(TEvtAdmPrelim, WritesTheBodyAndEmptyMandatoryDates) {
  auto evento = AdmissaoPreliminar();
  evento->SetVersaoDF(TVersaoeSocial::ve02_04_02);
  ASSERT_TRUE(evento->GerarXML());
  EXPECT_THAT(evento->XML(), HasSubstr("<evtAdmPrelim Id=\"ID1042520110000"));
  EXPECT_THAT(evento->XML(), HasSubstr("<ideEvento><tpAmb>2</tpAmb><procEmi>1</procEmi>"));
  EXPECT_THAT(evento->XML(),
              HasSubstr("<infoRegPrelim><cpfTrab>52998224725</cpfTrab><dtNascto>1988-04-12"
                        "</dtNascto><dtAdm>2019-05-02</dtAdm></infoRegPrelim>"));

  // Emptied dates are still written as empty elements. This raises two alerts, the first naming
  // dtNascto and the second saying no value was given.
  evento->InfoRegPrelim.dtNascto = {};
  evento->InfoRegPrelim.dtAdm = {};
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("<dtNascto/><dtAdm/>"));
  ASSERT_EQ(evento->Gerador().ListaDeAlertas.size(), 2u);
  EXPECT_THAT(evento->Gerador().ListaDeAlertas[0], HasSubstr("dtNascto"));
  EXPECT_THAT(evento->Gerador().ListaDeAlertas[1], HasSubstr("Nenhum valor informado"));
}

// The receipt is written only when the event is a rectification and a receipt is given. An empty
// receipt is omitted even for a rectification.
TEST(TEvtAdmissao, ReceiptOnlyForARectification) {
  struct Caso {
    tpIndRetificacao indRetif;
    std::string recibo;
    bool escrito;
  } casos[] = {
      {tpIndRetificacao::ireOriginal, kReciboAnterior, false},
      {tpIndRetificacao::ireRetificacao, kReciboAnterior, true},
      {tpIndRetificacao::ireRetificacao, "", false},
  };
  for (const Caso& c : casos) {
    auto evento = Admissao();
    evento->IdeEvento.indRetif = c.indRetif;
    evento->IdeEvento.NrRecibo = c.recibo;
    evento->GerarXML();
    EXPECT_EQ(evento->XML().find("<nrRecibo>") != std::string::npos, c.escrito) << c.recibo;
  }
}

// With category 901 and the NIS cleared, birth data and nisTrab are still written, the latter as
// an empty element.
TEST(TEvtAdmissao, BirthAndNisAlwaysWhateverTheCategory) {
  auto evento = Admissao();
  evento->Vinculo.InfoContrato.CodCateg = 901;
  evento->Trabalhador.NisTrab.clear();
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("<cpfTrab>52998224725</cpfTrab><nisTrab/>"));
  EXPECT_THAT(evento->XML(), HasSubstr("<nascimento><dtNascto>1988-04-12</dtNascto>"));
  EXPECT_THAT(evento->XML(), HasSubstr("<indPriEmpr>N</indPriEmpr>"));
}

// The preliminary receipt follows tpRegPrev when set. Once cleared, the element is absent.
TEST(TEvtAdmissao, PreliminaryReceiptOnlyWhenGiven) {
  auto evento = Admissao();
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), HasSubstr("<tpRegPrev>1</tpRegPrev><nrRecInfPrelim>1.1."
                                       "0000000000098765432</nrRecInfPrelim><cadIni>N</cadIni>"));
  evento->Vinculo.NrRecInfPrelim.clear();
  evento->GerarXML();
  EXPECT_THAT(evento->XML(), Not(HasSubstr("nrRecInfPrelim")));
}

// The case checks filiacaoSindical against its maximum of 2 with the description "Lista de
// Filiação Sindical". The filler empties the admission's list before adding n unions.
INSTANTIATE_TEST_SUITE_P(S2200, ListaRepetida,
                         ::testing::Values(ListaCase{
                             "filiacaoSindical", 2, "Lista de Filiação Sindical",
                             [](int n) {
                               auto evento = Admissao();
                               auto& lista = evento->Vinculo.InfoContrato.FiliacaoSindical;
                               // Clearing first makes n the exact count, whatever unions the CLT
                               // bond filler added.
                               lista.Clear();
                               for (int i = 0; i < n; ++i)
                                 lista.Add().CnpjSindTrab = "45997418000153";
                               return EscritaDoEvento(*evento);
                             },
                             "evtAdmissao-v02_04_01.xsd", nullptr, "<infoContrato>"}),
                         NomeDaLista);
