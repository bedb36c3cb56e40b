// Whole event documents written with the group writers (the event bodies
// written by hand as an event's GerarXML would) and validated with libxml2
// against the official XSDs of each layout. The XSDs require a signature:
// the documents carry a well-formed unverifiable one.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/esocial/evento_teste.h"
#include "tests/support/schemas.h"
#include "tests/support/xsd_check.h"

namespace {

using V = TVersaoeSocial;

// Builds a date with no time part; every date the fixtures fill goes through here.
TDateTime Data(int a, int m, int d) {
  return TDateTime::FromDate(a, m, d);
}

// Writes eSocial + root around `corpo`, as the generation recipe does.
std::string Documento(TEventoTeste& evento, const std::string& raiz,
                      const std::function<void()>& corpo) {
  // Writes into the event's own generator, the same buffer the group writers called from `corpo`
  // use. That yields, in order, eSocial with a namespace ending in "/v" plus the layout's version
  // text, the root with a fixed Id, the body, the root's close, the signature and eSocial's close.
  TGerador& g = evento.Gerador();
  g.wGrupo("eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/" + raiz + "/v" +
           VersaoeSocialToText(evento.VersaoDF()) + "\"");
  g.wGrupo(raiz + " Id=\"ID1123456780000002019030514070900001\"");
  corpo();
  g.wGrupo("/" + raiz);
  // Appended raw rather than through wGrupo. It sits after the root closes and before eSocial
  // closes, because the XSDs require a signature in that position.
  g.ArquivoFormatoXML += kvtest::DummySignature();
  g.wGrupo("/eSocial");
  // Saida moves the text out and clears the buffer, so a second document written with the same
  // event would not carry this one's text.
  return evento.Saida();
}

// The schema file is the root name, "-v", the layout's version text and ".xsd", so `raiz` must be
// exactly the root written by Documento. Passing needs both no libxml2 errors (an empty string)
// and no writer alerts, because an over-limit list is still written in full and only reported as
// an alert.
void ExpectValid(const TEventoTeste& evento, const std::string& xml, const std::string& raiz) {
  const auto xsd =
      kvtest::SchemasDir() / (raiz + "-v" + VersaoeSocialToText(evento.VersaoDF()) + ".xsd");
  EXPECT_EQ(kvtest::XsdErrors(xml, xsd), "") << xml;
  EXPECT_EQ(evento.Alertas(), std::vector<std::string>{});
}

// A rectification identification, so the receipt number is filled along with the environment, the
// emitter and the process version.
TIdeEvento2 IdeEvento() {
  TIdeEvento2 ide;
  ide.indRetif = tpIndRetificacao::ireRetificacao;
  ide.NrRecibo = "1.2.0000000000000000001";
  ide.TpAmb = TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  ide.VerProc = "KVeSocial";
  return ide;
}

TIdeEmpregador Empregador() {
  TIdeEmpregador emp;
  emp.TpInsc = tpTpInsc::tiCNPJ;
  emp.NrInsc = "12345678000199";
  return emp;
}

// Fills the optional groups (documents, address, foreign worker, disability, a dependent,
// retirement, contact) so the writers' optional branches are also checked against each layout's
// XSD, not just the required elements.
TTrabalhador Trabalhador() {
  TTrabalhador t;
  t.CpfTrab = "12345678909";
  t.NisTrab = "12345678901";
  t.NmTrab = "Maria da Silva";
  t.Sexo = "F";
  t.RacaCor = 1;
  t.EstCiv = 2;
  t.GrauInstr = "07";
  t.IndPriEmpr = tpSimNao::tpNao;
  t.nmSoc = "Maria";
  t.Nascimento = {Data(1990, 5, 1), 3550308, "SP", "105", "105", "Ana", "Jose"};
  t.Documentos.CTPS = {"1234567", "0001", "SP"};
  t.Documentos.RG = {"123456789", "SSP", Data(2008, 1, 2)};
  t.Documentos.CNH.nrRegCnh = "12345678901";
  t.Documentos.CNH.ufCnh = tpuf::ufSP;
  t.Documentos.CNH.DtValid = Data(2025, 1, 1);
  t.Documentos.CNH.categoriaCnh = tpCnh::cnAB;
  t.Endereco.Brasil = {"R",      "das Flores", "10",    "apto 1",
                       "Centro", "01001000",   3550308, tpuf::ufSP};
  t.TrabEstrangeiro = {Data(2010, 3, 4), tpClassTrabEstrang::ctVistoPermanente, "S", "N"};
  t.InfoDeficiencia.DefFisica = tpSimNao::tpSim;
  t.InfoDeficiencia.DefVisual = tpSimNao::tpNao;
  t.InfoDeficiencia.DefAuditiva = tpSimNao::tpNao;
  t.InfoDeficiencia.DefMental = tpSimNao::tpNao;
  t.InfoDeficiencia.DefIntelectual = tpSimNao::tpNao;
  t.InfoDeficiencia.ReabReadap = tpSimNao::tpNao;
  t.InfoDeficiencia.infoCota = tpSimNao::tpSim;
  auto& dep = t.Dependente.Add();
  dep.tpDep = tpTpDep::tdFilhoOuEnteado;
  dep.nmDep = "Joao";
  dep.dtNascto = Data(2015, 6, 7);
  dep.cpfDep = "98765432100";
  dep.depIRRF = tpSimNao::tpSim;
  dep.depSF = tpSimNao::tpSim;
  dep.incTrab = tpSimNao::tpNao;
  t.Aposentadoria.TrabAposent = tpSimNao::tpSim;
  t.Contato = {"11999998888", "", "maria@example.com", ""};
  return t;
}

// Fills the temporary-work, succession, CPF-change and leave groups as well as the contract, so
// the bond writer's conditional groups all reach the schema check.
TVinculo Vinculo() {
  TVinculo v;
  v.Matricula = "M0001";
  v.TpRegTrab = tpTpRegTrab::trCLT;
  v.TpRegPrev = tpTpRegPrev::rpRGPS;
  v.NrRecInfPrelim = "1.1.0000000000000000001";
  v.cadIni = tpSimNao::tpNao;
  TInfoCeletista& c = v.InfoRegimeTrab.InfoCeletista;
  c.DtAdm = Data(2019, 3, 1);
  c.TpRegJor = tpTpRegJor::rjSubmetidosHorarioTrabalho;
  c.NatAtividade = tpNatAtividade::navUrbano;
  c.dtBase = 5;
  c.cnpjSindCategProf = "11222333000181";
  c.FGTS = {tpOpcFGTS::ofOptante, Data(2019, 3, 1)};
  c.TrabTemporario.hipLeg = 1;
  c.TrabTemporario.justContr = "Substituicao de pessoal";
  c.TrabTemporario.IdeTomadorServ.TpInsc = tpTpInsc::tiCNPJ;
  c.TrabTemporario.IdeTomadorServ.NrInsc = "11222333000181";
  c.TrabTemporario.IdeTomadorServ.ideEstabVinc.TpInsc = tpTpInsc::tiCNPJ;
  c.TrabTemporario.IdeTomadorServ.ideEstabVinc.NrInsc = "11222333000262";
  c.TrabTemporario.IdeTrabSubstituido.Add().CpfTrabSubst = "98765432100";
  TInfoContrato& k = v.InfoContrato;
  k.CodCargo = "C1";
  k.CodCateg = 101;
  k.Remuneracao = {2500.5, tpUndSalFixo::sfPorTarefa, "Por peca"};
  k.Duracao = {tpTpContr::PrazoDeterminado, Data(2019, 12, 31), tpSimNao::tpNao};
  k.LocalTrabalho.LocalTrabGeral = {tpTpInsc::tiCNPJ, "12345678000199", "Matriz"};
  k.HorContratual.QtdHrsSem = 44;
  k.HorContratual.TpJornada = tpTpJornada::tjDemaisTiposJornada;
  k.HorContratual.DscTpJorn = "Escala";
  k.HorContratual.horario.Add() = {tpTpDia::diSegundaFeira, "H1"};
  k.FiliacaoSindical.Add().CnpjSindTrab = "11222333000181";
  k.AlvaraJudicial.NrProcJud = "12345678901234567890";
  k.observacoes.Add().observacao = "Admissao de teste";
  v.SucessaoVinc.tpInscAnt = tpTpInsc::tiCNPJ;
  v.SucessaoVinc.cnpjEmpregAnt = "11222333000181";
  v.SucessaoVinc.MatricAnt = "A1";
  v.SucessaoVinc.dtTransf = Data(2019, 3, 1);
  v.mudancaCPF = {"98765432100", "M0000", Data(2019, 2, 1), "CPF anterior"};
  v.Afastamento = {Data(2019, 3, 10), tpMotivosAfastamento::mtvAcidenteDoencaTrabalho};
  return v;
}

// Each test runs once per layout given to the instantiation below. SetUp calls KV_REQUIRE_SCHEMAS
// before any document is written.
class DocumentoPorLeiaute : public ::testing::TestWithParam<V> {
 protected:
  void SetUp() override { KV_REQUIRE_SCHEMAS(); }
};

// S-2200: every worker and bond writer of the admission.
TEST_P(DocumentoPorLeiaute, AdmissionIsValid) {
  // The test event has no component and its GerarXML only reports whether text exists, so each
  // body below calls the group writers directly, in the element order of the event.
  TEventoTeste evento(GetParam());
  TTrabalhador trabalhador = Trabalhador();
  TVinculo vinculo = Vinculo();
  const std::string xml = Documento(evento, "evtAdmissao", [&] {
    evento.GerarIdeEvento2(IdeEvento());
    evento.GerarIdeEmpregador(Empregador());
    // The same worker writer is given its group name by the caller: "trabalhador" here,
    // "dadosTrabalhador" in the S-2205 test.
    evento.GerarTrabalhador(trabalhador, "trabalhador", 0, 2);
    evento.GerarVinculo(vinculo, 2);
  });
  ExpectValid(evento, xml, "evtAdmissao");
}

// S-2205: dadosTrabalhador, whose birth group depends on the layout.
TEST_P(DocumentoPorLeiaute, RegistrationChangeIsValid) {
  TEventoTeste evento(GetParam());
  TTrabalhador trabalhador = Trabalhador();
  TideTrabalhador ide{"12345678909"};
  const std::string xml = Documento(evento, "evtAltCadastral", [&] {
    evento.GerarIdeEvento2(IdeEvento());
    evento.GerarIdeEmpregador(Empregador());
    evento.GerarIdeTrabalhador(ide);
    // The alteracao group is opened and closed by hand around dtAlteracao and dadosTrabalhador.
    // Each opening wGrupo needs a matching "/" call, or the document is not well formed.
    evento.Gerador().wGrupo("alteracao");
    evento.Gerador().wCampo(tcDat, "", "dtAlteracao", 10, 10, 1, Data(2019, 4, 1));
    evento.GerarTrabalhador(trabalhador, "dadosTrabalhador", 0, 1);
    evento.Gerador().wGrupo("/alteracao");
  });
  ExpectValid(evento, xml, "evtAltCadastral");
}

// S-1005 change: table framing, validity and the rates with their processes.
TEST_P(DocumentoPorLeiaute, EstablishmentChangeIsValid) {
  TEventoTeste evento(GetParam());
  // S-1005 writes the plain identification through GerarIdeEvento, not GerarIdeEvento2, so the
  // value from IdeEvento() is held as a TIdeEvento.
  TIdeEvento ide = IdeEvento();
  TIdeEmpregador emp = Empregador();
  TAliqGilRat aliq;
  aliq.AliqRat = tpAliqRat::arat2;
  aliq.Fap = 1.2345;
  aliq.AliqRatAjust = 2.469;
  aliq.ProcAdmJudRat() = {{"12345678901234567890", "1"}, tpTpProc::tpJudicial};
  aliq.ProcAdmJudFap() = {{"12345", "2"}, tpTpProc::tpAdministrativo};
  // The same mode is passed to both AbrirGrupoModoLancamento and FecharGrupoModoLancamento, so the
  // group they open and close matches. Between them go ideEstab, dadosEstab and, for an
  // alteration, novaValidade.
  const auto modo = TModoLancamento::mlAlteracao;
  TGerador& g = evento.Gerador();
  const std::string xml = Documento(evento, "evtTabEstab", [&] {
    evento.GerarIdeEvento(ide);
    evento.GerarIdeEmpregador(emp);
    g.wGrupo("infoEstab");
    evento.AbrirGrupoModoLancamento(modo);
    g.wGrupo("ideEstab");
    g.wCampo(tcStr, "", "tpInsc", 1, 1, 1, "1");
    g.wCampo(tcStr, "", "nrInsc", 1, 15, 1, "12345678000199");
    g.wCampo(tcStr, "", "iniValid", 7, 7, 1, "2019-01");
    g.wGrupo("/ideEstab");
    g.wGrupo("dadosEstab");
    g.wCampo(tcStr, "", "cnaePrep", 7, 7, 1, "6201501");
    evento.GerarAliqGilRat(emp, aliq, "aliqGilrat");
    g.wGrupo("infoTrab");
    g.wCampo(tcStr, "", "regPt", 1, 1, 1, "1");
    g.wGrupo("infoApr");
    g.wCampo(tcStr, "", "contApr", 1, 1, 1, "0");
    g.wGrupo("/infoApr");
    g.wGrupo("/infoTrab");
    g.wGrupo("/dadosEstab");
    // novaValidade is written here because the mode is an alteration.
    evento.GerarIdePeriodo({"2019-05", "2019-12"}, "novaValidade");
    evento.FecharGrupoModoLancamento(modo);
    g.wGrupo("/infoEstab");
  });
  ExpectValid(evento, xml, "evtTabEstab");
}

// Cases are named by the layout's version text, so a failure names the layout whose XSD rejected
// the document.
INSTANTIATE_TEST_SUITE_P(Layouts, DocumentoPorLeiaute,
                         ::testing::Values(V::ve02_04_01, V::ve02_04_02, V::ve02_05_00),
                         [](const auto& caso) { return VersaoeSocialToText(caso.param); });

// S-2299: termination amounts with the payroll, health-plan and
// other-employment writers (layout 2.5.00).
TEST(DocumentoDesligamento, TerminationIsValid) {
  // Only layout 2.5.00 is checked here, unlike the parameterised suite above.
  KV_REQUIRE_SCHEMAS();
  TEventoTeste evento(V::ve02_05_00);
  TIdeVinculo ideVinculo{"12345678909", "12345678901", "M0001", 0};
  TObservacoesCollection observacoes;
  observacoes.Add().observacao = "Desligamento de teste";
  TideEstabLotCollection estabs;
  auto& estab = estabs.Add();
  estab.tpInsc = tpTpInsc::tiCNPJ;
  estab.nrInsc = "12345678000199";
  estab.codLotacao = "LOT1";
  auto& rubrica = estab.detVerbas.Add();
  rubrica = {"", "1000", "TAB1", 30, 1.5, 100, 4500};
  auto& oper = estab.infoSaudeColet().detOper.Add();
  oper = {"11222333000181", "123456", 350.75, {}};
  auto& plano = oper.detPlano.Add();
  plano = {tpTpDep::tdConjuge, "98765432100", Data(1991, 1, 1), "Jose", 120};
  estab.infoAgNocivo().grauExp = tpGrauExp::ge1;
  estab.infoSimples().indSimples = tpIndSimples::idsConcomitante;
  // The accessors called on `verbas` and `estab` below are what make their groups exist.
  // procJudTrab() and infoMV() are each reached before generation, so both Inst checks further
  // down are true and both groups are written.
  TVerbasResc verbas;
  auto& proc = verbas.procJudTrab().Add();
  proc = {tpTpTributo::tptPrevidenciaria, "12345678901234567890", 7};
  verbas.infoMV().indMV = tpIndMV::imvDescontadaempregador;
  verbas.infoMV().remunOutrEmpr.add() = {tpTpInsc::tiCNPJ, "11222333000181", 101, 1500};
  TQuarentena quarentena{Data(2019, 8, 1)};
  TGerador& g = evento.Gerador();
  const std::string xml = Documento(evento, "evtDeslig", [&] {
    evento.GerarIdeEvento2(IdeEvento());
    evento.GerarIdeEmpregador(Empregador());
    evento.GerarIdeVinculo(ideVinculo);
    g.wGrupo("infoDeslig");
    g.wCampo(tcStr, "", "mtvDeslig", 2, 2, 1, "02");
    g.wCampo(tcDat, "", "dtDeslig", 10, 10, 1, Data(2019, 6, 30));
    g.wCampo(tcStr, "", "indPagtoAPI", 1, 1, 1, "N");
    g.wCampo(tcStr, "", "pensAlim", 1, 1, 1, "0");
    g.wCampo(tcStr, "", "indCumprParc", 1, 1, 1, "0");
    evento.GerarObservacoes(observacoes);
    g.wGrupo("verbasResc");
    g.wGrupo("dmDev");
    g.wCampo(tcStr, "", "ideDmDev", 1, 30, 1, "1");
    g.wGrupo("infoPerApur");
    evento.GerarIdeEstabLot(estabs);
    g.wGrupo("/infoPerApur");
    g.wGrupo("/dmDev");
    // Each group is written only if it was instantiated. That keeps an untouched group out of the
    // document rather than writing it empty.
    if (verbas.procJudTrabInst()) evento.GerarProcJudTrab(verbas.procJudTrab());
    if (verbas.infoMVInst()) evento.GerarInfoMV(verbas.infoMV());
    g.wGrupo("/verbasResc");
    // The quarantine comes after verbasResc has closed and inside infoDeslig.
    evento.GerarQuarentena(quarentena);
    g.wGrupo("/infoDeslig");
  });
  ExpectValid(evento, xml, "evtDeslig");
}

}  // namespace
