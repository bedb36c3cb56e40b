// A memo's widget follows its lines without a copy of them: new lines are
// appended, rewritten ones replaced in place, and everything is shown again
// only when the memo was replaced wholesale.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <string>

#include "app/ui/vinculos.h"
#include "tests/ui/support/aplicacao_qt.h"

namespace kvtest {
namespace {

// The widget shows exactly the memo's lines, one block each (a break inside
// a line shows as a line separator).
void MostraAsLinhas(const QPlainTextEdit& w, const TLinhas& m) {
  ASSERT_EQ(w.document()->blockCount(), std::max(1, m.Count()));
  QTextBlock b = w.document()->firstBlock();
  for (int i = 0; i < m.Count(); ++i, b = b.next()) {
    QString esperado = QString::fromStdString(m[i]);
    esperado.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    esperado.replace(QLatin1Char('\n'), QChar::LineSeparator);
    ASSERT_EQ(b.text().toStdString(), esperado.toStdString()) << "linha " << i;
  }
}

// Marks every block, to tell the blocks kept from those made again.
void MarcaBlocos(QPlainTextEdit& w) {
  for (QTextBlock b = w.document()->firstBlock(); b.isValid(); b = b.next()) b.setUserState(7);
}

int BlocosMarcados(const QPlainTextEdit& w) {
  int n = 0;
  for (QTextBlock b = w.document()->firstBlock(); b.isValid(); b = b.next())
    n += b.userState() == 7;
  return n;
}

TEST(MemoNaTela, AcrescentaReescreveELimpa) {
  AplicacaoQt();
  QPlainTextEdit w;
  TLinhasMostradas mostradas;
  TLinhas m;
  // An empty first line keeps its own block; a line with a break stays one.
  m.Add("");
  m.Add("Consultando Tentativa:   0");
  m.Add("duas\r\npartes");
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);
  EXPECT_EQ(w.toPlainText().toStdString(), "\nConsultando Tentativa:   0\nduas\npartes");

  // Appended and rewritten lines (one of them already kept on file): only the
  // new blocks are made, the rest kept.
  for (int i = 0; i < 2 * TLinhas::kEmMemoria; ++i) m.Add("linha " + std::to_string(i));
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);
  MarcaBlocos(w);
  for (int i = 0; i < 5; ++i) m.Add("mais " + std::to_string(i));
  m.Set(1, "Consultando Tentativa:   1");
  m.Set(1, "Consultando Tentativa:   2");
  m.Set(m.Count() - 2, "reescrita");
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);
  EXPECT_EQ(BlocosMarcados(w), m.Count() - 5);

  // More rewrites than the memo records: everything shown again, still right.
  for (int i = 0; i < 300; ++i) m.Set(i % 3 + 10, "r" + std::to_string(i));
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);

  // Replaced wholesale: cleared, emptied and restored from a copy.
  const TLinhas guardada = m;
  m.Clear();
  MostraLinhas(&w, m, mostradas);
  EXPECT_EQ(w.toPlainText().toStdString(), "");
  m.Add("só esta");
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);
  m = guardada;
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);
  m.SetText("a\r\nb\r\n");
  MostraLinhas(&w, m, mostradas);
  MostraAsLinhas(w, m);
  EXPECT_EQ(w.toPlainText().toStdString(), "a\nb");
}

}  // namespace
}  // namespace kvtest
