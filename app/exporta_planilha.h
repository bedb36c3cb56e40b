#pragma once
// ExportaGridExcel: writes what a grid shows to an .xlsx workbook the user
// names, then opens it with the desktop's program for the file.
//
//   ExportaGridExcel(prompt, grade, "Pendências do eSocial", pastaInicial);
//
// GravaPlanilhaXlsx is the writing alone (no dialogs), for callers and tests
// that already have a file name.

#include <filesystem>
#include <functional>
#include <string>

#include "app/grade_dados.h"

class TPrompt;

// Writes one sheet: a bold header row with the column captions and widths,
// then every row (group headings bold); each cell holds the displayed text.
// The file is written beside the target under a temporary name and renamed
// over it only when complete, so a failure never leaves a broken or
// half-replaced file. Raises std::runtime_error on failure.
void GravaPlanilhaXlsx(const TGradeDados& grade, const std::filesystem::path& arquivo,
                       const std::string& nomePlanilha = "Planilha");

// Opens a written file with the desktop's program; default: xdg-open, not
// waited for. Tests replace it.
using TAbreArquivo = std::function<void(const std::filesystem::path&)>;
void AbreArquivoPadrao(const std::filesystem::path& arquivo);

// The export as the grids' "Exportar Excel" buttons run it:
// - an empty grid: "Nenhum dado para ser exportado!" and nothing else;
// - a save dialog (".xlsx", overwrite prompt, `nomePadrao` proposed, in
//   `pastaInicial`); cancelled: nothing;
// - the workbook written (".xlsx" added to a name without it) and opened;
// - any failure: "Algum erro ocorreu na geração da planilha, contate o
//   suporte." (the previous file of that name, if any, is kept).
// Returns the file written, empty when none was.
std::filesystem::path ExportaGridExcel(TPrompt& prompt, const TGradeDados& grade,
                                       const std::string& nomePadrao,
                                       const std::filesystem::path& pastaInicial,
                                       const TAbreArquivo& abre = AbreArquivoPadrao);
