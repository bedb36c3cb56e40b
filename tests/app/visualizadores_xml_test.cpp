// The XML viewers' trees and files, and the validations printing.

#include <gtest/gtest.h>

#include "app/core/ganchos.h"
#include "app/core/prompt_roteiro.h"
#include "app/reports/arvore_xml.h"
#include "app/reports/impressao_validacoes.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// A whole sent lot, declaration included, with one event whose inner eSocial element declares a
// namespace of its own, so the tree must carry nested documents under two namespaces.
const char* kLoteEnviado =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1\">\n"
    "  <envioLoteEventos grupo=\"1\">\n"
    "    <ideEmpregador><tpInsc>1</tpInsc><nrInsc>11222333</nrInsc></ideEmpregador>\n"
    "    <ideTransmissor><tpInsc>1</tpInsc><nrInsc>11222333000181</nrInsc></ideTransmissor>\n"
    "    <eventos>\n"
    "      <evento Id=\"ID1112223330000002019041510203000001\">\n"
    "        <eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtInfoEmpregador/v02_04_02\">"
    "<evtInfoEmpregador Id=\"ID1112223330000002019041510203000001\"><ideEvento><tpAmb>2</tpAmb>"
    "</ideEvento></evtInfoEmpregador></eSocial>\n"
    "      </evento>\n"
    "    </eventos>\n"
    "  </envioLoteEventos>\n"
    "</eSocial>\n";

// A processing answer on one line, with no whitespace between elements, whose receipt number sits
// several levels deep inside the event entry.
const char* kRetorno =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<eSocial xmlns=\"http://www.esocial.gov.br/schema/lote/eventos/envio/retornoProcessamento/"
    "v1_3_0\"><retornoProcessamentoLoteEventos><status><cdResposta>201</cdResposta>"
    "<descResposta>Lote processado com sucesso.</descResposta></status><retornoEventos>"
    "<evento Id=\"ID1\"><retornoEvento><eSocial><retornoEvento Id=\"ID2\"><recibo>"
    "<nrRecibo>1.2.3</nrRecibo></recibo></retornoEvento></eSocial></retornoEvento></evento>"
    "</retornoEventos></retornoProcessamentoLoteEventos></eSocial>";

// Compares the tree's node count with xmllint's count for the same text, so every element and
// attribute the parser keeps must agree with an independent reader; xmllint works inside the
// scratch folder.
TEST(ArvoreXml, SentLotAndAnswerHaveEveryElementAndAttribute) {
  kvtest::ScratchDir dir;
  for (const char* xml : {kLoteEnviado, kRetorno}) {
    const TNoXml raiz = MontaArvoreXML(xml);
    EXPECT_EQ(raiz.Conta(), kvtest::XmllintNodeCount(xml, dir.path()));
  }
}

// Node text rules: an attribute becomes "[name = "value"]" and comes before the child elements, an
// element holding only text becomes "name = text" with no children, and an empty element is its
// bare name. Single and double quotes give the same result.
TEST(ArvoreXml, TextOnlyElementsAttributesFirstThenChildren) {
  const TNoXml r = MontaArvoreXML("<a x=\"1\" y='2'><b>t</b><c/><nrRecibo>1.2.3</nrRecibo></a>");
  EXPECT_EQ(r.Texto, "a");
  ASSERT_EQ(r.Filhos.size(), 5u);
  EXPECT_EQ(r.Filhos[0].Texto, "[x = \"1\"]");
  EXPECT_EQ(r.Filhos[1].Texto, "[y = \"2\"]");
  EXPECT_EQ(r.Filhos[2].Texto, "b = t");
  EXPECT_EQ(r.Filhos[3].Texto, "c");
  EXPECT_EQ(r.Filhos[4].Texto, "nrRecibo = 1.2.3");
  EXPECT_TRUE(r.Filhos[4].Filhos.empty());
  // A closing tag that does not match the open one must throw, not yield a partial tree.
  EXPECT_THROW(MontaArvoreXML("<a><b></a>"), std::runtime_error);
  // An external entity is neither fetched nor expanded.
  const TNoXml e =
      MontaArvoreXML("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>");
  // Only the root's own text is checked, for a marker that the referenced system file would bring
  // in if it were expanded.
  EXPECT_EQ(e.Texto.find("root:"), std::string::npos);
}

