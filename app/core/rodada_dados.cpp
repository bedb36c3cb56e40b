// The run's input: the one-table-kind rule.

#include "app/core/rodada_dados.h"

namespace {

// The table kinds in the order the rule keeps the first of them.
constexpr TConstrutor kTabelas[] = {TConstrutor::S1000, TConstrutor::S1005, TConstrutor::S1010,
                                    TConstrutor::S1020, TConstrutor::S1030, TConstrutor::S1050,
                                    TConstrutor::S1070};

bool Tabela(TConstrutor tipo) {
  return std::find(std::begin(kTabelas), std::end(kTabelas), tipo) != std::end(kTabelas);
}

}  // namespace

void TEntradaRodada::MantemPrimeiraTabela() {
  for (TConstrutor tabela : kTabelas) {
    if (!Inclui(tabela)) continue;
    std::erase_if(tipos, [&](TConstrutor t) { return Tabela(t) && t != tabela; });
    cadastroInicial = false;
    grupo = 0;
    return;
  }
  if (cadastroInicial) grupo = 1;
}
