// The table builders (S-1010, S-1020, S-1030, S-1050, S-1070) over a sample
// company: events generated, signed and valid against the official XSDs with
// the registers' values; the lines of missing or unusable data; and the
// codes whose reading the builders decide.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;

// Fixture over a sample company built with "--employees 2"; every table event built in a test is
// added to the Tabelas lists in build order.
class Tabelas : public ::testing::Test {
 public:
  void SetUp() override {
    e.Abre();
    // Sets the tables' validity start; the iniValid checks and the exclusion block below expect
    // this 2018-01.
    frm.edt_INI_VALIDAD_TABELAS.Text = "2018-01";
  }
  TTabelas& Eventos() { return frm.VrexeSocial1().Eventos().Tabelas; }
  // Places a table's cursor on a value. The column name is printed if Locate fails, and the ASSERT
  // returns only from this helper.
  void Posiciona(xbase::TTable& t, const char* campo, xbase::TValue valor) {
    ASSERT_TRUE(t.Locate({campo}, {valor})) << campo;
  }
  // Builds the record of a code (the builder finds the table's and the
  // query's rows).
  void Rubrica(const std::string& codigo) { kvtest::Constroi(frm, {TConstrutor::S1010, codigo}); }
  void Horario(const std::string& codigo) { kvtest::Constroi(frm, {TConstrutor::S1050, codigo}); }
  // The process code is passed as text, the form the builder's key takes.
  void Processo(int codigo) { kvtest::Constroi(frm, {TConstrutor::S1070, std::to_string(codigo)}); }

  kvtest::TEmpresaTeste e{"--employees 2"};
  TfrmeSocial& frm = e.frm();
};

