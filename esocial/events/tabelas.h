#pragma once
// TTabelas: the container of the table events S-1010 to S-1080, generated
// and saved list by list in this fixed order (S-1060 before S-1070).

#include <string>

#include "esocial/core/evento_container.h"
#include "esocial/events/s1010_tab_rubrica.h"
#include "esocial/events/s1020_tab_lotacao.h"
#include "esocial/events/s1030_tab_cargo.h"
#include "esocial/events/s1035_tab_carreira.h"
#include "esocial/events/s1040_tab_funcao.h"
#include "esocial/events/s1050_tab_hor_tur.h"
#include "esocial/events/s1060_tab_ambiente.h"
#include "esocial/events/s1070_tab_processo.h"
#include "esocial/events/s1080_tab_oper_port.h"

class TTabelas {
 public:
  // `AOwner` is the eSocial component, owner of every event of the lists.
  explicit TTabelas(IComponenteeSocial* AOwner)
      : S1010(AOwner),
        S1020(AOwner),
        S1030(AOwner),
        S1035(AOwner),
        S1040(AOwner),
        S1050(AOwner),
        S1060(AOwner),
        S1070(AOwner),
        S1080(AOwner) {}
  TTabelas(const TTabelas&) = delete;
  TTabelas& operator=(const TTabelas&) = delete;

  TS1010Collection S1010;
  TS1020Collection S1020;
  TS1030Collection S1030;
  TS1035Collection S1035;
  TS1040Collection S1040;
  TS1050Collection S1050;
  TS1060Collection S1060;
  TS1070Collection S1070;
  TS1080Collection S1080;

  void Clear() { LimparListas(S1010, S1020, S1030, S1035, S1040, S1050, S1060, S1070, S1080); }
  // The first failing event stops the rest and its exception propagates.
  void GerarXMLs() {
    GerarXMLsDasListas(S1010, S1020, S1030, S1035, S1040, S1050, S1060, S1070, S1080);
  }
  // Saves every event into `pasta` (the event folder, ending with a
  // delimiter) and records each file in `gerados`; into `lote` when given
  // (see SalvarListas).
  void SaveToFiles(const std::string& pasta, TGeradosCollection& gerados,
                   TFileBatch* lote = nullptr) {
    SalvarListas(pasta, gerados, lote, S1010, S1020, S1030, S1035, S1040, S1050, S1060, S1070,
                 S1080);
  }
  int Count() const {
    return ContarListas(S1010, S1020, S1030, S1035, S1040, S1050, S1060, S1070, S1080);
  }
};
