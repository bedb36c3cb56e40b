// A record's last receipted history row, as the builders, the dispatcher and
// the single-record preparation look it up.

#include <gtest/gtest.h>

#include "app/core/ultimo_recibo.h"
#include "app/run/rodada_em_curso.h"
#include "tests/support/app/empresa_teste.h"

namespace {

struct TLinha {
  int tipoReg;
  std::string registro;
  std::string periodo;
  std::string recibo;
  int opcao = 1;
  std::string idedmdev = {};
};

// Appends history rows (one lot each) and stores their receipts.
void Historico(kvtest::TEmpresaTeste& e, const std::vector<TLinha>& linhas) {
  THistorico& historico = e.historico();
  int n = 0;
  for (const auto& l : linhas) {
    TTabelaEnvio envio;
    envio.IncluirRegistro_Vt_Envio(l.opcao == 3 ? 3 : 1, l.tipoReg, "T", "S-X", l.registro,
                                   l.periodo);
    const std::string id = "ID-" + std::to_string(++n);
    envio.Ultima().NR_ID = id;
    envio.Ultima().IDEDMDEV = l.idedmdev;
    ASSERT_TRUE(
        historico.VT_Atualiza_Protocolo(envio, "201", "01/04/2019", "", "P" + id, "1", "ok"));
    if (!l.recibo.empty()) historico.Grava_Consulta_Protocolo(id, "P" + id, "201", l.recibo, "ok");
  }
}

int CodAtual(kvtest::TEmpresaTeste& e) {
  return static_cast<int>(e.dm().adst_ES_HIST().FieldByName("COD_REG").AsInteger());
}

TEST(BuscaHistorico, UltimoReciboDoRegistroEDoPeriodo) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  Historico(e, {{51, "00007", "2019-01", "R1"},
                {49, "001", "2019-01", "R2"},
                {51, "00007", "2019-02", ""},
                {51, "00070", "2019-02", "R4"},
                {51, "00007", "2019-03", "R5", 2},
                {51, "00007", "2019-04", ""}});
  THistorico& historico = e.historico();
  // Sent four times, receipted the first and the third: the third counts.
  EXPECT_TRUE(PosicionaUltimoRecibo(historico, 51, "00007"));
  EXPECT_EQ(CodAtual(e), 5);
  EXPECT_EQ(e.dm().adst_ES_HIST().IndexName(), "ESCODHIS");
  EXPECT_EQ(CodigoDoUltimoRecibo(historico, 51, "00007"), 5);
  // The period forms see only their period.
  EXPECT_TRUE(PosicionaUltimoReciboDoPeriodo(historico, 51, "00007", "2019-01"));
  EXPECT_EQ(CodAtual(e), 1);
  EXPECT_FALSE(PosicionaUltimoReciboDoPeriodo(historico, 51, "00007", "2019-02"));
  EXPECT_FALSE(PosicionaUltimoReciboDoPeriodo(historico, 51, "00007", "2019-04"));
  // Key compared exactly: neither another record type nor a longer key.
  EXPECT_FALSE(PosicionaUltimoRecibo(historico, 49, "00007"));
  EXPECT_FALSE(PosicionaUltimoRecibo(historico, 51, "0007"));
  EXPECT_EQ(CodigoDoUltimoRecibo(historico, 51, "99999"), 0);
  EXPECT_EQ(e.dm().adst_ES_HIST().IndexName(), "ESCODHIS");
}

TEST(BuscaHistorico, SemReciboOuUltimoReciboDeExclusao) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  Historico(e, {{48, "00002", "2019-03", ""},
                {49, "010", "2019-03", "R1"},
                {49, "010", "2019-03", "R2", 3}});
  THistorico& historico = e.historico();
  EXPECT_FALSE(PosicionaUltimoRecibo(historico, 48, "00002"));
  EXPECT_EQ(CodigoDoUltimoRecibo(historico, 48, "00002"), 0);
  // The last receipted event was an exclusion: found, but counts as unsent.
  EXPECT_TRUE(PosicionaUltimoRecibo(historico, 49, "010"));
  EXPECT_EQ(CodAtual(e), 3);
  EXPECT_EQ(CodigoDoUltimoRecibo(historico, 49, "010"), 0);
}

TEST(BuscaHistorico, DemonstrativoDoMesmoPeriodo) {
  kvtest::TEmpresaTeste e;
  e.Abre();
  Historico(e, {{52, "00004", "2019-03", "R1", 1, "DM-A"},
                {52, "00004", "2019-03", "", 1, "DM-B"},
                {52, "00004", "2019-03", "R3", 1, "DM-A"}});
  THistorico& historico = e.historico();
  EXPECT_TRUE(PosicionaUltimoReciboDoDemonstrativo(historico, 52, "00004", "2019-03", "DM-A"));
  EXPECT_EQ(CodAtual(e), 3);
  EXPECT_FALSE(PosicionaUltimoReciboDoDemonstrativo(historico, 52, "00004", "2019-03", "DM-B"));
  EXPECT_FALSE(PosicionaUltimoReciboDoDemonstrativo(historico, 52, "00004", "2019-02", "DM-A"));
}

}  // namespace
