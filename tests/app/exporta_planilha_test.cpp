// The spreadsheet export, read back with python3-openpyxl (an independent
// reader of .xlsx files).

#include "app/exporta_planilha.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/prompt_roteiro.h"
#include "tests/support/sample_install.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The status starts at 1, so the reader counts as present only when Run reports a zero exit
// status; the import's error output is thrown away.
bool HaveOpenpyxl() {
  int status = 1;
  kvtest::Run("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null", &status);
  return status == 0;
}

// Every row of the first sheet, cells joined by '|' (empty cells as "").
std::string LePlanilha(const fs::path& arquivo) {
  // The script prints the sheet title first, then each row with empty cells as "", then whether
  // cell A1 is bold; the expected text in the first test follows exactly this order.
  const std::string script =
      "import sys, openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "ws = wb.worksheets[0]\n"
      "print('sheet:' + ws.title)\n"
      "for row in ws.iter_rows(values_only=True):\n"
      "    print('|'.join('' if v is None else str(v) for v in row))\n"
      "print('bold:' + str(ws.cell(1, 1).font.b))\n";
  // Both the script and the path are shell-quoted, since the script holds quotes and newlines and
  // the file name holds spaces and accented letters.
  return kvtest::Run("/usr/bin/python3 -c " + kvtest::ShellQuote(script) + " " +
                     kvtest::ShellQuote(arquivo.string()));
}

// The first row holds one cell only and Grupos marks row 0 as a group caption; read back, it comes
// padded to three cells ("S-1010 - Tabela de Rubricas||"). The last row carries a quote, an
// ampersand and angle brackets, which must come back unchanged.
TGradeTabela GradeExemplo() {
  TGradeTabela grade;
  grade.Colunas = {{"Tipo", 80, TAlinhamento::Centro},
                   {"Registro", 100, TAlinhamento::Esquerda},
                   {"Vr. Líquido", 100, TAlinhamento::Direita}};
  grade.Linhas = {{"S-1010 - Tabela de Rubricas"},
                  {"S-1010", "001", ""},
                  {"S-2200", "Ação \"& <x>", "1.234,50"}};
  grade.Grupos = {0};
  return grade;
}

class ExportaPlanilha : public ::testing::Test {
 protected:
  void SetUp() override {
    // On CI a missing reader fails the test; elsewhere the test is skipped.
    if (!HaveOpenpyxl()) {
      if (kvtest::UnderCi()) FAIL() << "python3-openpyxl is missing";
      GTEST_SKIP() << "python3-openpyxl is not installed";
    }
  }
  kvtest::ScratchDir dir_;
  TPromptRoteiro prompt_;
  std::vector<fs::path> abertos_;
  // Records each path that would be opened instead of opening it.
  TAbreArquivo abre_ = [this](const fs::path& p) { abertos_.push_back(p); };
};

TEST_F(ExportaPlanilha, EveryRowAndCaptionAsDisplayedAndTheFileOpened) {
  // The scripted save-dialog answer has no extension; the written path is expected with ".xlsx"
  // added.
  prompt_.Arquivos.push_back((dir_.path() / "Pendências do eSocial").string());
  const fs::path escrito =
      ExportaGridExcel(prompt_, GradeExemplo(), "Pendências do eSocial", dir_.path(), abre_);
  EXPECT_EQ(escrito, dir_.path() / "Pendências do eSocial.xlsx");
  ASSERT_EQ(abertos_.size(), 1u);
  EXPECT_EQ(abertos_[0], escrito);
  ASSERT_EQ(prompt_.PedidosArquivo.size(), 1u);
  const TPedidoArquivo& pedido = prompt_.PedidosArquivo[0];
  // The dialog is asked to save with overwrite confirmation, and the grid's caption is offered as
  // the file name.
  EXPECT_TRUE(pedido.Salvar);
  EXPECT_TRUE(pedido.ConfirmaSobrescrever);
  EXPECT_EQ(pedido.NomeArquivo, "Pendências do eSocial");
  EXPECT_EQ(LePlanilha(escrito),
            "sheet:Pendências do eSocial\n"
            "Tipo|Registro|Vr. Líquido\n"
            "S-1010 - Tabela de Rubricas||\n"
            "S-1010|001|\n"
            "S-2200|Ação \"& <x>|1.234,50\n"
            "bold:True\n");
  EXPECT_TRUE(prompt_.Mensagens.empty());
}

TEST_F(ExportaPlanilha, EmptyGridTellsAndAsksNothing) {
  // Columns but no rows: the export stops with a message before any dialog.
  TGradeTabela vazia;
  vazia.Colunas = {{"Tipo"}};
  EXPECT_TRUE(ExportaGridExcel(prompt_, vazia, "x", dir_.path(), abre_).empty());
  EXPECT_EQ(prompt_.Mensagens, std::vector<std::string>{"Nenhum dado para ser exportado!"});
  EXPECT_TRUE(prompt_.PedidosArquivo.empty());
}

TEST_F(ExportaPlanilha, CancelledDialogWritesNothing) {
  // An empty answer stands for a cancelled dialog: nothing is written and nothing is opened.
  prompt_.Arquivos.push_back("");
  EXPECT_TRUE(ExportaGridExcel(prompt_, GradeExemplo(), "x", dir_.path(), abre_).empty());
  EXPECT_TRUE(fs::is_empty(dir_.path()));
  EXPECT_TRUE(abertos_.empty());
}

// A grid whose third row cannot be read: the writing stops half-way.
class TGradeQuebrada : public TGradeTabela {
 public:
  std::string Texto(int linha, int coluna) const override {
    // Row index 2 is the third row, so the failure comes after some rows were already written.
    if (linha == 2) throw std::runtime_error("linha ilegível");
    return TGradeTabela::Texto(linha, coluna);
  }
};

TEST_F(ExportaPlanilha, FailedWriteKeepsThePreviousFileAndTells) {
  const fs::path antigo = dir_.path() / "planilha.xlsx";
  // The file already holds "old"; after the failed export it must still hold exactly that, and it
  // must be the only entry in the folder.
  std::ofstream(antigo) << "old";
  TGradeQuebrada grade;
  // Only the base part is assigned, so the throwing override stays in place.
  static_cast<TGradeTabela&>(grade) = GradeExemplo();
  prompt_.Arquivos.push_back(antigo.string());
  EXPECT_TRUE(ExportaGridExcel(prompt_, grade, "x", dir_.path(), abre_).empty());
  EXPECT_EQ(
      prompt_.Mensagens,
      std::vector<std::string>{"Algum erro ocorreu na geração da planilha, contate o suporte."});
  std::ifstream entrada(antigo);
  std::string conteudo((std::istreambuf_iterator<char>(entrada)), {});
  EXPECT_EQ(conteudo, "old");
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
  EXPECT_TRUE(abertos_.empty());
}

}  // namespace
