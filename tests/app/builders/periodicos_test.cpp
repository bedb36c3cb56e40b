// The other periodic builders (S-1250, S-1260, S-1270, S-1280, S-1295,
// S-1298, S-1299, S-1300) over a sample company: events generated, signed
// and valid against the official XSDs with the rows' values; the lines of
// missing or unusable data; and the choices the builders make.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;

using kvtest::Valido;

// S-1250: one group per kind of acquisition, each with its own producer.
void ConfereAquisicao(TPeriodicos& eventos, const std::string& matriz) {
  // kvtest::Valido gets the first S-1250's XML together with its root element name, and every
  // check below reads elements out of the string it returns.
  const std::string aquisicao = Valido(eventos.S1250.Items(0).EvtAqProd().XML(), "evtAqProd");
  EXPECT_EQ(kvtest::Elemento(aquisicao, "indRetif"), "1");
  EXPECT_EQ(kvtest::Elemento(aquisicao, "indApuracao"), "1");
  EXPECT_EQ(kvtest::Elemento(aquisicao, "perApur"), "2019-03");
  EXPECT_EQ(kvtest::Elemento(aquisicao, "tpInscAdq"), "1");
  EXPECT_EQ(kvtest::Elemento(aquisicao, "nrInscAdq"), matriz);
  const TTpAquisColecao& kinds =
      eventos.S1250.Items(0).EvtAqProd().InfoAquisProd.IdeEstabAdquir.TpAquis;
  ASSERT_EQ(kinds.Count(), 3);  // one group per kind, each with its own producer
  const char* totais[] = {"100.00", "200.00", "300.00"};
  // pos carries over from one search to the next, so the three groups must appear in the order
  // indAquis 1, 2, 3 with totals 100.00, 200.00 and 300.00. If one group is missing, find returns
  // npos, and every later search starting from npos also returns npos, so every later group fails
  // too.
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    pos = aquisicao.find("<tpAquis><indAquis>" + std::to_string(i + 1) +
                             "</indAquis><vlrTotAquis>" + totais[i] + "</vlrTotAquis><ideProdutor>",
                         pos);
    EXPECT_NE(pos, std::string::npos) << i;
    // Each kind of acquisition holds exactly one producer, whose group opens right after
    // vlrTotAquis in the pattern searched above.
    EXPECT_EQ(kinds.Items(i).IdeProdutor.Count(), 1) << i;
  }
  EXPECT_EQ(kinds.Items(0).IdeProdutor.Items(0).Nfs.Count(), 1);
  EXPECT_EQ(kvtest::Elemento(aquisicao, "dtEmisNF"), "2019-03-10");
  // The whole inner text of infoProcJud is compared, so the order of its five children matters as
  // well as their values.
  EXPECT_EQ(kvtest::Elemento(aquisicao, "infoProcJud"),
            "<nrProcJud>00034567820184013800</nrProcJud><codSusp>3</codSusp><vrCPNRet>3.60</"
            "vrCPNRet><vrRatNRet>0.30</vrRatNRet><vrSenarNRet>0.60</vrSenarNRet>");
}

// S-1260: two kinds of sale, one buyer without invoices.
void ConfereVenda(TPeriodicos& eventos, const std::string& matriz) {
  const std::string venda = Valido(eventos.S1260.Items(0).EvtComProd().XML(), "evtComProd");
  EXPECT_EQ(kvtest::Elemento(venda, "nrInscEstabRural"), matriz);
  const TTpComercColecao& vendas =
      eventos.S1260.Items(0).EvtComProd().InfoComProd.IdeEstabel.TpComerc;
  ASSERT_EQ(vendas.Count(), 2);
  EXPECT_EQ(vendas.Items(0).indComerc,
            tpIndComerc::icComProdPorProdRuralPFInclusiveSegEspEfetuadaDirVarejoConsFinal);
  // The XML must show the two sale groups with indComerc 2 at 500.00 and 3 at 700.00. The first of
  // these is the enum value checked just above.
  EXPECT_NE(venda.find("<indComerc>2</indComerc><vrTotCom>500.00</vrTotCom><ideAdquir>"),
            std::string::npos);
  EXPECT_NE(venda.find("<indComerc>3</indComerc><vrTotCom>700.00</vrTotCom><ideAdquir>"),
            std::string::npos);
  ASSERT_EQ(vendas.Items(0).IdeAdquir.Count(), 1);
  EXPECT_TRUE(vendas.Items(0).IdeAdquir.Items(0).nfsInst());
  EXPECT_FALSE(vendas.Items(1).IdeAdquir.Items(0).nfsInst());  // a buyer without invoices
}

