// The admission builders (S-2190, S-2200) over a sample company: every
// employee's admission generated, signed and valid against the official XSD
// with the rows' values (a foreigner, a domestic worker, a note of 255
// characters, a removed dependant); the lines of missing or unusable data;
// and the choices the builder makes (initial registration, hours, street
// type, leave at the start, exclusion).

#include <gtest/gtest.h>

#include "foundation/validador/validador.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;
using kvtest::TColunas;

// The company's start in eSocial the press gives the builders.
const TDateTime kInicioNaoPeriodicos = TDateTime::FromDate(2018, 1, 15);

class Admissao : public ::testing::Test {
 public:
  void SetUp() override { e.Abre(); }
  TDMeSocial& dm() { return e.dm(); }
  void Funcionario(const std::string& codigo) { kvtest::PoeFuncionario(dm(), codigo); }
  void Altera(const std::string& codigo, const TColunas& colunas) {
    kvtest::AlteraFuncionario(dm(), codigo, colunas);
  }
  TS2200Collection& S2200() { return frm.VrexeSocial1().Eventos().NaoPeriodicos.S2200; }
  TEvtAdmissao& Ultimo() { return S2200().Items(S2200().Count() - 1).EvtAdmissao(); }
  TEvtAdmissao& Gera(const std::string& codigo) {
    // Every build passes 15 Jan 2018 as the company's start, which is the date cadIni is judged
    // against. The last event of the collection is returned, so a test can read the employee just
    // built without tracking its index.
    kvtest::ConstroiComInicio(frm, kInicioNaoPeriodicos, {TConstrutor::S2200, codigo});
    return Ultimo();
  }

  // The sample company has five employees, 00001 to 00005. It is shared by every step of a test,
  // so column changes made by one step stay for the next.
  kvtest::TEmpresaTeste e{"--employees 5"};
  TfrmeSocial& frm = e.frm();
};

