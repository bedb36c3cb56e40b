#include "tests/support/schemas.h"

#include <cstdlib>
#include <string>

namespace kvtest {

namespace {

bool HoldsSchemas(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::exists(dir / "EnvioLoteEventos-v1_1_1.xsd", ec);
}

}  // namespace

std::filesystem::path SchemasDir() {
  if (const char* env = std::getenv("ESOCIAL_SCHEMAS"); env && *env) {
    std::filesystem::path dir(env);
    return HoldsSchemas(dir) ? dir : std::filesystem::path{};
  }
  // ../shared/schemas beside the source tree; folders above it are tried too, so
  // a working copy nested one level deeper still finds the package.
  for (auto dir = std::filesystem::path(KV_SOURCE_DIR).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (HoldsSchemas(dir / "shared" / "schemas"))
      return (dir / "shared" / "schemas").lexically_normal();
    if (dir == dir.root_path()) break;
  }
  return {};
}

}  // namespace kvtest
