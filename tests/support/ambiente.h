#pragma once
// An environment variable set (or removed) for the life of the object, as it
// was before given back after.
//
//   TAmbiente caminho("PATH", pasta.string());
//   TAmbiente sessao("XDG_RUNTIME_DIR", std::nullopt);   // unset

#include <cstdlib>
#include <optional>
#include <string>

namespace kvtest {

class TAmbiente {
 public:
  TAmbiente(const char* nome, const std::optional<std::string>& valor) : nome_(nome) {
    if (const char* v = std::getenv(nome)) antigo_ = v;
    Define(valor);
  }
  ~TAmbiente() { Define(antigo_); }
  TAmbiente(const TAmbiente&) = delete;
  TAmbiente& operator=(const TAmbiente&) = delete;

 private:
  void Define(const std::optional<std::string>& valor) const {
    if (valor) {
      ::setenv(nome_, valor->c_str(), 1);
    } else {
      ::unsetenv(nome_);
    }
  }

  const char* nome_;
  std::optional<std::string> antigo_;
};

}  // namespace kvtest
