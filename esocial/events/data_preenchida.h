#pragma once
// The "is this date given?" rule of the worker events (internal).

#include "foundation/util/date_time.h"

namespace eventos_trabalhador {

// A date counts as given unless its day is the zero date (30/12/1899): a time
// of day alone does not make it a date.
inline bool DataPreenchida(TDateTime data) {
  return data.DatePart().value != 0;
}

}  // namespace eventos_trabalhador
