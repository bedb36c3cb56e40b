#pragma once
// The viewers of one XML document (the last sent or the last returned): a
// tree of elements and attributes, the raw text and an indented text with
// the markup highlighted, on three tabs.
//
//   v->addWidget(CriaVisualizadorXml(ctx, "Envio", f.Memo_Envio, f.TreeView_Envio));

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "app/reports/arvore_xml.h"
#include "app/ui/paginas.h"

class QTreeWidget;

// Colours tags, attribute names, attribute values and comments of an XML
// text.
class TRealceXml : public QSyntaxHighlighter {
 public:
  explicit TRealceXml(QTextDocument* documento);

 protected:
  void highlightBlock(const QString& texto) override;

 private:
  QTextCharFormat marca_, atributo_, valor_, comentario_;
};

// Replaces the tree's items with the nodes of `raiz`, fully expanded, the
// root selected.
void PreencheArvoreXml(QTreeWidget* arvore, const TNoXml& raiz);

// The tabs "Xml" (tree TreeView_<nome>), "Texto" (the memo Memo_<nome>) and
// "Xml <nome>" (the indented text, XmlIndentado_<nome>); the tree and the
// indented text follow every refresh of `arvore`.
QWidget* CriaVisualizadorXml(TContextoPagina& ctx, const char* nome, TMemo& memo,
                             TfrmeSocial::TArvoreXml& arvore);
