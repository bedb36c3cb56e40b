// The command line's shortcut codes: the page each one opens, the batch
// group it presets, the boxes it disables and the record it prepares (or
// the message it shows), on the sample company.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "app/run/rodada_em_curso.h"
#include "app/shortcuts/atalho_evento.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

using F = TfrmeSocial;

// One row of the table: opening with `argumentos` must leave these page, group, button and message
// states.
struct TCasoAtalho {
  std::vector<std::string> argumentos;  // shortcut and selection codes
  int pagina;                           // active page of the events control
  int grupo;                            // rdgGrupo index (-1: not looked at)
  bool encontrado;                      // generate button enabled (single record)
  std::string descricao;                // part of the description ("" : any)
  std::string mensagem;                 // a message shown ("" : none)
};

// Cases print as their command-line codes in test logs.
void PrintTo(const TCasoAtalho& c, std::ostream* os) {
  *os << NomeDoCaso(c.argumentos);
}

class Atalhos : public ::testing::TestWithParam<TCasoAtalho> {};

// Opens the sample company with the case's codes. It checks the page, the group, the messages and
// the state every shortcut forces, then, on the single-record page, the record found.
TEST_P(Atalhos, AbreAPaginaComOGrupoEORegistro) {
  const TCasoAtalho& c = GetParam();
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre(c.argumentos));
  TfrmeSocial& f = t.frm();
  TJanelaPrincipal& j = t.janela();

  EXPECT_EQ(j.PagCont_Eventos()->currentIndex(), c.pagina);
  // A negative grupo marks cases, such as the query and send pages, whose batch group is not
  // checked.
  if (c.grupo >= 0) {
    EXPECT_EQ(f.rdgGrupo.ItemIndex, c.grupo);
  }
  if (c.mensagem.empty()) {
    // The streamed front() is evaluated only when the expectation fails, that is when a message
    // exists, so an empty list is never read.
    EXPECT_TRUE(t.prompt.Mensagens.empty()) << t.prompt.Mensagens.front();
  } else {
    EXPECT_TRUE(t.prompt.Mostrou(c.mensagem)) << c.mensagem;
  }
  // With any shortcut the batch road's pages are gone.
  EXPECT_FALSE(f.PagCont_Eventos[F::peExclusao].TabVisible);
  EXPECT_FALSE(f.PageControl1[F::pgConferencia].TabVisible);
  EXPECT_FALSE(Controle<QCheckBox>(j, "cbS1010")->isEnabled()) << "S-1010 only without shortcut";
  EXPECT_FALSE(Controle<QCheckBox>(j, "chkS1000Excluir")->isEnabled());

  // Only single-record cases check the tab title, which comes from the shortcut kept in
  // Modo().iAtalho, and the generate button.
  if (c.pagina == F::peIndividual) {
    EXPECT_TRUE(j.PagCont_Eventos()->isTabVisible(F::peIndividual));
    EXPECT_EQ(j.PagCont_Eventos()->tabText(F::peIndividual).toStdString(),
              TAtalhoEvento::TituloAtalho(f.Modo().iAtalho));
    QPushButton* gerar = Controle<QPushButton>(j, "btnGerar");
    // The button's enabled state and bEvento_Individual both follow whether one record was found.
    EXPECT_EQ(gerar->isEnabled(), c.encontrado);
    EXPECT_EQ(f.Modo().bEvento_Individual(), c.encontrado);
    const std::string descricao =
        Controle<QLineEdit>(j, "edt_Evento_Individual_Descricao")->text().toStdString();
    // An empty expected description on a missing record means the default text, so for {"4",
    // "00099"} the field must read "Não Encontrado". When a reason is given, as for {"28", "1"},
    // the field holds the reason instead.
    if (!c.encontrado && c.descricao.empty()) {
      EXPECT_EQ(descricao, "Não Encontrado");
    }
    // find with an empty needle returns 0, so cases with an empty descricao pass this line
    // whatever the field holds.
    EXPECT_NE(descricao.find(c.descricao), std::string::npos) << descricao;
    // A record without a receipt (a process too) can only be included.
    EXPECT_EQ(f.rdgOperacao.ItemIndex, 0);
    EXPECT_FALSE(f.rdgOperacao.ItemEnabled(1));
    EXPECT_FALSE(f.rdgOperacao.ItemEnabled(2));
  }
}

