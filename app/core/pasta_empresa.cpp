#include "app/core/pasta_empresa.h"

#include <optional>

#include "app/core/funcoes_esocial.h"
#include "foundation/util/text_utils.h"

namespace fs = std::filesystem;

namespace {

// The entry of `pasta` named `parte` on disk: the exact name, else the one
// entry whose name differs only in letter case; none when there is none or
// more than one.
std::optional<fs::path> ParteNoDisco(const fs::path& pasta, const fs::path& parte) {
  std::error_code ec;
  const fs::path exata = pasta / parte;
  if (fs::exists(exata, ec)) return exata;
  std::optional<fs::path> achada;
  for (const fs::directory_entry& e : fs::directory_iterator(pasta, ec)) {
    if (!SameTextAscii(e.path().filename().string(), parte.string())) continue;
    if (achada) return std::nullopt;
    achada = e.path();
  }
  return achada;
}

}  // namespace

fs::path PastaReal(std::string_view pasta) {
  const std::string texto = ReplaceAll(std::string(pasta), "\\", "/");
  if (TrimView(texto).empty()) return {};
  std::error_code ec;
  fs::path caminho = fs::absolute(texto, ec);
  if (ec) caminho = texto;
  caminho = caminho.lexically_normal();
  // The parts the disk has, in its letter case; the rest as written.
  fs::path noDisco = caminho.root_path();
  const fs::path relativo = caminho.relative_path();
  auto parte = relativo.begin();
  const auto fim = relativo.end();
  for (; parte != fim && !parte->empty(); ++parte) {
    const std::optional<fs::path> achada = ParteNoDisco(noDisco, *parte);
    if (!achada) break;
    noDisco = *achada;
  }
  for (; parte != fim; ++parte) noDisco /= *parte;
  fs::path real = fs::weakly_canonical(noDisco, ec);
  if (ec) real = noDisco;
  // A trailing separator (shell completion adds one) names the same folder.
  std::string nome = real.lexically_normal().string();
  while (nome.size() > 1 && nome.back() == '/') nome.pop_back();
  return nome;
}

std::string NomeEmpresaConfig(std::string_view pasta) {
  return Maiusculas(PastaReal(pasta).string());
}
