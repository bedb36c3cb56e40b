#pragma once
// A table row's columns as the batch page's walks read them.

#include <charconv>
#include <cstdint>
#include <string>

#include "foundation/util/text_utils.h"
#include "platform/xbase/table.h"

namespace lote {

// The column's text, without the blanks around it.
inline std::string Texto(xbase::TTable& t, const char* campo) {
  return std::string(TrimView(t.FieldByName(campo).AsString()));
}

// A numeric column's value; a blank one counts as 0.
inline int64_t Numero(xbase::TTable& t, const char* campo) {
  xbase::TField f = t.FieldByName(campo);
  if (f.IsEmpty()) return 0;
  const std::string texto(TrimView(f.AsString()));
  int64_t v = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), v);
  return v;
}

}  // namespace lote
