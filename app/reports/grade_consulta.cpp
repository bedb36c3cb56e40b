/*
 * TGradeConsulta reads grid cells from a query by 1-based record number, where grid row 0 is
 * record 1. Texto moves the record only for the duration of one read.
 */
#include "app/reports/grade_consulta.h"

void TGradeConsulta::Seleciona(int linha) {
  if (!Consulta || !Consulta->Active()) return;
  // If the record cannot be set, AoMudarLinha is not called.
  if (!Consulta->SetRecNo(linha + 1)) return;
  if (AoMudarLinha) AoMudarLinha();
}

int TGradeConsulta::LinhaAtual() const {
  return Consulta && Consulta->Active() ? Consulta->RecNo() - 1 : -1;
}

int TGradeConsulta::ContaLinhas() const {
  return Consulta && Consulta->Active() ? Consulta->RecordCount() : 0;
}

std::string TGradeConsulta::Texto(int linha, int coluna) const {
  if (!Consulta || !Consulta->Active()) return {};
  const TColunaCampo& c = Colunas.at(static_cast<size_t>(coluna));
  const int indice = Consulta->FieldIndex(c.Campo);
  // A field missing from the query gives an empty cell.
  if (indice < 0) return {};
  // Read the row without moving the selection for good.
  const int atual = Consulta->RecNo();
  if (!Consulta->SetRecNo(linha + 1)) return {};
  std::string texto;
  try {
    const xbase::TQueryField campo = Consulta->Fields(indice);
    texto = c.Mostra ? c.Mostra(campo) : campo.AsString();
  } catch (...) {
    Consulta->SetRecNo(atual);
    throw;
  }
  Consulta->SetRecNo(atual);
  return texto;
}