// The send table: one line per event, in the order they were generated.
void ConfereLinhasDeEnvio(const TTabelaEnvio& envio) {
  // Each tuple holds the event code, record type, description and record key. S-1295, S-1298 and
  // S-1299 are built without a key, so their rows carry type 0 and an empty key.
  kvtest::ConfereEnvio(envio, {{"S-1250", 76, "Aquis. Prod.Rural", "1"},
                               {"S-1260", 77, "Com. Prod.Rural Física", "1"},
                               {"S-1270", 73, "S-1270", "1"},
                               {"S-1280", 74, "S-1280", "1"},
                               {"S-1295", 0, "Contigência S-1295", ""},
                               {"S-1298", 0, "Reabertura Periódicos", ""},
                               {"S-1299", 0, "Fechamento S-1299", ""},
                               {"S-1300", 75, "S-1300", "1"}});
}

class Periodicos : public ::testing::Test {
 public:
  // Every test starts on March 2019, which surfaces as perApur "2019-03", with the five staging
  // tables rewound to their first rows.
  void SetUp() override {
    e.Abre();
    frm.edt_MES_FOLHA.Text = "2019-03";
    for (xbase::TTable* t : {&dm().adst_S1250(), &dm().adst_S1260(), &dm().adst_S1270(),
                             &dm().adst_S1280(), &dm().adst_S1300()})
      t->First();
  }
  TDMeSocial& dm() { return e.dm(); }
  TPeriodicos& Eventos() { return frm.VrexeSocial1().Eventos().Periodicos; }
  // This method needs at least one S-1280 already built, since an empty collection would make the
  // index -1. It reads the newest event, so a test that builds S-1280 several times checks the
  // latest build.
  TEvtInfoComplPer& UltimoS1280() {
    return Eventos().S1280.Items(Eventos().S1280.Count() - 1).EvtInfoComplPer();
  }

  // e is declared before frm, so it is constructed first and e.frm() is valid when frm is bound to
  // it.
  kvtest::TEmpresaTeste e{"--employees 2"};
  TfrmeSocial& frm = e.frm();
};

