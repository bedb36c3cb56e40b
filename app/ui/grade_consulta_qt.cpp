/*
 * Builds a QTableWidget that mirrors a core TGradeConsulta. CriaGradeConsulta registers a refresh
 * callback that rebuilds every cell from the grid's texts and column alignments. It also adds a
 * row-change handler that sends the chosen row back to the core through ctx.Acao. Mostra blocks
 * the widget's signals while refilling, so the rebuild and selectRow do not echo a selection back
 * into the core.
 */
#include "app/ui/grade_consulta_qt.h"

#include <QTableWidget>
#include <algorithm>

#include "app/ui/tabela_qt.h"
#include "app/ui/vinculos.h"

namespace {

Qt::Alignment Alinhamento(TAlinhamento a) {
  switch (a) {
    case TAlinhamento::Centro:
      return Qt::AlignCenter;
    case TAlinhamento::Direita:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

void Mostra(QTableWidget* w, const TGradeConsulta& g) {
  const QSignalBlocker bloqueio(w);
  w->setVisible(g.Visible);
  if (!g.Visible) return;
  if (g.Height > 0) w->setMinimumHeight(g.Height);
  w->setUpdatesEnabled(false);
  PreparaComo(w, g);
  for (int l = 0; l < g.ContaLinhas(); ++l) {
    for (int c = 0; c < g.ContaColunas(); ++c) {
      auto* item = new QTableWidgetItem(QtTexto(g.Texto(l, c)));
      item->setTextAlignment(Alinhamento(g.Coluna(c).Alinhamento));
      w->setItem(l, c, item);
    }
  }
  // Sized to the texts, whatever widths the view names: columns fitted to the grid's
  // width, or the named widths, would cut a receipt or a demonstrative id.
  ColunasPeloConteudo(w);
  const int atual = g.LinhaAtual();
  // A current row of -1 or one beyond the rebuilt rows selects nothing.
  if (atual >= 0 && atual < w->rowCount()) w->selectRow(atual);
  w->setUpdatesEnabled(true);
}

}  // namespace

QTableWidget* CriaGradeConsulta(TContextoPagina& ctx, const char* nome, TGradeConsulta& grade) {
  auto* w = new QTableWidget;
  w->setObjectName(nome);
  SoLeituraUmaLinha(w);
  w->setVisible(false);
  QObject::connect(w, &QTableWidget::currentCellChanged, w,
                   [&ctx, &grade](int linha, int, int anterior, int) {
                     // A negative row (a cleared selection) and moves within the same row are
                     // ignored, so only a real row change reaches the core.
                     if (linha < 0 || linha == anterior) return;
                     ctx.Acao([&grade, linha] { grade.Seleciona(linha); });
                   });
  // ctx and grade are captured by reference, so both must outlive the widget and this refresh
  // entry.
  if (ctx.atualizacoes) ctx.atualizacoes->push_back([w, &grade] { Mostra(w, grade); });
  return w;
}
