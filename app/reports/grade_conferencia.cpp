/*
 * Turns the send table and the xbase history table into TGradeTabela rows of display text. The
 * history readers walk the table through Percorre, which records the current record (or
 * end-of-table) before the walk and returns to it afterwards. The builders and the protocol query
 * depend on that position being kept.
 */
#include "app/reports/grade_conferencia.h"

#include <algorithm>

#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/table.h"

TGradeTabela GradeEnvio(const TTabelaEnvio& envio) {
  TGradeTabela g;
  g.Colunas = {{"CODIGO", 60},
               {"EVENTO", 70},
               {"TIPO", 160},
               {"TIPO_REG", 60},
               {"REGISTRO", 80},
               {"OPCAO", 50},
               {"DATA", 80},
               {"HORA", 60},
               {"COD_RETORNO", 80},
               {"PROTOCOLO", 200},
               {"VERSAO_RET_LOTE", 110},
               {"DESCRICAO", 300},
               {"NR_ID", 280},
               {"MES_REF", 60},
               {"PERAPUR", 60},
               {"IDEDMDEV", 120}};
  for (const TLinhaEnvio& l : envio) {
    g.Linhas.push_back(
        {std::to_string(l.CODIGO), l.EVENTO, l.TIPO, std::to_string(l.TIPO_REG), l.REGISTRO,
         std::to_string(l.OPCAO),
         l.DATA.value == 0 ? std::string() : FormatDateTimeMask(l.DATA, "dd/mm/yyyy"), l.HORA,
         l.COD_RETORNO, l.PROTOCOLO, l.VERSAO_RET_LOTE, l.DESCRICAO, l.NR_ID, l.MES_REF, l.PERAPUR,
         l.IDEDMDEV});
  }
  return g;
}

namespace {

// The texts of the columns at `indices` (-1: empty) of every row, the table's
// position kept; memo columns (`memo`) read "(MEMO)" without being loaded.
std::vector<std::vector<std::string>> Percorre(xbase::TTable& h, const std::vector<int>& indices,
                                               const std::vector<bool>& memo) {
  // The record number and the end flag are captured before First() moves the table.
  const uint32_t atual = h.RecNo();
  const bool noFim = h.Eof();
  std::vector<std::vector<std::string>> linhas;
  for (h.First(); !h.Eof(); h.Next()) {
    std::vector<std::string> linha;
    linha.reserve(indices.size());
    for (size_t c = 0; c < indices.size(); ++c) {
      const int i = indices[c];
      // A negative index yields an empty cell. A memo column shows "(MEMO)" and its content is
      // never read.
      if (i < 0)
        linha.emplace_back();
      else if (memo[c])
        linha.emplace_back("(MEMO)");
      else
        linha.push_back(TrimText(h.Fields(i).AsString()));
    }
    linhas.push_back(std::move(linha));
  }
  // A table that was at its end is put back past its last row: Last, then Next. A record number of
  // 0 means there was no record to return to, and the table stays where the walk left it.
  if (noFim) {
    h.Last();
    if (!h.Eof()) h.Next();
  } else if (atual > 0) {
    h.GoTo(atual);
  }
  return linhas;
}

}  // namespace

std::vector<std::vector<std::string>> LinhasHistorico(xbase::TTable& h,
                                                      const std::vector<std::string>& campos) {
  std::vector<int> indices;
  indices.reserve(campos.size());
  // The indices are looked up once per call, not once per row.
  for (const std::string& c : campos) indices.push_back(h.FieldIndex(c));
  return Percorre(h, indices, std::vector<bool>(indices.size(), false));
}

TGradeTabela GradeHistorico(xbase::TTable& h) {
  TGradeTabela g;
  std::vector<int> indices;
  std::vector<bool> memo;
  const std::vector<xbase::TFieldDef>& defs = h.FieldDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    // Hidden fields are skipped, but indices keeps each field's own position, so Fields(i) still
    // reads the right column.
    if (defs[i].IsHidden()) continue;
    // Width is 7 pixels per character, clamped to 50–300. For example, length 3 gives 21, raised
    // to 50; length 60 gives 420, cut to 300.
    g.Colunas.push_back({defs[i].name, std::clamp(static_cast<int>(defs[i].length) * 7, 50, 300)});
    indices.push_back(static_cast<int>(i));
    memo.push_back(defs[i].IsMemo());
  }
  g.Linhas = Percorre(h, indices, memo);
  return g;
}
