// The exclusion builder: one S-3000 per excludable kind with the receipt of
// the record's last receipted history row, valid against the official XSD
// and identified by the worker, the period or both; the builders of the
// periodic registers building it instead of their own event; and the lines
// of an exclusion page filled in part.

#include <gtest/gtest.h>

#include "app/core/ultimo_recibo.h"
#include "app/shortcuts/atalho_evento.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/app/builders/folha_teste.h"
#include "tests/app/builders/linhas_validacao.h"
#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/xmlsec_verify.h"

namespace {

using Linhas = std::vector<std::string>;

class Exclusao : public ::testing::Test {
 public:
  void SetUp() override {
    e.Abre();
    frm.edt_MES_FOLHA.Text = "2019-03";
    frm.rdgOperacao.ItemIndex = 2;
    e.dm().adst_FUNCIONARIOS().First();
  }
  // Selects the exclusion page's item as the shortcut preparation does.
  void Seleciona(const std::string& rotulo) {
    const auto& itens = frm.cbEvento.Items;
    frm.cbEvento.ItemIndex =
        static_cast<int>(std::find(itens.begin(), itens.end(), rotulo) - itens.begin());
    ASSERT_LT(frm.cbEvento.ItemIndex, static_cast<int>(itens.size())) << rotulo;
  }
  // The page filled for a record sent twice: the receipt is the last one.
  void Prepara(const std::string& rotulo, int tipoReg, const std::string& registro) {
    Seleciona(rotulo);
    kvtest::AcrescentaHistorico(e.dm(), tipoReg, registro, "1.1.0000000000000000001");
    kvtest::AcrescentaHistorico(e.dm(), tipoReg, registro,
                                "1.2.0000000000000000" + rotulo.substr(1));
    ASSERT_TRUE(PosicionaUltimoRecibo(e.historico(), tipoReg, registro)) << rotulo;
    frm.edRetificador.Text = e.dm().adst_ES_HIST().FieldByName("NR_RECIBO").AsString();
    xbase::TTable& f = e.dm().adst_FUNCIONARIOS();
    frm.edCPF.Text = f.FieldByName("CPF_FUN").AsString();
    frm.edNIS.Text = f.FieldByName("NO_PIS_FUN").AsString();
  }
  TS3000Collection& S3000() { return frm.VrexeSocial1().Eventos().NaoPeriodicos.S3000; }

  kvtest::TEmpresaTeste e{"--employees 2"};
  TfrmeSocial& frm = e.frm();
};

TEST_F(Exclusao, UmaPorTipoExcluivelComOReciboDoUltimoHistorico) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  enum Identificacao { Trabalhador, Periodo, Ambos };
  struct Caso {
    const char* rotulo;
    int tipoReg;
    const char* registro;
    Identificacao identificacao;
    bool nis;
  };
  const Caso casos[] = {
      {"S1200", 52, "00001", Ambos, true},       {"S1210", 53, "00001", Ambos, false},
      {"S1250", 76, "1", Periodo, false},        {"S1260", 77, "1", Periodo, false},
      {"S1270", 73, "1", Periodo, false},        {"S1280", 74, "1", Periodo, false},
      {"S1300", 75, "1", Periodo, false},        {"S2190", 78, "00001", Trabalhador, false},
      {"S2200", 51, "00001", Trabalhador, true}, {"S2205", 58, "00001", Trabalhador, true},
      {"S2206", 59, "00001", Trabalhador, true}, {"S2230", 64, "000001", Trabalhador, true},
      {"S2250", 62, "00001", Trabalhador, true}, {"S2298", 68, "00001", Trabalhador, true},
      {"S2299", 63, "00001", Trabalhador, true}, {"S2300", 61, "00001", Trabalhador, true},
      {"S2306", 79, "00001", Trabalhador, true}, {"S2399", 80, "00001", Trabalhador, true},
      {"S2400", 81, "00001", Trabalhador, true},
  };
  for (const Caso& c : casos)
    Prepara(c.rotulo, c.tipoReg, c.registro), kvtest::Constroi(frm, {TConstrutor::S3000});
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);
  ASSERT_EQ(S3000().Count(), static_cast<int>(std::size(casos)));
  frm.VrexeSocial1().Eventos().GerarXMLs();  // signs and validates each event

  const std::string cpf = frm.edCPF.Text;
  for (size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.rotulo);
    const std::string xml =
        kvtest::Valido(S3000().Items(static_cast<int>(i)).EvtExclusao().XML(), "evtExclusao");
    const std::string codigo = std::string("S-") + (c.rotulo + 1);
    EXPECT_EQ(kvtest::Elemento(xml, "tpEvento"), codigo);
    EXPECT_EQ(kvtest::Elemento(xml, "nrRecEvt"),
              std::string("1.2.0000000000000000") + (c.rotulo + 1));
    const bool trabalhador = c.identificacao != Periodo;
    const bool periodo = c.identificacao != Trabalhador;
    EXPECT_EQ(kvtest::Elemento(xml, "cpfTrab"), trabalhador ? cpf : "") << c.rotulo;
    EXPECT_EQ(xml.find("<nisTrab>") != std::string::npos, c.nis) << c.rotulo;
    EXPECT_EQ(kvtest::Elemento(xml, "perApur"), periodo ? "2019-03" : "") << c.rotulo;
  }
}

