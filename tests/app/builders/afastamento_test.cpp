// The leave (S-2230, of an employee and of a worker without bond), notice
// (S-2250), intermittent-call (S-2260) and reinstatement (S-2298) builders
// over a sample company: events generated, signed and valid against the
// official XSDs with the rows' values; the builders' choices; and the lines
// of missing or unusable data.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;
using kvtest::TColunas;
using kvtest::Valido;

// The fixture opens a sample company of twenty employees. Afasta's ASSERT returns only from the
// helper, so a missing leave code fails the test while the test body keeps running. Cpf moves the
// employee register to the given code and reads its CPF.
class Afastamento : public ::testing::Test {
 public:
  void SetUp() override { e.Abre(); }
  TDMeSocial& dm() { return e.dm(); }
  TNaoPeriodicos& Eventos() { return frm.VrexeSocial1().Eventos().NaoPeriodicos; }
  TEvtAfastTemp& UltimoS2230() {
    return Eventos().S2230.Items(Eventos().S2230.Count() - 1).EvtAfastTemp();
  }
  // This positions the leave table FUNAFA on the given leave code.
  void Afasta(const char* codigo) {
    ASSERT_TRUE(dm().adst_FUNAFA().Locate({"CODIGO_AFA"}, {xbase::TValue(codigo)}));
  }
  std::string Cpf(const char* codigo) {
    EXPECT_TRUE(dm().adst_FUNCIONARIOS().Locate({"CODIGO_FUN"}, {xbase::TValue(codigo)}));
    return dm().adst_FUNCIONARIOS().FieldByName("CPF_FUN").AsString();
  }

  // Leaves 000001 .. 000005 of employees 2, 6, 10, 14 and 18 (000003 names a
  // professional the register lacks), 000900 an assignment of employee 3;
  // worker without bond 00001 has one leave.
  kvtest::TEmpresaTeste e{"--employees 20"};
  TfrmeSocial& frm = e.frm();
};