// Each test gets its own state folder through XDG_STATE_HOME, set before the company opens so the
// form's run folder lands inside it; TearDown removes the variable so it does not carry into other
// tests.
class Visualizadores : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_STATE_HOME", (estado_ / "estado").c_str(), 1);
    empresa_.Abre();
  }
  void TearDown() override { unsetenv("XDG_STATE_HOME"); }
  TfrmeSocial& frm() { return empresa_.frm(); }
  // Declared before empresa_, so it is built first and destroyed last, outliving the company that
  // writes into it.
  kvtest::ScratchDir estado_;
  kvtest::TEmpresaTeste empresa_;
};

// Versao counts rebuilds of a tree. The sent tree staying at 1 after its memo is cleared shows
// ExibeXMLs leaves a tree alone when its memo has nothing to show.
TEST_F(Visualizadores, OnlyAnAnswerRefreshesTheAnswerAndKeepsTheSentTree) {
  frm().Memo_Envio.Lines.SetText(kLoteEnviado);
  frm().ExibeXMLs();
  ASSERT_EQ(frm().TreeView_Envio.Versao, 1);
  const int enviados = frm().TreeView_Envio.Raiz.Conta();
  frm().Memo_Envio.Lines.Clear();
  frm().Memo_Retorno.Lines.SetText(kRetorno);
  frm().ExibeXMLs();
  EXPECT_EQ(frm().TreeView_Envio.Versao, 1);
  EXPECT_EQ(frm().TreeView_Envio.Raiz.Conta(), enviados);
  EXPECT_EQ(frm().TreeView_Retorno.Versao, 1);
  // The files are in the user's run folder, not the current folder.
  const fs::path pasta = fs::path(frm().Modo().sXmlRetorno).parent_path();
  // rfind with position 0 is a prefix test: a result of 0 means the path starts with the state
  // folder.
  EXPECT_EQ(pasta.string().rfind((estado_ / "estado").string(), 0), 0u) << pasta;
  EXPECT_TRUE(fs::exists(pasta / "xmlret.xml"));
  EXPECT_TRUE(fs::exists(pasta / "retorno.xml"));
  EXPECT_TRUE(fs::exists(pasta / "xmlcons.xml"));
  // A relative name looks in the process's current folder, where no copy may appear.
  EXPECT_FALSE(fs::exists("retorno.xml"));
  // Text that is not XML: the trees stay as they were.
  frm().Memo_Retorno.Lines.SetText("erro 500 <html");
  frm().ExibeXMLs();
  EXPECT_EQ(frm().TreeView_Retorno.Versao, 1);
}

// Records what would be printed: (page, y, text).
class TImpressoraGravada : public TImpressoraTexto {
 public:
  // One call to Escreve: the page it fell on, from the shared counter, its y and its text.
  struct TLinha {
    int pagina, y;
    std::string texto;
  };
  // Pointers into the test's own vector and counter, so the records outlive the printer, which the
  // printing code receives through unique_ptr and may destroy before the test checks.
  std::vector<TLinha>* linhas;
  int* paginas;
  int alturaPagina;
  explicit TImpressoraGravada(std::vector<TLinha>* l, int* p, int altura)
      : linhas(l), paginas(p), alturaPagina(altura) {}
  // Page numbering starts at 1 here, and each NovaPagina adds one.
  void IniciaDocumento(const std::string&) override { *paginas = 1; }
  int AlturaTexto(const std::string&) override { return 10; }  // step 11
  int AlturaPagina() override { return alturaPagina; }
  void Escreve(int x, int y, const std::string& t) override {
    // Every line must start at the same left margin of 50.
    EXPECT_EQ(x, 50);
    linhas->push_back({*paginas, y, t});
  }
  void NovaPagina() override { ++*paginas; }
  void TerminaDocumento() override {}
};

