#include "app/core/pastas_usuario.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/core/pasta_empresa.h"

namespace fs = std::filesystem;

namespace {

std::string Ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

fs::path PastaXdg(const char* variavel, const char* padraoNoHome) {
  if (std::string v = Ambiente(variavel); !v.empty()) return v;
  return fs::path(Ambiente("HOME")) / padraoNoHome;
}

}  // namespace

fs::path PastaConfiguracao() {
  if (std::string v = Ambiente("KVESOCIAL_CONFIG_DIR"); !v.empty()) return v;
  return PastaXdg("XDG_CONFIG_HOME", ".config") / "kvesocial";
}

fs::path PastaEstado(const std::string& pastaEmpresa) {
  // The folder's name, for the clerk who looks, and a digest of its real
  // path: two installations' FIRMA1 never share (nor delete) each other's
  // files, and one folder reached by another path keeps its own.
  const fs::path real = PastaReal(pastaEmpresa);
  uint64_t digesto = 14695981039346656037ull;  // FNV-1a, stable across builds
  for (const unsigned char c : real.string()) digesto = (digesto ^ c) * 1099511628211ull;
  char sufixo[20];
  std::snprintf(sufixo, sizeof sufixo, "-%016llx", static_cast<unsigned long long>(digesto));
  return PastaXdg("XDG_STATE_HOME", ".local/state") / "kvesocial" /
         (real.filename().string() + sufixo);
}

fs::path PastaExecutavel() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path PastaSchemas() {
  if (std::string v = Ambiente("ESOCIAL_SCHEMAS"); !v.empty()) return v;
  return PastaExecutavel() / "Schemas";
}

void CriaPastaPrivada(const fs::path& pasta) {
  if (fs::exists(pasta)) return;
  fs::create_directories(pasta);
  ::chmod(pasta.c_str(), 0700);
}
