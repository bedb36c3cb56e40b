#pragma once
// Set-up the table widgets of the window share.

#include "app/reports/grade_dados.h"

class QTableWidget;

// A table the user reads and picks one whole row of: no cell is edited.
void SoLeituraUmaLinha(QTableWidget* tabela);

// Empties the table and gives it the grid's columns (captions) and number of rows; the
// caller fills the cells and sizes the columns.
void PreparaComo(QTableWidget* tabela, const TGradeDados& grade);
