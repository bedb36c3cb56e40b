#pragma once
// TChaveRegistro: a record's key, which every builder takes (GeraS1000 ...
// GeraS3000, through the builders' table: construtores.h) and finds its own
// rows by: the kind, the key column's value as the payroll table keeps it,
// the row where the code alone does not tell one, and, for a worker's
// remuneration or payments of a month, the worker, the period and the CPF.
// The run's input names it (a shortcut's preparation, a batch step), or a
// walk of the dispatcher yields it; no row another step left current stands
// for the record.
//
//   TChaveRegistro{TConstrutor::S2200, "00003"}              // FUNCIONA.CODIGO_FUN
//   TChaveRegistro{TConstrutor::S1005, "2"}                  // ES_1005.NO_REG
//   TChaveRegistro{TConstrutor::S2230, "000004", 7}          // FUNAFA.CODIGO_AFA on row 7
//   TChaveRegistro{.tipo = TConstrutor::S1200, .codigo = "00002", .tipoTrabalhador = "F",
//                  .periodo = "2019-03", .indApuracao = "1"}
//
// Keys of the kinds (what the builder finds by it):
//   S-1000, S-1005, S-1020, S-1250 .. S-1300  NO_REG of ES_1000, ES_1005, ES_1020, ES_12xx
//   S-1010   EVENTOS.CODIGO_EVE (the table and the payroll-item query)
//   S-1030   FUNCAO.COD_FUNC;  S-1050  FOTABESC.COD_ESC (the schedule query)
//   S-1070   ES_PROCJ.COD_REG
//   S-1200   the month's ES1200 rows of the worker (type and code) or of the CPF
//   S-1200TSV  FOAUTONO.CODIGO_AUT (a payment) and its worker FOCADAUT
//   S-1210   the month's ES1210 rows of the CPF
//   S-2190, S-2200, S-2205, S-2206  FUNCIONA.CODIGO_FUN (the table and the employee query)
//   S-2230   FUNAFA.CODIGO_AFA;  S-2230TSV  AUTAFA.CODIGO_AFA
//   S-2250   FO_AVISOP.NO_REG;  S-2260  ES_2260.NO_REG;  S-2298  ES_2298.NO_REG
//   S-2299   FORECISA.CODFUN_REC and the employee FUNCIONA.CODIGO_FUN
//   S-2300, S-2306, S-2399  FOCADAUT.CODCAD_AUT
//   S-1295, S-1298, S-1299, S-3000  no row: the kind (and the period) alone

#include <cstdint>
#include <string>

#include "app/core/construtores.h"
#include "app/core/registro_no_historico.h"

struct TChaveRegistro {
  TConstrutor tipo{};
  // The key column's value as the table keeps it ("00003", "2", "000004").
  std::string codigo{};
  // The table's row (record number) of the record, where the code alone
  // does not tell one (0: the first row of the code).
  uint32_t linha = 0;
  // A worker's remuneration or payments: TP_TRAB ("F": employee), the
  // period (PERAPUR), the apuration indicator (INDAPUR; empty: the run's)
  // and the CPF (empty: the worker's type and code name the rows).
  std::string tipoTrabalhador{};
  std::string periodo{};
  std::string indApuracao{};
  std::string cpf{};

  // Its rows in the history (record type and key); a worker's remuneration
  // or payments also by the event's period (the other bonds of its CPF are
  // the preparation's to add: TRegistroNoHistorico::vinculos).
  TRegistroNoHistorico Chave() const;
  // A worker's remuneration or payments: the period the event reports and
  // the history keeps it under: the year alone of an annual one (INDAPUR
  // 2), the month otherwise ("" when the key names none).
  std::string PeriodoDoEvento() const;
  // The record type of a worker's remuneration or payments: the employee's
  // (52, 53) or the worker without bond's (65, 66); 0 for the other kinds.
  int TipoRegTrabalhador() const;
  // As the clerk knows it: "Funcionário S-2200 00007".
  std::string Nome() const;
};