TEST_F(Periodicos, GeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // The values set here come back in the XML as indSubstPatr 2, percRedContrib 45.50 and fatorMes
  // 99.00.
  kvtest::Altera(dm().adst_S1280(), {{"INDSUBPAT", "2"}, {"PERCREDCON", 45.5}, {"FATORMES", 99.0}});
  // These two boxes make the closing below report evtRemun and evtPgtos as "S". The other four
  // flags stay "N".
  frm.cb_Renum.Checked = frm.cb_Pgto.Checked = true;
  kvtest::Constroi(frm, {TConstrutor::S1250, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1260, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1270, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1280, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1295});
  kvtest::Constroi(frm, {TConstrutor::S1298});
  kvtest::Constroi(frm, {TConstrutor::S1299});
  kvtest::Constroi(frm, {TConstrutor::S1300, "1"});
  // None of the eight builds may leave a validation line before the XMLs are generated.
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 2);      // set by the reopening and the closing
  frm.VrexeSocial1().Eventos().GerarXMLs();  // signs and validates each event

  // The company's CGC is the inscription expected in the acquisition, sale and S-1270 groups.
  const std::string matriz = dm().adst_DADOS().FieldByName("CGC").AsString();

  ConfereAquisicao(Eventos(), matriz);
  ConfereVenda(Eventos(), matriz);

  const std::string avulsos =
      Valido(Eventos().S1270.Items(0).EvtContratAvNP().XML(), "evtContratAvNP");
  EXPECT_EQ(kvtest::Elemento(avulsos, "remunAvNP"),
            "<tpInsc>1</tpInsc><nrInsc>" + matriz +
                "</nrInsc><codLotacao>LOT00001</codLotacao><vrBcCp00>1500.00</vrBcCp00>"
                "<vrBcCp15>0.00</vrBcCp15><vrBcCp20>0.00</vrBcCp20><vrBcCp25>0.00</vrBcCp25>"
                "<vrBcCp13>0.00</vrBcCp13><vrBcFgts>1500.00</vrBcFgts><vrDescCP>165.00</vrDescCP>");

  const std::string complementar =
      Valido(Eventos().S1280.Items(0).EvtInfoComplPer().XML(), "evtInfoComplPer");
  EXPECT_EQ(kvtest::Elemento(complementar, "infoSubstPatr"),
            "<indSubstPatr>2</indSubstPatr><percRedContrib>45.50</percRedContrib>");
  EXPECT_EQ(kvtest::Elemento(complementar, "infoAtivConcom"),
            "<fatorMes>99.00</fatorMes><fator13>0.00</fator13>");

  const std::string contingencia =
      Valido(Eventos().S1295.Items(0).evtTotConting().XML(), "evtTotConting");
  EXPECT_EQ(kvtest::Elemento(contingencia, "perApur"), "2019-03");
  // The contingency event carries no indRetif element at all.
  EXPECT_EQ(contingencia.find("<indRetif>"), std::string::npos);
  // cpfResp is taken from the CPF_BU column of DADOS.
  EXPECT_EQ(kvtest::Elemento(contingencia, "cpfResp"),
            dm().adst_DADOS().FieldByName("CPF_BU").AsString());
  EXPECT_EQ(kvtest::Elemento(contingencia, "telefone"), "3132224455");
  EXPECT_EQ(kvtest::Elemento(contingencia, "email"), "dp@padariasaojoao.com.br");

  const std::string reabertura =
      Valido(Eventos().S1298.Items(0).EvtReabreEvPer().XML(), "evtReabreEvper");
  EXPECT_EQ(kvtest::Elemento(reabertura, "perApur"), "2019-03");

  const std::string fechamento =
      Valido(Eventos().S1299.Items(0).EvtFechaEvPer().XML(), "evtFechaEvPer");
  EXPECT_EQ(kvtest::Elemento(fechamento, "infoFech"),
            "<evtRemun>S</evtRemun><evtPgtos>S</evtPgtos><evtAqProd>N</evtAqProd>"
            "<evtComProd>N</evtComProd><evtContratAvNP>N</evtContratAvNP>"
            "<evtInfoComplPer>N</evtInfoComplPer>");
  EXPECT_EQ(kvtest::Elemento(fechamento, "nmResp"), "Ines Magalhaes Brandao");

  const std::string sindical =
      Valido(Eventos().S1300.Items(0).EvtContrSindPatr().XML(), "evtContrSindPatr");
  EXPECT_EQ(kvtest::Elemento(sindical, "contribSind"),
            "<cnpjSindic>17217985000104</cnpjSindic><tpContribSind>1</tpContribSind>"
            "<vlrContribSind>450.00</vlrContribSind>");

  ConfereLinhasDeEnvio(frm.UltimoEnvio());
}

TEST_F(Periodicos, LinhasDeDadosEmFaltaOuInvalidos) {
  struct Caso {
    const char* nome;
    // This is a pointer to a member function of the data module. It is called at the top of the
    // loop to get the table for each case.
    xbase::TTable& (TDMeSocial::*tabela)();
    kvtest::TColunas colunas;
    TConstrutor gera;
    Linhas esperadas;
  };
  // All cases share one company, and the edits stay in place for the next case. Two cases on the
  // same table rewrite the same column, for example COD_S1020 first to LOT00009 and then to blank.
  const Caso casos[] = {
      {"lotação que não existe",
       &TDMeSocial::adst_S1270,
       {{"COD_S1020", "LOT00009"}},
       TConstrutor::S1270,
       {"ES_1270.COD_S1020 LOT00009 não encontrado em ES_1020"}},
      {"sem lotação",
       &TDMeSocial::adst_S1270,
       {{"COD_S1020", " "}},
       TConstrutor::S1270,
       {"ES_1270.COD_S1020 não informado"}},
      {"substituição parcial sem percentual",
       &TDMeSocial::adst_S1280,
       {{"INDSUBPAT", "2"}, {"PERCREDCON", xbase::TValue()}},
       TConstrutor::S1280,
       {"ES_1280.PERCREDCON não informado"}},
      {"substituição de código desconhecido",
       &TDMeSocial::adst_S1280,
       {{"INDSUBPAT", "7"}},
       TConstrutor::S1280,
       {"ES_1280.INDSUBPAT 7"}},
      {"sindicato que não existe",
       &TDMeSocial::adst_S1300,
       {{"COD_ENT", "009"}},
       TConstrutor::S1300,
       {"ES_1300.COD_ENT 009 não encontrado em FOENTIDA"}},
      {"estabelecimento que não existe",
       &TDMeSocial::adst_S1250,
       {{"COD_S1005", 7}},
       TConstrutor::S1250,
       {"ES_1250.COD_S1005 7 não encontrado em ES_1005"}},
      // A blank link is the row's line: never the row another step left
      // current (the loop leaves the linked tables on their first rows).
      {"sindicato em branco",
       &TDMeSocial::adst_S1300,
       {{"COD_ENT", " "}},
       TConstrutor::S1300,
       {"ES_1300.COD_ENT não informado"}},
      {"aquisição sem estabelecimento",
       &TDMeSocial::adst_S1250,
       {{"COD_S1005", xbase::TValue()}},
       TConstrutor::S1250,
       {"ES_1250.COD_S1005 não informado"}},
      {"venda sem estabelecimento",
       &TDMeSocial::adst_S1260,
       {{"COD_S1005", xbase::TValue()}},
       TConstrutor::S1260,
       {"ES_1260.COD_S1005 não informado"}},
  };
  for (const Caso& c : casos) {
    // FOENTIDADE and S1005 are rewound before every case, so a lookup never starts from the row an
    // earlier case left current.
    dm().adst_FOENTIDADE().First();
    dm().adst_S1005().First();
    xbase::TTable& t = (dm().*c.tabela)();
    // The edit always lands on the table's first row.
    t.First();
    kvtest::Altera(t, c.colunas);
    // The collector is cleared so that each case is compared only with the lines of its own build.
    frm.ColetorValidacoes().Limpa();
    kvtest::Constroi(frm, {c.gera, "1"});
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas) << c.nome;
  }
}

