/*
 * Sums the detail lines of every group, used for the report's total.
 */
#include "app/reports/relatorio.h"

int TRelatorio::TotalLinhas() const {
  int total = 0;
  for (const TGrupo& g : Grupos) total += static_cast<int>(g.Linhas.size());
  return total;
}