TEST_F(Admissao, TodosOsFuncionariosGeradosAssinadosEValidos) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  const char* codigos[] = {"00001", "00002", "00003", "00004", "00005"};
  // Each Gera appends one S-2200, so after the loop item i belongs to codigos[i].
  for (const char* c : codigos) Gera(c);
  // An empty collector text means none of the five rows produced a line of missing or unusable
  // data. The assert stops the test before the five items are indexed below.
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  ASSERT_EQ(S2200().Count(), 5);
  frm.VrexeSocial1().Eventos().GerarXMLs();  // signs and validates each event
  std::vector<std::string> xml;
  // Valido checks each generated XML against the evtAdmissao schema and returns it, so every
  // Elemento lookup below reads XML that is already valid.
  for (int i = 0; i < 5; ++i)
    xml.push_back(kvtest::Valido(S2200().Items(i).EvtAdmissao().XML(), "evtAdmissao"));

  xbase::TTable& f = dm().adst_FUNCIONARIOS();
  // Funcionario points the employee register at 00001, so f, a reference to that register, reads
  // the first employee's CPF and NIS.
  Funcionario("00001");
  EXPECT_EQ(kvtest::Elemento(xml[0], "cpfTrab"), f.FieldByName("CPF_FUN").AsString());
  EXPECT_EQ(kvtest::Elemento(xml[0], "nisTrab"), f.FieldByName("NO_PIS_FUN").AsString());
  EXPECT_EQ(kvtest::Elemento(xml[0], "matricula"), "MAT00001");
  EXPECT_EQ(kvtest::Elemento(xml[0], "cadIni"), "S");    // hired before the start
  EXPECT_EQ(kvtest::Elemento(xml[0], "tpLograd"), "R");  // "Rua"
  EXPECT_EQ(kvtest::Elemento(xml[0], "cnpjSindCategProf"), "17217985000104");
  EXPECT_EQ(kvtest::Elemento(xml[0], "dtBase"), "05");
  EXPECT_EQ(kvtest::Elemento(xml[0], "qtdHrsSem"), "44.00");
  // The writer sends texts without accents.
  EXPECT_EQ(kvtest::Elemento(xml[0], "observacao"),
            "Funcionario com observacao registrada no memo.");
  xbase::TTable& estab = dm().adst_S1005();
  // The establishment with NO_REG 1 is found first, so the expected localTrabGeral can be
  // assembled from its NRINSC, trimmed the way the builder writes it.
  ASSERT_TRUE(estab.Locate({"NO_REG"}, {xbase::TValue(1)}));
  EXPECT_EQ(kvtest::Elemento(xml[0], "localTrabGeral"),
            "<tpInsc>1</tpInsc><nrInsc>" + TrimText(estab.FieldByName("NRINSC").AsString()) +
                "</nrInsc><descComp>Matriz</descComp>");
  // Employee 00001 also carries six schedule entries and one dependant. These are checked on the
  // event object rather than in the XML.
  EXPECT_EQ(S2200().Items(0).EvtAdmissao().Vinculo.InfoContrato.HorContratual.horario.Count(), 6);
  EXPECT_EQ(S2200().Items(0).EvtAdmissao().Trabalhador.Dependente.Count(), 1);

  // A foreigner born abroad: no town of birth, the foreign worker's data.
  const TTrabalhador& estrangeiro = S2200().Items(1).EvtAdmissao().Trabalhador;
  EXPECT_EQ(kvtest::Elemento(xml[1], "paisNascto"), "063");
  // codMunic is searched only inside nascimento, so any other codMunic elsewhere in the XML cannot
  // satisfy the check.
  EXPECT_EQ(kvtest::Elemento(kvtest::Elemento(xml[1], "nascimento"), "codMunic"), "");
  EXPECT_EQ(kvtest::Elemento(xml[1], "nrRne"), "V1234567");
  EXPECT_EQ(kvtest::Elemento(xml[1], "trabEstrangeiro"),
            "<dtChegada>2012-02-01</dtChegada><classTrabEstrang>10</classTrabEstrang>"
            "<casadoBr>N</casadoBr><filhosBr>S</filhosBr>");
  EXPECT_EQ(estrangeiro.Endereco.Exterior.NmCid, "Buenos Aires");
  EXPECT_EQ(kvtest::Elemento(xml[1], "tpLograd"), "AV");
  // Its only dependant is marked removed: none is sent.
  EXPECT_EQ(estrangeiro.Dependente.Count(), 0);
  // The removed dependant leaves no dependente tag at all, not even an empty one.
  EXPECT_EQ(xml[1].find("<dependente>"), std::string::npos);

  // A note of exactly 255 characters is accepted.
  EXPECT_EQ(S2200().Items(2).EvtAdmissao().Vinculo.InfoContrato.observacoes.Items(0).observacao,
            "Observação: " + std::string(243, 'x'));
  // The prefix is 12 characters, and 12 + 243 makes 255, the limit. The event keeps the accented
  // text, while the XML holds it without the accent.
  EXPECT_EQ(kvtest::Elemento(xml[2], "observacao"), "Observacao: " + std::string(243, 'x'));

  // The intermittent worker's fixed-term contract.
  EXPECT_EQ(kvtest::Elemento(xml[3], "codCateg"), "111");
  // Employee 00004 holds category 111 with tpContr 2, ending on 2019-12-31.
  EXPECT_EQ(kvtest::Elemento(xml[3], "duracao"),
            "<tpContr>2</tpContr><dtTerm>2019-12-31</dtTerm><clauAssec>N</clauAssec>");

  // The domestic worker: urban, the employer's home as the work place, the
  // employer (a person) identified by CPF; a new admission.
  const TEvtAdmissao& domestico = S2200().Items(4).EvtAdmissao();
  EXPECT_EQ(kvtest::Elemento(xml[4], "codCateg"), "104");
  EXPECT_EQ(kvtest::Elemento(xml[4], "natAtividade"), "1");
  EXPECT_EQ(kvtest::Elemento(xml[4], "cadIni"), "N");
  // The domestic worker has no localTrabGeral. Its work place is the employer's address, written
  // into localTrabDom.
  EXPECT_EQ(xml[4].find("<localTrabGeral>"), std::string::npos);
  EXPECT_EQ(kvtest::Elemento(xml[4], "localTrabDom"),
            "<tpLograd>AV</tpLograd><dscLograd>Avenida Afonso Pena</dscLograd><nrLograd>3400</"
            "nrLograd><complemento>Apto 1201</complemento><bairro>Cruzeiro</bairro><cep>30130009</"
            "cep><codMunic>3106200</codMunic><uf>MG</uf>");
  const TIdeTomadorServ& tomador =
      domestico.Vinculo.InfoRegimeTrab.InfoCeletista.TrabTemporario.IdeTomadorServ;
  // The employer is identified by CPF, tpInsc tiCPF, in the tomador group of the temporary-work
  // block.
  EXPECT_EQ(tomador.TpInsc, tpTpInsc::tiCPF);
  EXPECT_EQ(tomador.NrInsc, "52998224725");

  std::vector<kvtest::TEnvioEsperado> envio;
  // One record is expected for each employee, in build order: event S-2200, record type 51,
  // "Funcionário" and the employee code. ConfereEnvio compares them with the last submission.
  for (const char* c : codigos) envio.push_back({"S-2200", 51, "Funcionário", c});
  kvtest::ConfereEnvio(frm.UltimoEnvio(), envio);
}

