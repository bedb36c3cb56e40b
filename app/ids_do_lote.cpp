/*
 * Records which sequences were given under each prefix. Insere drops a sequence outside 0 to
 * kSequencias - 1, and Contem reports such a sequence absent.
 */
#include "app/ids_do_lote.h"

#include <algorithm>

namespace {

// (100000 + 63) / 64 = 1563 words hold every sequence; the list limit below is then 1563 * 8 / 4 =
// 3126 entries, the same bytes as the bits.
constexpr size_t kPalavras = (TIdsDoLote::kSequencias + 63) / 64;
// A list longer than this costs more than the bits.
constexpr size_t kListaMaxima = kPalavras * sizeof(uint64_t) / sizeof(int32_t);

bool Valida(int sequencia) {
  return sequencia >= 0 && sequencia < TIdsDoLote::kSequencias;
}

}  // namespace

bool TIdsDoLote::Contem(const std::string& prefixo, int sequencia) const {
  auto it = prefixos_.find(prefixo);
  if (it == prefixos_.end() || !Valida(sequencia)) return false;
  const TPrefixo& p = it->second;
  if (!p.bits.empty()) return (p.bits[static_cast<size_t>(sequencia) / 64] >> (sequencia % 64)) & 1;
  return std::binary_search(p.lista.begin(), p.lista.end(), sequencia);
}

void TIdsDoLote::Insere(const std::string& prefixo, int sequencia) {
  if (!Valida(sequencia)) return;
  TPrefixo& p = prefixos_[prefixo];
  // Set before the duplicate check, so inserting an old sequence again makes it the last one.
  p.ultima = sequencia;
  if (p.bits.empty()) {
    auto pos = std::lower_bound(p.lista.begin(), p.lista.end(), sequencia);
    if (pos != p.lista.end() && *pos == sequencia) return;
    p.lista.insert(pos, sequencia);
    if (p.lista.size() <= kListaMaxima) return;
    // The 3127th distinct sequence moves the prefix to bits for good; only Limpa ever empties them
    // again.
    p.bits.assign(kPalavras, 0);
    for (int s : p.lista) p.bits[static_cast<size_t>(s) / 64] |= uint64_t{1} << (s % 64);
    p.lista.clear();
    p.lista.shrink_to_fit();
    return;
  }
  p.bits[static_cast<size_t>(sequencia) / 64] |= uint64_t{1} << (sequencia % 64);
}

int TIdsDoLote::UltimaSequencia(const std::string& prefixo) const {
  auto it = prefixos_.find(prefixo);
  return it == prefixos_.end() ? -1 : it->second.ultima;
}
