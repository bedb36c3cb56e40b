// The "Envio Lote" page's controls: the S-2206 employee range (filled and
// enabled by its box, checked when the focus leaves an edit, the focus given
// back on a bad range, Enter moving on) and the period kind following the
// S-1200 box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

using F = TfrmeSocial;

struct TCasoFaixa {
  const char* sai;       // the edit the focus leaves
  std::string ini, fim;  // what the user typed
  std::string mensagem;  // "" : none
  std::string iniFinal, fimFinal;
  bool focoVolta;  // the focus comes back to the edit left
};

void PrintTo(const TCasoFaixa& c, std::ostream* os) {
  *os << c.sai << " " << c.ini << ".." << c.fim;
}

class FaixaDeFuncionarios : public ::testing::TestWithParam<TCasoFaixa> {};

// The sample company's active employees are 00001 to 00003 (1 and 3 below).
TEST_P(FaixaDeFuncionarios, SairDoCampoChecaAFaixa) {
  const TCasoFaixa& c = GetParam();
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  j.show();
  j.activateWindow();
  QApplication::processEvents();
  j.PagCont_Eventos()->setCurrentIndex(F::peEnvioLote);
  QApplication::processEvents();

  auto* ini = Controle<QLineEdit>(j, "edtFunIni");
  auto* fim = Controle<QLineEdit>(j, "edtFunFim");
  auto* caixa = Controle<QCheckBox>(j, "c_Lote_2206");
  ASSERT_TRUE(ini && fim && caixa);
  EXPECT_FALSE(ini->isEnabled()) << "disabled until the box is ticked";
  caixa->click();
  ASSERT_TRUE(ini->isEnabled());
  EXPECT_EQ(ini->text().toStdString(), "1");
  EXPECT_EQ(fim->text().toStdString(), "3");

  QLineEdit* saindo = std::string(c.sai) == "edtFunIni" ? ini : fim;
  saindo->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(saindo->hasFocus()) << "the window takes the focus on this platform";
  ini->setText(QString::fromStdString(c.ini));
  fim->setText(QString::fromStdString(c.fim));
  // Enter moves the focus on; leaving the edit runs its check.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(saindo, &enter);
  EXPECT_FALSE(saindo->hasFocus());
  QApplication::processEvents();

  if (c.mensagem.empty()) {
    EXPECT_TRUE(t.prompt.Mensagens.empty()) << t.prompt.Mensagens.front();
  } else {
    ASSERT_EQ(t.prompt.Mensagens.size(), 1u);
    EXPECT_EQ(t.prompt.Mensagens[0], c.mensagem);
  }
  EXPECT_EQ(ini->text().toStdString(), c.iniFinal);
  EXPECT_EQ(fim->text().toStdString(), c.fimFinal);
  EXPECT_EQ(t.frm().edtFunIni.Text, c.iniFinal);
  EXPECT_EQ(t.frm().edtFunFim.Text, c.fimFinal);
  EXPECT_EQ(saindo->hasFocus(), c.focoVolta);
  j.close();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FaixaDeFuncionarios,
    ::testing::Values(TCasoFaixa{"edtFunIni", "2", "3", "", "2", "3", false},
                      TCasoFaixa{"edtFunIni", "3", "2",
                                 " Funcionário inicial não deve ser maior que funcionário final. ",
                                 "1", "3", true},
                      TCasoFaixa{"edtFunIni", "0", "3", " Funcionário não cadastrado ou demitido. ",
                                 "1", "3", true},
                      TCasoFaixa{"edtFunFim", "1", "2", "", "1", "2", false},
                      TCasoFaixa{"edtFunFim", "3", "2",
                                 " Funcionário final deve ser maior que funcionário inicial. ", "1",
                                 "3", true},
                      TCasoFaixa{"edtFunFim", "1", "9", " Funcionário não cadastrado ou demitido ",
                                 "1", "3", true}));

TEST(PaginaEnvioLote, PeriodoSegueACaixaDoS1200) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  auto* periodo = Controle<QComboBox>(j, "cbbPerApurLote");
  auto* caixa = Controle<QCheckBox>(j, "c_Lote_1200");
  ASSERT_TRUE(periodo && caixa);
  EXPECT_FALSE(periodo->isEnabled());
  caixa->click();
  EXPECT_TRUE(periodo->isEnabled());
  caixa->click();
  EXPECT_FALSE(periodo->isEnabled());
}

}  // namespace
}  // namespace kvtest
