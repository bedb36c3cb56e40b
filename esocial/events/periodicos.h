#pragma once
// TPeriodicos: the container of the periodic events S-1200 to S-1300,
// generated and saved list by list in this fixed order.

#include <string>

#include "esocial/core/evento_container.h"
#include "esocial/events/s1200_remun.h"
#include "esocial/events/s1202_rmn_rpps.h"
#include "esocial/events/s1207_ben_pr_rp.h"
#include "esocial/events/s1210_pgtos.h"
#include "esocial/events/s1250_aq_prod.h"
#include "esocial/events/s1260_com_prod.h"
#include "esocial/events/s1270_contrat_av_np.h"
#include "esocial/events/s1280_info_compl_per.h"
#include "esocial/events/s1295_tot_conting.h"
#include "esocial/events/s1298_reabre_ev_per.h"
#include "esocial/events/s1299_fecha_ev_per.h"
#include "esocial/events/s1300_contr_sind_patr.h"

class TPeriodicos {
 public:
  // `AOwner` is the eSocial component, owner of every event of the lists.
  explicit TPeriodicos(IComponenteeSocial* AOwner)
      : S1200(AOwner),
        S1202(AOwner),
        S1207(AOwner),
        S1210(AOwner),
        S1250(AOwner),
        S1260(AOwner),
        S1270(AOwner),
        S1280(AOwner),
        S1295(AOwner),
        S1298(AOwner),
        S1299(AOwner),
        S1300(AOwner) {}
  TPeriodicos(const TPeriodicos&) = delete;
  TPeriodicos& operator=(const TPeriodicos&) = delete;

  TS1200Collection S1200;
  TS1202Collection S1202;
  TS1207Collection S1207;
  TS1210Collection S1210;
  TS1250Collection S1250;
  TS1260Collection S1260;
  TS1270Collection S1270;
  TS1280Collection S1280;
  TS1295Collection S1295;
  TS1298Collection S1298;
  TS1299Collection S1299;
  TS1300Collection S1300;

  void Clear() {
    LimparListas(S1200, S1202, S1207, S1210, S1250, S1260, S1270, S1280, S1295, S1298, S1299,
                 S1300);
  }
  // The first failing event stops the rest and its exception propagates.
  void GerarXMLs() {
    GerarXMLsDasListas(S1200, S1202, S1207, S1210, S1250, S1260, S1270, S1280, S1295, S1298, S1299,
                       S1300);
  }
  // Saves every event into `pasta` (the event folder, ending with a
  // delimiter) and records each file in `gerados`; into `lote` when given
  // (see SalvarListas).
  void SaveToFiles(const std::string& pasta, TGeradosCollection& gerados,
                   TFileBatch* lote = nullptr) {
    SalvarListas(pasta, gerados, lote, S1200, S1202, S1207, S1210, S1250, S1260, S1270, S1280,
                 S1295, S1298, S1299, S1300);
  }
  int Count() const {
    return ContarListas(S1200, S1202, S1207, S1210, S1250, S1260, S1270, S1280, S1295, S1298, S1299,
                        S1300);
  }
};
