// The grids of the page "Conferência": the send table of a run and the
// history, read without moving the history's cursor.

#include <gtest/gtest.h>

#include "app/reports/grade_conferencia.h"
#include "app/run/rodada_em_curso.h"
#include "tests/support/app/empresa_teste.h"

namespace {

// Registers one event per record (a lot each) and stamps its protocol.
void Envia(kvtest::TEmpresaTeste& e, const std::vector<std::string>& registros) {
  THistorico& historico = e.historico();
  int n = 0;
  for (const std::string& r : registros) {
    TTabelaEnvio envio;
    envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", r, "2019-03");
    envio.Ultima().NR_ID = "ID-" + r;
    ASSERT_TRUE(historico.VT_Atualiza_Protocolo(envio, "201", "01/04/2019", "",
                                                "P" + std::to_string(++n), "1", "ok"));
  }
}

int Coluna(const TGradeTabela& g, const std::string& titulo) {
  for (int c = 0; c < g.ContaColunas(); ++c)
    if (g.Coluna(c).Titulo == titulo) return c;
  ADD_FAILURE() << "coluna ausente: " << titulo;
  return -1;
}

TEST(GradeConferencia, EnvioMostraAsLinhasDaRodada) {
  TTabelaEnvio envio;
  TLinhaEnvio l;
  l.CODIGO = 1;
  l.EVENTO = "S-1000";
  l.TIPO = "Empresa";
  l.TIPO_REG = 56;
  l.REGISTRO = "1";
  l.OPCAO = 1;
  l.DATA = TDateTime::FromDate(2019, 4, 1);
  l.PROTOCOLO = "1.2.201904.0000001";
  envio.Append(l);
  l.CODIGO = 2;
  l.EVENTO = "S-1005";
  l.DATA = TDateTime();
  envio.Append(l);

  const TGradeTabela g = GradeEnvio(envio);
  ASSERT_EQ(g.ContaLinhas(), 2);
  EXPECT_EQ(g.Texto(0, Coluna(g, "EVENTO")), "S-1000");
  EXPECT_EQ(g.Texto(0, Coluna(g, "TIPO_REG")), "56");
  EXPECT_EQ(g.Texto(0, Coluna(g, "DATA")), "01/04/2019");
  EXPECT_EQ(g.Texto(0, Coluna(g, "PROTOCOLO")), "1.2.201904.0000001");
  EXPECT_EQ(g.Texto(1, Coluna(g, "CODIGO")), "2");
  EXPECT_EQ(g.Texto(1, Coluna(g, "DATA")), "") << "no date yet";
  EXPECT_EQ(GradeEnvio(TTabelaEnvio()).ContaLinhas(), 0);
}

TEST(GradeConferencia, HistoricoInteiroSemMoverOCursor) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  Envia(e, {"00001", "00002", "00003"});
  xbase::TTable& h = e.dm().adst_ES_HIST();

  ASSERT_TRUE(h.Locate({"REGISTRO"}, {xbase::TValue("00002")}));
  const uint32_t linha = h.RecNo();
  const TGradeTabela g = GradeHistorico(h);
  EXPECT_EQ(h.RecNo(), linha) << "the builders rely on the history's position";
  EXPECT_EQ(g.ContaColunas(), h.FieldCount());
  ASSERT_EQ(g.ContaLinhas(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.Texto(i, Coluna(g, "REGISTRO")), "0000" + std::to_string(i + 1));
    EXPECT_EQ(g.Texto(i, Coluna(g, "PROTOCOLO")), "P" + std::to_string(i + 1));
    EXPECT_EQ(g.Texto(i, Coluna(g, "EVENTO")), "S-2200");
  }

  // Past the last row it stays past the last row.
  h.Last();
  h.Next();
  ASSERT_TRUE(h.Eof());
  GradeHistorico(h);
  EXPECT_TRUE(h.Eof());

  // A chosen set of columns; one the table lacks reads empty.
  const auto linhas = LinhasHistorico(h, {"REGISTRO", "NAO_EXISTE"});
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[2], (std::vector<std::string>{"00003", ""}));
}

}  // namespace
