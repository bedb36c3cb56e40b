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
  auto dir = std::filesystem::path(KV_SOURCE_DIR).parent_path() / "shared" / "schemas";
  return HoldsSchemas(dir) ? dir.lexically_normal() : std::filesystem::path{};
}

bool RunningUnderCI() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

}  // namespace kvtest
