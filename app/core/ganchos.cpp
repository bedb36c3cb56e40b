/*
 * Default behaviour for TGanchos: each call uses the installed hook when one is set and a built-in
 * default otherwise. Log text is first flattened into a single line.
 */
#include "app/core/ganchos.h"

#include <chrono>
#include <iostream>
#include <thread>

void TGanchos::Processa() const {
  if (ProcessaMensagens) ProcessaMensagens();
}

void TGanchos::Espera(int ms) const {
  if (Aguarda) {
    Aguarda(ms);
  } else if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

TDateTime TGanchos::Agora() const {
  return Relogio ? Relogio() : TDateTime::Now();
}

// Example: "A\r\r\rB\n" gives "A | B". Line breaks before any text, or at the very end, add
// nothing.
std::string TGanchos::LinhaDeLog(const std::string& texto) {
  std::string linha;
  bool quebra = false;
  for (char c : texto) {
    if (c == '\r' || c == '\n') {
      quebra = true;
      continue;
    }
    if (quebra && !linha.empty()) linha += " | ";
    quebra = false;
    linha += c;
  }
  return linha;
}

void TGanchos::Log(const std::string& linha) const {
  if (Registra) {
    Registra(LinhaDeLog(linha));
  } else {
    std::cerr << "kvesocial: " << LinhaDeLog(linha) << '\n';
  }
}
