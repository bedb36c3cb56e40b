// The end of "Envia Lote" says what happened: a step stopped by a record's
// missing data names that record and every record of the step it did not
// reach, and "Lote enviado" is said only when a lot went. The program is
// started as `kvesocial` starts it (TProgramaKV on the offscreen platform) on
// a sample company whose settings name the local eSocial simulator, and
// driven as a clerk drives it.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/dm_esocial.h"
#include "tests/support/schemas.h"
#include "tests/support/texto.h"
#include "tests/ui/e2e/programa_simulado.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace {

struct TCaso {
  const char* nome;
  const char* semCpf;  // the employee whose CPF is blank
  bool loteEnviado;    // employees before it went
};

void PrintTo(const TCaso& c, std::ostream* os) {
  *os << c.nome;
}

const TCaso kCasos[] = {{"ParaNoPrimeiro", "00001", false}, {"ParaNoQuarto", "00004", true}};

class FimDoLote : public testing::TestWithParam<TCaso> {};

// The sample company with `campo` blank in the row of `dataset` whose
// `chave` is `codigo`, started, and "Envia Lote" pressed with the step
// `passo` alone.
std::unique_ptr<TProgramaKV> EnviaComCampoEmBranco(e2e::TInstalacaoSimulada& inst,
                                                   const char* dataset, const char* chave,
                                                   const std::string& codigo, const char* campo,
                                                   const char* passo) {
  inst.AlteraTabelas([&](TDMeSocial& dm) {
    xbase::TTable& t = dm.Tabela(dataset);
    ASSERT_TRUE(t.Locate({chave}, {xbase::TValue(codigo)})) << dataset << " " << codigo;
    t.Edit();
    t.FieldByName(campo).SetAsString("");
    t.Post();
  });
  auto programa = inst.Abre();
  if (programa) e2e::EnviaLote(*programa, passo);
  return programa;
}

TEST_P(FimDoLote, PassoParadoNomeiaOsRegistrosNaoAlcancados) {
  KV_REQUIRE_SCHEMAS();
  const TCaso& c = GetParam();
  e2e::TInstalacaoSimulada inst("--employees 8");
  auto programa = EnviaComCampoEmBranco(inst, "adst_FUNCIONARIOS", "CODIGO_FUN", c.semCpf,
                                        "CPF_FUN", "c_Lote_2200");
  ASSERT_TRUE(programa);

  const TLinhas& aguarde = programa->frm().frmAguarde.Memo1.Lines;
  const TLinhas& avisos = programa->frm().memo_Avisos.Lines;
  EXPECT_EQ(kvtest::TemLinha(aguarde, "Lote enviado"), c.loteEnviado) << aguarde.Text();
  EXPECT_FALSE(kvtest::TemLinha(aguarde, "Geração Finalizada.")) << aguarde.Text();
  EXPECT_TRUE(kvtest::TemLinha(aguarde, "Não enviado, favor verificar o motivo")) << aguarde.Text();
  // The record that stopped the step, and each one after it, named where
  // the clerk reads them after the wait window closed.
  const int parado = std::stoi(c.semCpf);
  EXPECT_TRUE(kvtest::TemLinha(avisos, std::string("Funcionário S-2200 ") + c.semCpf +
                                           ": não enviado, validações pendentes"))
      << avisos.Text();
  for (int i = parado + 1; i <= 8; ++i) {
    const std::string nome = "Funcionário S-2200 0000" + std::to_string(i);
    EXPECT_TRUE(kvtest::TemLinha(avisos, nome)) << nome << "\n" << avisos.Text();
  }
  EXPECT_TRUE(
      kvtest::TemLinha(avisos, "o passo parou antes deles (" + std::to_string(8 - parado) + ")"))
      << avisos.Text();
  if (c.loteEnviado) {
    EXPECT_TRUE(
        kvtest::TemLinha(aguarde, "S-2200: " + std::to_string(parado - 1) + " eventos enviados"))
        << aguarde.Text();
  }
}

// The leaves' step stopped by a leave that does not say whether it repeats
// a motive (INFOMTV): the leaves due after it (the sample company's 000002
// and 000900) are named as not reached.
TEST(FimDoLote, PassoDosAfastamentosNomeiaOsNaoAlcancados) {
  KV_REQUIRE_SCHEMAS();
  e2e::TInstalacaoSimulada inst("--employees 8");
  auto programa =
      EnviaComCampoEmBranco(inst, "adst_FUNAFA", "CODIGO_AFA", "000001", "INFOMTV", "c_Lote_2230");
  ASSERT_TRUE(programa);

  const TLinhas& avisos = programa->frm().memo_Avisos.Lines;
  const std::string afastamento = "Funcionário S-2230 - Afastamento Temporário ";
  EXPECT_TRUE(kvtest::TemLinha(avisos, afastamento + "000001: não enviado, validações pendentes"))
      << avisos.Text();
  EXPECT_TRUE(kvtest::TemLinha(avisos, "o passo parou antes deles (2): " + afastamento +
                                           "000002, " + afastamento + "000900"))
      << avisos.Text();
}

std::string NomeDoCaso(const testing::TestParamInfo<TCaso>& caso) {
  return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Casos, FimDoLote, testing::ValuesIn(kCasos), NomeDoCaso);

}  // namespace
