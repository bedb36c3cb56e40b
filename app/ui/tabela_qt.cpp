/*
 * Shared setup for the grids and trees of the window. Column sizing attaches one
 * TColunasPeloConteudo helper to each grid as a child. Ajusta fits every visible column to its
 * contents and remembers the content width of the last visible column. After that, resizes of the
 * viewport and user resizes of other columns stretch that last column to fill the remaining width,
 * never below its content width. ColunasPeloConteudo reuses the helper already on the grid, so it
 * can be called after every fill.
 */
#include "app/ui/tabela_qt.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <algorithm>
#include <functional>

#include "app/ui/vinculos.h"

void SoLeituraUmaLinha(QTableWidget* tabela) {
  tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabela->setSelectionMode(QAbstractItemView::SingleSelection);
}

// clear() removes the items and the header labels; the counts are then set from the grid.
void PreparaComo(QTableWidget* tabela, const TGradeDados& grade) {
  tabela->clear();
  tabela->setColumnCount(grade.ContaColunas());
  tabela->setRowCount(grade.ContaLinhas());
  QStringList titulos;
  for (int c = 0; c < grade.ContaColunas(); ++c) titulos << QtTexto(grade.Coluna(c).Titulo);
  tabela->setHorizontalHeaderLabels(titulos);
}

namespace {

// The sizing of one grid, kept on the grid: the header's own "stretch the last section"
// would squeeze the last column below its text whenever the others leave little room.
class TColunasPeloConteudo : public QObject {
 public:
  // Returns the grid's existing helper or creates one. An existing helper keeps the sizing
  // function it was created with, and the one passed here is then discarded.
  static TColunasPeloConteudo* Da(QAbstractItemView* grade, QHeaderView* cabecalho,
                                  std::function<void(int)> ajustaColuna) {
    // No meta-object of its own (findChild would take any child): by its type.
    for (QObject* filho : grade->children())
      if (auto* a = dynamic_cast<TColunasPeloConteudo*>(filho)) return a;
    return new TColunasPeloConteudo(grade, cabecalho, std::move(ajustaColuna));
  }

  // ajustando_ mutes the sectionResized handler while the columns are sized one by one, so Estica
  // runs once at the end.
  void Ajusta() {
    ajustando_ = true;
    for (int c = 0; c < cabecalho_->count(); ++c)
      if (!cabecalho_->isSectionHidden(c)) ajustaColuna_(c);
    ajustando_ = false;
    const int ultima = Ultima();
    // The content width of the last column is the floor Estica never goes below.
    conteudoUltima_ = ultima < 0 ? 0 : cabecalho_->sectionSize(ultima);
    Estica();
  }

  // Installed on the viewport only, so this sees the viewport's resizes; every event is passed on
  // unchanged.
  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (e->type() == QEvent::Resize) Estica();
    return QObject::eventFilter(alvo, e);
  }

 private:
  TColunasPeloConteudo(QAbstractItemView* grade, QHeaderView* cabecalho,
                       std::function<void(int)> ajustaColuna)
      : QObject(grade),
        grade_(grade),
        cabecalho_(cabecalho),
        ajustaColuna_(std::move(ajustaColuna)) {
    cabecalho_->setStretchLastSection(false);
    cabecalho_->setSectionResizeMode(QHeaderView::Interactive);
    // Stretching is done here instead of by the header, and the filter on the viewport catches the
    // width changes it follows.
    grade_->viewport()->installEventFilter(this);
    // A column the user widens or narrows takes its room from the last one.
    connect(cabecalho_, &QHeaderView::sectionResized, this, [this](int coluna, int, int) {
      // A resize of the last column itself is left alone, so the user can still size it.
      if (!ajustando_ && coluna != Ultima()) Estica();
    });
  }

  // Scans visual positions from the right and returns the logical index. A column the user has
  // moved therefore counts by where it is shown, and hidden columns are skipped.
  int Ultima() const {
    for (int v = cabecalho_->count() - 1; v >= 0; --v) {
      const int c = cabecalho_->logicalIndex(v);
      if (!cabecalho_->isSectionHidden(c)) return c;
    }
    return -1;
  }

  // Example: a viewport 800 wide, other columns totalling 500 and a last column with content 120
  // give 300. A viewport of 550 gives max(120, 50) = 120, and the grid scrolls horizontally.
  void Estica() {
    const int ultima = Ultima();
    if (ultima < 0) return;
    const int outras = cabecalho_->length() - cabecalho_->sectionSize(ultima);
    const int largura = std::max(conteudoUltima_, grade_->viewport()->width() - outras);
    if (largura != cabecalho_->sectionSize(ultima)) cabecalho_->resizeSection(ultima, largura);
  }

  QAbstractItemView* grade_;
  QHeaderView* cabecalho_;
  std::function<void(int)> ajustaColuna_;
  int conteudoUltima_ = 0;
  bool ajustando_ = false;
};

}  // namespace

void ColunasPeloConteudo(QTableView* tabela) {
  // Without word wrap each row keeps one line, and resizeColumnToContents measures whole
  // single-line texts.
  tabela->setWordWrap(false);
  TColunasPeloConteudo::Da(tabela, tabela->horizontalHeader(), [tabela](int c) {
    tabela->resizeColumnToContents(c);
  })->Ajusta();
}

void ColunasPeloConteudo(QTreeView* arvore) {
  arvore->setWordWrap(false);
  TColunasPeloConteudo::Da(arvore, arvore->header(), [arvore](int c) {
    arvore->resizeColumnToContents(c);
  })->Ajusta();
}
