#include "app/ui/tabela_qt.h"

#include <QAbstractItemView>
#include <QStringList>
#include <QTableWidget>

#include "app/ui/vinculos.h"

void SoLeituraUmaLinha(QTableWidget* tabela) {
  tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabela->setSelectionMode(QAbstractItemView::SingleSelection);
}

void PreparaComo(QTableWidget* tabela, const TGradeDados& grade) {
  tabela->clear();
  tabela->setColumnCount(grade.ContaColunas());
  tabela->setRowCount(grade.ContaLinhas());
  QStringList titulos;
  for (int c = 0; c < grade.ContaColunas(); ++c) titulos << QtTexto(grade.Coluna(c).Titulo);
  tabela->setHorizontalHeaderLabels(titulos);
}
