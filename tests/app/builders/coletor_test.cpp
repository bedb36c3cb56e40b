// The validation collector: lines under the event's header, indented after
// the first, and the run's error text.

#include <gtest/gtest.h>

#include "tests/support/app/empresa_teste.h"

namespace {

class Coletor : public ::testing::Test {
 protected:
  kvtest::TEmpresaTeste e{"--employees 1"};
  TfrmeSocial& frm = e.frm();
  const TLinhas& memo = frm.memo_Validacoes.Lines;
};

TEST_F(Coletor, PrimeiraLinhaComCabecalhoAsSeguintesRecuadas) {
  frm.ColetorValidacoes().DefineEvento("S-2200", "Funcionário: Ana Souza ");
  frm.ColetorValidacoes().ChecaCampoObrigatorio("Trabalhador.CpfTrab", "", "");
  frm.ColetorValidacoes().ChecaCampoObrigatorio("Trabalhador.NisTrab", "  ", "");
  const std::string cabecalho = "Evento:S-2200 Funcionário: Ana Souza ";
  ASSERT_EQ(memo.Count(), 4);
  EXPECT_EQ(memo[0], "");
  EXPECT_EQ(memo[1], cabecalho + "Trabalhador.CpfTrab não informado");
  EXPECT_EQ(memo[2], "");
  // Indented by the header's characters (the "á" counts once).
  EXPECT_EQ(memo[3], std::string(37, ' ') + "Trabalhador.NisTrab não informado");
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), memo[1] + "\r" + memo[3] + "\r");

  // Another event with the same header is indented at once.
  frm.ColetorValidacoes().ChecaCampoObrigatorio("Trabalhador.NmTrab", "", "");
  EXPECT_EQ(memo.Last(), std::string(37, ' ') + "Trabalhador.NmTrab não informado");
}

TEST_F(Coletor, CasosDoValorEDaMensagem) {
  struct Caso {
    const char* codigo;  // sEvento_Codigo
    const char* valor;
    const char* mensagem;
    const char* linha;  // "" when nothing is recorded
  };
  const Caso casos[] = {
      {"", "x", "", ""},                     // a value: nothing
      {"", "", "", "Rotulo não informado"},  // no event: no header
      {"", "", "  msg  ", "Rotulo msg"},     // the message trimmed
      {"", "", "   ", "Rotulo "},            // blanks only: one blank
      {"S-1000", "\t ", "", "Evento:S-1000 D Rotulo não informado"},
  };
  for (const Caso& c : casos) {
    frm.memo_Validacoes.Lines.Clear();
    frm.ColetorValidacoes().Limpa();
    frm.ColetorValidacoes().DefineEvento(c.codigo, " D ");
    frm.ColetorValidacoes().ChecaCampoObrigatorio("Rotulo", c.valor, c.mensagem);
    if (std::string(c.linha).empty()) {
      EXPECT_TRUE(memo.Empty()) << c.valor;
      EXPECT_TRUE(frm.ColetorValidacoes().Texto().empty());
    } else {
      ASSERT_EQ(memo.Count(), 2) << c.linha;
      EXPECT_EQ(memo[1], c.linha);
      EXPECT_EQ(frm.ColetorValidacoes().Texto(), std::string(c.linha) + "\r");
    }
  }
}

TEST_F(Coletor, ValidacaoExiste) {
  EXPECT_FALSE(frm.ColetorValidacoes().ChecaValidacaoExiste("a"));  // empty memo
  frm.memo_Validacoes.Lines.Add("primeira linha");
  frm.memo_Validacoes.Lines.Add("segunda");
  EXPECT_TRUE(frm.ColetorValidacoes().ChecaValidacaoExiste("meira"));
  EXPECT_TRUE(frm.ColetorValidacoes().ChecaValidacaoExiste("segunda"));
  EXPECT_FALSE(frm.ColetorValidacoes().ChecaValidacaoExiste("terceira"));
  EXPECT_FALSE(frm.ColetorValidacoes().ChecaValidacaoExiste(""));
}

}  // namespace
