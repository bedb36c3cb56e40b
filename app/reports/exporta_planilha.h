#pragma once
// The spreadsheet export of a grid: the grid's visible columns and rows, each
// cell holding the text the grid shows, with the group rows of a grouped
// grid above their rows, written as an .xlsx workbook.
//
//   TGradeExportacao g;                     // filled by the page from its grid
//   ExportaGridExcel(frm.Prompt(), g, "Pendências do eSocial", pasta, abre);

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TPrompt;

struct TColunaExportacao {
  std::string titulo;
  int largura = 100;  // pixels, as the grid shows the column
};

struct TCelulaExportacao {
  std::string texto;
  std::optional<bool> marcado{};  // a check-box cell: written as TRUE/FALSE
};

struct TLinhaExportacao {
  // -1 for a data row; the level (0, 1, ...) of a group row, whose caption
  // is `grupo` and which has no cells.
  int nivelGrupo = -1;
  std::string grupo;
  std::vector<TCelulaExportacao> celulas;
};

struct TGradeExportacao {
  std::vector<TColunaExportacao> colunas;
  std::vector<TLinhaExportacao> linhas;
  // True when the grid has no data row (group rows alone do not count).
  bool SemDados() const;
};

// Writes the grid to an .xlsx file: the headings in the first row, then the
// rows; the file is written beside its final name and renamed into place,
// so a failure never leaves a half-written workbook under that name. Raises
// std::runtime_error on failure.
void GravaPlanilhaXlsx(const TGradeExportacao& grade, const std::filesystem::path& arquivo);

// The export as the user runs it: "Nenhum dado para ser exportado!" for a
// grid without rows; otherwise the save dialog (default `nomePadrao`, .xlsx,
// asking before replacing a file), the workbook, and `abre` with the file
// (when set). A failure shows "Algum erro ocorreu na geração da planilha,
// contate o suporte." and is logged through `registra` when set. Returns the
// file written (empty when none).
std::string ExportaGridExcel(TPrompt& prompt, const TGradeExportacao& grade,
                             const std::string& nomePadrao, const std::string& pastaInicial,
                             const std::function<void(const std::string&)>& abre = {},
                             const std::function<void(const std::string&)>& registra = {});
