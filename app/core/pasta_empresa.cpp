#include "app/core/pasta_empresa.h"

#include <filesystem>

#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

std::string NomeEmpresaConfig(std::string_view pasta) {
  const std::string texto = Maiusculas(ReplaceAll(std::string(pasta), "\\", "/"));
  if (texto.empty()) return texto;
  std::string nome = std::filesystem::path(texto).lexically_normal().string();
  // A trailing separator (shell completion adds one) names the same folder.
  while (nome.size() > 1 && nome.back() == '/') nome.pop_back();
  return nome;
}