TEST_F(Admissao, S2190GeradoAssinadoEValido) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // This builds the preliminary admission (S-2190) for employee 00002 alone.
  kvtest::ConstroiComInicio(frm, kInicioNaoPeriodicos, {TConstrutor::S2190, "00002"});
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  frm.VrexeSocial1().Eventos().GerarXMLs();
  const std::string xml =
      kvtest::Valido(frm.VrexeSocial1().Eventos().NaoPeriodicos.S2190.Items(0).EvtAdmPrelim().XML(),
                     "evtAdmPrelim");
  xbase::TTable& f = dm().adst_FUNCIONARIOS();
  EXPECT_EQ(kvtest::Elemento(xml, "cpfTrab"), f.FieldByName("CPF_FUN").AsString());
  // A length of 10 checks that each date is written in full, as in 2019-03-04.
  EXPECT_EQ(kvtest::Elemento(xml, "dtNascto").size(), 10u);
  EXPECT_EQ(kvtest::Elemento(xml, "dtAdm").size(), 10u);
  // No indRetif is written for this event.
  EXPECT_EQ(xml.find("<indRetif>"), std::string::npos);
  const auto& linha = frm.UltimoEnvio().Linhas().at(0);
  // The first record of the submission carries type 78 and the employee code.
  EXPECT_EQ(linha.TIPO_REG, 78);
  EXPECT_EQ(linha.REGISTRO, "00002");
}

TEST_F(Admissao, HorasSemanaisTipoDeLogradouroECadastroInicial) {
  struct Caso {
    TColunas colunas;
    double horas;
    const char* logradouro;
    tpSimNao cadIni;
  };
  // The hours come from NO_HOR_FUN when NO_HOR_SEM is 0: 220 gives 44, 10 gives 2, and 2 gives 1.
  // An empty street type yields "R". Admission on the start date itself, 15/01/2018, is not
  // initial registration. The last row shows that an admission the day before, with TP_ADM_ES 6,
  // is not initial either.
  const Caso casos[] = {
      {{{"NO_HOR_SEM", 0}, {"NO_HOR_FUN", 220}, {"TP_LOGRAD", "Rua"}}, 44, "R", tpSimNao::tpSim},
      {{{"NO_HOR_SEM", 0}, {"NO_HOR_FUN", 2}, {"TP_LOGRAD", "AV"}}, 1, "AV", tpSimNao::tpSim},
      {{{"NO_HOR_SEM", 0}, {"NO_HOR_FUN", 10}, {"TP_LOGRAD", ""}}, 2, "R", tpSimNao::tpSim},
      {{{"NO_HOR_SEM", 30}, {"DT_ADM_FUN", "15/01/2018"}}, 30, "R", tpSimNao::tpNao},
      {{{"DT_ADM_FUN", "14/01/2018"}, {"TP_ADM_ES", "6"}}, 30, "R", tpSimNao::tpNao},
  };
  for (const Caso& c : casos) {
    // Changes pile up on employee 00001, so later rows inherit earlier columns. The last case
    // still has NO_HOR_SEM 30 from the fourth, so it expects 30 hours, and it still has an empty
    // TP_LOGRAD, so it expects "R".
    Altera("00001", c.colunas);
    TEvtAdmissao& ev = Gera("00001");
    EXPECT_EQ(ev.Vinculo.InfoContrato.HorContratual.QtdHrsSem, c.horas);
    EXPECT_EQ(ev.Trabalhador.Endereco.Brasil.TpLograd, c.logradouro);
    EXPECT_EQ(ev.Vinculo.cadIni, c.cadIni);
  }
}

