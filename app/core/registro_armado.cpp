// The armed record's name for the clerk.

#include "app/core/registro_armado.h"

#include "app/core/atalhos_registro.h"

std::string TRegistroArmado::Nome() const {
  return NomeRegistro(atalho, selecao);
}
