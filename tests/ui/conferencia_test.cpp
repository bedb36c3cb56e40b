// The page "Conferência": entering it shows the send table of the last run
// and the whole history, and leaves the history where it stood.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

#include "app/run/rodada_em_curso.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

TEST(PaginaConferencia, MostraAEnvioEOHistoricoAoEntrar) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  TDMeSocial& dm = t.frm().DM();
  THistorico& hist = t.frm().Historico();
  // Two lots recorded; the send table holds the last one.
  for (const char* registro : {"00001", "00002"}) {
    TTabelaEnvio envio;
    envio.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", registro, "2019-03");
    envio.Ultima().NR_ID = std::string("ID-") + registro;
    ASSERT_TRUE(hist.VT_Atualiza_Protocolo(envio, "201", "01/04/2019", "",
                                           std::string("P") + registro, "1", "ok"));
    t.frm().MostraEnvio(envio);
  }
  xbase::TTable& h = dm.adst_ES_HIST();
  h.First();
  const uint32_t linha = h.RecNo();

  auto* envio = Controle<QTableWidget>(j, "gridEnvio");
  auto* historico = Controle<QTableWidget>(j, "DBGrid1");
  ASSERT_TRUE(envio && historico);
  j.show();
  QApplication::processEvents();
  EXPECT_EQ(historico->rowCount(), 0) << "read when the page is entered";

  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgConferencia);
  QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_EQ(envio->rowCount(), 1);
  EXPECT_EQ(envio->item(0, 4)->text().toStdString(), "00002");
  ASSERT_EQ(historico->rowCount(), 2);
  int colRegistro = -1;
  for (int c = 0; c < historico->columnCount(); ++c)
    if (historico->horizontalHeaderItem(c)->text() == "REGISTRO") colRegistro = c;
  ASSERT_GE(colRegistro, 0);
  EXPECT_EQ(historico->item(0, colRegistro)->text().toStdString(), "00001");
  EXPECT_EQ(historico->item(1, colRegistro)->text().toStdString(), "00002");
  EXPECT_EQ(h.RecNo(), linha);

  // A new lot while the page is on show appears after the next handler.
  TTabelaEnvio envio3;
  envio3.IncluirRegistro_Vt_Envio(1, 51, "Funcionário", "S-2200", "00003", "2019-03");
  envio3.Ultima().NR_ID = "ID-00003";
  ASSERT_TRUE(hist.VT_Atualiza_Protocolo(envio3, "201", "01/04/2019", "", "P00003", "1", "ok"));
  t.frm().MostraEnvio(envio3);
  j.Acao([] {});
  EXPECT_EQ(historico->rowCount(), 3);
  EXPECT_EQ(envio->item(0, 4)->text().toStdString(), "00003");
  j.close();
}

}  // namespace
}  // namespace kvtest
