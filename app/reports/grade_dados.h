#pragma once
// TGradeDados: what a grid shows, without a display. The Qt grids draw it,
// the spreadsheet export writes it (ParaExportacao, exporta_planilha.h), and
// tests read it. Every cell is the text the grid displays (values already
// formatted).
//
//   TGradeTabela grade;
//   grade.Colunas = {{"Código", 100}, {"Descrição", 300}};
//   grade.Linhas.push_back({"001", "Salário"});
//   ExportaGridExcel(prompt, ParaExportacao(grade), "Rubricas", pasta);

#include <string>
#include <vector>

#include "app/reports/exporta_planilha.h"

enum class TAlinhamento { Esquerda, Centro, Direita };

// One column: caption, width in pixels, content alignment.
struct TColunaGrade {
  std::string Titulo;
  int Largura = 100;
  TAlinhamento Alinhamento = TAlinhamento::Centro;
};

class TGradeDados {
 public:
  virtual ~TGradeDados() = default;
  virtual int ContaColunas() const = 0;
  virtual TColunaGrade Coluna(int coluna) const = 0;
  // Rows as displayed, groups expanded.
  virtual int ContaLinhas() const = 0;
  virtual std::string Texto(int linha, int coluna) const = 0;
  // A group heading row (its text in column 0, the other cells empty).
  virtual bool LinhaDeGrupo(int linha) const { return false; }
};

// A grid held as plain rows of text.
class TGradeTabela : public TGradeDados {
 public:
  std::vector<TColunaGrade> Colunas;
  std::vector<std::vector<std::string>> Linhas;
  // Indexes of the rows that are group headings.
  std::vector<int> Grupos;

  int ContaColunas() const override { return static_cast<int>(Colunas.size()); }
  TColunaGrade Coluna(int coluna) const override { return Colunas.at(coluna); }
  int ContaLinhas() const override { return static_cast<int>(Linhas.size()); }
  std::string Texto(int linha, int coluna) const override;
  bool LinhaDeGrupo(int linha) const override;
};

// The grid as the spreadsheet export takes it (group rows at level 0).
TGradeExportacao ParaExportacao(const TGradeDados& grade);
