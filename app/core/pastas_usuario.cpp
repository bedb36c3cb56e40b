#include "app/core/pastas_usuario.h"

#include <sys/stat.h>

#include <cstdlib>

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
  std::string nome = fs::path(pastaEmpresa).filename().string();
  if (nome.empty()) nome = fs::path(pastaEmpresa).parent_path().filename().string();
  return PastaXdg("XDG_STATE_HOME", ".local/state") / "kvesocial" / nome;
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