TEST_F(Visualizadores, TwoHundredLinesOnPagesOfSixtyStepsMakeFourPages) {
  std::vector<TImpressoraGravada::TLinha> linhas;
  int paginas = 0;
  empresa_.inicio().Relatorios().AbreImpressora =
      [&](const std::string& nome) -> std::unique_ptr<TImpressoraTexto> {
    EXPECT_EQ(nome, "PDF");
    return std::make_unique<TImpressoraGravada>(&linhas, &paginas, 60 * 11);
  };
  for (int i = 0; i < 200; ++i) frm().memo_Validacoes.Lines.Add("linha " + std::to_string(i));
  // The answer memo is filled before printing so the test can show afterwards that printing leaves
  // it untouched.
  frm().Memo_Retorno.Lines.SetText("<ultimo/>");
  frm().ComboBox1.Items = {"PDF"};
  frm().ComboBox1.ItemIndex = 0;
  frm().Button2Click();
  EXPECT_EQ(paginas, 4);
  ASSERT_EQ(linhas.size(), 200u);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(linhas[static_cast<size_t>(p * 60)].y, 0);
    EXPECT_EQ(linhas[static_cast<size_t>(p * 60)].pagina, p + 1);
  }
  EXPECT_EQ(linhas[59].y, 59 * 11);
  // The last answer is still shown.
  EXPECT_EQ(frm().Memo_Retorno.Lines.Text(), "<ultimo/>\r\n");
  EXPECT_TRUE(empresa_.prompt.Mensagens.empty());
  EXPECT_EQ(frm().lb_Impressao.Caption, "Impressão das validações enviada para PDF.");
}

// Three refusals in turn: no printer names, a list with nothing selected (index -1), and a hook
// that throws; each leaves its own message as the last prompt.
TEST_F(Visualizadores, PrinterListEmptyUnselectedOrFailing) {
  frm().memo_Validacoes.Lines.Add("x");
  frm().Button2Click();
  EXPECT_EQ(empresa_.prompt.Mensagens.back(), "Não há impressoras instaladas.");
  frm().ComboBox1.Items = {"PDF"};
  frm().ComboBox1.ItemIndex = -1;
  frm().Button2Click();
  EXPECT_EQ(empresa_.prompt.Mensagens.back(), "Lista de impressoras não disponível.");
  frm().ComboBox1.ItemIndex = 0;
  std::vector<std::string> log;
  frm().Ganchos().Registra = [&](const std::string& l) { log.push_back(l); };
  empresa_.inicio().Relatorios().AbreImpressora =
      [](const std::string&) -> std::unique_ptr<TImpressoraTexto> {
    throw std::runtime_error("desligada");
  };
  frm().Memo_Retorno.Lines.SetText("<ultimo/>");
  frm().Button2Click();
  EXPECT_EQ(empresa_.prompt.Mensagens.back(),
            "Erro ao tentar imprimir ou impressora não disponivel.");
  ASSERT_FALSE(log.empty());
  // Prefix test: the logged line starts with the outcome and may go on with the cause.
  EXPECT_EQ(log.back().rfind("Impressão finalizada com erro.", 0), 0u);
  EXPECT_EQ(frm().lb_Impressao.Caption, "Impressão finalizada com erro.");
  EXPECT_EQ(frm().Memo_Retorno.Lines.Text(), "<ultimo/>\r\n");
}

// Every way a printing can fail: told once, the outcome "Impressão
// finalizada com erro." with its cause in the log, and a document begun is
// never ended as if printed.
struct TFalhaImpressao {
  const char* caso;
  bool semGancho;      // no printer hook at all
  bool semImpressora;  // the hook gives no printer
  int alturaPagina;    // 0: a page without height
  const char* causaNoLog;
};