TEST_F(Exclusao, RegistrosPeriodicosExcluidosPeloProprioConstrutor) {
  struct Caso {
    const char* rotulo;
    TConstrutor gera;
    int tipoReg;
  };
  const Caso casos[] = {{"S1250", TConstrutor::S1250, 76},
                        {"S1260", TConstrutor::S1260, 77},
                        {"S1270", TConstrutor::S1270, 73},
                        {"S1280", TConstrutor::S1280, 74},
                        {"S1300", TConstrutor::S1300, 75}};
  for (xbase::TTable* t : {&e.dm().adst_S1250(), &e.dm().adst_S1260(), &e.dm().adst_S1270(),
                           &e.dm().adst_S1280(), &e.dm().adst_S1300()})
    t->First();
  for (const Caso& c : casos) {
    Prepara(c.rotulo, c.tipoReg, "1");
    frm.rdgGrupo.ItemIndex = 2;
    kvtest::Constroi(frm, {c.gera, "1"});
    const TLinhaEnvio& linha = e.frm().UltimoEnvio().Ultima();
    EXPECT_EQ(linha.TIPO_REG, c.tipoReg);
    EXPECT_EQ(linha.OPCAO, 3);
    EXPECT_EQ(linha.REGISTRO, "1");
    const TEvtExclusao& ex = S3000().Items(S3000().Count() - 1).EvtExclusao();
    EXPECT_EQ(TipoEventoToText(ex.InfoExclusao.tpEvento), std::string("S-") + (c.rotulo + 1));
    EXPECT_EQ(ex.InfoExclusao.IdeFolhaPagto.perApur, "2019-03");
    EXPECT_EQ(linha.NR_ID, ex.Id);  // the answer finds the send row by the S-3000's Id
    EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);
  }
  EXPECT_EQ(frm.VrexeSocial1().Eventos().Periodicos.Count(), 0);
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

TEST_F(Exclusao, PaginaPreenchidaEmParte) {
  struct Caso {
    const char* rotulo;  // "" for no item selected
    Linhas esperadas;
  };
  // No receipt, CPF or NIS typed.
  const Caso casos[] = {
      {"",
       {"Evento 3000 não foi Informado Tipo de Evento não informado",
        "Evento 3000 NrINsc não informado", "Evento 3000 CPF não informado"}},
      {"S1000",
       {"BuscaTipoEventoExclusao S1000 Não Configurado", "Evento 3000 NrINsc não informado",
        "Evento 3000 CPF não informado"}},
      {"S1299",
       {"BuscaTipoEventoExclusao S1299 Não Configurado", "Evento 3000 NrINsc não informado",
        "Evento 3000 CPF não informado"}},
      {"S1200", {"Evento 3000 NrINsc não informado", "Evento 3000 CPF não informado"}},
      {"S1210", {"Evento 3000 CPF não informado"}},
      {"S2190", {"Evento 3000 CPF não informado"}},
      {"S2299", {"Evento 3000 NrINsc não informado", "Evento 3000 CPF não informado"}},
      {"S1250", {}},
  };
  for (const Caso& c : casos) {
    frm.cbEvento.ItemIndex = -1;
    if (*c.rotulo) Seleciona(c.rotulo);
    frm.ColetorValidacoes().Limpa();
    kvtest::Constroi(frm, {TConstrutor::S3000});
    EXPECT_EQ(kvtest::LinhasDeValidacao(frm), c.esperadas) << c.rotulo;
  }
}

