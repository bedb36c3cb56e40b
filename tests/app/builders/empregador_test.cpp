// S-1000 and S-1005 built from a sample company: generated, signed and valid
// against the official XSDs, with the employer's and establishments' values;
// and the edge rows of both builders.

#include <gtest/gtest.h>

#include "app/core/funcoes_esocial.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

// Each test opens a 3-employee company, copies its name into the page, sets validity to 2018-01
// and places the S-1000 table on its first row before building.
class Empregador : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Abre();
    // The builder takes the employer name from the page field, not from the table, so the field is
    // filled from the company record.
    frm.edt_EMPRESANOME.Text = e.dm().adst_DADOS().FieldByName("EMPRESA").AsString();
    // This field is the source of every `iniValid` asserted below.
    frm.edt_INI_VALIDAD_TABELAS.Text = "2018-01";
    s1000().First();
  }
  xbase::TTable& s1000() { return e.dm().adst_S1000(); }
  xbase::TTable& s1005() { return e.dm().adst_S1005(); }
  // Always reads item 0; at most one S-1000 exists per run.
  TevtInfoEmpregador& EventoS1000() {
    return frm.VrexeSocial1().Eventos().Iniciais.S1000.Items(0).evtInfoEmpregador();
  }
  TInfoCadastro& Cadastro() { return EventoS1000().infoEmpregador.infoCadastro(); }
  TEvtTabEstab& EventoS1005(int i) {
    return frm.VrexeSocial1().Eventos().Iniciais.S1005.Items(i).evtTabEstab();
  }

  kvtest::TEmpresaTeste e{"--employees 3"};
  TfrmeSocial& frm = e.frm();
};

TEST_F(Empregador, GeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // The page's full CNPJ; S-1000 identifies the employer by its first 8 characters, while the
  // head-office S-1005 uses all of it.
  const std::string cnpj = frm.edt_IDEMPREGADO.Text;
  kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1005, "2"});
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  ASSERT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1005.Count(), 2);
  // Events must be built and free of lines before this call, because generation signs them.
  frm.VrexeSocial1().Eventos().GerarXMLs();  // signs and validates each event

  const std::string s1000xml = kvtest::Valido(EventoS1000().XML(), "evtInfoEmpregador");
  EXPECT_EQ(kvtest::Elemento(s1000xml, "nrInsc"), cnpj.substr(0, 8));
  EXPECT_EQ(kvtest::Elemento(s1000xml, "tpAmb"), "2");
  EXPECT_EQ(kvtest::Elemento(s1000xml, "classTrib"), "99");
  EXPECT_EQ(kvtest::Elemento(s1000xml, "iniValid"), "2018-01");
  EXPECT_EQ(kvtest::Elemento(s1000xml, "nmRazao"), "Padaria e Confeitaria Sao Joao Ltda");
  EXPECT_EQ(kvtest::Elemento(s1000xml, "natJurid"), "2062");
  EXPECT_EQ(kvtest::Elemento(s1000xml, "cnpjSoftHouse"), e.inicio().SoftwareHouse().CnpjSoftHouse);
  EXPECT_NE(s1000xml.find("<inclusao>"), std::string::npos);
  // The Id is checked only as far as the root and the six zeros that follow it.
  EXPECT_NE(s1000xml.find("Id=\"ID1" + cnpj.substr(0, 8) + "000000"), std::string::npos);

  // The second establishment's number is read from the S-1005 table's current row.
  const std::string nrInsc[] = {cnpj, s1005().FieldByName("NRINSC").AsString()};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::string xml = kvtest::Valido(EventoS1005(i).XML(), "evtTabEstab");
    EXPECT_EQ(kvtest::Elemento(xml, "iniValid"), "2018-01");
  }
  const std::string matriz = EventoS1005(0).XML();
  EXPECT_NE(matriz.find("<ideEstab><tpInsc>1</tpInsc><nrInsc>" + nrInsc[0]), std::string::npos);
  EXPECT_EQ(kvtest::Elemento(matriz, "cnaePrep"), "1091102");
  EXPECT_EQ(kvtest::Elemento(matriz, "aliqRat"), "2");
  EXPECT_EQ(kvtest::Elemento(matriz, "aliqRatAjust"), "1.0000");  // 2 x FAP 0.5
  EXPECT_NE(EventoS1005(1).XML().find("<nrInsc>" + nrInsc[1] + "</nrInsc>"), std::string::npos);
  EXPECT_EQ(kvtest::Elemento(EventoS1005(1).XML(), "regPt"), "3");
  // The send rows carry each event's Id.
  const auto& linhas = e.frm().UltimoEnvio().Linhas();
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].NR_ID, EventoS1000().Id);
  EXPECT_EQ(linhas[2].NR_ID, EventoS1005(1).Id);
  EXPECT_NE(linhas[1].NR_ID, linhas[2].NR_ID);
}

