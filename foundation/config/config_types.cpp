/*
 * Gives the display text of each folder-level tag; a value outside the enumeration yields an empty
 * string.
 */
#include "foundation/config/config_types.h"

std::string TagOrdenacaoPathToText(TTagOrdenacaoPath tag) {
  switch (tag) {
    case opNenhum:
      return "(nenhum)";
    case opCNPJ:
      return "CNPJ";
    case opModelo:
      return "Modelo";
    case opData:
      return "Data";
    case opLiteral:
      return "Literal";
  }
  return {};
}
