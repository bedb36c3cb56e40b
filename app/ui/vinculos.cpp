/*
 * Binds Qt widgets to the core's control objects. Each binding method registers a pair of closures
 * through Outro: paraTela copies the control's state onto the widget, and daTela copies the user's
 * input back. ParaTela and DaTela run every pair in the order they were registered. The closures
 * hold references to the controls and raw widget pointers, so both must outlive the TVinculos.
 * Most paraTela closures block the widget's signals while writing, so the widget's own change
 * handlers do not fire. MostraLinhas keeps a memo incremental by remembering what it last showed.
 */
#include "app/ui/vinculos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <optional>

// fromStdString and toStdString treat std::string as UTF-8 in both directions.
QString QtTexto(const std::string& texto) {
  return QString::fromStdString(texto);
}

std::string TextoDe(const QString& texto) {
  return texto.toStdString();
}

namespace {

// A line's widget text in one block.
QString TextoDoBloco(const std::string& linha) {
  // Breaks inside one line become line separators (U+2028), which keeps the line in one text
  // block, so block i stays line i.
  QString q = QtTexto(linha);
  q.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
  q.replace(QLatin1Char('\r'), QChar::LineSeparator);
  q.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return q;
}

// The cursor starts at block i and its selection is extended to the block's end, so insertText
// replaces that block's text only.
void ReescreveBloco(QTextDocument* d, int i, const QString& texto) {
  QTextCursor c(d->findBlockByNumber(i));
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(texto);
}

}  // namespace

void MostraLinhas(QPlainTextEdit* w, const TLinhas& linhas, TLinhasMostradas& mostradas) {
  QTextDocument* d = w->document();
  // A read-only view: an undo record would keep every line a second time.
  if (d->isUndoRedoEnabled()) d->setUndoRedoEnabled(false);
  std::optional<std::vector<int>> reescritas;
  if (mostradas.conteudo == linhas.Conteudo() && mostradas.linhas <= linhas.Count())
    reescritas = linhas.ReescritasApos(mostradas.reescritas);
  if (!reescritas) {
    w->clear();
    mostradas.linhas = 0;
  }
  QScrollBar* barra = w->verticalScrollBar();
  // Read before anything changes: the view follows new output only if the user was already at the
  // bottom.
  const bool noFim = barra->value() >= barra->maximum();
  if (reescritas)
    for (int i : *reescritas)
      if (i < mostradas.linhas) ReescreveBloco(d, i, TextoDoBloco(linhas[i]));
  if (mostradas.linhas < linhas.Count()) {
    // Not appendPlainText: it writes a line after an empty first one into
    // the same block, and the blocks would no longer match the lines.
    QTextCursor c(d);
    c.movePosition(QTextCursor::End);
    for (int i = mostradas.linhas; i < linhas.Count(); ++i) {
      // The first line goes into the document's existing empty block, and each later line opens a
      // new block.
      if (i > 0) c.insertBlock();
      c.insertText(TextoDoBloco(linhas[i]));
    }
    if (noFim) barra->setValue(barra->maximum());
  }
  // Records the state just shown, which the next call compares against.
  mostradas = {linhas.Conteudo(), linhas.Reescritas(), linhas.Count()};
}

namespace {

// The core's line breaks (CR LF, CR) as the single-line widgets show them.
QString TextoDeTela(const std::string& texto) {
  QString q = QtTexto(texto);
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q;
}

}  // namespace

// The text is compared before setText, so an unchanged field keeps its cursor. daTela writes back
// only when the user changed the text, so an untouched field keeps its CR LF.
void TVinculos::Edit(QLineEdit* w, TEdit& c) {
  Outro(
      [w, &c] {
        const QSignalBlocker b(w);
        const QString t = TextoDeTela(c.Text);
        if (w->text() != t) w->setText(t);
        w->setEnabled(c.Enabled);
        w->setVisible(c.Visible);
      },
      [w, &c] {
        if (w->text() != TextoDeTela(c.Text)) c.Text = TextoDe(w->text());
      });
}

void TVinculos::Check(QCheckBox* w, TCheckBox& c) {
  Outro(
      [w, &c] {
        const QSignalBlocker b(w);
        w->setChecked(c.Checked);
        w->setEnabled(c.Enabled);
        w->setVisible(c.Visible);
      },
      [w, &c] { c.Checked = w->isChecked(); });
}

