#pragma once
// Small rules shared by the group writers of TeSocialEvento (internal).

#include <string>
#include <string_view>

#include "foundation/util/date_time.h"

namespace evento_grupos {

// A date counts as given when it is after day 0.
inline bool DataInformada(TDateTime data) {
  return data.value > 0;
}

// The first `n` characters of a UTF-8 text (never a cut character).
inline std::string PrimeirosCaracteres(std::string_view texto, std::size_t n) {
  std::size_t fim = 0;
  for (std::size_t contados = 0; fim < texto.size() && contados < n; ++contados) {
    ++fim;
    while (fim < texto.size() && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) ++fim;
  }
  return std::string(texto.substr(0, fim));
}

// nisTrab is optional for the categories without a NIS (901, 903, 904).
inline int OcorrenciaNis(int codCateg) {
  return codCateg == 901 || codCateg == 903 || codCateg == 904 ? 0 : 1;
}

}  // namespace evento_grupos
