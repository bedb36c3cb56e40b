// The one road a build takes: a run in progress (TRodadaEmCurso), which
// owns its state. In a run the builders read the run's input, whatever the
// controls show meanwhile; a build outside a run is a run of its own over
// the controls as they stand when it starts; what a run's builders changed
// of the operation, the exclusion page and the group is in its result, and
// the window shows it (never the run itself), even when a builder raised.

#include "app/run/rodada_em_curso.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/app/construcao_teste.h"
#include "tests/support/app/empresa_teste.h"

namespace {

// What a stand-in builder saw of its input.
struct TVisto {
  int operacao;
  std::string recibo, cpfExcluido;
  int grupo;
};

class RodadaEmCurso : public ::testing::Test {
 protected:
  void SetUp() override {
    e.Abre();
    // A stand-in S-1005 builder: records its input, then changes the
    // operation, the exclusion page's CPF and the group as a dismissal's or
    // the employer's removal's builder does.
    e.inicio().Construtores().Define(
        TConstrutor::S1005, [this](TContextoConstrucao& c, const TChaveRegistro&) {
          vistos.push_back({c.entrada.operacao, c.entrada.recibo, c.entrada.cpfExcluido, c.grupo});
          c.entrada.operacao = 2;
          c.entrada.cpfExcluido = "111.222.333-96";
          c.grupo = 1;
          if (falha) throw std::runtime_error("falha do construtor");
        });
    frm.rdgOperacao.ItemIndex = 1;
    frm.edRecibo.Text = "1.2.0000000000000000001";
    frm.edCPF.Text = "";
    frm.rdgGrupo.ItemIndex = 0;
  }

  kvtest::TEmpresaTeste e{"--employees 1"};
  TfrmeSocial& frm = e.frm();
  std::vector<TVisto> vistos;
  bool falha = false;
};

TEST_F(RodadaEmCurso, ForaDeUmaRodadaCadaConstrucaoEhUmaRodadaSobreOsControles) {
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  // What the builder changed is on the controls once its run ended.
  EXPECT_EQ(frm.rdgOperacao.ItemIndex, 2);
  EXPECT_EQ(frm.edCPF.Text, "111.222.333-96");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);

  // The next build reads the controls as they stand then.
  frm.rdgOperacao.ItemIndex = 0;
  frm.edRecibo.Text = "";
  frm.rdgGrupo.ItemIndex = 2;
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[0].operacao, 1);
  EXPECT_EQ(vistos[0].recibo, "1.2.0000000000000000001");
  EXPECT_EQ(vistos[0].cpfExcluido, "");
  EXPECT_EQ(vistos[0].grupo, 0);
  EXPECT_EQ(vistos[1].operacao, 0);
  EXPECT_EQ(vistos[1].recibo, "");
  EXPECT_EQ(vistos[1].cpfExcluido, "111.222.333-96");
  EXPECT_EQ(vistos[1].grupo, 2);
}

TEST_F(RodadaEmCurso, NaRodadaOsConstrutoresLeemSuaEntradaNuncaOsControles) {
  TEntradaRodada entrada = frm.EntradaDaJanela();
  entrada.construcao.recibo = "1.2.0000000000000000009";
  TResultadoRodada resultado;
  {
    TRodadaEmCurso rodada(frm, entrada);
    // The controls change while the run goes: its builders do not see it.
    frm.rdgOperacao.ItemIndex = 0;
    frm.edRecibo.Text = "";
    frm.rdgGrupo.ItemIndex = 2;
    rodada.Constroi({TConstrutor::S1005, "1"});
    rodada.Constroi({TConstrutor::S1005, "1"});
    EXPECT_EQ(rodada.Contexto().entrada.recibo, "1.2.0000000000000000009");
    rodada.Apura(resultado);
  }
  // Nothing goes back to the controls from the run, even when it ends: its
  // result holds what its builders changed, and the window shows it.
  EXPECT_EQ(frm.rdgOperacao.ItemIndex, 0);
  EXPECT_EQ(frm.edCPF.Text, "");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 2);
  EXPECT_EQ(resultado.construcao.operacao, 2);
  EXPECT_EQ(resultado.construcao.cpfExcluido, "111.222.333-96");
  EXPECT_EQ(resultado.grupo, 1);
  frm.MostraConstrucao(resultado);
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[0].operacao, 1);
  EXPECT_EQ(vistos[0].recibo, "1.2.0000000000000000009");
  EXPECT_EQ(vistos[0].grupo, 0);
  // The second build of the same run sees what the first one changed.
  EXPECT_EQ(vistos[1].operacao, 2);
  EXPECT_EQ(vistos[1].cpfExcluido, "111.222.333-96");
  EXPECT_EQ(vistos[1].grupo, 1);
  EXPECT_EQ(frm.rdgOperacao.ItemIndex, 2);
  EXPECT_EQ(frm.edCPF.Text, "111.222.333-96");
  EXPECT_EQ(frm.rdgGrupo.ItemIndex, 1);
}

TEST_F(RodadaEmCurso, ConstrutorQueLevantaTerminaSuaRodada) {
  falha = true;
  EXPECT_THROW(kvtest::Constroi(frm, {TConstrutor::S1005, "1"}), std::runtime_error);
  EXPECT_EQ(frm.rdgOperacao.ItemIndex, 2);
  EXPECT_EQ(frm.edCPF.Text, "111.222.333-96");
  // That run is over: the next build reads the controls again.
  falha = false;
  frm.rdgOperacao.ItemIndex = 0;
  kvtest::Constroi(frm, {TConstrutor::S1005, "1"});
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[1].operacao, 0);
}

}  // namespace
