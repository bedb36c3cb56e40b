// The helper routines of the application and the scripted prompt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/prompt_roteiro.h"
#include "tests/support/app/empresa_teste.h"

namespace {

TEST(Funcoes, Textos) {
  // Dots, colons, spaces, commas, slashes and hyphens go; parentheses and semicolons stay.
  EXPECT_EQ(LimpaPontuacao("a.b:c d,e/f-g(h);"), "abcdefg(h);");
  // Each accented letter gives its base letter; the two symbols yield the letters fixed in the
  // expectation.
  EXPECT_EQ(LimpaAcentos("Ação Çédula µ€ ñ ü"), "Acao Cedula AC n u");
  EXPECT_EQ(SomenteNumeros("12.345-67/x"), "1234567");
  // Only ASCII letters are raised: "ação" becomes "AçãO", with the accented letters left as they
  // are.
  EXPECT_EQ(Maiusculas("ação abc"), "AçãO ABC");
  // Lengths and positions count characters, not bytes: "ação" is 4 even though ç and ã take two
  // bytes each in UTF-8.
  EXPECT_EQ(Tamanho("ação"), 4);
  EXPECT_EQ(Esquerda("ação", 2), "aç");
  EXPECT_EQ(Esquerda("ab", 5), "ab");
  EXPECT_EQ(Direita("ABC", 3), "ABC");
  EXPECT_EQ(Direita("ABC", 7), "ABC");
  EXPECT_EQ(Direita("ABC", 2), "BC");
  EXPECT_EQ(Direita("ação", 2), "ão");
  // Copia starts at 1: ("ação", 2, 2) gives "çã", and ("abc", 3, 5) is cut at the end to "c".
  EXPECT_EQ(Copia("ação", 2, 2), "çã");
  EXPECT_EQ(Copia("abc", 3, 5), "c");
  EXPECT_EQ(Espacos(3), "   ");
  // A negative count gives an empty string.
  EXPECT_EQ(Espacos(-1), "");
  // The first byte comes back as an unsigned code (0xE9, never negative), and an empty string
  // gives 0.
  EXPECT_EQ(CodigoCaractere(std::string("\xE9x")), 0xE9);
  EXPECT_EQ(CodigoCaractere(""), 0);
}

// A message logged keeps its parts apart on its one line: the boxes' line
// breaks (a run of carriage returns) show as " | ", never as nothing.
TEST(Funcoes, LogEmUmaLinhaComAsPartesSeparadas) {
  struct TCaso {
    std::string texto, linha;
  };
  // Leading and trailing carriage returns are dropped rather than turned into " | ", as the last
  // case shows.
  const TCaso casos[] = {
      {TextoSituacaoAtipica("Tabela ES_HIST corrompida: cabeçalho incompleto"),
       "Situação Atípica encontrado no Sistema | Tabela ES_HIST corrompida: cabeçalho incompleto"},
      {"Erro Interno: 0\r\nErro HTTP: 500\r\nURL: https://x/y\r\nResposta do serviço: falha",
       "Erro Interno: 0 | Erro HTTP: 500 | URL: https://x/y | Resposta do serviço: falha"},
      {"uma linha só", "uma linha só"},
      {"\rcomeço e fim\r\n", "começo e fim"},
  };
  for (const TCaso& c : casos) {
    std::vector<std::string> log;
    TGanchos ganchos;
    ganchos.Registra = [&](const std::string& l) { log.push_back(l); };
    ganchos.Log(c.texto);
    EXPECT_EQ(log, std::vector<std::string>{c.linha});
    // With the hook cleared, the same line goes to stderr with the "kvesocial: " prefix.
    ganchos.Registra = nullptr;
    ::testing::internal::CaptureStderr();
    ganchos.Log(c.texto);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kvesocial: " + c.linha + "\n");
  }
}

TEST(Funcoes, Numeros) {
  // The width is a minimum only: 123456 keeps its six digits. A sign is padded in front of
  // ("00-5"), and 2.675 at two decimals rounds up to 2.68.
  EXPECT_EQ(FormataNumeroZeros(42, 5, 0), "00042");
  EXPECT_EQ(FormataNumeroZeros(123456, 5, 0), "123456");
  EXPECT_EQ(FormataNumeroZeros(-5, 4, 0), "00-5");
  EXPECT_EQ(FormataNumeroZeros(2.675, 8, 2), "00002.68");
  EXPECT_EQ(FormataNumeroEspacos(3.5, 6, 1), "   3.5");
  // Spaces are trimmed before the zero padding.
  EXPECT_EQ(PreencheEsquerda(" 7 ", 5, 0), "00007");
  EXPECT_EQ(PreencheEsquerda("42", 5, 0), "00042");
  kvtest::TEmpresaTeste e;
  TfrmeSocial& frm = e.frm();
  EXPECT_EQ(frm.FormataValor(2, 1234.5), "1.234,50");
  // With 0 decimals the value is rounded (1234567.6 gives 1.234.568); asking for 9 decimals gives
  // 8.
  EXPECT_EQ(frm.FormataValor(0, 1234567.6), "1.234.568");
  EXPECT_EQ(frm.FormataValor(4, 0.5), "0,5000");
  EXPECT_EQ(frm.FormataValor(9, 1), "1,00000000");
  // A text made only of spaces and punctuation counts as empty, but a zero counts as content.
  EXPECT_TRUE(frm.ChecaVazio(" .-/ "));
  EXPECT_FALSE(frm.ChecaVazio(" 0 "));
}

// The application formats with its own settings, which AjustaFormatos
// returns; the process-wide ones are the foundation's and stay as they were.
TEST(Funcoes, FormatosDaAplicacaoNaoMudamOsDoProcesso) {
  // Puts the process-wide settings back when the test returns, so later tests see them unchanged.
  struct TRestaura {
    TFormatSettings salvos = FormatSettings();
    ~TRestaura() { FormatSettings() = salvos; }
  } restaura;
  FormatSettings().DecimalSeparator = '.';
  FormatSettings().ThousandSeparator = ',';
  FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  // The comma decimal and the day-first date come back even though the process settings were just
  // set the other way.
  const TFormatSettings f = AjustaFormatos();
  EXPECT_EQ(f.DecimalSeparator, ',');
  EXPECT_EQ(f.ThousandSeparator, '.');
  EXPECT_EQ(f.ShortDateFormat, "dd/mm/yyyy");
  EXPECT_EQ(f.DateSeparator, '/');
  EXPECT_EQ(f.TwoDigitYearCenturyWindow, 50);
  kvtest::TEmpresaTeste e;
  EXPECT_EQ(e.frm().FormataValor(2, 1234.5), "1.234,50");
  EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
  EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy-mm-dd");
}

TEST(Funcoes, UltimoDiaMes) {
  auto dia = [](int a, int m, int d) { return TDateTime::FromDate(a, m, d); };
  // 2020 is a leap year, so February ends on the 29th.
  EXPECT_EQ(UltimoDiaMes(dia(2020, 2, 3)), dia(2020, 2, 29));
  EXPECT_EQ(UltimoDiaMes(dia(2019, 2, 28)), dia(2019, 2, 28));
  EXPECT_EQ(UltimoDiaMes(dia(2019, 12, 1)), dia(2019, 12, 31));
}

TEST(Funcoes, SelecionaCategoria) {
  TPromptRoteiro prompt;
  const auto& linhas = ListaCategorias();
  ASSERT_EQ(linhas.size(), 38u);
  // Index 30 holds category 761, whose long text is cut and ends in "...".
  const std::string& l761 = linhas[30];
  ASSERT_EQ(l761.substr(0, 4), "761 ");
  EXPECT_EQ(l761.substr(l761.size() - 3), "...");
  // Three answers used in order: a list line gives its code, an empty answer (cancel) gives 0, and
  // text that is not a line of the list gives 0.
  prompt.Escolhas = {l761, "", "999 outra"};
  EXPECT_EQ(SelecionaCategoria(prompt), 761);
  EXPECT_EQ(SelecionaCategoria(prompt), 0);  // Cancelar
  EXPECT_EQ(SelecionaCategoria(prompt), 0);  // not a line of the list
  EXPECT_EQ(prompt.Perguntas[0], "Lista:  Selecione o tipo da Categoria: ");
  EXPECT_EQ(prompt.ListasOferecidas[0].front().substr(0, 4), "101 ");
  EXPECT_EQ(prompt.ListasOferecidas[0].back(),
            "905 Atleta não profissional em formação que receba bolsa");
}

TEST(Funcoes, PromptRoteiroRecusaPerguntaSemResposta) {
  TPromptRoteiro prompt;
  prompt.Confirmacoes = {true};
  EXPECT_TRUE(Confirma(prompt, "Continuar?"));
  // A question with no scripted answer left throws instead of waiting.
  EXPECT_THROW(Confirma(prompt, "De novo?"), std::logic_error);
  EXPECT_THROW(prompt.EscolheArquivo({}), std::logic_error);
  prompt.Informa("Aviso");
  EXPECT_TRUE(prompt.Mostrou("Avi"));
}

TEST(Funcoes, FechaComMensagemPedeOFechamento) {
  kvtest::TEmpresaTeste e;
  int pedidos = 0;
  e.frm().Ganchos().FechaJanela = [&] { ++pedidos; };
  // An empty message shows nothing but still asks for the close, so both calls count.
  e.frm().FechaComMensagem("");
  EXPECT_TRUE(e.prompt.Mensagens.empty());
  e.frm().FechaComMensagem("Fim");
  EXPECT_EQ(e.prompt.Mensagens.back(), "Fim");
  EXPECT_EQ(pedidos, 2);
  EXPECT_TRUE(e.frm().Modo().bFecharSolicitado);
}

}  // namespace