TEST_F(Periodicos, DetalhesComDadosEmFaltaOuSemImplementacao) {
  // The detail tables have no dataset of the module: edit them directly.
  auto altera = [&](const char* tabela, int noReg,
                    std::initializer_list<std::pair<const char*, xbase::TValue>> valores) {
    // The detail table is opened directly by file name over the company's connection.
    xbase::TTable t(dm().adsceSocial_EMPRESA(), tabela);
    t.Open();
    // An ASSERT inside the lambda returns only from the lambda. A missing row marks the test
    // failed, but the later edits still run.
    ASSERT_TRUE(t.Locate({"NO_REG"}, {xbase::TValue(noReg)})) << tabela;
    kvtest::Altera(t, valores);
  };
  // ADQ_IND 5 gives the "IndAqui não implementado" line, PJD_CODSUS null gives the PJD_CODSUS
  // line, and NF_DTEMIS null gives the NF_DTEMIS line. All three come from the one S-1250 build
  // below.
  altera("ES_1250P.DBF", 2, {{"ADQ_IND", "5"}});
  altera("ES_1250P.DBF", 3, {{"PJD_CODSUS", xbase::TValue()}});
  altera("ES_1250N.DBF", 1, {{"NF_DTEMIS", xbase::TValue()}});
  altera("ES_1260A.DBF", 2, {{"COM_IND", "7"}});
  kvtest::Constroi(frm, {TConstrutor::S1250, "1"});
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"ES_1250N.NF_DTEMIS não informado", "ES_1250P.PJD_CODSUS não informado",
                    "S1250P IndAqui não implementado no KveSocial"}));
  // The collector is cleared so the S-1260 build reports only its own line.
  frm.ColetorValidacoes().Limpa();
  kvtest::Constroi(frm, {TConstrutor::S1260, "1"});
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (Linhas{"S1260A IndCom não implementado no KveSocial"}));
}

