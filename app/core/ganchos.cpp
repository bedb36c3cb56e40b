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

void TGanchos::Log(const std::string& linha) const {
  if (Registra) {
    Registra(linha);
  } else {
    std::cerr << "kvesocial: " << linha << '\n';
  }
}