TEST_F(Afastamento, AfastamentosGeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  Afasta("000001");
  // S2230 events are built from the row FUNAFA was positioned on just before each build.
  kvtest::Constroi(frm, {TConstrutor::S2230, "000001"});
  Afasta("000900");
  kvtest::Constroi(frm, {TConstrutor::S2230, "000900"});
  // The worker without bond's leave, while the register stands on another
  // worker: the leave names its own.
  dm().adst_FOCADAUT().Last();
  kvtest::Constroi(frm, {TConstrutor::S2230TSV, "000001"});
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  frm.VrexeSocial1().Eventos().GerarXMLs();

  // Items follow build order: 0 is leave 000001 of employee 2, 1 is assignment 000900 of employee
  // 3, and 2 is the leave of the worker without bond.
  const std::string acidente =
      Valido(Eventos().S2230.Items(0).EvtAfastTemp().XML(), "evtAfastTemp");
  EXPECT_EQ(kvtest::Elemento(acidente, "cpfTrab"), Cpf("00002"));
  EXPECT_EQ(kvtest::Elemento(acidente, "matricula"), "MAT00002");
  EXPECT_EQ(kvtest::Elemento(acidente, "codMotAfast"), "01");
  EXPECT_EQ(kvtest::Elemento(acidente, "infoMesmoMtv"), "N");
  EXPECT_EQ(kvtest::Elemento(acidente, "tpAcidTransito"), "1");
  EXPECT_EQ(kvtest::Elemento(acidente, "codCID"), "J11");
  EXPECT_EQ(kvtest::Elemento(acidente, "emitente"),
            "<nmEmit>Dr. Goncalo Simoes</nmEmit><ideOC>1</ideOC><nrOc>98765</nrOc><ufOC>MG</ufOC>");
  EXPECT_EQ(acidente.find("<infoCessao>"), std::string::npos);

  const std::string cessao = Valido(Eventos().S2230.Items(1).EvtAfastTemp().XML(), "evtAfastTemp");
  EXPECT_EQ(kvtest::Elemento(cessao, "cpfTrab"), Cpf("00003"));
  EXPECT_EQ(kvtest::Elemento(cessao, "dtIniAfast"), "2019-03-04");
  EXPECT_EQ(kvtest::Elemento(cessao, "codMotAfast"), "14");
  // Not an accident: the accident type column is not read for it, nor for
  // the burden, which has its own column (INFONUS "2": the assignee).
  EXPECT_EQ(cessao.find("<tpAcidTransito>"), std::string::npos);
  // FUNAFA is moved back to 000900, so the expected cnpjCess is read from the assignment's own
  // row.
  Afasta("000900");
  EXPECT_EQ(kvtest::Elemento(cessao, "infoCessao"),
            "<cnpjCess>" + dm().adst_FUNAFA().FieldByName("CNPJCESS").AsString() +
                "</cnpjCess><infOnus>2</infOnus>");
  const TinfoAtestado& atestados =
      Eventos().S2230.Items(1).EvtAfastTemp().infoAfastamento.iniAfastamento.infoAtestado();
  // The assignment carries two certificates; the second has code M54 and 10 days.
  ASSERT_EQ(atestados.Count(), 2);
  EXPECT_EQ(atestados.Items(1).codCID, "M54");
  EXPECT_EQ(atestados.Items(1).qtDiasAfast, 10);
  EXPECT_EQ(kvtest::Elemento(cessao, "observacao"), "Cedido ao Tribunal Regional do Trabalho");

  const std::string tsv = Valido(Eventos().S2230.Items(2).EvtAfastTemp().XML(), "evtAfastTemp");
  EXPECT_EQ(kvtest::Elemento(tsv, "cpfTrab"),
            dm().adst_FOCADAUT().FieldByName("CPF_AUT").AsString());
  EXPECT_EQ(kvtest::Elemento(tsv, "codCateg"), "701");
  EXPECT_EQ(kvtest::Elemento(tsv, "dtIniAfast"), "2019-03-03");
  EXPECT_EQ(kvtest::Elemento(tsv, "dtTermAfast"), "2019-03-18");
  // The worker's own leave gives the certificate's days.
  EXPECT_EQ(kvtest::Elemento(tsv, "qtdDiasAfast"), "16");
  EXPECT_EQ(kvtest::Elemento(tsv, "nmEmit"), "Dra. Cecilia Araujo");

  const auto& linhas = frm.UltimoEnvio().Linhas();
  // Record types 64 and 72 share the code 000001, because the employee leave and the
  // worker-without-bond leave are separate rows.
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].TIPO_REG, 64);
  EXPECT_EQ(linhas[0].TIPO, "Afastamento");
  EXPECT_EQ(linhas[0].REGISTRO, "000001");
  EXPECT_EQ(linhas[2].TIPO_REG, 72);
  EXPECT_EQ(linhas[2].TIPO, "TSV Afastamento");
  EXPECT_EQ(linhas[2].REGISTRO, "000001");
}

