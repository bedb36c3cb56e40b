#pragma once
// Set-up the table widgets of the window share.

#include "app/reports/grade_dados.h"

class QTableView;
class QTableWidget;
class QTreeView;

// A table the user reads and picks one whole row of: no cell is edited.
void SoLeituraUmaLinha(QTableWidget* tabela);

// Empties the table and gives it the grid's columns (captions) and number of rows; the
// caller fills the cells and sizes the columns.
void PreparaComo(QTableWidget* tabela, const TGradeDados& grade);

// Every column as wide as its longest text and its caption, texts on one line, so that a
// protocol, a receipt, a date or a time is read whole; the last column also takes the width
// the others leave (and keeps taking it as the grid is resized). Call after each fill; a tree
// counts the rows on show only, so it is called again when a group opens.
void ColunasPeloConteudo(QTableView* tabela);
void ColunasPeloConteudo(QTreeView* arvore);