TEST_F(Periodicos, EscolhasDosConstrutores) {
  // Without a substitution the employer declares none; "1" is an integral one.
  kvtest::Constroi(frm, {TConstrutor::S1280, "1"});
  // The sample row declares no substitution, yet the concurrent-activity group is still present.
  EXPECT_FALSE(UltimoS1280().infoSubstPatrInst());
  EXPECT_TRUE(UltimoS1280().infoAtivConcomInst());
  kvtest::Altera(dm().adst_S1280(), {{"INDSUBPAT", "1"}});
  kvtest::Constroi(frm, {TConstrutor::S1280, "1"});
  ASSERT_TRUE(UltimoS1280().infoSubstPatrInst());
  EXPECT_EQ(UltimoS1280().InfoSubstPatr().indSubstPatr,
            tpIndSubstPatrOpPort::spIntegralmenteSubstituida);
  // INDSUBPAT "1" sets no percentage, so percRedContrib stays 0.0.
  EXPECT_EQ(UltimoS1280().InfoSubstPatr().percRedContrib, 0.0);

  // An annual union contribution sends the year; an annual S-1270 its period whole.
  kvtest::Altera(dm().adst_S1300(), {{"INDAPUR", 2}});
  kvtest::Altera(dm().adst_S1270(), {{"INDAPUR", 2}});
  kvtest::Constroi(frm, {TConstrutor::S1300, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1270, "1"});
  // Items(0) is the first S-1300 this test builds. The second S-1270, built later, is read with
  // Items(1).
  const TIdeEvento3& sindical = Eventos().S1300.Items(0).EvtContrSindPatr().IdeEvento;
  EXPECT_EQ(sindical.IndApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(sindical.perApur, "2019");
  const TIdeEvento3& avulsos = Eventos().S1270.Items(0).EvtContratAvNP().IdeEvento;
  EXPECT_EQ(avulsos.IndApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(avulsos.perApur, "2019-03");

  // The casual workers' inscription is that of their own tax allocation,
  // wherever the allocations table was left.
  xbase::TTable& lotacoes = dm().adst_S1020();
  // The last allocation row gets inscription 99999999000191 and TPINSC 4. The event built next
  // must still show the company's CGC, CNPJ and LOT00001.
  lotacoes.Last();
  kvtest::Altera(lotacoes, {{"NRINSC", "99999999000191"}, {"TPINSC", "4"}});
  kvtest::Constroi(frm, {TConstrutor::S1270, "1"});
  const TRemunAvNPItem& remun = Eventos().S1270.Items(1).EvtContratAvNP().remunAvNp.Items(0);
  EXPECT_EQ(remun.nrInsc, dm().adst_DADOS().FieldByName("CGC").AsString());
  EXPECT_EQ(remun.tpInsc, tpTpInsc::tiCNPJ);
  EXPECT_EQ(remun.codLotacao, "LOT00001");

  // Reopening and closing an annual period; a closing without any movement.
  frm.cbbPerApur.ItemIndex = 1;
  // Closing without movement sends compSemMovto 2019-01. cb_Renum and cb_Pgto are not checked in
  // this test, so all six flags are "N".
  frm.cb_Sem_Movim.Checked = true;
  frm.edt_Mes_sem_Movimento.Text = "2019-01";
  kvtest::Constroi(frm, {TConstrutor::S1298});
  kvtest::Constroi(frm, {TConstrutor::S1299});
  const TIdeEvento4& reabre = Eventos().S1298.Items(0).EvtReabreEvPer().IdeEvento;
  EXPECT_EQ(reabre.IndApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(reabre.perApur, "2019");
  const TEvtFechaEvPer& fecha = Eventos().S1299.Items(0).EvtFechaEvPer();
  EXPECT_EQ(fecha.IdeEvento.perApur, "2019");
  for (tpSimNao v :
       {fecha.InfoFech.evtRemun, fecha.InfoFech.evtPgtos, fecha.InfoFech.evtAqProd,
        fecha.InfoFech.evtComProd, fecha.InfoFech.evtContratAvNP, fecha.InfoFech.evtInfoComplPer})
    EXPECT_EQ(v, tpSimNao::tpNao);
  EXPECT_EQ(fecha.InfoFech.compSemMovto, "2019-01");
  // No build in this test leaves a validation line.
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Periodicos, RetificacaoDeUmRegistro) {
  // Operation index 1 with the rectification box checked marks the event as a rectification of the
  // receipt in edRecibo. Its send row gets OPCAO 2.
  frm.rdgOperacao.ItemIndex = 1;
  frm.chb_Retificacao.Checked = true;
  frm.edRecibo.Text = "1.2.0000000000000000042";
  kvtest::Constroi(frm, {TConstrutor::S1250, "1"});
  const TIdeEvento3& ide = Eventos().S1250.Items(0).EvtAqProd().IdeEvento;
  EXPECT_EQ(ide.indRetif, tpIndRetificacao::ireRetificacao);
  EXPECT_EQ(ide.NrRecibo, "1.2.0000000000000000042");
  EXPECT_EQ(frm.UltimoEnvio().Ultima().OPCAO, 2);
  // The closing is never a rectification.
  kvtest::Constroi(frm, {TConstrutor::S1299});
  // The S-1299 built under the same form state carries no receipt number.
  EXPECT_EQ(Eventos().S1299.Items(0).EvtFechaEvPer().IdeEvento.NrRecibo, "");
}

}  // namespace
