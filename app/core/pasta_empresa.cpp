#include "app/core/pasta_empresa.h"

#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

std::string NomeEmpresaConfig(std::string_view pasta) {
  return Maiusculas(ReplaceAll(std::string(pasta), "\\", "/"));
}
