#pragma once
// TNaoPeriodicos: the container of the non-periodic events (worker events
// S-2190 to S-2400 and the exclusion S-3000), generated and saved list by
// list in this fixed order.

#include <string>

#include "esocial/core/evento_container.h"
#include "esocial/events/s2190_adm_prelim.h"
#include "esocial/events/s2200_admissao.h"
#include "esocial/events/s2205_alt_cadastral.h"
#include "esocial/events/s2206_alt_contratual.h"
#include "esocial/events/s2210_cat.h"
#include "esocial/events/s2220_monit.h"
#include "esocial/events/s2230_afast_temp.h"
#include "esocial/events/s2240_exp_risco.h"
#include "esocial/events/s2241_ins_apo.h"
#include "esocial/events/s2250_av_previo.h"
#include "esocial/events/s2260_conv_interm.h"
#include "esocial/events/s2298_reintegr.h"
#include "esocial/events/s2299_deslig.h"
#include "esocial/events/s2300_tsv_inicio.h"
#include "esocial/events/s2306_tsv_alt_contr.h"
#include "esocial/events/s2399_tsv_termino.h"
#include "esocial/events/s2400_cd_ben_pr_rp.h"
#include "esocial/events/s3000_exclusao.h"

class TNaoPeriodicos {
 public:
  // `AOwner` is the eSocial component, owner of every event of the lists.
  explicit TNaoPeriodicos(IComponenteeSocial* AOwner);
  TNaoPeriodicos(const TNaoPeriodicos&) = delete;
  TNaoPeriodicos& operator=(const TNaoPeriodicos&) = delete;

  TS2190Collection S2190;
  TS2200Collection S2200;
  TS2205Collection S2205;
  TS2206Collection S2206;
  TS2210Collection S2210;
  TS2220Collection S2220;
  TS2230Collection S2230;
  TS2240Collection S2240;
  TS2241Collection S2241;
  TS2250Collection S2250;
  TS2260Collection S2260;
  TS2298Collection S2298;
  TS2299Collection S2299;
  TS2300Collection S2300;
  TS2306Collection S2306;
  TS2399Collection S2399;
  TS2400Collection S2400;
  TS3000Collection S3000;

  // Frees every event of every list.
  void Clear();
  // The first failing event stops the rest and its exception propagates;
  // the events before it stay generated.
  void GerarXMLs();
  // Saves every event into `pasta` (the event folder, ending with a
  // delimiter) as Id digits + "-" + event code + "-" + index within its
  // list, and appends each file to `gerados`; into `lote` when given (see
  // SalvarListas).
  void SaveToFiles(const std::string& pasta, TGeradosCollection& gerados,
                   TFileBatch* lote = nullptr);
  // Number of events in all the lists.
  int Count() const;
};