// Codes 1 to 3 open the batch pages with groups 0, 1 and 2. Most other codes take a second
// selection code and open the single-record page, and a code that matches nothing leaves the
// button off. Codes 12 and 19 open the query and send pages. Codes 11 and 81, given a row code
// that does not exist, stay on the tables page and show "Registro não encontrado :7".
INSTANTIATE_TEST_SUITE_P(
    Codigos, Atalhos,
    ::testing::Values(
        TCasoAtalho{{"1"}, F::peTabelas, 0, false, "", ""},
        TCasoAtalho{{"2"}, F::peNaoPeriodicos, 1, false, "", ""},
        TCasoAtalho{{"3"}, F::pePeriodicos, 2, false, "", ""},
        TCasoAtalho{{"4", "00002"}, F::peIndividual, 0, true, "Padeiro", ""},
        TCasoAtalho{{"4", "00099"}, F::peIndividual, 0, false, "", ""},
        TCasoAtalho{{"5", "2"}, F::peIndividual, 0, true, "", ""},
        TCasoAtalho{{"6", "2"}, F::peIndividual, 0, true, "0002", ""},
        TCasoAtalho{{"6", "99"}, F::peIndividual, 0, false, "", ""},
        TCasoAtalho{{"7", "001"}, F::peIndividual, 0, true, "Salário Mensal", ""},
        TCasoAtalho{{"8", "2"}, F::peIndividual, 1, true, "Marcos Ribeiro Oliveira", ""},
        TCasoAtalho{{"9", "001"}, F::peIndividual, 0, true, "08:00 17:00", ""},
        TCasoAtalho{{"10", "1"}, F::peIndividual, 0, true, "", ""},
        TCasoAtalho{{"18", "00001"}, F::peIndividual, 1, true, "Aline Souza Gomes", ""},
        TCasoAtalho{{"18", "1"}, F::peIndividual, 1, false, "", ""},
        TCasoAtalho{{"20", "00001"}, F::peIndividual, 1, true, "Aline Souza Gomes", ""},
        TCasoAtalho{{"21", "00003"}, F::peIndividual, 1, true, "Cecília", ""},
        TCasoAtalho{{"22", "1"}, F::peIndividual, 1, true, "Dt. Aviso:01/03/2019", ""},
        TCasoAtalho{{"23", "1"}, F::peIndividual, 1, true, "Cod.Afast:01", ""},
        TCasoAtalho{{"24", "1"}, F::peIndividual, 1, false, "", ""},
        TCasoAtalho{{"25", "1"}, F::peIndividual, 0, true, "Padaria", ""},
        TCasoAtalho{{"25", "9"}, F::peIndividual, 0, false, "", ""},
        TCasoAtalho{{"26", "1"}, F::peIndividual, 2, true, "Aline Souza Gomes", ""},
        TCasoAtalho{{"27", "2"}, F::peIndividual, 2, true, "Marcos", ""},
        // A worker of a category without these events is shown, with why.
        TCasoAtalho{{"28", "1"},
                    F::peIndividual,
                    1,
                    false,
                    " Categoria: 701 - a categoria não envia o S-2300",
                    " Trabalhador TSV com Categoria: 701"},
        TCasoAtalho{{"28", "2"}, F::peIndividual, 1, true, "Categoria: 721", ""},
        TCasoAtalho{{"29", "1"}, F::peIndividual, 2, true, "(00001) Dt. Adm: 01/12/2018", ""},
        TCasoAtalho{{"30", "1"}, F::peIndividual, 2, true, "(00001) Dt. Adm: 01/12/2018", ""},
        TCasoAtalho{{"31", "1"}, F::peIndividual, 1, true, "Cecília", ""},
        TCasoAtalho{{"32", "1"}, F::peIndividual, 1, true, "(00001) Turno: ", ""},
        TCasoAtalho{{"36", "1"}, F::peIndividual, 1, true, "Pedro", ""},
        TCasoAtalho{{"37", "1"}, F::peIndividual, 2, true, "2019-03", ""},
        TCasoAtalho{{"38", "1"}, F::peIndividual, 2, true, "2019-03", ""},
        TCasoAtalho{{"38", "9"}, F::peIndividual, 2, false, "", ""},
        TCasoAtalho{{"39", "1"}, F::peIndividual, 2, true, "2019-03", ""},
        TCasoAtalho{{"40", "1"},
                    F::peIndividual,
                    2,
                    true,
                    "3 Indicativo da Aquisição - Valor Total: 600,00",
                    ""},
        TCasoAtalho{{"41", "1"},
                    F::peIndividual,
                    2,
                    true,
                    "2 Indicativo de Comercialização - Valor Total: 1.200,00",
                    ""},
        TCasoAtalho{{"42", "2"}, F::peIndividual, 1, true, "Categoria: 721", ""},
        TCasoAtalho{{"43", "1"},
                    F::peIndividual,
                    1,
                    false,
                    " Categoria: 701 - a categoria não envia o S-2399",
                    " Trabalhador TSV com Categoria: 701"},
        TCasoAtalho{{"46", "3"}, F::peIndividual, 2, true, "Período: 2019-03", ""},
        TCasoAtalho{{"47", "1"}, F::peIndividual, 2, true, "Período: 2019-03", ""},
        TCasoAtalho{{"12"}, F::peConsultaProtocolo, -1, false, "", ""},
        TCasoAtalho{{"19"}, F::peEnvioLote, -1, false, "", ""},
        TCasoAtalho{{"11", "7"}, F::peTabelas, -1, false, "", "Registro não encontrado :7"},
        TCasoAtalho{{"81", "7"}, F::peTabelas, -1, false, "", "Registro não encontrado :7"},
        TCasoAtalho{{"13"}, F::peTabelas, -1, false, "", ""},
        TCasoAtalho{{"35"}, F::peTabelas, -1, false, "", ""}),
    NomeDoCaso<TCasoAtalho>);