TEST_F(Afastamento, EscolhasDoAfastamento) {
  Afasta("000001");
  // Begun before the company's start in eSocial: no start, only the end.
  kvtest::ConstroiComInicio(frm, TDateTime::FromDate(2019, 4, 1), {TConstrutor::S2230, "000001"});
  EXPECT_TRUE(UltimoS2230().infoAfastamento.iniAfastamento.DtIniAfast.IsZero());
  EXPECT_GT(UltimoS2230().infoAfastamento.fimAfastamento.dtTermAfast.value, 0);
  // Any text but "N" is the same reason.
  kvtest::Altera(dm().adst_FUNAFA(), {{"INFOMTV", "X"}});
  kvtest::Constroi(frm, {TConstrutor::S2230, "000001"});
  EXPECT_EQ(UltimoS2230().infoAfastamento.iniAfastamento.infoMesmoMtv, tpSimNao::tpSim);
  // Nine disease codes give nine certificates with the same issuer and days.
  kvtest::Altera(dm().adst_FUNAFA(), {{"CODCID02", "A01"},
                                      {"CODCID03", "A02"},
                                      {"CODCID04", "A03"},
                                      {"CODCID05", "A04"},
                                      {"CODCID06", "A05"},
                                      {"CODCID07", "A06"},
                                      {"CODCID08", "A07"},
                                      {"CODCID09", "A08"},
                                      {"DIAS_AFA", 7}});
  // With CODCID01 already set, CODCID02 to CODCID09 make nine codes. DIAS_AFA 7 and the one
  // professional's nrOc 98765 are repeated on every certificate.
  kvtest::Constroi(frm, {TConstrutor::S2230, "000001"});
  TinfoAtestado& atestados = UltimoS2230().infoAfastamento.iniAfastamento.infoAtestado();
  ASSERT_EQ(atestados.Count(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(atestados.Items(i).qtDiasAfast, 7);
    EXPECT_EQ(atestados.Items(i).Emitente().nrOc, "98765");
  }
  // No disease code: no certificate; no professional: a certificate without
  // its issuer.
  kvtest::Altera(dm().adst_FUNAFA(), {{"COD_PROFS", xbase::TValue()}});
  kvtest::Constroi(frm, {TConstrutor::S2230, "000001"});
  // With COD_PROFS cleared, the first certificate keeps its code but has no issuer instance.
  EXPECT_FALSE(UltimoS2230().infoAfastamento.iniAfastamento.infoAtestado().Items(0).emitenteInst());
  Afasta("000002");
  kvtest::Altera(dm().adst_FUNAFA(), {{"CODCID01", ""}});
  kvtest::Constroi(frm, {TConstrutor::S2230, "000002"});
  EXPECT_FALSE(UltimoS2230().infoAfastamento.iniAfastamento.infoAtestadoInst());
  // None of these choices adds a line to the collector.
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Afastamento, LinhasDoAfastamento) {
  struct Caso {
    const char* nome;
    const char* afastamento;
    TColunas colunas;
    Linhas esperadas;
  };
  // Changes pile up on the same FUNAFA rows, so each case restores what the one before it broke.
  // "sem o mesmo motivo" sets CODFUN_AFA back to 00002, "motivo desconhecido" sets INFOMTV back to
  // "N", and "atestado sem dias" restores CODMOTAFA 01.
  const Caso casos[] = {
      {"profissional que não existe",
       "000003",
       {},
       {"FUNAFA.COD_PROFS 9 não encontrado em ES_PROFS"}},
      {"funcionário que não existe",
       "000001",
       {{"CODFUN_AFA", "99999"}},
       {"Funcionário não Cadastrado 99999"}},
      {"sem o mesmo motivo",
       "000001",
       {{"CODFUN_AFA", "00002"}, {"INFOMTV", ""}},
       {"infoAfastamento.InfoMtv INformar se s,n Afastamento com o mesmo motivo"}},
      {"motivo desconhecido",
       "000001",
       {{"INFOMTV", "N"}, {"CODMOTAFA", "02"}},
       {"Busca_MotivoAfastamento 02"}},
      {"atestado sem dias",
       "000001",
       {{"CODMOTAFA", "01"}, {"DIAS_AFA", xbase::TValue()}},
       {"FUNAFA.DIAS_AFA não informado"}},
      {"cessão sem ônus", "000900", {{"INFONUS", ""}}, {"FUNAFA.INFONUS não informado"}},
      {"cessão de ônus desconhecido", "000900", {{"INFONUS", "5"}}, {"FUNAFA.INFONUS 5"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The collector is cleared before each case, so each case sees only its own lines.
    frm.ColetorValidacoes().Limpa();
    Afasta(c.afastamento);
    kvtest::Altera(dm().adst_FUNAFA(), c.colunas);
    kvtest::Constroi(frm, {TConstrutor::S2230, c.afastamento});
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
  }
  frm.ColetorValidacoes().Limpa();
  dm().adst_AUTAFA().First();
  // The first leave of the worker without bond loses its start date; it is built as TSV code
  // 000001.
  kvtest::Altera(dm().adst_AUTAFA(), {{"DTINI_AFA", xbase::TValue()}});
  kvtest::Constroi(frm, {TConstrutor::S2230TSV, "000001"});
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm), Linhas{"AUTAFA.DTINI_AFA não informado"});
}

TEST_F(Afastamento, AvisoConvocacoesEReintegracaoGeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // S2250 and S2260 are built by record code; the two calls 1 and 2 each give their own event.
  kvtest::Constroi(frm, {TConstrutor::S2250, "1"});
  // The intermittent worker's two calls, each with its own code.
  kvtest::Constroi(frm, {TConstrutor::S2260, "1"});
  kvtest::Constroi(frm, {TConstrutor::S2260, "2"});
  dm().adst_S2298().First();
  // The reinstatement's effective return date is set to 05/03/2019 before building, and it appears
  // as dtEfetRetorno in the XML below.
  kvtest::Altera(dm().adst_S2298(), {{"DTEFTRET", "05/03/2019"}});
  kvtest::Constroi(frm, {TConstrutor::S2298, "1"});
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);
  frm.VrexeSocial1().Eventos().GerarXMLs();

  const std::string aviso = Valido(Eventos().S2250.Items(0).EvtAvPrevio().XML(), "evtAvPrevio");
  EXPECT_EQ(kvtest::Elemento(aviso, "cpfTrab"), Cpf("00002"));
  EXPECT_EQ(kvtest::Elemento(aviso, "detAvPrevio"),
            "<dtAvPrv>2019-03-01</dtAvPrv><dtPrevDeslig>2019-03-30</dtPrevDeslig>"
            "<tpAvPrevio>2</tpAvPrevio><observacao>Aviso previo trabalhado</observacao>");

  ASSERT_EQ(Eventos().S2260.Count(), 2);
  const std::string chamada =
      Valido(Eventos().S2260.Items(0).EvtConvInterm().XML(), "evtConvInterm");
  EXPECT_EQ(kvtest::Elemento(chamada, "cpfTrab"), Cpf("00004"));
  EXPECT_EQ(kvtest::Elemento(chamada, "codConv"), "CONV0001");
  EXPECT_EQ(kvtest::Elemento(chamada, "dtPrevPgto"), "2019-04-10");
  EXPECT_EQ(kvtest::Elemento(chamada, "codHorContrat"), "HOR001");
  EXPECT_EQ(kvtest::Elemento(chamada, "localTrabInterm"),
            "<tpLograd>R</tpLograd><dscLograd>Rua dos Guaicurus</dscLograd><nrLograd>410</nrLograd>"
            "<bairro>Centro</bairro><cep>30111060</cep><codMunic>3106200</codMunic><uf>MG</uf>");
  // The second call has indLocal 2 and carries no localTrabInterm.
  const std::string outra = Valido(Eventos().S2260.Items(1).EvtConvInterm().XML(), "evtConvInterm");
  EXPECT_EQ(kvtest::Elemento(outra, "codConv"), "CONV0002");
  EXPECT_EQ(kvtest::Elemento(outra, "codHorContrat"), "HOR003");
  EXPECT_EQ(kvtest::Elemento(outra, "indLocal"), "2");
  EXPECT_EQ(outra.find("<localTrabInterm>"), std::string::npos);

  const std::string reintegracao =
      Valido(Eventos().S2298.Items(0).EvtReintegr().XML(), "evtReintegr");
  EXPECT_EQ(kvtest::Elemento(reintegracao, "cpfTrab"), Cpf("00001"));
  EXPECT_EQ(kvtest::Elemento(reintegracao, "infoReintegr"),
            "<tpReint>1</tpReint><nrProcJud>00098765420174013800</nrProcJud>"
            "<dtEfetRetorno>2019-03-05</dtEfetRetorno><dtEfeito>2019-03-01</dtEfeito>"
            "<indPagtoJuizo>N</indPagtoJuizo>");

  // The records are expected in build order: S-2250 with type 62 for employee 00002, one S-2260
  // with type 67 for each call code, and S-2298 with type 68.
  kvtest::ConfereEnvio(frm.UltimoEnvio(), {{"S-2250", 62, "Aviso Prévio", "00002"},
                                           {"S-2260", 67, "S-2260", "1"},
                                           {"S-2260", 67, "S-2260", "2"},
                                           {"S-2298", 68, "S-2298", "1"}});
}

