// The window on a 1366×768 screen: it fits above a task bar with its title
// bar, and at that size every tab of both page controls shows its caption
// (no scroll arrows) and no page is squeezed below what its controls need.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>

#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

// 768 minus a 40-pixel task bar and a 30-pixel title bar.
constexpr int kLargura = 1366, kAltura = 698;

// Every tab lies inside its bar.
void AbasCabem(QTabWidget* paginas) {
  QTabBar* barra = paginas->tabBar();
  for (int i = 0; i < paginas->count(); ++i) {
    if (!paginas->isTabVisible(i)) continue;
    EXPECT_LE(barra->tabRect(i).right(), barra->width())
        << paginas->objectName().toStdString() << ": " << paginas->tabText(i).toStdString();
  }
}

TEST(TamanhoDaJanela, CabeEm1366x768) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  const QSize minimo = j.minimumSizeHint().expandedTo(j.minimumSize());
  EXPECT_LE(minimo.width(), kLargura);
  EXPECT_LE(minimo.height(), kAltura);

  j.resize(kLargura, kAltura);
  j.show();
  QApplication::processEvents();
  for (int p = 0; p < j.PageControl1()->count(); ++p) {
    j.PageControl1()->setCurrentIndex(p);
    QApplication::processEvents();
    QWidget* pagina = j.PageControl1()->currentWidget();
    const QSize precisa = pagina->minimumSizeHint();
    EXPECT_LE(precisa.width(), pagina->width()) << j.PageControl1()->tabText(p).toStdString();
    EXPECT_LE(precisa.height(), pagina->height()) << j.PageControl1()->tabText(p).toStdString();
  }
  j.PageControl1()->setCurrentIndex(TfrmeSocial::pgEventos);
  for (int p = 0; p < j.PagCont_Eventos()->count(); ++p) {
    j.PagCont_Eventos()->setCurrentIndex(p);
    QApplication::processEvents();
    QWidget* pagina = j.PagCont_Eventos()->currentWidget();
    EXPECT_LE(pagina->minimumSizeHint().height(), pagina->height())
        << j.PagCont_Eventos()->tabText(p).toStdString();
  }
  AbasCabem(j.PageControl1());
  AbasCabem(j.PagCont_Eventos());
  j.close();
}

}  // namespace
}  // namespace kvtest
