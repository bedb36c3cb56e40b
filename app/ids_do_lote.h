#pragma once
// The event Ids given during one run: an Id is its prefix (the clock's
// second and the employer) and a five-digit sequence. A run of a large
// company gives tens of thousands of Ids, often under a handful of prefixes,
// so each prefix keeps its sequences as a sorted list while it is short and
// as one bit per sequence (12.5 kB) once that is smaller: a few bytes per Id
// at most, instead of a string and a tree node each.
//
//   TIdsDoLote ids;
//   ids.Insere("ID1...", 42);
//   ids.Contem("ID1...", 42);        // true
//   ids.UltimaSequencia("ID1...");   // 42 (-1: none given)

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TIdsDoLote {
 public:
  static constexpr int kSequencias = 100000;

  bool Contem(const std::string& prefixo, int sequencia) const;
  void Insere(const std::string& prefixo, int sequencia);
  // The sequence given last under the prefix (-1 when none).
  int UltimaSequencia(const std::string& prefixo) const;
  void Limpa() { prefixos_.clear(); }

 private:
  struct TPrefixo {
    std::vector<int32_t> lista;  // sorted, while short
    std::vector<uint64_t> bits;  // one bit per sequence, once long
    int ultima = -1;
  };
  std::map<std::string, TPrefixo> prefixos_;
};