TEST_F(Admissao, AfastadoNoInicioContratoAPrazoEExclusao) {
  // A worker on leave at the start: the leave goes with its date, whatever
  // the admission type.
  Altera("00001", {{"DT_ADM_FUN", "02/05/2010"},
                   {"TP_ADM_ES", "1"},
                   {"SITAFA_ES", "03"},
                   {"DT_DEM_FUN", "10/12/2017"},
                   {"CONT_TP", "3"},
                   {"CONT_DTTER", "30/06/2019"},
                   {"CLAUASSEC", "S"}});
  TEvtAdmissao& ev = Gera("00001");
  EXPECT_EQ(ev.Vinculo.Afastamento.DtIniAfast, TDateTime::FromDate(2017, 12, 10));
  // The leave reason is the one the support lookup gives for SITAFA_ES "03".
  EXPECT_EQ(ev.Vinculo.Afastamento.codMotAfast, kvtest::Apoio(frm).Busca_MotivoAfastamento("03"));
  EXPECT_EQ(ev.Vinculo.InfoContrato.Duracao.TpContr, tpTpContr::PrazoDeterminado);
  EXPECT_EQ(ev.Vinculo.InfoContrato.Duracao.dtTerm, TDateTime::FromDate(2019, 6, 30));
  EXPECT_EQ(ev.Vinculo.InfoContrato.Duracao.clauAssec, tpSimNao::tpSim);
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");

  // With the operation at index 2, building 00002 adds an S-3000 instead of a second S-2200. The
  // S-2200 count stays at the single event built for 00001.
  frm.rdgOperacao.ItemIndex = 2;
  frm.cbEvento.ItemIndex = 0;
  kvtest::ConstroiComInicio(frm, kInicioNaoPeriodicos, {TConstrutor::S2200, "00002"});
  EXPECT_EQ(S2200().Count(), 1);
  EXPECT_EQ(frm.VrexeSocial1().Eventos().NaoPeriodicos.S3000.Count(), 1);
  // The last record is the exclusion: type 51, OPCAO 3, employee 00002.
  const auto& linha = frm.UltimoEnvio().Linhas().back();
  EXPECT_EQ(linha.TIPO_REG, 51);
  EXPECT_EQ(linha.OPCAO, 3);
  EXPECT_EQ(linha.REGISTRO, "00002");
}

// An employee the payroll wrote after the employee query was read is built
// from its own row: the query is read again, never left on another
// employee, whose admission would go in its place.
TEST_F(Admissao, FuncionarioGravadoDepoisDaConsulta) {
  xbase::TQuery& consulta = dm().adsq_FUNCIONARIOS();
  if (!consulta.Active()) consulta.Open();
  // The query is open and positioned before the new row exists, so its rows predate employee
  // 00099.
  consulta.First();
  xbase::TTable& f = dm().adst_FUNCIONARIOS();
  f.Append();
  f.FieldByName("CODIGO_FUN").SetAsString("00099");
  f.FieldByName("NOME_FUN").SetAsString("Admitida Depois");
  f.FieldByName("CPF_FUN").SetAsString("52998224725");
  f.Post();
  // The register is moved back to its first row, so the builder cannot rely on the register being
  // left on the new employee.
  f.First();
  kvtest::ConstroiComInicio(frm, kInicioNaoPeriodicos, {TConstrutor::S2200, "00099"});
  ASSERT_EQ(S2200().Count(), 1);
  EXPECT_EQ(Ultimo().Trabalhador.CpfTrab, "52998224725");
  EXPECT_EQ(Ultimo().Trabalhador.NmTrab, "Admitida Depois");
  // The sent record carries the new code, not that of the row the query or the register was on.
  EXPECT_EQ(frm.UltimoEnvio().Ultima().REGISTRO, "00099");
}

