// The "Individual" tab around a walk of records ("Enviar Selecionados" on
// the pending page): while a record is shown its long title never pushes a
// tab out of the bar (no scroll arrows whose clicks land on another page),
// and once the walk ends the tab holds no record and the operation and
// receipt fields are as the walk found them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

using F = TfrmeSocial;

// 768 minus a 40-pixel task bar and a 30-pixel title bar.
constexpr int kLargura = 1366, kAltura = 698;
const std::string kTitulo = "Funcionário S-2206 - Alteração de Contrato de Trabalho";

// What the tab bar showed at one moment.
struct TBarra {
  int largura = 0;
  std::vector<QRect> abas;
  std::vector<QString> textos;
  QString dicaIndividual;
};

TBarra LeBarra(QTabWidget* abas) {
  TBarra b;
  b.largura = abas->tabBar()->width();
  for (int i = 0; i < abas->count(); ++i) {
    b.abas.push_back(abas->isTabVisible(i) ? abas->tabBar()->tabRect(i) : QRect());
    b.textos.push_back(abas->tabText(i));
  }
  b.dicaIndividual = abas->tabToolTip(F::peIndividual);
  return b;
}

// Every tab inside the bar; with `inteiras`, the tabs other than
// "Individual" wide enough for their whole caption.
void ConfereBarra(const TBarra& b, QTabWidget* abas, bool inteiras) {
  for (size_t i = 0; i < b.abas.size(); ++i) {
    if (b.abas[i].isNull()) continue;
    EXPECT_LE(b.abas[i].right(), b.largura) << b.textos[i].toStdString();
    if (!inteiras || static_cast<int>(i) == F::peIndividual) continue;
    EXPECT_GE(b.abas[i].width(), abas->tabBar()->fontMetrics().horizontalAdvance(b.textos[i]))
        << b.textos[i].toStdString();
  }
}

TEST(AbaIndividual, AposEnviarOsPendentesNaoGuardaORegistro) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  TfrmeSocial& f = t.frm();
  j.resize(kLargura, kAltura);
  j.show();
  QApplication::processEvents();
  QTabWidget* abas = j.PagCont_Eventos();
  const QString tituloAba = abas->tabText(F::peIndividual);
  const TEstadoJanela antes = f;

  // The tab bar as each record's run shows it (the runs let the window draw).
  std::vector<TBarra> vistas;
  auto processa = f.Ganchos().ProcessaMensagens;
  f.Ganchos().ProcessaMensagens = [&] {
    processa();
    if (abas->tabText(F::peIndividual) != tituloAba) vistas.push_back(LeBarra(abas));
  };

  j.PageControl1()->setCurrentIndex(F::pgPendencias);
  QApplication::processEvents();
  QApplication::processEvents();
  auto* grade = Controle<QTreeWidget>(j, "gridPendencias");
  ASSERT_TRUE(grade);
  int marcados = 0;
  for (int e = 0; e < grade->topLevelItemCount(); ++e)
    for (int g = 0; g < grade->topLevelItem(e)->childCount(); ++g) {
      QTreeWidgetItem* tipo = grade->topLevelItem(e)->child(g);
      if (tipo->text(0) != "Tipo de Evento: S-2206") continue;
      for (int l = 0; l < tipo->childCount() && marcados < 2; ++l, ++marcados)
        tipo->child(l)->setCheckState(1, Qt::Checked);
    }
  ASSERT_EQ(marcados, 2);
  Controle<QPushButton>(j, "btnEnviarEvento")->click();

  // Each record was shown under its title (whole in the tooltip, as the bar
  // may cut it), every tab inside the bar.
  ASSERT_FALSE(vistas.empty());
  for (const TBarra& b : vistas) {
    EXPECT_EQ(b.textos[F::peIndividual].toStdString(), kTitulo);
    EXPECT_EQ(b.dicaIndividual.toStdString(), kTitulo);
    ConfereBarra(b, abas, false);
  }
  // The walk ended: the tab as before, without a record.
  EXPECT_EQ(abas->tabText(F::peIndividual), tituloAba);
  EXPECT_TRUE(abas->tabToolTip(F::peIndividual).isEmpty());
  EXPECT_EQ(f.PagCont_Eventos[F::peIndividual].Caption, F::kTituloIndividual);
  EXPECT_TRUE(f.lb_Evento_Individual.Caption.empty());
  EXPECT_TRUE(Controle<QLineEdit>(j, "edt_Evento_Individual_Codigo")->text().isEmpty());
  EXPECT_TRUE(Controle<QLineEdit>(j, "edt_Evento_Individual_Descricao")->text().isEmpty());
  EXPECT_EQ(abas->currentIndex(), antes.PagCont_Eventos.ActivePageIndex);
  // Nothing of the last record is left for the next ordinary run.
  EXPECT_EQ(f.rdgOperacao.ItemIndex, antes.rdgOperacao.ItemIndex);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(f.rdgOperacao.ItemEnabled(i), antes.rdgOperacao.ItemEnabled(i)) << i;
  EXPECT_EQ(f.chb_Retificacao.Checked, antes.chb_Retificacao.Checked);
  EXPECT_EQ(f.edRecibo.Text, antes.edRecibo.Text);
  EXPECT_EQ(f.rdgGrupo.ItemIndex, antes.rdgGrupo.ItemIndex);
  ConfereBarra(LeBarra(abas), abas, true);
  j.close();
}

// A title on the tab never widens the bar past the window, down to the
// window's smallest size; the other tabs keep their captions.
TEST(AbaIndividual, TituloLongoNaoAlargaABarra) {
  TProgramaTeste t;
  ASSERT_TRUE(t.Abre());
  TJanelaPrincipal& j = t.janela();
  j.show();
  QTabWidget* abas = j.PagCont_Eventos();
  for (int largura : {kLargura, j.minimumSize().width()}) {
    SCOPED_TRACE(largura);
    j.resize(largura, kAltura);
    j.Acao([&] { t.frm().PagCont_Eventos[F::peIndividual].Caption = kTitulo; });
    QApplication::processEvents();
    const TBarra b = LeBarra(abas);
    ConfereBarra(b, abas, largura == kLargura);
    EXPECT_EQ(b.dicaIndividual.toStdString(), kTitulo);
    for (int i = 0; i < abas->count(); ++i) {
      if (i == F::peIndividual) continue;
      EXPECT_EQ(abas->tabText(i).toStdString(), t.frm().PagCont_Eventos[i].Caption);
    }
  }
  j.close();
}

}  // namespace
}  // namespace kvtest