TEST_F(Empregador, UmSoS1000PorExecucao) {
  // Building S-1000 twice adds no second event, yet each build still writes its own send row.
  kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
  kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Iniciais.S1000.Count(), 1);
  EXPECT_EQ(e.frm().UltimoEnvio().RecordCount(), 2);
}

TEST_F(Empregador, RemocaoDoEmpregadorNaProducaoRestrita) {
  // With removal checked, the builder replaces the name and class with fixed values and forces an
  // inclusion, whatever operation and group were set.
  frm.chkS1000Excluir.Checked = true;
  frm.rdgOperacao.ItemIndex = 1;  // whatever was chosen, the removal is an inclusion
  frm.rdgGrupo.ItemIndex = 2;
  kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
  EXPECT_EQ(Cadastro().NmRazao, "RemoverEmpregadorDaBaseDeDadosDaProducaoRestrita");
  EXPECT_EQ(Cadastro().ClassTrib, TpClassTrib::ct00);
  EXPECT_EQ(EventoS1000().ModoLancamento, TModoLancamento::mlInclusao);
  // The send row, and so the history, says the inclusion that goes.
  EXPECT_EQ(e.frm().UltimoEnvio().Ultima().OPCAO, 1);
  // The page's operation and group are reset to 0 after the build.
  EXPECT_EQ(frm.rdgOperacao.ItemIndex, 0);
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 0);
  EXPECT_EQ(frm.frmAguarde.Memo1.Lines.Last(),
            "Esta operação pode falhar se tiver Consulta de Protocolo Pendentes");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Empregador, RemocaoEmProducaoParaNoNomeQueFalta) {
  // In production ("P") the fixed removal name is not applied, so the build reports the missing
  // name as a single line ending in "\r".
  kvtest::Altera(e.dm().adst_DADOS(), {{"ESOCIAL", "P"}});
  frm.chkS1000Excluir.Checked = true;
  kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
  EXPECT_EQ(frm.ColetorValidacoes().Texto(),
            "Evento:S-1000 Empresa Raiz:1 NmRazao não informado\r");
}

TEST_F(Empregador, IndicadoresDoCadastro) {
  kvtest::Altera(s1000(), {{"INDCONSTR", ""},
                           {"INDDESFOL", "1"},
                           {"INDOPREGP", " "},
                           {"INDCOOP", "2"},
                           {"INDSITPJ", ""},
                           {"INDSITPF", "1"}});
  kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
  TInfoCadastro& c = Cadastro();
  // Only "0" means "no": blanks select the other alternative.
  EXPECT_EQ(c.IndConstr, TpIndConstr::iconEmpresaConstrutora);
  EXPECT_EQ(c.IndDesFolha, TpIndDesFolha::idfEmpresaenquadradanosArt7_9);
  EXPECT_EQ(c.IndOptRegEletron, TpIndOptRegEletron::iorOptoupeloregistro);
  EXPECT_EQ(c.IndCoop, TpIndCoop::icCooperativadeProducao);
  // An empty INDSITPJ leaves the PJ group out altogether, while INDSITPF "1" creates the PF group
  // with its first alternative.
  EXPECT_FALSE(c.InfoComplementares.situacaoPJInst());
  ASSERT_TRUE(c.InfoComplementares.situacaoPFInst());
  EXPECT_EQ(c.InfoComplementares.SituacaoPF().IndSitPF, tpIndSitPF::isPFEncerrEspolio);
}

TEST_F(Empregador, RegistroDaEmpresaDeTrabalhoTemporario) {
  struct Caso {
    const char* indett;
    const char* es1000;
    const char* dados;
    const char* esperado;
  };
  // The number is tested where it is taken: the S-1000 row's own, else the
  // company record's.
  const Caso casos[] = {{"S", "123", "", "123"},
                        {"S", "123", "456", "123"},
                        {"S", "", "456", "456"},
                        {"S", "", "", ""},
                        {"N", "123", "456", ""}};
  // Each case overwrites both rows and rebuilds; with INDETT "N" the number is empty even when
  // both sources have one.
  for (const Caso& c : casos) {
    kvtest::Altera(s1000(), {{"INDETT", c.indett}, {"NRREGETT", c.es1000}});
    kvtest::Altera(e.dm().adst_DADOS(), {{"NRREGETT", c.dados}});
    kvtest::Constroi(frm, {TConstrutor::S1000, "1"});
    EXPECT_EQ(Cadastro().nrRegEtt, c.esperado) << c.indett << "/" << c.es1000 << "/" << c.dados;
  }
}