// Shortcut 12 shows only the protocol query page: no generate button, no extra-data panel and the
// operation group disabled.
TEST(AtalhosEspeciais, ConsultaSemBotaoGerarEComPainelOculto) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre({"12"}));
  TJanelaPrincipal& j = t.janela();
  EXPECT_FALSE(t.frm().btnGerar.Visible);
  EXPECT_FALSE(t.frm().panel_DadosAdicionais.Visible);
  EXPECT_FALSE(t.frm().rdgOperacao.Enabled);
  EXPECT_TRUE(j.PagCont_Eventos()->isTabVisible(F::peConsultaProtocolo));
  EXPECT_FALSE(j.PagCont_Eventos()->isTabVisible(F::peTabelas));
}

// Shortcuts 11 and 81 open on a history row for its protocol to be queried;
// 81 always queries production.
TEST(AtalhosEspeciais, ConsultaDoRegistroDoHistorico) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TDMeSocial& dm = t.frm().DM();
  THistorico& historico = t.frm().Historico();
  // One S-2200 lot is recorded with protocol 1.2.201904.0000001. Its history row supplies the
  // COD_REG that both shortcuts take as selection code.
  TTabelaEnvio envio;
  envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", "00001", "2019-03");
  envio.Ultima().NR_ID = "ID-1";
  ASSERT_TRUE(historico.VT_Atualiza_Protocolo(envio, "201", "01/04/2019", "", "1.2.201904.0000001",
                                              "1", "ok"));
  // The lot just recorded is read back from the history table's last row.
  dm.adst_ES_HIST().Last();
  const std::string codigo = dm.adst_ES_HIST().FieldByName("COD_REG").AsString();

  // Each shortcut runs in its own program and prompt over the same company folder, so one run's
  // messages or log never reach the other.
  for (const char* atalho : {"11", "81"}) {
    SCOPED_TRACE(atalho);
    TPromptRoteiro prompt;
    auto consulta = t.NovoPrograma(prompt);
    std::vector<std::string> log;
    // The log hook is replaced before Inicia so lines written during startup, such as the
    // production notice, are caught.
    consulta->frm().Ganchos().Registra = [&log](const std::string& l) { log.push_back(l); };
    ASSERT_TRUE(TProgramaTeste::Inicia(*consulta, t.Empresa(), {atalho, codigo}));
    TfrmeSocial& f = consulta->frm();
    EXPECT_TRUE(prompt.Mensagens.empty()) << prompt.Mensagens.front();
    EXPECT_EQ(Controle<QLineEdit>(consulta->janela(), "edProtocolo")->text().toStdString(),
              "1.2.201904.0000001");
    EXPECT_FALSE(f.btnGerar.Visible);
    EXPECT_FALSE(f.rdgOperacao.Enabled);
    // Only 81 must select the production environment and write its notice to the log; 11 must do
    // neither.
    const bool producao = std::string(atalho) == "81";
    EXPECT_EQ(f.BuscaTpAmb() == TpcnTipoAmbiente::taProducao, producao);
    EXPECT_EQ(std::find(log.begin(), log.end(), "Atalho 81: consulta no ambiente de produção") !=
                  log.end(),
              producao);
  }
}

// Shortcut 6 with code 2 picks establishment 0002. It must show in the description while
// edt_IDEMPREGADO keeps the company's CGC.
TEST(AtalhosEspeciais, EstabelecimentoNaoTrocaOEmpregador) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre({"6", "2"}));
  TfrmeSocial& f = t.frm();
  // The employer stays the company's own number for the rest of the session.
  EXPECT_EQ(f.edt_IDEMPREGADO.Text, f.DM().adst_DADOS().FieldByName("CGC").AsString());
  EXPECT_NE(f.edt_Evento_Individual_Descricao.Text.find("0002"), std::string::npos);
}

// On a branch company even the tables shortcut leaves S-1000 off, just as S-1010 is off for any
// shortcut.
TEST(AtalhosEspeciais, FilialComAtalhoDesabilitaTambemOS1000) {
  TProgramaTeste t;
  t.TornaFilial();
  ASSERT_TRUE(t.Abre({"1"}));
  EXPECT_FALSE(Controle<QCheckBox>(t.janela(), "cbS1000")->isEnabled());
}

}  // namespace
}  // namespace kvtest
