#pragma once
// The history's record types (ES_HIST.TIPO_REG): which payroll record a
// history row stands for. The history, the shortcuts, the write-back of
// receipts and the builders all name a type by this enum; its numbers are
// stored in ES_HIST and in the send table, so a type is never renumbered.
//
//   DadosTipoRegistro(TTipoRegistro::Funcao)->evento;  // "S-1030"
//   Numero(TTipoRegistro::Funcao);                      // 48, as stored

#include <optional>

enum class TTipoRegistro : int {
  Nenhum = 0,  // events kept under no record (S-1295, S-1298, S-1299, S-3000)
  Lotacao = 47,
  Funcao = 48,
  Rubrica = 49,
  Horario = 50,
  Admissao = 51,
  Remuneracao = 52,
  Pagamentos = 53,
  Processo = 55,
  Empregador = 56,
  Estabelecimento = 57,
  AlteracaoCadastral = 58,
  AlteracaoContratual = 59,
  InicioSemVinculo = 61,
  AvisoPrevio = 62,
  Desligamento = 63,
  Afastamento = 64,
  RemuneracaoSemVinculo = 65,
  PagamentosSemVinculo = 66,
  Convocacao = 67,
  Reintegracao = 68,
  AfastamentoSemVinculo = 72,
  Avulsos = 73,
  ComplementaresPeriodicos = 74,
  ContribuicaoSindical = 75,
  AquisicaoProducaoRural = 76,
  ComercializacaoProducaoRural = 77,
  AdmissaoPreliminar = 78,
  AlteracaoSemVinculo = 79,
  TerminoSemVinculo = 80,
};

constexpr int Numero(TTipoRegistro tipo) {
  return static_cast<int>(tipo);
}

// One row per record type: its event, and the payroll table and key column
// where a receipt of it is written back (none for a type that keeps no mark).
struct TDadosTipoRegistro {
  TTipoRegistro tipo;
  const char* evento;   // "S-1030"
  const char* dataset;  // data module dataset holding the record, nullptr: none
  const char* chave;    // its key column
};

// The row of a stored number; nullptr for a number no type has.
const TDadosTipoRegistro* DadosTipoRegistro(int numero);
inline const TDadosTipoRegistro* DadosTipoRegistro(TTipoRegistro tipo) {
  return DadosTipoRegistro(Numero(tipo));
}
// The type of a stored number, nullopt for an unknown one.
std::optional<TTipoRegistro> TipoRegistro(int numero);

// Whose record a stored number stands for, as the history's pages name the
// worker: "Empregado" (an employee's), "Sem vínculo" (a worker without
// employment bond's), "" for neither (tables, the employer, the periodic
// events of no worker). A code shared by an employee and a worker without
// bond names two records, told apart by it.
const char* TrabalhadorDoTipo(int numero);
