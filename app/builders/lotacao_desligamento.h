#pragma once
// The tax allocation (codLotacao) of a dismissal's rescission amounts.

#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/builders/leitor.h"
#include "foundation/util/date_time.h"

// The allocation of the dismissed employee on `funcionario`'s row, from the
// first source that names one:
//  1. the employee's latest monthly remuneration rows (ES1200 of worker type
//     "F" and the employee's code) of the month of `demissao` or before it,
//     each read as the remuneration event reads it (LotacaoDaRemuneracao): a
//     dismissal is due before the month's payroll exists, and it carries
//     what the employee's remuneration carries; rows of that month naming
//     different allocations record a line;
//  2. without any such row, the employee's own section (SECAO_FUN, a column
//     of this program's layout), through the same section rule;
//  3. the company's only SEFIP section (SEFIP "S"), through the same rule.
// "" (with a line) when none names one: never a guessed allocation.
std::string LotacaoDoDesligamento(TApoioConstrucao& ap, TLeitor& funcionario, TDateTime demissao);
