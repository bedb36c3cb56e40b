// The helpers every builder shares: the operation, the rubric table id from
// the company's registration, and the check of an employee's registrations.

#include <gtest/gtest.h>

#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

// Fixture over a three-employee company; e must be declared before frm, which is bound to e's
// form.
class Auxiliares : public ::testing::Test {
 protected:
  void SetUp() override { e.Abre(); }
  kvtest::TEmpresaTeste e{"--employees 3"};
  TfrmeSocial& frm = e.frm();
};

// Each Apoio(frm) opens a run over the controls as they stand and ends it with the temporary.
// Indices 0, 1 and 2 give inclusion, alteration and exclusion, and -1 (nothing chosen) falls back
// to inclusion.
TEST_F(Auxiliares, OperacaoEscolhida) {
  const std::pair<int, TModoLancamento> casos[] = {{0, TModoLancamento::mlInclusao},
                                                   {1, TModoLancamento::mlAlteracao},
                                                   {2, TModoLancamento::mlExclusao},
                                                   {-1, TModoLancamento::mlInclusao}};
  for (const auto& [indice, modo] : casos) {
    frm.rdgOperacao.ItemIndex = indice;
    EXPECT_EQ(kvtest::Apoio(frm).BuscaModoLancamento(), modo) << indice;
  }
  EXPECT_EQ(kvtest::Apoio(frm).BuscaTpInscEmpregador(), tpTpInsc::tiCNPJ);
  for (const char* c : {"701", "711", "712"})
    EXPECT_TRUE(kvtest::Apoio(frm).Checa_Categoria_TSV(c));
  // " 701" with a leading blank is rejected, so the category is not trimmed before the check.
  for (const char* c : {"101", "", " 701"}) EXPECT_FALSE(kvtest::Apoio(frm).Checa_Categoria_TSV(c));
}

// The branch comes from the CNPJ's four digits after the eight-digit root: 12345678000295 gives
// 0002. Punctuation is ignored, and no digits at all give 0001.
TEST_F(Auxiliares, TabelaDeRubricasPelaFilialDoCnpj) {
  const std::pair<const char*, const char*> casos[] = {
      {"12345678000295", "0002"},
      {"12.345.678/0002-95", "0002"},  // the same branch, punctuated
      {"", "0001"},
      {"./-", "0001"}};
  for (const auto& [cgc, filial] : casos) {
    kvtest::Altera(e.dm().adst_DADOS(), {{"CGC", cgc}});
    EXPECT_EQ(kvtest::Apoio(frm).BuscaIdeTabRubr("001"), filial) << cgc;
  }
}

// With the first employee's registrations all found, nothing is recorded.
TEST_F(Auxiliares, CadastrosDoFuncionario) {
  xbase::TTable& f = e.dm().adst_FUNCIONARIOS();
  f.First();
  kvtest::Apoio(frm).ChecaCadastrosFuncionario();
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "");

  // Unknown union, function, schedule and plan codes each give a line. The first carries the
  // header "Evento:S-2200 F " (7+6+3 = 16 characters), and the others are indented by 16 blanks.
  // The plan shows padded to five digits, 77 as 00077.
  kvtest::Altera(
      f, {{"SINDIC_FUN", "009"}, {"FUNCAO_FUN", "00099"}, {"HORARIO", "099"}, {"COD_PLANO", "77"}});
  kvtest::Apoio(frm, "S-2200", "F").ChecaCadastrosFuncionario();
  const std::string recuo(16, ' ');
  EXPECT_EQ(frm.ColetorValidacoes().Texto(), "Evento:S-2200 F Sindicato  009\r" + recuo +
                                                 "Entidade Sindicato:009\r" + recuo +
                                                 "Função  00099\r" + recuo + "Horario  099\r" +
                                                 recuo + "Plano de Saude  00077 não encontrado\r");

  // A plan code that is no number is a line of its own, not an error.
  frm.ColetorValidacoes().Limpa();
  // Known codes leave only the plan line. Limpa empties the text, yet the header already written
  // for this event is not repeated, so the line starts indented.
  kvtest::Altera(
      f, {{"SINDIC_FUN", "001"}, {"FUNCAO_FUN", "00001"}, {"HORARIO", "001"}, {"COD_PLANO", "X1"}});
  kvtest::Apoio(frm, "S-2200", "F").ChecaCadastrosFuncionario();
  EXPECT_EQ(frm.ColetorValidacoes().Texto(),
            recuo + "FUNCIONA.COD_PLANO valor \"X1\" não é um número inteiro\r");
}

}  // namespace
