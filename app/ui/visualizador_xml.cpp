/*
 * Builds the three-tab viewer of one XML document and the highlighter for its indented text.
 * CriaVisualizadorXml creates the tree, the memo tab through the page context and a read-only
 * monospaced text with a TRealceXml attached. It then registers a ParaTela binding that rebuilds
 * the tree with PreencheArvoreXml and replaces the indented text only when arvore.Versao differs
 * from the version last drawn. highlightBlock colours one block in three passes (tags, then
 * attributes inside a tag, then comments), so the comment colour, set last, wins inside a comment.
 */
#include "app/ui/visualizador_xml.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/ui/vinculos.h"

TRealceXml::TRealceXml(QTextDocument* documento) : QSyntaxHighlighter(documento) {
  marca_.setForeground(QColor(0, 0, 160));
  marca_.setFontWeight(QFont::Bold);
  atributo_.setForeground(QColor(160, 0, 0));
  valor_.setForeground(QColor(0, 120, 0));
  comentario_.setForeground(Qt::gray);
  comentario_.setFontItalic(true);
}

void TRealceXml::highlightBlock(const QString& texto) {
  // Compiled once and shared by all calls; no block state is kept, so a comment spanning several
  // lines is not matched as a comment.
  static const QRegularExpression marca(R"(</?[\w:.-]+|/?>|<\?[\w:.-]+|\?>)");
  static const QRegularExpression atributo(R"(([\w:.-]+)\s*=\s*("[^"]*"|'[^']*'))");
  static const QRegularExpression comentario(R"(<!--.*?-->)");
  for (auto it = marca.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), marca_);
  }
  for (auto it = atributo.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    // Only inside a tag: a text "a = 'b'" between elements stays plain.
    const qsizetype abre = texto.lastIndexOf('<', m.capturedStart());
    const qsizetype fecha = texto.lastIndexOf('>', m.capturedStart());
    // The nearest '<' before the match must exist and come after the nearest '>'. In <a x="1"> the
    // '<' is at 0 and no '>' precedes, so x is coloured; in <a>y = "2" the '>' at 2 follows the
    // '<' at 0, so y is skipped.
    if (abre < 0 || fecha > abre) continue;
    setFormat(static_cast<int>(m.capturedStart(1)), static_cast<int>(m.capturedLength(1)),
              atributo_);
    setFormat(static_cast<int>(m.capturedStart(2)), static_cast<int>(m.capturedLength(2)), valor_);
  }
  for (auto it = comentario.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()),
              comentario_);
  }
}

namespace {

void AdicionaNo(QTreeWidget* arvore, QTreeWidgetItem* pai, const TNoXml& no) {
  auto* item = new QTreeWidgetItem({QtTexto(no.Texto)});
  if (pai) {
    pai->addChild(item);
  } else {
    arvore->addTopLevelItem(item);
  }
  for (const TNoXml& filho : no.Filhos) AdicionaNo(arvore, item, filho);
}

}  // namespace

void PreencheArvoreXml(QTreeWidget* arvore, const TNoXml& raiz) {
  arvore->setUpdatesEnabled(false);
  arvore->clear();
  if (!raiz.Texto.empty()) AdicionaNo(arvore, nullptr, raiz);
  arvore->expandAll();
  arvore->setUpdatesEnabled(true);
  if (arvore->topLevelItemCount() > 0) arvore->setCurrentItem(arvore->topLevelItem(0));
}

QWidget* CriaVisualizadorXml(TContextoPagina& ctx, const char* nome, TMemo& memo,
                             TfrmeSocial::TArvoreXml& arvore) {
  const QString n = QString::fromLatin1(nome);
  auto* abas = new QTabWidget;
  abas->setObjectName("PageControl_" + n);

  auto* tree = new QTreeWidget;
  tree->setObjectName("TreeView_" + n);
  tree->setHeaderHidden(true);
  abas->addTab(tree, "Xml");

  auto* texto = new QWidget;
  auto* v = new QVBoxLayout(texto);
  v->setContentsMargins(0, 0, 0, 0);
  ctx.Memo(v, ("Memo_" + n).toLatin1().constData(), memo);
  abas->addTab(texto, "Texto");

  auto* indentado = new QPlainTextEdit;
  indentado->setObjectName("XmlIndentado_" + n);
  indentado->setReadOnly(true);
  indentado->setLineWrapMode(QPlainTextEdit::NoWrap);
  indentado->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  new TRealceXml(indentado->document());
  abas->addTab(indentado, "Xml " + n);

  // Redrawn only when the core refreshed the document.
  auto versao = std::make_shared<int>(0);
  // The counter sits in a shared_ptr so the stored copy of the lambda keeps it between syncs;
  // arvore is held by reference and must outlive the bindings.
  ctx.vinculos.Outro([&arvore, versao, tree, indentado] {
    if (*versao == arvore.Versao) return;
    *versao = arvore.Versao;
    PreencheArvoreXml(tree, arvore.Raiz);
    indentado->setPlainText(QtTexto(arvore.Indentado));
  });
  return abas;
}