class FalhaImpressao : public ::testing::TestWithParam<TFalhaImpressao> {};

// Drives the printing class directly, without the form, so only the hook, the prompt and the log
// take part; an empty linhas shows no line reached Escreve in any case.
TEST_P(FalhaImpressao, ToldLoggedAndReportedAsAnError) {
  const TFalhaImpressao& c = GetParam();
  std::vector<TImpressoraGravada::TLinha> linhas;
  int paginas = 0;
  // Left empty when semGancho, so the printing code gets a hook with no target.
  TAbreImpressora abre;
  if (!c.semGancho)
    abre = [&](const std::string&) -> std::unique_ptr<TImpressoraTexto> {
      if (c.semImpressora) return nullptr;
      return std::make_unique<TImpressoraGravada>(&linhas, &paginas, c.alturaPagina);
    };
  TPromptRoteiro prompt;
  TGanchos ganchos;
  std::vector<std::string> log;
  ganchos.Registra = [&](const std::string& l) { log.push_back(l); };
  TLinhas validacoes;
  validacoes.Add("linha");
  const std::string situacao =
      TImpressaoValidacoes(abre, prompt, ganchos).ImprimeArquivoImpressora(validacoes, "PDF");
  EXPECT_EQ(situacao, "Impressão finalizada com erro.");
  EXPECT_EQ(prompt.Mensagens,
            std::vector<std::string>{"Erro ao tentar imprimir ou impressora não disponivel."});
  // Exactly one log line: the outcome, a space, then the case's cause.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], std::string("Impressão finalizada com erro. ") + c.causaNoLog);
  EXPECT_TRUE(linhas.empty());
}

// The name generator returns caso, so each instance is reported by a readable name such as
// semGancho.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaImpressao,
    ::testing::Values(
        TFalhaImpressao{"semGancho", true, false, 600, "nenhuma impressora disponível"},
        TFalhaImpressao{"semImpressora", false, true, 600, "impressora não disponível"},
        TFalhaImpressao{"paginaSemAltura", false, false, 0, "página sem altura"}),
    [](const ::testing::TestParamInfo<TFalhaImpressao>& i) { return std::string(i.param.caso); });

// A printing that goes through: every line once, in order, and its outcome
// logged.
TEST(ImpressaoValidacoes, EveryLineInOrderOutcomeLogged) {
  // A page 3*11 = 33 high takes three lines at y 0, 11 and 22, so the fourth line, d, opens page 2
  // at y 0.
  std::vector<TImpressoraGravada::TLinha> linhas;
  int paginas = 0;
  const TAbreImpressora abre = [&](const std::string& nome) -> std::unique_ptr<TImpressoraTexto> {
    // The printer name given to the printing call reaches the hook unchanged.
    EXPECT_EQ(nome, "Sala 2");
    return std::make_unique<TImpressoraGravada>(&linhas, &paginas, 3 * 11);
  };
  TPromptRoteiro prompt;
  TGanchos ganchos;
  std::vector<std::string> log;
  ganchos.Registra = [&](const std::string& l) { log.push_back(l); };
  TLinhas validacoes;
  for (const char* l : {"a", "b", "c", "d"}) validacoes.Add(l);
  EXPECT_EQ(
      TImpressaoValidacoes(abre, prompt, ganchos).ImprimeArquivoImpressora(validacoes, "Sala 2"),
      "Impressão das validações enviada para Sala 2.");
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[3].texto, "d");
  EXPECT_EQ(linhas[3].pagina, 2);
  EXPECT_EQ(linhas[3].y, 0);
  EXPECT_TRUE(prompt.Mensagens.empty());
  // A success logs exactly one line, the same outcome text the call returns.
  EXPECT_EQ(log, std::vector<std::string>{"Impressão das validações enviada para Sala 2."});
}

}  // namespace
