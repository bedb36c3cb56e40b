// Receipts, protocols and keys go into the history whole or not at all; only
// the messages are cut to their column.

#include <gtest/gtest.h>

#include "app/core/texto_coluna.h"
#include "app/run/rodada_em_curso.h"
#include "tests/support/app/empresa_teste.h"

namespace {

std::string Coluna(kvtest::TEmpresaTeste& e, const std::string& coluna) {
  xbase::TConnection c(e.Empresa().string());
  xbase::TTable h(c, "ES_HIST");
  h.Open();
  h.First();
  return h.Eof() ? "<vazio>" : h.FieldByName(coluna).AsString();
}

TEST(HistoricoInteiro, ReciboOuProtocoloQueNaoCabeLevantaSemGravar) {
  kvtest::TEmpresaTeste e("--employees 1");
  e.Abre();
  THistorico& historico = e.historico();
  TTabelaEnvio envio;
  envio.IncluirRegistro_Vt_Envio(1, 56, "Empresa", "S-1000", "1", "2019-03");
  envio.Ultima().NR_ID = "ID1112223330000002019041510203000001";

  // A protocol longer than PROTOCOLO (35): the lot's history is refused with
  // the protocol named, nothing is appended.
  const std::string longo(36, '9');
  try {
    historico.VT_Atualiza_Protocolo(envio, "201", "15/04/2019", " 10:20:35", longo, "1", "ok");
    FAIL() << "protocolo cortado em silêncio";
  } catch (const EHistorico& erro) {
    EXPECT_NE(std::string(erro.what()).find(longo), std::string::npos);
  }
  EXPECT_EQ(Coluna(e, "PROTOCOLO"), "<vazio>");

  const std::string protocolo = "1.2.201904.0000000000000000001";
  ASSERT_TRUE(historico.VT_Atualiza_Protocolo(envio, "201", "15/04/2019", " 10:20:35", protocolo,
                                              "1", "ok"));
  EXPECT_EQ(Coluna(e, "PROTOCOLO"), protocolo);

  // A receipt longer than NR_RECIBO (40) raises and leaves the row as it was.
  EXPECT_THROW(historico.Grava_Consulta_Protocolo("ID1112223330000002019041510203000001", protocolo,
                                                  "201", std::string(41, '1'), "Sucesso."),
               EColunaCurta);
  EXPECT_EQ(Coluna(e, "NR_RECIBO"), "");
  EXPECT_EQ(Coluna(e, "COD_RET"), "");

  // A message is a display text: cut to DESCRICAO's width.
  const std::string mensagem(250, 'm');
  EXPECT_TRUE(historico.Grava_Consulta_Protocolo("ID1112223330000002019041510203000001", protocolo,
                                                 "201", "1.2.0000000000000000001", mensagem));
  EXPECT_EQ(Coluna(e, "NR_RECIBO"), "1.2.0000000000000000001");
  EXPECT_EQ(Coluna(e, "DESCRICAO"), std::string(200, 'm'));
}

}  // namespace