// Builds rubrics, allocations, a function, schedules and processes, generates all their XML once,
// then checks fields, schema validity and the send rows.
TEST_F(Tabelas, GeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // Built in this order, so S1010 Items 0, 1 and 2 are rubrics 001, 010 and 019.
  for (const char* rubrica : {"001", "010", "019"}) Rubrica(rubrica);
  xbase::TTable& lotacoes = e.dm().adst_S1020();
  // One S-1020 per row of the allocation table, keyed by its NO_REG; the checks below expect
  // exactly three rows.
  for (lotacoes.First(); !lotacoes.Eof(); lotacoes.Next())
    kvtest::Constroi(frm, {TConstrutor::S1020, kvtest::Texto(lotacoes, "NO_REG")});
  kvtest::Constroi(frm, {TConstrutor::S1030, "00002"});
  for (const char* horario : {"001", "003"}) Horario(horario);
  Processo(1);
  Processo(2);
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  frm.VrexeSocial1().Eventos().GerarXMLs();  // signs and validates each event

  const std::string cgc = e.dm().adst_DADOS().FieldByName("CGC").AsString();
  const std::string salario = Eventos().S1010.Items(0).EvtTabRubrica().XML();
  kvtest::Valido(salario, "evtTabRubrica");
  EXPECT_EQ(kvtest::Elemento(salario, "codRubr"), "RUB001");
  // ideTabRubr is expected as four characters of the CGC starting at offset 8; for a CGC of
  // 11222333000181 that gives 0001.
  EXPECT_EQ(kvtest::Elemento(salario, "ideTabRubr"), cgc.substr(8, 4));
  EXPECT_EQ(kvtest::Elemento(salario, "iniValid"), "2018-01");
  EXPECT_EQ(kvtest::Elemento(salario, "dscRubr"), "Salario Mensal");
  EXPECT_EQ(kvtest::Elemento(salario, "natRubr"), "1000");
  EXPECT_EQ(kvtest::Elemento(salario, "tpRubr"), "1");
  EXPECT_EQ(kvtest::Elemento(salario, "codIncCP"), "11");
  EXPECT_EQ(kvtest::Elemento(salario, "codIncSIND"), "00");
  // With the default operation each table event is an inclusion.
  EXPECT_NE(salario.find("<inclusao>"), std::string::npos);
  const std::string desconto = Eventos().S1010.Items(1).EvtTabRubrica().XML();
  kvtest::Valido(desconto, "evtTabRubrica");
  EXPECT_EQ(kvtest::Elemento(desconto, "tpRubr"), "2");
  kvtest::Valido(Eventos().S1010.Items(2).EvtTabRubrica().XML(), "evtTabRubrica");
  EXPECT_EQ(kvtest::Elemento(Eventos().S1010.Items(2).EvtTabRubrica().XML(), "tpRubr"), "3");

  // ASSERT on the count, so Items(i) in the loop stays in range.
  ASSERT_EQ(Eventos().S1020.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::string xml = Eventos().S1020.Items(i).EvtTabLotacao().XML();
    kvtest::Valido(xml, "evtTabLotacao");
    // Codes are expected as "LOT0000" plus i + 1, so i = 0 gives LOT00001.
    EXPECT_EQ(kvtest::Elemento(xml, "codLotacao"), "LOT0000" + std::to_string(i + 1));
    EXPECT_EQ(kvtest::Elemento(xml, "fpas"), "507");
    EXPECT_EQ(kvtest::Elemento(xml, "codTercs"), "0079");
  }

  const std::string cargo = Eventos().S1030.Items(0).EvtTabCargo().XML();
  kvtest::Valido(cargo, "evtTabCargo");
  EXPECT_EQ(kvtest::Elemento(cargo, "codCargo"), "CARGO00002");
  EXPECT_EQ(kvtest::Elemento(cargo, "nmCargo"), "Padeiro");
  EXPECT_EQ(kvtest::Elemento(cargo, "codCBO"), "848305");

  const std::string comercial = Eventos().S1050.Items(0).EvtTabHorContratual().XML();
  // The S-1050 event is validated against the evtTabHorTur root, although its accessor is
  // EvtTabHorContratual.
  kvtest::Valido(comercial, "evtTabHorTur");
  EXPECT_EQ(kvtest::Elemento(comercial, "hrEntr"), "0800");
  EXPECT_EQ(kvtest::Elemento(comercial, "hrSaida"), "1700");
  // Consistent with the 0800 to 1700 day less the 60-minute interval: 540 minutes minus 60 is 480.
  EXPECT_EQ(kvtest::Elemento(comercial, "durJornada"), "480");
  EXPECT_EQ(kvtest::Elemento(comercial, "perHorFlexivel"), "N");
  EXPECT_EQ(kvtest::Elemento(comercial, "horarioIntervalo"),
            "<tpInterv>1</tpInterv><durInterv>60</durInterv><iniInterv>1200</iniInterv>"
            "<termInterv>1300</termInterv>");
  const std::string meioPeriodo = Eventos().S1050.Items(1).EvtTabHorContratual().XML();
  kvtest::Valido(meioPeriodo, "evtTabHorTur");
  EXPECT_EQ(meioPeriodo.find("<horarioIntervalo>"), std::string::npos);  // TPINTERV "0"

  const std::string judicial = Eventos().S1070.Items(0).EvtTabProcesso().XML();
  kvtest::Valido(judicial, "evtTabProcesso");
  // Process 1 is expected as judicial (tpProc 2) with court data and authorship; process 2 as
  // administrative (tpProc 1) with neither.
  EXPECT_EQ(kvtest::Elemento(judicial, "tpProc"), "2");
  EXPECT_EQ(kvtest::Elemento(judicial, "nrProc"), "00012345620184013800");
  EXPECT_EQ(kvtest::Elemento(judicial, "indAutoria"), "1");
  EXPECT_EQ(kvtest::Elemento(judicial, "dadosProcJud"),
            "<ufVara>MG</ufVara><codMunic>3106200</codMunic><idVara>12</idVara>");
  EXPECT_EQ(kvtest::Elemento(judicial, "dtDecisao"), "2017-12-10");
  const std::string administrativo = Eventos().S1070.Items(1).EvtTabProcesso().XML();
  kvtest::Valido(administrativo, "evtTabProcesso");
  EXPECT_EQ(kvtest::Elemento(administrativo, "tpProc"), "1");
  EXPECT_EQ(administrativo.find("<dadosProcJud>"), std::string::npos);
  EXPECT_EQ(administrativo.find("<indAutoria>"), std::string::npos);
  EXPECT_EQ(kvtest::Elemento(administrativo, "indSusp"), "90");

  // One send row per event, keyed by its register's code.
  ASSERT_NO_FATAL_FAILURE(
      kvtest::ConfereEnvio(e.frm().UltimoEnvio(), {{"S-1010", 49, "Rubricas", "001"},
                                                   {"S-1010", 49, "Rubricas", "010"},
                                                   {"S-1010", 49, "Rubricas", "019"},
                                                   {"S-1020", 47, "S-1020", "1"},
                                                   {"S-1020", 47, "S-1020", "2"},
                                                   {"S-1020", 47, "S-1020", "3"},
                                                   {"S-1030", 48, "Funções ", "00002"},
                                                   {"S-1050", 50, "FOTABESC", "001"},
                                                   {"S-1050", 50, "FOTABESC", "003"},
                                                   {"S-1070", 55, "Processos Jud", "1"},
                                                   {"S-1070", 55, "Processos Jud", "2"}}));
  // ConfereEnvio runs under ASSERT_NO_FATAL_FAILURE, so a fatal failure inside it stops the test
  // before this loop; every row is expected with OPCAO 1.
  const auto& linhas = e.frm().UltimoEnvio().Linhas();
  for (size_t i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i].OPCAO, 1) << i;
  // The payroll item's code is the Id's sequence.
  EXPECT_EQ(Eventos().S1010.Items(1).EvtTabRubrica().Id.substr(31), "00010");
}

