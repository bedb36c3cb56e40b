#pragma once
// Writing text into a character column of a payroll or history table.
//
// Receipts, protocols, event Ids and record keys are written whole or not at
// all: a value longer than its column raises, because a cut receipt or key
// would point at another record. Only texts meant for people (messages,
// descriptions) are cut to the column's width, as the tables always kept them.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/xbase/table.h"

// A value does not fit its column.
class EColunaCurta : public std::length_error {
 public:
  using std::length_error::length_error;
};

// Writes the text whole (trailing blanks aside); raises EColunaCurta naming
// the column, its width and the value when it has more characters than the
// column holds.
void GravaTextoInteiro(xbase::TTable& tabela, std::string_view coluna, const std::string& valor);

// Writes the text cut to the column's width in characters (display texts).
void GravaTextoCortado(xbase::TTable& tabela, std::string_view coluna, const std::string& valor);

// Whether the text fits a column of `largura` characters (trailing blanks
// aside).
bool CabeNaColuna(std::string_view valor, int largura);
