#pragma once
// TRegistroNoHistorico: which ES_HIST rows are one record's, as the
// single-record preparation looks them up to choose inclusion or
// alteration: the record type and the key the builder writes and, for the
// kinds sent per month, the period (and the demonstrative). The preparation
// returns it with the record it prepared, the run of that record takes it in
// its input, and the press asks the history again by it before the record's
// event goes out.

#include <optional>
#include <string>

struct TRegistroNoHistorico {
  int tipoReg = 0;  // 0: no record (or one the history does not follow)
  std::string registro;
  std::optional<std::string> periodo;        // none: every period
  std::optional<std::string> demonstrativo;  // none: every demonstrative of the period
};
