#pragma once
// TRegistroNoHistorico: which ES_HIST rows are one record's, as the
// single-record preparation looks them up to choose inclusion or
// alteration: the record type and the key the builder writes and, for the
// kinds sent per period, the period (and the demonstrative). The preparation
// returns it with the record it prepared, the run of that record takes it in
// its input, and the press asks the history again by it before the record's
// event goes out.
//
// A remuneration (S-1200) or payment (S-1210) event is a CPF's, for one
// period and apuration: it carries every bond of the person, and the history
// keeps it under the bond it was built for. Its rows are those of every bond
// (`vinculos`) in the event's own period: the month, or the year alone of
// an annual one (a row written before the apuration was kept holds a month,
// and reads as a monthly one).

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

struct TRegistroNoHistorico {
  int tipoReg = 0;  // 0: no record (or one the history does not follow)
  std::string registro;
  std::optional<std::string> periodo{};        // none: every period
  std::optional<std::string> demonstrativo{};  // none: every demonstrative of the period
  // The other bonds of a CPF's event (record type and key), whose rows of
  // the period are this record's too.
  struct TVinculo {
    int tipoReg = 0;
    std::string registro;
    bool operator==(const TVinculo&) const = default;
  };
  std::vector<TVinculo> vinculos{};

  // The record's own key and its other bonds', each once.
  std::vector<TVinculo> Chaves() const {
    std::vector<TVinculo> chaves{{tipoReg, registro}};
    for (const TVinculo& v : vinculos)
      if (std::find(chaves.begin(), chaves.end(), v) == chaves.end()) chaves.push_back(v);
    return chaves;
  }
};
