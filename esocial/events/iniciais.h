#pragma once
// TIniciais: the container of the initial events, S-1000 (employer) and
// S-1005 (establishments), generated and saved in that order.

#include <string>

#include "esocial/core/evento_container.h"
#include "esocial/events/s1000_info_empregador.h"
#include "esocial/events/s1005_tab_estab.h"

class TIniciais {
 public:
  // `AOwner` is the eSocial component, owner of every event of the lists.
  explicit TIniciais(IComponenteeSocial* AOwner) : S1000(AOwner), S1005(AOwner) {}
  TIniciais(const TIniciais&) = delete;
  TIniciais& operator=(const TIniciais&) = delete;

  TS1000Collection S1000;
  TS1005Collection S1005;

  void Clear() { LimparListas(S1000, S1005); }
  // The first failing event stops the rest and its exception propagates.
  void GerarXMLs() { GerarXMLsDasListas(S1000, S1005); }
  // Saves every event into `pasta` (the event folder, ending with a
  // delimiter) and records each file in `gerados`; into `lote` when given
  // (see SalvarListas).
  void SaveToFiles(const std::string& pasta, TGeradosCollection& gerados,
                   TFileBatch* lote = nullptr) {
    SalvarListas(pasta, gerados, lote, S1000, S1005);
  }
  int Count() const { return ContarListas(S1000, S1005); }
};