TEST_F(Empregador, EstabelecimentoComValoresEmFalta) {
  s1005().First();
  // Clears the point type, the RAT rate and the disabled-worker quota on the first establishment's
  // row.
  kvtest::Altera(s1005(), {{"REGPT", ""}, {"ALIQRAT", xbase::TValue()}, {"PCD_CONT", ""}});
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  // The header starts only the first line; each further line is prefixed with blanks of the
  // header's length so it aligns under it.
  const std::string h = "Evento:S-1005 Empresa/Departamento/Seção: 1 ";
  const std::string r(Tamanho(h), ' ');  // "ã" and "ç" count once
  EXPECT_EQ(frm.ColetorValidacoes().Texto(),
            h + "ES_1005.ALIQRAT não informado\r" + r + "Tipo de Ponto não informado\r" + r +
                "infoEstab.DadosEstab.infoTrab.infoPCD.contPCD não informado\r" + r +
                "infoEstab.DadosEstab.infoTrab.regPt não informado\r");
  // Missing quota data leaves the disabled-worker group out of the event, beyond reporting the
  // line.
  EXPECT_FALSE(EventoS1005(0).infoEstab.DadosEstab().infoTrab.infoPCDInst());
}

// The type of the establishment's RAT and FAP processes is the process
// register's (ES_PROCJ): its judicial process 00012345620184013800 and its
// administrative process 10680723456201811.
TEST_F(Empregador, EstabelecimentoProcessosObraECotas) {
  s1005().First();
  // Besides the processes: substitution "2", apprentice quota "1" with its process, an educational
  // entity's CNPJ with CONTENTED "S", disabled quota "1" with its process, and an end of validity.
  kvtest::Altera(s1005(), {{"R_NRPROC", "00012345620184013800"},
                           {"R_CODSUSP", "77"},
                           {"F_NRPROC", "10680723456201811"},
                           {"INDSUBSPOB", "2"},
                           {"APR_CONT", "1"},
                           {"APR_NRPROC", "555"},
                           {"NRINS_ED", "12345678000199"},
                           {"CONTENTED", "S"},
                           {"PCD_CONT", "1"},
                           {"PCD_NRPROC", "999"},
                           {"FIMVALID", "2019-12"}});
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  TEvtTabEstab& ev = EventoS1005(0);
  TDadosEstab& d = ev.infoEstab.DadosEstab();
  // FIMVALID goes to the establishment's identification, not to its data.
  EXPECT_EQ(ev.infoEstab.IdeEstab.fimValid, "2019-12");
  ASSERT_TRUE(d.aliqGilrat.procAdmJudRatInst());
  EXPECT_EQ(d.aliqGilrat.ProcAdmJudRat().tpProc, tpTpProc::tpJudicial);
  EXPECT_EQ(d.aliqGilrat.ProcAdmJudRat().codSusp, "77");
  ASSERT_TRUE(d.aliqGilrat.procAdmJudFapInst());
  EXPECT_EQ(d.aliqGilrat.ProcAdmJudFap().nrProc, "10680723456201811");
  EXPECT_EQ(d.aliqGilrat.ProcAdmJudFap().tpProc, tpTpProc::tpAdministrativo);
  EXPECT_EQ(d.infoObra().indSubstPatrObra, tpIndSubstPatronalObra::ispPatronalNaoSubstituida);
  EXPECT_EQ(d.infoTrab.infoApr.contApr, tpContApr::caDispensadoParcialmente);
  EXPECT_EQ(d.infoTrab.infoApr.nrProcJud, "555");
  EXPECT_EQ(d.infoTrab.infoApr.contEntEd, tpSimNao::tpSim);
  // CONTENTED "S" with NRINS_ED set yields exactly one educational entity.
  ASSERT_EQ(d.infoTrab.infoApr.infoEntEduc.Count(), 1);
  EXPECT_EQ(d.infoTrab.infoPCD().contPCD, tpContPCD::cpcdDispensadoParcialmente);
  EXPECT_EQ(d.infoTrab.infoPCD().nrProcJud, "999");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

// A process the register does not have gets no guessed type: the line names
// it (a number that is itself "1" or "2" is no process either).
TEST_F(Empregador, ProcessoDaAliquotaForaDoCadastroDeProcessos) {
  s1005().First();
  // "2" is looked up like any number and is not taken as a type code; "0001234" is absent from
  // ES_PROCJ.
  kvtest::Altera(s1005(), {{"R_NRPROC", "2"}, {"F_NRPROC", "0001234"}});
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  // One line per unknown process, RAT first and FAP second, each naming the column and the number.
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm),
            (std::vector<std::string>{"ES_1005.R_NRPROC 2 não encontrado em ES_PROCJ",
                                      "ES_1005.F_NRPROC 0001234 não encontrado em ES_PROCJ"}));
}

}  // namespace
