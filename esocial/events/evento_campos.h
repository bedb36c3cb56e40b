#pragma once
// Value rules shared by the writers of the worker events (internal).

#include <string>

#include "esocial/core/evento_grupos_util.h"

namespace evento_campos {

using evento_grupos::DataInformada;

// An optional code held as an integer and written as text: 0 means unset and
// gives "", which the writer leaves out of an optional field instead of
// writing "0".
inline std::string InteiroOpcional(int valor) {
  return valor != 0 ? std::to_string(valor) : std::string();
}

}  // namespace evento_campos