TEST_F(Exclusao, RemuneracaoComOPeriodoDaSuaLinha) {
  // The remuneration row of the exclusion is annual: its year is the period.
  xbase::TTable es1200(e.dm().adsceSocial_EMPRESA(), "ES1200.DBF");
  es1200.Open();
  ASSERT_TRUE(es1200.Locate({"CODTRAB"}, {xbase::TValue("00001")}));
  kvtest::Altera(es1200, {{"INDAPUR", 2}});
  Prepara("S1200", 52, "00001");
  // The exclusion page's key names the worker and the row's period.
  kvtest::Constroi(frm, {.tipo = TConstrutor::S3000,
                         .codigo = "00001",
                         .tipoTrabalhador = "F",
                         .periodo = "2019-03",
                         .indApuracao = "2"});
  const TIdeFolhaPagto& folha = S3000().Items(0).EvtExclusao().InfoExclusao.IdeFolhaPagto;
  EXPECT_EQ(folha.indApuracao, tpIndApuracao::ipaAnual);
  EXPECT_EQ(folha.perApur, "2019");
  // The worker's code is the Id's sequence.
  EXPECT_EQ(S3000().Items(0).EvtExclusao().Id.substr(31), "00001");
}

// The exclusion page's own S-1200 exclusion goes with the payroll month: a
// remuneration query another step left open (another worker's annual row)
// is no period of the excluded event.
TEST_F(Exclusao, RemuneracaoDaPaginaComOMesDaFolha) {
  xbase::TTable es1200(e.dm().adsceSocial_EMPRESA(), "ES1200.DBF");
  es1200.Open();
  ASSERT_TRUE(es1200.Locate({"CODTRAB"}, {xbase::TValue("00002")}));
  kvtest::Altera(es1200, {{"INDAPUR", 2}});
  ASSERT_TRUE(kvtest::AbreTrabalhador(e.dm(), true, kvtest::CpfDe(e.dm(), true, "00002"), 2));
  Prepara("S1200", 52, "00001");
  kvtest::Constroi(frm, {TConstrutor::S3000});
  ASSERT_EQ(S3000().Count(), 1);
  const TIdeFolhaPagto& folha = S3000().Items(0).EvtExclusao().InfoExclusao.IdeFolhaPagto;
  EXPECT_EQ(folha.indApuracao, tpIndApuracao::iapuMensal);
  EXPECT_EQ(folha.perApur, "2019-03");
}

