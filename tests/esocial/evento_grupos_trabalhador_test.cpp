// Worker and contract group writers: the event-kind and layout switches and
// the groups left out when their condition fails.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/esocial/evento_teste.h"

namespace {

using V = TVersaoeSocial;

// True for an opening tag or a self-closed empty element; a tag carrying attributes would match
// neither form.
bool Tem(const std::string& xml, const std::string& tag) {
  return xml.find("<" + tag + ">") != std::string::npos ||
         xml.find("<" + tag + "/>") != std::string::npos;
}

// Alerts name the field as "/tag(" in their ID part, so this finds an alert about the tag whatever
// its message.
bool TemAlertaDe(const TEventoTeste& evento, const std::string& tag) {
  for (const auto& a : evento.Alertas())
    if (a.find("/" + tag + "(") != std::string::npos) return true;
  return false;
}

// A worker with the fields these tests check filled in, except nisTrab, which stays empty so the
// tests can see where it is required.
TTrabalhador Trabalhador() {
  TTrabalhador t;
  t.CpfTrab = "12345678901";
  t.NmTrab = "Maria";
  t.Sexo = "F";
  t.RacaCor = 1;
  t.EstCiv = 2;
  t.GrauInstr = "07";
  t.Nascimento.dtNascto = TDateTime::FromDate(1990, 5, 1);
  t.Nascimento.PaisNascto = "105";
  t.Nascimento.PaisNac = "105";
  t.InfoDeficiencia.DefFisica = tpSimNao::tpSim;
  t.InfoDeficiencia.DefVisual = tpSimNao::tpNao;
  t.InfoDeficiencia.DefAuditiva = tpSimNao::tpNao;
  t.InfoDeficiencia.DefMental = tpSimNao::tpNao;
  t.InfoDeficiencia.DefIntelectual = tpSimNao::tpNao;
  t.InfoDeficiencia.ReabReadap = tpSimNao::tpNao;
  t.Aposentadoria.TrabAposent = tpSimNao::tpSim;
  return t;
}

// --- GerarTrabalhador by event kind and layout.

struct TrabalhadorCase {
  const char* nome;
  // Event kind, passed as the writer's last argument.
  int tipo;
  const char* grupo;
  int codCateg;
  V versao;
  // Tags that must appear, as an opening tag or an empty element; each tag in ausentes must appear
  // in neither form.
  std::vector<std::string> presentes;
  std::vector<std::string> ausentes;
};

void PrintTo(const TrabalhadorCase& c, std::ostream* os) {
  *os << c.nome;
}

class TrabalhadorPorTipo : public ::testing::TestWithParam<TrabalhadorCase> {};

// The worker is the same in every case; only kind, group name, category and layout change.
TEST_P(TrabalhadorPorTipo, WritesTheGroupsOfItsEvent) {
  const TrabalhadorCase& c = GetParam();
  TEventoTeste evento(c.versao);
  TTrabalhador t = Trabalhador();
  evento.GerarTrabalhador(t, c.grupo, c.codCateg, c.tipo);
  const std::string xml = evento.Saida();
  EXPECT_TRUE(xml.starts_with(std::string("<") + c.grupo + ">")) << xml;
  for (const auto& tag : c.presentes) EXPECT_TRUE(Tem(xml, tag)) << tag << " in " << xml;
  for (const auto& tag : c.ausentes) EXPECT_FALSE(Tem(xml, tag)) << tag << " in " << xml;
  // An empty nisTrab is reported only where it is mandatory.
  EXPECT_EQ(TemAlertaDe(evento, "nisTrab"), Tem(xml, "nisTrab"));
}

// Kind 1 never writes cpfTrab and in 2.4.01 also lacks nascimento, which it gains from 2.4.02;
// under kind 3, category 901 drops nisTrab, infoCota, aposentadoria and indPriEmpr, while category
// 101 keeps nisTrab.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TrabalhadorPorTipo,
    ::testing::Values(
        TrabalhadorCase{"S2205Layout240401",
                        1,
                        "dadosTrabalhador",
                        0,
                        V::ve02_04_01,
                        {"nisTrab", "aposentadoria", "infoCota", "contato"},
                        {"cpfTrab", "nascimento", "indPriEmpr"}},
        TrabalhadorCase{"S2205Layout240402",
                        1,
                        "dadosTrabalhador",
                        0,
                        V::ve02_04_02,
                        {"nascimento", "aposentadoria"},
                        {"cpfTrab"}},
        TrabalhadorCase{"S2205Layout250000",
                        1,
                        "dadosTrabalhador",
                        0,
                        V::ve02_05_00,
                        {"nascimento", "aposentadoria"},
                        {"cpfTrab"}},
        TrabalhadorCase{
            "S2200",
            2,
            "trabalhador",
            0,
            V::ve02_04_01,
            {"cpfTrab", "nisTrab", "indPriEmpr", "nascimento", "aposentadoria", "infoCota"},
            {}},
        TrabalhadorCase{"S2300Category901",
                        3,
                        "trabalhador",
                        901,
                        V::ve02_05_00,
                        {"cpfTrab", "infoDeficiencia", "nascimento"},
                        {"nisTrab", "infoCota", "aposentadoria", "indPriEmpr"}},
        TrabalhadorCase{"S2300Category101", 3, "trabalhador", 101, V::ve02_05_00, {"nisTrab"}, {}}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(Trabalhador, MaritalStatusOnlyFromOneToFive) {
  // 0 and 6 sit just outside the range and 1 and 5 are its bounds; estCiv appears only for the
  // bounds.
  for (int estCiv : {0, 1, 5, 6}) {
    TEventoTeste evento;
    TTrabalhador t = Trabalhador();
    t.EstCiv = estCiv;
    evento.GerarTrabalhador(t, "trabalhador", 0, 2);
    const std::string xml = evento.Saida();
    EXPECT_EQ(Tem(xml, "estCiv"), estCiv >= 1 && estCiv <= 5) << estCiv;
  }
}

// Only the six flags set to No decide: DefMotora set to yes and an observation are not enough to
// write the group.
TEST(InfoDeficiencia, LeftOutWhenTheSixFlagsAreNo) {
  TEventoTeste evento;
  TInfoDeficiencia d;
  d.DefFisica = d.DefVisual = d.DefAuditiva = d.DefMental = d.DefIntelectual = d.ReabReadap =
      tpSimNao::tpNao;
  d.DefMotora = tpSimNao::tpSim;
  d.Observacao = "motora";
  evento.GerarInfoDeficiencia(d, 2);
  EXPECT_EQ(evento.Saida(), "");
}

// The true second argument picks the exterior subgroup, written in the order paisResid, dscLograd,
// nrLograd, nmCid.
TEST(Endereco, ForeignFlagChoosesTheForeignAddress) {
  TEventoTeste evento;
  TEndereco endereco;
  endereco.Exterior.PaisResid = "249";
  endereco.Exterior.DscLograd = "Main St";
  endereco.Exterior.NrLograd = "1";
  endereco.Exterior.NmCid = "Boston";
  evento.GerarEndereco(endereco, true);
  EXPECT_EQ(evento.Saida(),
            "<endereco><exterior><paisResid>249</paisResid><dscLograd>Main St</dscLograd>"
            "<nrLograd>1</nrLograd><nmCid>Boston</nmCid></exterior></endereco>");
}

// The Complemento field is written under the tag complem.
TEST(LocalTrabInterm, SpellsTheComplementComplem) {
  TEventoTeste evento;
  TBrasil local;
  local.TpLograd = "R";
  local.DscLograd = "Flores";
  local.NrLograd = "10";
  local.Complemento = "fundos";
  local.Cep = "01001000";
  local.CodMunic = 3550308;
  local.UF = tpuf::ufSP;
  evento.GerarLocalTrabInterm(local);
  EXPECT_EQ(evento.Saida(),
            "<localTrabInterm><tpLograd>R</tpLograd><dscLograd>Flores</dscLograd>"
            "<nrLograd>10</nrLograd><complem>fundos</complem><cep>01001000</cep>"
            "<codMunic>3550308</codMunic><uf>SP</uf></localTrabInterm>");
  // With tpLograd empty the whole group is left out; the reused event shows only this call's
  // output.
  local.TpLograd.clear();
  evento.GerarLocalTrabInterm(local);
  EXPECT_EQ(evento.Saida(), "");
}

// --- Bond and contract.

TEST(Vinculo, ContractChangeHoldsOnlyTheSocialSecurityRegime) {
  // Kind 3 writes only tpRegPrev, rpRPPS as 2; the matricula and the regime data set above are
  // left out.
  TEventoTeste evento;
  TVinculo v;
  v.Matricula = "M1";
  v.TpRegPrev = tpTpRegPrev::rpRPPS;
  v.InfoRegimeTrab.InfoCeletista.cnpjSindCategProf = "12345678000199";
  evento.GerarVinculo(v, 3);
  EXPECT_EQ(evento.Saida(), "<vinculo><tpRegPrev>2</tpRegPrev></vinculo>");
}

// Without cnpjSindCategProf nothing is written, even with the temporary-work and apprentice
// subgroups filled in.
TEST(InfoCeletista, NoUnionNumberNoGroupAndNoSubgroups) {
  TEventoTeste evento;
  TInfoCeletista c;
  c.DtAdm = TDateTime::FromDate(2019, 1, 2);
  c.TrabTemporario.hipLeg = 1;
  c.aprend.NrInsc = "12345678000199";
  evento.GerarInfoCeletista(c);
  EXPECT_EQ(evento.Saida(), "");
}

// Month 7 is padded to 07 and 12 stays 12, while 13 and 0 drop dtBase; cnpjSindCategProf is set so
// that the group itself is written.
TEST(InfoCeletista, BaseMonthWrittenWithTwoDigitsOnlyWhenAMonth) {
  for (auto [mes, esperado] :
       {std::pair{7, "<dtBase>07</dtBase>"}, std::pair{12, "<dtBase>12</dtBase>"},
        std::pair{13, ""}, std::pair{0, ""}}) {
    TEventoTeste evento;
    TInfoCeletista c;
    c.cnpjSindCategProf = "12345678000199";
    c.dtBase = mes;
    evento.GerarInfoCeletista(c);
    const std::string xml = evento.Saida();
    if (*esperado)
      EXPECT_NE(xml.find(esperado), std::string::npos) << mes;
    else
      EXPECT_FALSE(Tem(xml, "dtBase")) << mes;
  }
}

// With a fixed-term contract, clauAssec is written for kinds 1 and 2 but not for kind 3.
TEST(Duracao, SecurityClauseOnlyForFixedTermAdmissions) {
  TDuracao d;
  d.TpContr = tpTpContr::PrazoDeterminado;
  d.dtTerm = TDateTime::FromDate(2019, 12, 31);
  d.clauAssec = tpSimNao::tpNao;
  for (int tipo : {1, 2, 3}) {
    TEventoTeste evento;
    evento.GerarDuracao(d, tipo);
    EXPECT_EQ(Tem(evento.Saida(), "clauAssec"), tipo != 3) << tipo;
  }
  TEventoTeste evento;
  // An indeterminate contract with an empty end date writes only tpContr, as 1.
  d.TpContr = tpTpContr::PrazoIndeterminado;
  d.dtTerm = TDateTime();
  evento.GerarDuracao(d, 2);
  EXPECT_EQ(evento.Saida(), "<duracao><tpContr>1</tpContr></duracao>");
}

class HorContratualPorJornada : public ::testing::TestWithParam<tpTpRegJor> {};

// Category 101, kind 2 and 44 weekly hours stay fixed; only the regime changes, and horContratual
// appears only under rjSubmetidosHorarioTrabalho.
TEST_P(HorContratualPorJornada, OnlyForWorkersUnderAWorkingSchedule) {
  TEventoTeste evento;
  TInfoContrato contrato;
  contrato.CodCateg = 101;
  contrato.HorContratual.QtdHrsSem = 44;
  TInfoRegimeTrab regime;
  regime.InfoCeletista.TpRegJor = GetParam();
  evento.GerarInfoContrato(contrato, 2, regime);
  EXPECT_EQ(Tem(evento.Saida(), "horContratual"),
            GetParam() == tpTpRegJor::rjSubmetidosHorarioTrabalho);
}

INSTANTIATE_TEST_SUITE_P(Regimes, HorContratualPorJornada,
                         ::testing::Values(tpTpRegJor::rjSubmetidosHorarioTrabalho,
                                           tpTpRegJor::rjAtividadeExtEspecificadaIncisoIArt62CLT,
                                           tpTpRegJor::rjFuncoesEspecificadasIncisoIIArt62CLT,
                                           tpTpRegJor::rjTeletrabalhoPrevistoIncisoIIIArt62CLT));

// prpPlanoPrevidenciarioOuUnico writes no tpPlanRP at all and prpPlanoFinanceiro writes it as 1;
// the same struct is reused with only the plan changed.
TEST(InfoEstatutario, FinancialPlanOnlyWhenNotTheDefault) {
  TInfoEstatutario e;
  e.DtNomeacao = TDateTime::FromDate(2019, 2, 1);
  for (auto [plano, esperado] : {std::pair{tpPlanRP::prpPlanoPrevidenciarioOuUnico, false},
                                 std::pair{tpPlanRP::prpPlanoFinanceiro, true}}) {
    TEventoTeste evento;
    e.tpPlanRP = plano;
    evento.GerarInfoEstatutario(e);
    const std::string xml = evento.Saida();
    EXPECT_EQ(xml.find("<tpPlanRP>1</tpPlanRP>") != std::string::npos, esperado);
    EXPECT_EQ(Tem(xml, "tpPlanRP"), esperado);
  }
}

// --- Layout switches of the bond: tpInscAnt and mudancaCPF only in 2.5.00.

class VinculoPorLeiaute : public ::testing::TestWithParam<V> {};

// Succession and CPF-change data are set in every layout; sucessaoVinc always appears, while
// tpInscAnt and mudancaCPF come out only in 2.5.00.
TEST_P(VinculoPorLeiaute, SuccessionTypeAndCpfChangeOnlyInLayout250000) {
  TEventoTeste evento(GetParam());
  TVinculo v;
  v.SucessaoVinc.cnpjEmpregAnt = "12345678000199";
  v.SucessaoVinc.dtTransf = TDateTime::FromDate(2019, 1, 1);
  v.mudancaCPF.cpfAnt = "98765432100";
  v.mudancaCPF.matricAnt = "M0";
  v.mudancaCPF.dtAltCPF = TDateTime::FromDate(2019, 1, 1);
  evento.GerarVinculo(v, 2);
  const std::string xml = evento.Saida();
  const bool v25 = GetParam() == V::ve02_05_00;
  EXPECT_TRUE(Tem(xml, "sucessaoVinc"));
  EXPECT_EQ(Tem(xml, "tpInscAnt"), v25);
  EXPECT_EQ(Tem(xml, "mudancaCPF"), v25);
}

// Each test is named by the layout's text.
INSTANTIATE_TEST_SUITE_P(Layouts, VinculoPorLeiaute,
                         ::testing::Values(V::ve02_04_01, V::ve02_04_02, V::ve02_05_00),
                         [](const auto& caso) { return VersaoeSocialToText(caso.param); });

}  // namespace
