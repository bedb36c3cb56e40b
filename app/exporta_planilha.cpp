/*
 * Exports a grid's displayed text to a one-sheet xlsx workbook with libxlsxwriter and opens it
 * with xdg-open. ExportaGridExcel asks the prompt for a file name, fixes its folder and extension,
 * and passes the grid to GravaPlanilhaXlsx, which has Escreve fill a temporary file beside the
 * target and renames it over the target only after Escreve returns. Confere turns each library
 * error into std::runtime_error, which ExportaGridExcel reports as a message.
 */
#include "app/exporta_planilha.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cctype>
#include <stdexcept>
#include <system_error>

#include "app/prompt.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Closes the workbook when the writing stops half-way (the file is then
// removed by the caller).
struct TLivro {
  lxw_workbook* livro = nullptr;
  ~TLivro() {
    if (livro) workbook_close(livro);
  }
  // Nulls the pointer after closing so the destructor does not close the same workbook a second
  // time; the close result goes to Confere.
  lxw_error Fecha() {
    lxw_error erro = workbook_close(livro);
    livro = nullptr;
    return erro;
  }
};

void Confere(lxw_error erro, const char* oque) {
  if (erro != LXW_NO_ERROR) throw std::runtime_error(std::string(oque) + ": " + lxw_strerror(erro));
}

// Sheet names: at most 31 characters, none of []:*?/\ .
std::string NomeDePlanilha(const std::string& nome) {
  std::string limpo;
  for (char c : nome) limpo += std::string("[]:*?/\\").find(c) == std::string::npos ? c : ' ';
  if (limpo.empty()) limpo = "Planilha";
  // The limit is applied to bytes: from byte 31 the cut steps back while that byte is a UTF-8
  // continuation byte, so a multi-byte character is dropped whole rather than split.
  if (limpo.size() > 31) {
    size_t corte = 31;
    while (corte > 0 && (static_cast<unsigned char>(limpo[corte]) & 0xC0) == 0x80) --corte;
    limpo.resize(corte);
  }
  return limpo;
}

lxw_format* Formato(lxw_workbook* livro, bool negrito, TAlinhamento alinhamento) {
  lxw_format* f = workbook_add_format(livro);
  if (negrito) format_set_bold(f);
  format_set_align(f, alinhamento == TAlinhamento::Direita  ? LXW_ALIGN_RIGHT
                      : alinhamento == TAlinhamento::Centro ? LXW_ALIGN_CENTER
                                                            : LXW_ALIGN_LEFT);
  return f;
}

void Escreve(const TGradeDados& grade, const fs::path& arquivo, const std::string& nome) {
  TLivro livro;
  livro.livro = workbook_new(arquivo.c_str());
  if (!livro.livro) throw std::runtime_error("não foi possível criar " + arquivo.string());
  lxw_worksheet* folha = workbook_add_worksheet(livro.livro, NomeDePlanilha(nome).c_str());
  if (!folha) throw std::runtime_error("não foi possível criar a planilha");
  lxw_format* cabecalho = Formato(livro.livro, true, TAlinhamento::Centro);
  lxw_format* grupo = Formato(livro.livro, true, TAlinhamento::Esquerda);
  const int colunas = grade.ContaColunas();
  std::vector<lxw_format*> formatos;
  for (int c = 0; c < colunas; ++c) {
    const TColunaGrade coluna = grade.Coluna(c);
    formatos.push_back(Formato(livro.livro, false, coluna.Alinhamento));
    // A character of the default font is about 7 pixels wide.
    Confere(worksheet_set_column(folha, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 coluna.Largura / 7.0, nullptr),
            "largura da coluna");
    Confere(worksheet_write_string(folha, 0, static_cast<lxw_col_t>(c), coluna.Titulo.c_str(),
                                   cabecalho),
            "cabeçalho");
  }
  const int linhas = grade.ContaLinhas();
  // Row 0 holds the header, so grid row l goes to sheet row l + 1 and the grid may hold at most
  // LXW_ROW_MAX - 1 rows.
  if (linhas + 1 > static_cast<int>(LXW_ROW_MAX))
    throw std::runtime_error("linhas demais para uma planilha");
  for (int l = 0; l < linhas; ++l) {
    const auto linha = static_cast<lxw_row_t>(l + 1);
    // A group row writes only the text of its first column, bold and left-aligned; its other cells
    // stay blank.
    if (grade.LinhaDeGrupo(l)) {
      Confere(worksheet_write_string(folha, linha, 0, grade.Texto(l, 0).c_str(), grupo), "grupo");
      continue;
    }
    for (int c = 0; c < colunas; ++c) {
      const std::string texto = grade.Texto(l, c);
      // Empty texts are skipped, leaving the cell blank rather than holding an empty string.
      if (texto.empty()) continue;
      Confere(worksheet_write_string(folha, linha, static_cast<lxw_col_t>(c), texto.c_str(),
                                     formatos[static_cast<size_t>(c)]),
              "célula");
    }
  }
  // Closing is where the library writes the file, so its error is checked like any other step.
  Confere(livro.Fecha(), "gravação da planilha");
}

}  // namespace