// With the exclusion operation, the S-1010 and S-1070 events themselves carry exclusao, and no
// S-3000 is queued.
TEST_F(Tabelas, ExclusaoDeUmaTabelaEhOProprioEvento) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // Index 2 selects exclusion, which the last send row records as OPCAO 3.
  frm.rdgOperacao.ItemIndex = 2;
  Rubrica("002");
  Processo(1);
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  EXPECT_EQ(frm.VrexeSocial1().Eventos().NaoPeriodicos.S3000.Count(), 0);
  frm.VrexeSocial1().Eventos().GerarXMLs();
  const std::string rubrica = Eventos().S1010.Items(0).EvtTabRubrica().XML();
  // ErrosXsd returns the schema errors as text; an empty string means the event is valid.
  EXPECT_EQ(kvtest::ErrosXsd(rubrica, "evtTabRubrica"), "");
  // The exclusion identifies the rubric by code, the event's own ideTabRubr and the fixture's
  // 2018-01 start; reusing that element keeps the check independent of its value.
  EXPECT_EQ(kvtest::Elemento(rubrica, "exclusao"),
            "<ideRubrica><codRubr>RUB002</codRubr><ideTabRubr>" +
                kvtest::Elemento(rubrica, "ideTabRubr") +
                "</ideTabRubr><iniValid>2018-01</iniValid></ideRubrica>");
  EXPECT_NE(Eventos().S1070.Items(0).EvtTabProcesso().XML().find("<exclusao><ideProcesso>"),
            std::string::npos);
  EXPECT_EQ(e.frm().UltimoEnvio().Ultima().OPCAO, 3);
}

// Each case edits the register row, builds it and compares the lines.
struct CasoLinhas {
  const char* nome;
  kvtest::TColunas colunas;
  // An empty list means the build must add no validation line.
  Linhas esperadas;
};

// Cases on rubric 005: a complete row, then rows whose nature, kind or incidence codes are missing
// or unusable.
TEST_F(Tabelas, RubricaComValoresEmFalta) {
  const CasoLinhas casos[] = {
      {"completa", {}, {}},
      {"sem natureza", {{"NATRUBR", ""}}, {"natRubr não informado"}},
      {"natureza que não é número",
       {{"NATRUBR", "10A0"}},
       {"EVENTOS.natRubr valor \"10A0\" não é um número inteiro"}},
      {"tipo do Orvalo desconhecido",
       {{"TPRUBR", ""}, {"TIPO_EVE", "I"}},
       {"infoRubrica.DadosRubrica.tpRubr Não configurado no Orvalo"}},
      {"incidências sem código eSocial",
       {{"CODINCCP", "77"}, {"CODINCIRRF", "02"}, {"CODINCFGTS", ""}, {"CODINCSIND", "12"}},
       {"CodIncCp 77", "codIncIRRF 02", "codIncFGTS não informado", "codIncSIND 12"}},
  };
  xbase::TTable& eventos = e.dm().adst_EVENTOS();
  for (const CasoLinhas& c : casos) {
    // Each case first resets the seven columns to a complete set, so a case sees only its own
    // edits and the order of cases does not matter.
    Posiciona(eventos, "CODIGO_EVE", "005");
    kvtest::Altera(eventos, {{"NATRUBR", "1202"},
                             {"TPRUBR", "1"},
                             {"TIPO_EVE", "P"},
                             {"CODINCCP", "11"},
                             {"CODINCIRRF", "11"},
                             {"CODINCFGTS", "11"},
                             {"CODINCSIND", "00"}});
    kvtest::Altera(eventos, c.colunas);
    e.dm().adsq_Eventos().Close();  // read again with the edits
    // Drops the previous case's lines.
    frm.ColetorValidacoes().Limpa();
    Rubrica("005");
    // The case name labels a failure.
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas) << c.nome;
  }
}

