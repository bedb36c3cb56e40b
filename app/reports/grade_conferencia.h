#pragma once
// The grids of the page "Conferência", without widgets: the send table of
// the last run (vt_esENVIO) and the history table (ES_HIST), as rows of the
// texts the grids show. The window rebuilds them whenever the page is shown.
//
//   TGradeTabela envio = GradeEnvio(frm.UltimoEnvio());
//   TGradeTabela hist = GradeHistorico(frm.DM().adst_ES_HIST());

#include <string>
#include <vector>

#include "app/core/tabela_envio.h"
#include "app/reports/grade_dados.h"

namespace xbase {
class TTable;
}

// One row per event of the run, in build order; every column of the table.
TGradeTabela GradeEnvio(const TTabelaEnvio& envio);
// One row per history row in the table's order; every column of the table
// (memo columns read "(MEMO)").
// The table stays on the row it stood on (the builders and the protocol
// query rely on that position).
TGradeTabela GradeHistorico(xbase::TTable& historico);
// The values of `campos` (a column the table lacks reads empty) of every row,
// in the table's order, trimmed; the table's position kept as above.
std::vector<std::vector<std::string>> LinhasHistorico(xbase::TTable& historico,
                                                      const std::vector<std::string>& campos);