TEST_F(Admissao, ObservacaoLongaAvisaEParaARodada) {
  // The prefix is 12 characters, and 12 + 244 makes 256, one over the limit.
  Altera("00001", {{"OBS_FUN", "Observação: " + std::string(244, 'x')}});
  kvtest::ConstroiComInicio(frm, kInicioNaoPeriodicos, {TConstrutor::S2200, "00001"});
  // Exactly one message reaches the prompt, naming the field, the limit and the employee code.
  ASSERT_EQ(e.prompt.Mensagens.size(), 1u);
  EXPECT_EQ(e.prompt.Mensagens[0],
            " Campo observação deve ter no máximo 255 caracteres. Favor corrigir antes de "
            "prosseguir. Funcionário: 00001");
  // The note is dropped from the event rather than cut to 255 characters.
  EXPECT_EQ(Ultimo().Vinculo.InfoContrato.observacoes.Count(), 0);
  EXPECT_FALSE(frm.ColetorValidacoes().Texto().empty());  // nothing is generated
}

TEST_F(Admissao, DependenteSemNascimento) {
  xbase::TTable& d = dm().adst_DEPENDENTES();
  ASSERT_TRUE(d.Locate({"CODIGO_FUN"}, {xbase::TValue("00001")}));
  d.Edit();
  // An empty TValue clears the dependant's birth date, which produces the single line below.
  d.FieldByName("DTNASC_DEP").SetValue(xbase::TValue());
  d.Post();
  Gera("00001");
  EXPECT_EQ(kvtest::LinhasDeValidacao(frm), Linhas{"FODEPEND.DTNASC_DEP não informado"});
}

