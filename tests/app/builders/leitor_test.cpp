// Strict reading of payroll values: a blank number is "no value", a value
// that is not a number or a date is a validation line naming the table and
// the column; nothing raises and nothing reads as 0 unnoticed.

#include <gtest/gtest.h>

#include "app/builders/leitor.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/connection.h"
#include "tests/app/builders/construtor_teste.h"
#include "tests/support/app/empresa_teste.h"
#include "tests/support/scratch_dir.h"

namespace {

class Leitor : public ::testing::Test {
 protected:
  void SetUp() override {
    conexao.Connect(dir.path().string());
    xbase::TTable::Create(conexao, "PROVA",
                          {{"CODIGO", 'C', 5},
                           {"QTD", 'N', 5},
                           {"VALOR", 'N', 8, 2},
                           {"DIA", 'D', 8},
                           {"TEXTO", 'C', 10},
                           {"DATA", 'C', 10}},
                          {});
    tabela.Open();
    Linha({{"CODIGO", "1"},
           {"QTD", 12},
           {"VALOR", 3.5},
           {"DIA", "10/02/2019"},
           {"TEXTO", "abc"},
           {"DATA", "31/02/2019"}});
    Linha({{"CODIGO", "2"}});
    Linha({{"CODIGO", "3"}, {"TEXTO", " 42 "}, {"DATA", "1.5"}});
    frm.EstadoPrograma().sEvento_Codigo = "S-9999";
    frm.EstadoPrograma().sEvento_Descricao = "X";
  }
  void Linha(std::initializer_list<std::pair<const char*, xbase::TValue>> valores) {
    tabela.Append();
    for (const auto& [campo, valor] : valores) tabela.FieldByName(campo).SetValue(valor);
    tabela.Post();
  }
  const TLinhas& Linhas() { return frm.memo_Validacoes.Lines; }

  kvtest::ScratchDir dir{"kvleitor"};
  xbase::TConnection conexao;
  xbase::TTable tabela{conexao, "PROVA"};
  kvtest::TEmpresaTeste e{"--employees 1"};
  TfrmeSocial& frm = e.frm();
};

TEST_F(Leitor, ValoresValidos) {
  tabela.First();
  auto ap = kvtest::Apoio(frm);
  TLeitor r(ap, tabela);
  EXPECT_EQ(r.Nome(), "PROVA");
  EXPECT_EQ(r.Texto("CODIGO"), "1");
  EXPECT_EQ(r.Inteiro("QTD"), 12);
  EXPECT_EQ(r.Numero("VALOR"), 3.5);
  EXPECT_EQ(r.Data("DIA"), TDateTime::FromDate(2019, 2, 10));
  EXPECT_TRUE(Linhas().Empty());
}

TEST_F(Leitor, ValorQueNaoEhNumeroNemDataViraLinha) {
  tabela.First();
  auto ap = kvtest::Apoio(frm);
  TLeitor r(ap, tabela);
  EXPECT_EQ(r.Inteiro("TEXTO"), std::nullopt);
  EXPECT_EQ(r.InteiroObrigatorio("TEXTO"), 0);
  EXPECT_EQ(r.Numero("TEXTO"), std::nullopt);
  EXPECT_EQ(r.Data("DATA"), TDateTime());
  ASSERT_EQ(Linhas().Count(), 8);
  EXPECT_EQ(Linhas()[1], "Evento:S-9999 X PROVA.TEXTO valor \"abc\" não é um número inteiro");
  EXPECT_EQ(Linhas()[5], "                PROVA.TEXTO valor \"abc\" não é um número");
  EXPECT_EQ(Linhas()[7], "                PROVA.DATA valor \"31/02/2019\" não é uma data válida");
  tabela.Last();
  EXPECT_EQ(r.Inteiro("TEXTO"), 42);
  EXPECT_EQ(r.Inteiro("DATA"), std::nullopt);  // 1.5 is no whole number
  EXPECT_EQ(Linhas().Count(), 10);
}

TEST_F(Leitor, BrancoNaoViraZeroCalado) {
  tabela.First();
  tabela.Next();
  auto ap = kvtest::Apoio(frm);
  TLeitor r(ap, tabela);
  // "No value", without a line: the builder decides.
  EXPECT_EQ(r.Inteiro("QTD"), std::nullopt);
  EXPECT_EQ(r.Numero("VALOR"), std::nullopt);
  EXPECT_EQ(r.NumeroOuZero("VALOR"), 0);  // an amount whose blank is zero on purpose
  EXPECT_EQ(r.Data("DIA"), TDateTime());
  EXPECT_TRUE(r.Vazio("TEXTO"));
  EXPECT_TRUE(Linhas().Empty());
  // Mandatory: the line of the missing value.
  EXPECT_EQ(r.InteiroObrigatorio("QTD"), 0);
  EXPECT_EQ(r.InteiroObrigatorio("QTD", "Categoria ", " não informada"), 0);
  EXPECT_EQ(r.DataObrigatoria("DIA", "Trabalhador.Nascimento.DtNascto"), TDateTime());
  ASSERT_EQ(Linhas().Count(), 6);
  EXPECT_EQ(Linhas()[1], "Evento:S-9999 X PROVA.QTD não informado");
  EXPECT_EQ(TrimText(Linhas()[3]), "Categoria  não informada");
  EXPECT_EQ(TrimText(Linhas()[5]), "Trabalhador.Nascimento.DtNascto não informado");
}

TEST_F(Leitor, LinhaDeUmaConsultaLevaONomeDaTabela) {
  xbase::TQuery q(conexao);
  q.SetSQL("select * from PROVA order by CODIGO");
  q.Open();
  auto ap = kvtest::Apoio(frm);
  TLeitor r(ap, q, "prova.dbf");
  EXPECT_EQ(r.Inteiro("TEXTO"), std::nullopt);
  EXPECT_NE(Linhas().Last().find("PROVA.TEXTO valor \"abc\""), std::string::npos);
  q.Last();
  EXPECT_EQ(r.Inteiro("TEXTO"), 42);
}

// A number column holding text that is no number is its line whether the
// builder reads the table or a query over it; a blank is still 0 without one.
TEST_F(Leitor, NumeroComTextoViraLinhaNaTabelaENaConsulta) {
  tabela.Last();  // row 3: QTD blank
  tabela.Edit();
  tabela.FieldByName("VALOR").SetAsBytes("ABC,DEF");
  tabela.Post();
  xbase::TQuery q(conexao);
  q.SetSQL("select * from PROVA where CODIGO = '3'");
  q.Open();
  auto ap = kvtest::Apoio(frm);
  TLeitor leitores[] = {TLeitor(ap, tabela), TLeitor(ap, q, "PROVA")};
  for (TLeitor& r : leitores) {
    const int antes = Linhas().Count();
    EXPECT_EQ(r.NumeroOuZero("QTD"), 0);
    EXPECT_EQ(Linhas().Count(), antes);  // a blank: no line
    EXPECT_EQ(r.Numero("VALOR"), std::nullopt);
    ASSERT_EQ(Linhas().Count(), antes + 2);
    EXPECT_NE(Linhas().Last().find("PROVA.VALOR valor \"ABC,DEF\" não é um número"),
              std::string::npos)
        << Linhas().Last();
  }
}

}  // namespace