TEST_F(Tabelas, TipoDaRubrica) {
  struct Caso {
    const char* tprubr;
    const char* tipoEve;
    tpTpRubr esperado;
  };
  // An empty TPRUBR takes the payroll product's kind; a set one is the
  // eSocial code ("9" leaves the event's default).
  const Caso casos[] = {
      {"", "P", tpTpRubr::tpVencimento},   {"", "D", tpTpRubr::tpDesconto},
      {"3", "P", tpTpRubr::tpInformativa}, {"4", "D", tpTpRubr::tpInformativaDedutora},
      {"2", "P", tpTpRubr::tpDesconto},    {"9", "D", tpTpRubr::tpVencimento}};
  xbase::TTable& eventos = e.dm().adst_EVENTOS();
  for (const Caso& c : casos) {
    // Both columns are rewritten in every case, so no earlier value carries over.
    Posiciona(eventos, "CODIGO_EVE", "003");
    kvtest::Altera(eventos, {{"TPRUBR", c.tprubr}, {"TIPO_EVE", c.tipoEve}});
    e.dm().adsq_Eventos().Close();
    // Each build appends, so the case's event is the last item.
    Rubrica("003");
    EXPECT_EQ(Eventos()
                  .S1010.Items(Eventos().S1010.Count() - 1)
                  .EvtTabRubrica()
                  .InfoRubrica.DadosRubrica()
                  .tpRubr,
              c.esperado)
        << c.tprubr << "/" << c.tipoEve;
  }
  // No combination, not even TPRUBR "9", adds a validation line.
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

// The rubric query is left on another row before the build; the test expects the event and the
// send row to be for 004 regardless.
TEST_F(Tabelas, ConsultaDeRubricasDeixadaEmOutroItem) {
  xbase::TQuery& q = e.dm().adsq_Eventos();
  q.Open();
  q.First();  // on "001" while the table stands on "004"
  Rubrica("004");
  EXPECT_EQ(Eventos().S1010.Items(0).EvtTabRubrica().InfoRubrica.ideRubrica.CodRubr, "RUB004");
  EXPECT_EQ(e.frm().UltimoEnvio().Ultima().REGISTRO, "004");
}

TEST_F(Tabelas, LotacaoHorarioEProcessoComValoresEmFalta) {
  struct Caso {
    const char* nome;
    // Member pointer to the data-module accessor of the table each case edits.
    xbase::TTable& (TDMeSocial::*tabela)();
    kvtest::TColunas colunas;
    // Plain function pointer; the captureless lambdas below convert to it and build through the
    // fixture passed in.
    void (*gera)(Tabelas&);
    Linhas esperadas;
  };
  // Edits are not undone, so the second allocation case restores FPAS 507 and CDTERC 0079, which
  // the first cleared, leaving only TP_LOTA "X1" to report.
  const Caso casos[] = {
      {"lotação sem FPAS, terceiros e tipo",
       &TDMeSocial::adst_S1020,
       {{"FPAS", ""}, {"CDTERC", " "}, {"TP_LOTA", ""}},
       [](Tabelas& t) {
         kvtest::Constroi(t.frm, {TConstrutor::S1020, "1"});
       },
       {"DadosLotacao.Fpas não informado", "DadosLotacao.codTercs não informado",
        "DadosLotacao.tpLotacao não informado"}},
      {"lotação de tipo que não é número",
       &TDMeSocial::adst_S1020,
       {{"FPAS", "507"}, {"CDTERC", "0079"}, {"TP_LOTA", "X1"}},
       [](Tabelas& t) {
         kvtest::Constroi(t.frm, {TConstrutor::S1020, "1"});
       },
       {"ES_1020.TP_LOTA valor \"X1\" não é um número inteiro"}},
      {"horário sem entrada, saída e jornada",
       &TDMeSocial::adst_FOTABESC,
       {{"ENT_01", ":"}, {"SAI_01", ""}, {"DURJORNADA", xbase::TValue()}},
       [](Tabelas& t) { t.Horario("001"); },
       {"InfoHorContratual.dadosHorContratual.hrEntr  não informado",
        "InfoHorContratual.dadosHorContratual.hrSaida  não informado",
        "InfoHorContratual.dadosHorContratual.durJornada  não informado"}},
      {"processo sem decisão, matéria e município; suspensão sem código",
       &TDMeSocial::adst_ES_PROCJ,
       {{"DTDECISAO", xbase::TValue()},
        {"INDMATPRO", xbase::TValue()},
        {"CODMUNIC", xbase::TValue()},
        {"INDSUSP", "07"}},
       [](Tabelas& t) { t.Processo(1); },
       {"ES_PROCJ.indMatPro não informado", "ES_PROCJ.codMunic não informado",
        "BuscacodSupessaoProcessoJudicial 07", "ES_PROCJ.DTDECISAO não informado"}},
  };
  for (const Caso& c : casos) {
    // Calls the case's accessor on the data module to get its table.
    xbase::TTable& t = (e.dm().*c.tabela)();
    // Edits the first row, the one the case's build (allocation "1", schedule "001", process 1) is
    // expected to read.
    t.First();
    kvtest::Altera(t, c.colunas);
    e.dm().adsq_FOTABESC().Close();  // the schedule query reads the edits
    // Drops the lines left by the previous case.
    frm.ColetorValidacoes().Limpa();
    c.gera(*this);
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas) << c.nome;
  }
}