// Button ids in the group are the control's item indices.
void TVinculos::Radio(QGroupBox* grupo, QButtonGroup* botoes, TRadioGroup& c) {
  Outro(
      [grupo, botoes, &c] {
        const QSignalBlocker b(botoes);
        grupo->setEnabled(c.Enabled);
        grupo->setVisible(c.Visible);
        const auto lista = botoes->buttons();
        for (QAbstractButton* botao : lista) {
          const int id = botoes->id(botao);
          const QSignalBlocker bb(botao);
          botao->setEnabled(c.ItemEnabled(id));
          if (id == c.ItemIndex) botao->setChecked(true);
        }
        // An exclusive group cannot uncheck its checked button, so exclusivity is lifted briefly
        // to leave no button checked for ItemIndex -1.
        if (c.ItemIndex < 0 && botoes->checkedButton()) {
          botoes->setExclusive(false);
          botoes->checkedButton()->setChecked(false);
          botoes->setExclusive(true);
        }
      },
      [botoes, &c] { c.ItemIndex = botoes->checkedId(); });
}

void TVinculos::Combo(QComboBox* w, TComboBox& c) {
  Outro(
      [w, &c] {
        const QSignalBlocker b(w);
        // The items are rebuilt only when they differ in count or text, so an unchanged list is
        // not cleared on every ParaTela.
        bool iguais = w->count() == static_cast<int>(c.Items.size());
        for (int i = 0; iguais && i < w->count(); ++i)
          iguais = w->itemText(i) == QtTexto(c.Items[static_cast<size_t>(i)]);
        if (!iguais) {
          w->clear();
          for (const std::string& item : c.Items) w->addItem(QtTexto(item));
        }
        w->setCurrentIndex(c.ItemIndex);
        w->setEnabled(c.Enabled);
      },
      [w, &c] { c.ItemIndex = w->currentIndex(); });
}

void TVinculos::Memo(QPlainTextEdit* w, TMemo& c) {
  // What the widget shows, so that a long memo is only appended to.
  auto mostradas = std::make_shared<TLinhasMostradas>();
  Outro([w, &c, mostradas] {
    MostraLinhas(w, c.Lines, *mostradas);
    w->setVisible(c.Visible);
  });
}

void TVinculos::Botao(QAbstractButton* w, TButton& c) {
  // The caption the widget already has is kept for an empty Caption.
  const QString original = w->text();
  Outro([w, &c, original] {
    w->setEnabled(c.Enabled);
    w->setVisible(c.Visible);
    const QString t = c.Caption.empty() ? original : QtTexto(c.Caption);
    if (w->text() != t) w->setText(t);
  });
}

void TVinculos::Rotulo(QLabel* w, TLabel& c) {
  Outro([w, &c] {
    const QString t = TextoDeTela(c.Caption);
    if (w->text() != t) w->setText(t);
    w->setVisible(c.Visible);
  });
}

void TVinculos::Rotulo(QLabel* w, std::string& texto) {
  Outro([w, &texto] {
    const QString t = TextoDeTela(texto);
    if (w->text() != t) w->setText(t);
  });
}

void TVinculos::Painel(QWidget* w, TPanel& c) {
  Outro([w, &c] { w->setVisible(c.Visible); });
}

void TVinculos::Paginas(QTabWidget* w, TPageControl& c) {
  // The captions the pages start with. A caption the core sets later (a
  // record's title on the single-record tab) is also the tab's tooltip:
  // where the bar lacks room the tab widget cuts the tabs' texts.
  QStringList originais;
  // For each tab, the core's caption if it is set at binding time, or else the tab's own text.
  for (int i = 0; i < w->count(); ++i)
    originais << (i < static_cast<int>(c.Pages.size()) && !c[i].Caption.empty()
                      ? QtTexto(c[i].Caption)
                      : w->tabText(i));
  Outro(
      [w, &c, originais] {
        const QSignalBlocker b(w);
        for (int i = 0; i < w->count() && i < static_cast<int>(c.Pages.size()); ++i) {
          const TTabSheet& p = c[i];
          w->setTabVisible(i, p.TabVisible);
          w->setTabEnabled(i, p.Enabled);
          const QString titulo = p.Caption.empty() ? originais[i] : QtTexto(p.Caption);
          if (w->tabText(i) != titulo) w->setTabText(i, titulo);
          // The tooltip is set only while the caption differs from the original, and cleared
          // otherwise.
          const QString dica = titulo == originais[i] ? QString() : titulo;
          if (w->tabToolTip(i) != dica) w->setTabToolTip(i, dica);
        }
        // An ActivePageIndex outside the tabs leaves the current tab as it is.
        if (c.ActivePageIndex >= 0 && c.ActivePageIndex < w->count())
          w->setCurrentIndex(c.ActivePageIndex);
      },
      [w, &c] { c.ActivePageIndex = w->currentIndex(); });
}

// Either closure may be empty; ParaTela and DaTela skip empty ones.
void TVinculos::Outro(std::function<void()> paraTela, std::function<void()> daTela) {
  vinculos_.push_back({std::move(paraTela), std::move(daTela)});
}

void TVinculos::ParaTela() {
  for (const TVinculo& v : vinculos_)
    if (v.paraTela) v.paraTela();
}

void TVinculos::DaTela() {
  for (const TVinculo& v : vinculos_)
    if (v.daTela) v.daTela();
}