// A call whose row names no schedule goes without one: never the schedule
// another step left current.
TEST_F(Afastamento, ConvocacaoSemHorarioNaoTomaOutro) {
  dm().adst_S2260().First();
  kvtest::Altera(dm().adst_S2260(), {{"COD_ESC", ""}});
  // FOTABESC is left on schedule 002 before the build, so a builder reading that table's current
  // row would pick 002 up.
  ASSERT_TRUE(dm().adst_FOTABESC().Locate({"COD_ESC"}, {xbase::TValue("002")}));
  kvtest::Constroi(frm, {TConstrutor::S2260, "1"});
  ASSERT_EQ(Eventos().S2260.Count(), 1);
  EXPECT_EQ(Eventos().S2260.Items(0).EvtConvInterm().InfoConvInterm.jornada.codHorContrat, "");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Afastamento, AvisoCanceladoSoComOCancelamento) {
  dm().adst_FOAVISOP().First();
  kvtest::Altera(dm().adst_FOAVISOP(),
                 {{"DTCANCAV", "10/03/2019"}, {"MTVCANC", "1"}, {"OBS_CANC", "Reconsiderado"}});
  kvtest::Constroi(frm, {TConstrutor::S2250, "1"});
  const TInfoAvPrevio& info = Eventos().S2250.Items(0).EvtAvPrevio().InfoAvPrevio;
  // With a cancellation date present, the notice details stay empty and only the cancellation
  // block is filled.
  EXPECT_TRUE(info.DetAvPrevio.dtAvPrv.IsZero());
  EXPECT_EQ(info.CancAvPrevio.dtCancAvPrv, TDateTime::FromDate(2019, 3, 10));
  EXPECT_EQ(info.CancAvPrevio.observacao, "Reconsiderado");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Afastamento, LinhasDoAvisoDasConvocacoesEDaReintegracao) {
  struct Caso {
    const char* nome;
    xbase::TTable& (TDMeSocial::*tabela)();
    TColunas colunas;
    TConstrutor gera;
    Linhas esperadas;
  };
  // A member-function pointer picks the table for each case. Changes pile up on each table's first
  // row, so the second notice case restores CODIGO_FUN 00002, and the address case restores
  // CD_ESOCIAL and DTPREVPGTO.
  const Caso casos[] = {
      {"aviso de funcionário que não existe",
       &TDMeSocial::adst_FOAVISOP,
       {{"CODIGO_FUN", "99999"}},
       TConstrutor::S2250,
       {"Funcionário não Cadastrado 99999"}},
      {"aviso sem datas nem tipo",
       &TDMeSocial::adst_FOAVISOP,
       {{"CODIGO_FUN", "00002"}, {"DTAVPRV", xbase::TValue()}, {"TPAVPREV", "7"}},
       TConstrutor::S2250,
       {"FO_AVISOP.DTAVPRV não informado", "Busca_TipoDesligamento 7"}},
      {"convocação sem código nem previsão de pagamento",
       &TDMeSocial::adst_S2260,
       {{"CD_ESOCIAL", ""}, {"DTPREVPGTO", xbase::TValue()}},
       TConstrutor::S2260,
       {"ES_2260.CD_ESOCIAL não informado", "ES_2260.DTPREVPGTO não informado"}},
      {"local da convocação sem endereço",
       &TDMeSocial::adst_S2260,
       {{"CD_ESOCIAL", "CONV0001"},
        {"DTPREVPGTO", "10/04/2019"},
        {"LOC_DSC", ""},
        {"LOC_CODMUN", xbase::TValue()},
        {"LOC_UF", "XX"}},
       TConstrutor::S2260,
       {"ES_2260.LOC_CODMUN não informado",
        "Busca_UF Solicitar ao Desenvolvedor acrecentar a UF:XX", "ES_2260.LOC_DSC não informado"}},
      {"reintegração sem datas e de tipo desconhecido",
       &TDMeSocial::adst_S2298,
       {{"TPREINT", "7"}, {"DTEFEITO", xbase::TValue()}},
       TConstrutor::S2298,
       {"BuscaTipoReintegracao 7", "ES_2298.DTEFEITO não informado"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    frm.ColetorValidacoes().Limpa();
    xbase::TTable& t = (dm().*c.tabela)();
    t.First();
    kvtest::Altera(t, c.colunas);
    // The build code is the changed row's NO_REG, trimmed, so the builder reads the very row the
    // case altered.
    kvtest::Constroi(frm, {c.gera, TrimText(t.FieldByName("NO_REG").AsString())});
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
  }
}

}  // namespace