TEST_F(Admissao, LinhasDeDadosEmFaltaOuInvalidos) {
  const std::string nota256 = "Observação: " + std::string(244, 'x');
  struct Caso {
    const char* nome;
    const char* codigo;
    TColunas colunas;
    Linhas esperadas;
  };
  // Most cases expect one line. The unknown union 009 gives four lines: the union itself, its
  // entity, and the missing base date and CNPJ that follow from it. A domestic worker without an
  // establishment gives none, because the employer's home is the work place.
  const Caso casos[] = {
      {"sem NIS", "00001", {{"NO_PIS_FUN", ""}}, {"Trabalhador.NisTrab não informado"}},
      {"sem CPF", "00001", {{"CPF_FUN", ""}}, {"Trabalhador.CpfTrab não informado"}},
      {"sem nascimento",
       "00001",
       {{"DT_NAS_FUN", xbase::TValue()}},
       {"Trabalhador.Nascimento.DtNascto não informado"}},
      {"sem município de nascimento",
       "00001",
       {{"COD_M_NAS", ""}},
       {"Trabalhador.Nascimento.codMunic não informado"}},
      {"município de nascimento que não é número",
       "00001",
       {{"COD_M_NAS", "31A"}},
       {"FUNCIONA.COD_M_NAS valor \"31A\" não é um número inteiro"}},
      {"país de nascimento 0",
       "00001",
       {{"PAIS_NASC", "0"}},
       {"Trabalhador.Nascimento.PaisNascto não informado"}},
      {"sem município do endereço",
       "00001",
       {{"COD_MUN", ""}},
       {"Trabalhador.Endereco.Brasil.CodMunic não informado"}},
      {"sem UF do endereço",
       "00001",
       {{"ESTADO_FUN", ""}},
       {"Trabalhador.Endereco.Brasil.UF não informado"}},
      {"sem bairro",
       "00001",
       {{"BAIRRO_FUN", ""}},
       {"Trabalhador.Endereco.Brasil.Bairro não informado"}},
      {"sem admissão",
       "00001",
       {{"DT_ADM_FUN", xbase::TValue()}},
       {"Data de Admissão não informada não informado"}},
      {"afastado no início sem data",
       "00001",
       {{"SITAFA_ES", "01"}, {"DT_DEM_FUN", xbase::TValue()}},
       {"afastamento.DtIniAfast Motivo Afastamento sem data informada"}},
      {"sem categoria",
       "00001",
       {{"CODCATEG", ""}},
       {"Trabalhador.Vinculo.InfoContrato.CodCateg não informado"}},
      {"sem opção do FGTS",
       "00001",
       {{"DT_OPC_FUN", xbase::TValue()}},
       {"FUNCIONA.DT_OPC_FUN não informado"}},
      {"sindicato que não existe",
       "00001",
       {{"SINDIC_FUN", "009"}},
       {"Sindicato  009", "Entidade Sindicato:009",
        "InfoRegimeTrab.InfoCeletista.dtBase Data Base não informada",
        "InfoCeletista.cnpjSindCategProf  Informar CNPJ do Sindicato"}},
      {"RG sem órgão emissor", "00001", {{"CI_EXP", ""}}, {"RG.OrgaoEmissor não informado"}},
      {"CNH sem validade",
       "00005",
       {{"CNH_DTVAL", xbase::TValue()}},
       {"Trabalhador.Documentos.CNH.dtVal não informado"}},
      {"estado civil desconhecido", "00001", {{"ESTCIV_FUN", "7"}}, {"BuscaEstadoCivil 7"}},
      // An establishment's worker without the establishment has no work place;
      // a domestic worker's is the employer's home.
      {"sem local de trabalho",
       "00001",
       {{"NOR_S1005", xbase::TValue()}},
       {"FUNCIONA.NOR_S1005 local de trabalho não informado"}},
      {"doméstico sem estabelecimento", "00005", {{"NOR_S1005", xbase::TValue()}}, {}},
      {"observação de 256 caracteres",
       "00001",
       {{"OBS_FUN", nota256}},
       {"Observacoes.observacao mais de 255 caracteres (FUNCIONA.OBS_FUN)"}},
      {"CPF do empregador doméstico inválido",
       "00005",
       {},
       {"LOCTRAB.NRINSC CPF do empregador 52998224700 " + ValidateCPFText("52998224700")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case opens its own company, so the columns changed by one case never reach the next.
    // This differs from the fixture's shared company.
    kvtest::TEmpresaTeste outra{"--employees 5"};
    outra.Abre();
    TfrmeSocial& f = outra.frm();
    ASSERT_NO_FATAL_FAILURE(kvtest::AlteraFuncionario(outra.dm(), c.codigo, c.colunas));
    // Only the domestic-employer case changes LOCTRAB 00002's NRINSC, through a separate table on
    // the same connection. The expected line then ends with the text ValidateCPFText gives for
    // that number.
    if (std::string(c.nome).find("empregador doméstico") != std::string::npos) {
      xbase::TTable loc(outra.dm().ConexaoDaTabela("LOCTRAB"), "LOCTRAB");
      loc.Open();
      ASSERT_TRUE(loc.Locate({"CODIGO_LT"}, {xbase::TValue("00002")}));
      loc.Edit();
      loc.FieldByName("NRINSC").SetAsString("52998224700");
      loc.Post();
    }
    kvtest::ConstroiComInicio(f, kInicioNaoPeriodicos, {TConstrutor::S2200, c.codigo});
    EXPECT_EQ(kvtest::LinhasDeValidacao(f), c.esperadas);
  }
}

// The employee query reads a number column as the payroll product left it:
// text that is no number is the row's line (never a salary of 0.00), a blank
// salary stays 0 without one.
TEST_F(Admissao, SalarioQueNaoENumeroViraLinha) {
  struct Caso {
    const char* salario;  // FUNCIONA.SAL_CONT's bytes
    Linhas esperadas;
    double enviado;
  };
  // Text that is no number, "ABC,DEF", gives a line and a salary of 0. An empty value gives 0 with
  // no line. "1850.40" is sent as written.
  const Caso casos[] = {
      {"ABC,DEF", {"FUNCIONA.SAL_CONT valor \"ABC,DEF\" não é um número"}, 0},
      {"", {}, 0},
      {"1850.40", {}, 1850.40},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.salario);
    Funcionario("00001");
    xbase::TTable& f = dm().adst_FUNCIONARIOS();
    f.Edit();
    // SetAsBytes stores the bytes unchanged, so the query meets the text exactly as the case gives
    // it.
    f.FieldByName("SAL_CONT").SetAsBytes(c.salario);
    f.Post();
    // The collector is cleared because the cases share the fixture's company and its lines.
    frm.ColetorValidacoes().Limpa();
    TEvtAdmissao& ev = Gera("00001");
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas);
    EXPECT_DOUBLE_EQ(ev.Vinculo.InfoContrato.Remuneracao.VrSalFx, c.enviado);
  }
}

}  // namespace
