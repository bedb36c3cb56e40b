#pragma once
// The tax allocation (codLotacao) of a dismissal's rescission amounts.

#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/builders/leitor.h"
#include "foundation/util/date_time.h"

// The allocation of the dismissed employee on `funcionario`'s row, from the
// first source that names one:
//  1. the employee's own section (SECAO_FUN, a column of this program's
//     layout) and its S_1020; when the table has the column it is the only
//     source, and a blank or unknown section is the column's line;
//  2. the section the employee was paid under in the month of `demissao`
//     (COD_SECAO of the employee's remuneration rows in ES1200), through
//     BuscaLotacaoSecao; rows naming different allocations record a line;
//  3. the company's only SEFIP section (SEFIP "S"), through BuscaLotacaoSecao.
// "" (with a line) when none names one: never a guessed allocation.
std::string LotacaoDoDesligamento(TApoioConstrucao& ap, TLeitor& funcionario, TDateTime demissao);