// A receipted intermittent call can be excluded: its shortcut fills the
// exclusion page with "S2260" (no "not configured" message), and the call's
// builder, with the exclusion operation, builds the S-3000 of that receipt.
TEST_F(Exclusao, ConvocacaoComReciboExcluidaPeloAtalho) {
  KV_REQUIRE_SCHEMAS();
  kvtest::PreparaAssinatura(frm);
  // The history keeps a call under its NO_REG, as its builder records it.
  kvtest::AcrescentaHistorico(e.dm(), 67, "1", "1.2.0000000000000002260");
  frm.rdgOperacao.ItemIndex = 0;
  frm.Modo().iAtalho = 31;
  frm.Modo().mSelecao1 = "1";
  TAtalhoEvento(frm).eSocialEvento("Convocação para Trabalho Intermitente - S-2260", frm);
  EXPECT_TRUE(e.prompt.Mensagens.empty()) << e.prompt.Mensagens.front();
  EXPECT_EQ(frm.cbEvento.Text(), "S2260");
  EXPECT_EQ(frm.edRetificador.Text, "1.2.0000000000000002260");

  frm.rdgOperacao.ItemIndex = 2;
  kvtest::Constroi(frm, {TConstrutor::S2260, "1"});
  ASSERT_EQ(frm.ColetorValidacoes().Texto(), "");
  ASSERT_EQ(S3000().Count(), 1);
  frm.VrexeSocial1().Eventos().GerarXMLs();
  const std::string xml = kvtest::Valido(S3000().Items(0).EvtExclusao().XML(), "evtExclusao");
  EXPECT_EQ(kvtest::Elemento(xml, "tpEvento"), "S-2260");
  EXPECT_EQ(kvtest::Elemento(xml, "nrRecEvt"), "1.2.0000000000000002260");
}

// A register row is excluded with the period its own event was sent with: an
// annual row (INDAPUR 2) as annual, a row of another month with its month;
// never the payroll month of the window.
TEST_F(Exclusao, RegistroPeriodicoComOPeriodoDaSuaLinha) {
  struct Caso {
    const char* rotulo;
    xbase::TTable& (TDMeSocial::*tabela)();
    TConstrutor gera;
    int tipoReg;
  };
  const Caso casos[] = {{"S1250", &TDMeSocial::adst_S1250, TConstrutor::S1250, 76},
                        {"S1260", &TDMeSocial::adst_S1260, TConstrutor::S1260, 77},
                        {"S1270", &TDMeSocial::adst_S1270, TConstrutor::S1270, 73},
                        {"S1280", &TDMeSocial::adst_S1280, TConstrutor::S1280, 74},
                        {"S1300", &TDMeSocial::adst_S1300, TConstrutor::S1300, 75}};
  struct Linha {
    int64_t indApur;
    const char* perApur;
  };
  for (const Linha& linha : {Linha{2, "2018"}, Linha{1, "2019-01"}}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.rotulo) + " " + linha.perApur);
      xbase::TTable& registro = (e.dm().*c.tabela)();
      registro.First();
      kvtest::Altera(registro, {{"INDAPUR", linha.indApur}, {"PERAPUR", linha.perApur}});
      // The period the row's own event goes with.
      frm.rdgOperacao.ItemIndex = 0;
      kvtest::Constroi(frm, {c.gera, "1"});
      const TIdeEvento3* proprio = nullptr;
      TPeriodicos& p = frm.VrexeSocial1().Eventos().Periodicos;
      if (c.tipoReg == 76) proprio = &p.S1250.Items(p.S1250.Count() - 1).EvtAqProd().IdeEvento;
      if (c.tipoReg == 77) proprio = &p.S1260.Items(p.S1260.Count() - 1).EvtComProd().IdeEvento;
      if (c.tipoReg == 73) proprio = &p.S1270.Items(p.S1270.Count() - 1).EvtContratAvNP().IdeEvento;
      if (c.tipoReg == 74)
        proprio = &p.S1280.Items(p.S1280.Count() - 1).EvtInfoComplPer().IdeEvento;
      if (c.tipoReg == 75)
        proprio = &p.S1300.Items(p.S1300.Count() - 1).EvtContrSindPatr().IdeEvento;
      ASSERT_NE(proprio, nullptr);

      Prepara(c.rotulo, c.tipoReg, "1");
      frm.rdgOperacao.ItemIndex = 2;
      kvtest::Constroi(frm, {c.gera, "1"});
      const TIdeFolhaPagto& folha =
          S3000().Items(S3000().Count() - 1).EvtExclusao().InfoExclusao.IdeFolhaPagto;
      EXPECT_EQ(folha.indApuracao, proprio->IndApuracao);
      EXPECT_EQ(folha.perApur, proprio->perApur);
      EXPECT_EQ(folha.indApuracao,
                linha.indApur == 2 ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal);
    }
  }
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");
}

}  // namespace
