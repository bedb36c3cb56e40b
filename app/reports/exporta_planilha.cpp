/*
 * Writes a TGradeExportacao to an .xlsx file with libxlsxwriter, and runs the user-facing export
 * around that write. GravaPlanilhaXlsx writes to a ".parcial" file and renames it only after the
 * workbook has closed without error. TPasta closes the workbook if anything throws first.
 * ExportaGridExcel adds the no-data message, the save dialog, the extension check, opening the
 * file, and the logged failure message.
 */
#include "app/reports/exporta_planilha.h"

#include <xlsxwriter.h>

#include <stdexcept>
#include <system_error>

#include "app/core/prompt.h"

namespace {

constexpr const char* kSemDados = "Nenhum dado para ser exportado!";
constexpr const char* kFalha = "Algum erro ocorreu na geração da planilha, contate o suporte.";

// Turns a libxlsxwriter error code into std::runtime_error, naming the step and the library's
// error text.
void Confere(lxw_error erro, const char* passo) {
  if (erro != LXW_NO_ERROR)
    throw std::runtime_error(std::string(passo) + ": " + lxw_strerror(erro));
}

// The workbook's own writer closes and frees it on every path.
struct TPasta {
  lxw_workbook* livro;
  explicit TPasta(const std::string& arquivo) : livro(workbook_new(arquivo.c_str())) {
    if (!livro) throw std::runtime_error("não foi possível criar " + arquivo);
  }
  ~TPasta() {
    if (livro) workbook_close(livro);
  }
  // livro is cleared before closing, so the destructor never closes the workbook a second time,
  // even when this close fails and throws.
  void Fecha() {
    lxw_workbook* l = livro;
    livro = nullptr;
    Confere(workbook_close(l), "gravação da planilha");
  }
};

}  // namespace

bool TGradeExportacao::SemDados() const {
  // Group rows do not count. An empty row list, or one with only group rows, counts as having no
  // data.
  for (const TLinhaExportacao& l : linhas)
    if (l.nivelGrupo < 0) return false;
  return true;
}

void GravaPlanilhaXlsx(const TGradeExportacao& grade, const std::filesystem::path& arquivo) {
  // For example, "a.xlsx" is written first as "a.xlsx.parcial".
  const std::filesystem::path parcial = arquivo.string() + ".parcial";
  try {
    TPasta pasta(parcial.string());
    lxw_worksheet* folha = workbook_add_worksheet(pasta.livro, nullptr);
    if (!folha) throw std::runtime_error("não foi possível criar a folha");
    lxw_format* negrito = workbook_add_format(pasta.livro);
    format_set_bold(negrito);

    // Row 0 holds the headings. Every grid line, group rows included, advances one row, so the
    // first line lands in row 1.
    lxw_row_t linha = 0;
    for (size_t c = 0; c < grade.colunas.size(); ++c) {
      const lxw_col_t col = static_cast<lxw_col_t>(c);
      Confere(worksheet_write_string(folha, 0, col, grade.colunas[c].titulo.c_str(), negrito),
              "cabeçalho");
      // A character of the default font is about 7 pixels wide.
      Confere(worksheet_set_column(folha, col, col, grade.colunas[c].largura / 7.0, nullptr),
              "largura");
    }
    for (const TLinhaExportacao& l : grade.linhas) {
      ++linha;
      if (l.nivelGrupo >= 0) {
        Confere(worksheet_write_string(folha, linha, 0, l.grupo.c_str(), negrito), "grupo");
        continue;
      }
      for (size_t c = 0; c < l.celulas.size(); ++c) {
        const TCelulaExportacao& cel = l.celulas[c];
        const lxw_col_t col = static_cast<lxw_col_t>(c);
        // A check-box value wins over the text. An empty text leaves the cell blank.
        if (cel.marcado)
          Confere(worksheet_write_boolean(folha, linha, col, *cel.marcado ? 1 : 0, nullptr),
                  "célula");
        else if (!cel.texto.empty())
          Confere(worksheet_write_string(folha, linha, col, cel.texto.c_str(), nullptr), "célula");
      }
    }
    // workbook_close is what writes the file, so it must succeed before the rename exposes the
    // final name.
    pasta.Fecha();
    std::filesystem::rename(parcial, arquivo);
  } catch (...) {
    // The error_code overload of remove does not throw, so the original exception is the one
    // rethrown. A failed rename also removes the partial file.
    std::error_code ec;
    std::filesystem::remove(parcial, ec);
    throw;
  }
}

std::string ExportaGridExcel(TPrompt& prompt, const TGradeExportacao& grade,
                             const std::string& nomePadrao, const std::string& pastaInicial,
                             const std::function<void(const std::string&)>& abre,
                             const std::function<void(const std::string&)>& registra) {
  if (grade.SemDados()) {
    prompt.Informa(kSemDados);
    return {};
  }
  try {
    TPedidoArquivo pedido;
    pedido.Salvar = true;
    pedido.ExtensaoPadrao = "*.xlsx";
    pedido.Filtro = "Microsoft Excel (*.xlsx) |*.xlsx";
    pedido.NomeArquivo = nomePadrao;
    pedido.PastaInicial = pastaInicial;
    pedido.ConfirmaSobrescrever = true;
    std::string arquivo = prompt.EscolheArquivo(pedido);
    // An empty name from the dialog returns empty without showing any message.
    if (arquivo.empty()) return {};
    std::filesystem::path caminho(arquivo);
    // Only the exact endings ".xlsx" and ".XLSX" are kept. For example, "plano" becomes
    // "plano.xlsx".
    if (caminho.extension() != ".xlsx" && caminho.extension() != ".XLSX") {
      caminho += ".xlsx";
      arquivo = caminho.string();
    }
    GravaPlanilhaXlsx(grade, caminho);
    // An exception thrown by abre reaches the handler below, just as a write failure would.
    if (abre) abre(arquivo);
    return arquivo;
  } catch (const std::exception& e) {
    if (registra) registra(std::string("Exportação da planilha: ") + e.what());
    prompt.Informa(kFalha);
    return {};
  }
}