void GravaPlanilhaXlsx(const TGradeDados& grade, const fs::path& arquivo,
                       const std::string& nomePlanilha) {
  // A bare file name uses the current folder. The temporary file sits in the target's own folder
  // so the rename stays on one filesystem; for /x/a.xlsx in process 1234 it is
  // /x/.a.xlsx.1234.tmp.
  const fs::path pasta = arquivo.has_parent_path() ? arquivo.parent_path() : fs::path(".");
  const fs::path temporario =
      pasta / ("." + arquivo.filename().string() + "." + std::to_string(getpid()) + ".tmp");
  try {
    Escreve(grade, temporario, nomePlanilha);
    fs::rename(temporario, arquivo);
  } catch (...) {
    // The error_code overload keeps a failed removal from replacing the original exception, which
    // is rethrown.
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    throw;
  }
}

void AbreArquivoPadrao(const fs::path& arquivo) {
  // Started in a grandchild so nothing is left to wait for; the file name is
  // one argument, never shell text.
  const pid_t filho = fork();
  if (filho < 0) throw std::system_error(errno, std::generic_category(), "fork");
  // The child starts its own session, spawns xdg-open and exits at once with _exit; the parent
  // reaps only the child, so the grandchild is never waited for.
  if (filho == 0) {
    setsid();
    std::string caminho = arquivo.string();
    char programa[] = "xdg-open";
    char* argumentos[] = {programa, caminho.data(), nullptr};
    pid_t neto = 0;
    const int erro = posix_spawnp(&neto, programa, nullptr, nullptr, argumentos, environ);
    _exit(erro == 0 ? 0 : 1);
  }
  int estado = 0;
  waitpid(filho, &estado, 0);
}

fs::path ExportaGridExcel(TPrompt& prompt, const TGradeDados& grade, const std::string& nomePadrao,
                          const fs::path& pastaInicial, const TAbreArquivo& abre) {
  if (grade.ContaLinhas() == 0) {
    prompt.Informa("Nenhum dado para ser exportado!");
    return {};
  }
  try {
    TPedidoArquivo pedido;
    pedido.Salvar = true;
    pedido.ExtensaoPadrao = "*.xlsx";
    pedido.Filtro = "Microsoft Excel (*.xlsx) |*.xlsx";
    pedido.NomeArquivo = nomePadrao;
    pedido.PastaInicial = pastaInicial.string();
    pedido.ConfirmaSobrescrever = true;
    const std::string escolhido = prompt.EscolheArquivo(pedido);
    if (escolhido.empty()) return {};
    fs::path arquivo(escolhido);
    // A relative answer is placed under pastaInicial; the extension test ignores case, so "a.XLSX"
    // is kept while "a.csv" becomes "a.csv.xlsx".
    if (arquivo.is_relative()) arquivo = pastaInicial / arquivo;
    std::string extensao = arquivo.extension().string();
    for (char& c : extensao) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extensao != ".xlsx") arquivo += ".xlsx";
    GravaPlanilhaXlsx(grade, arquivo, nomePadrao);
    // The opener runs inside the try as well: an exception it raises gives the same message and an
    // empty result.
    if (abre) abre(arquivo);
    return arquivo;
  } catch (const std::exception&) {
    prompt.Informa("Algum erro ocorreu na geração da planilha, contate o suporte.");
    return {};
  }
}