// Checks how the builders read empty or unknown codes, and checks the progress line of the S-1020
// build.
TEST_F(Tabelas, CodigosQueOsConstrutoresDecidem) {
  // A schedule without an interval kind still has a (variable) interval.
  xbase::TTable& horarios = e.dm().adst_FOTABESC();
  horarios.First();
  // An empty TPINTERV, unlike "0", still yields one interval of the variable kind.
  kvtest::Altera(horarios, {{"TPINTERV", ""}});
  e.dm().adsq_FOTABESC().Close();  // read again with the edit
  Horario("001");
  const THorarioIntervaloCollection& intervalos = Eventos()
                                                      .S1050.Items(0)
                                                      .EvtTabHorContratual()
                                                      .InfoHorContratual.dadosHorContratual()
                                                      .horarioIntervalo;
  ASSERT_EQ(intervalos.Count(), 1);
  EXPECT_EQ(intervalos.Items(0).tpInterv, tpTpIntervalo::tinHorarioVariavel);

  // A process of an unknown kind keeps the event's default and, being no
  // judicial process, declares no court; social-security processes neither.
  xbase::TTable& processos = e.dm().adst_ES_PROCJ();
  // Each pass appends an S-1070, read back as the last item; "4" is expected as tpAdministrativo
  // and "3" as tpINSS, and neither carries judicial court data.
  for (const char* tipo : {"4", "3"}) {
    processos.First();
    kvtest::Altera(processos, {{"TPPROC", tipo}});
    Processo(1);
    TInfoProcesso& p =
        Eventos().S1070.Items(Eventos().S1070.Count() - 1).EvtTabProcesso().InfoProcesso;
    EXPECT_EQ(p.ideProcesso.tpProc,
              std::string(tipo) == "4" ? tpTpProc::tpAdministrativo : tpTpProc::tpINSS);
    EXPECT_FALSE(p.dadosProc().dadosProcJudInst()) << tipo;
  }
  // The S-1020 builder shows its progress line.
  TRodadaEmCurso rodada(frm, frm.EntradaDaJanela());
  ASSERT_FALSE(rodada.Contexto().entrada.eMostraMsgAguarde);
  rodada.Constroi({TConstrutor::S1020, "1"});
  EXPECT_TRUE(rodada.Contexto().entrada.eMostraMsgAguarde);
  // Compared exactly, including the trailing space.
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(), "Gerando/Enviando Evento:S-1020 S-1020:1 ");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

}  // namespace
