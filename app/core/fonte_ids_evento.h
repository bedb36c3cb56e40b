#pragma once
// TFonteIdsEvento: the run's Id source. It gives the event being built a new
// Id ("ID" + 34 digits) from the clock, the employer and the record's
// sequence; an Id the employer was ever given gives way to the next free one
// (TIdsEvento, ids_evento.h, over the installation's Id files). The Id is kept
// in the event and in the last send row (when that row has none yet), so that
// the answer finds its history row.
//
// The start-up object (TInicioPrograma) owns it; the builders reach it
// through their context (TContextoConstrucao::AtribuiIdEvento):
//
//   TFonteIdsEvento ids(dm, ganchos);
//   std::string id = ids.AtribuiIdEvento(evento, "111222333000181", 1);

#include <string>

#include "app/core/ids_evento.h"

class TDMeSocial;
class TeSocialEvento;
struct TGanchos;

class TFonteIdsEvento {
 public:
  // `dm`: the installation's root folder (where the Id files are);
  // `ganchos`: the clock. Both outlive this object.
  TFonteIdsEvento(TDMeSocial& dm, const TGanchos& ganchos) : dm_(dm), ganchos_(ganchos) {}
  TFonteIdsEvento(const TFonteIdsEvento&) = delete;
  TFonteIdsEvento& operator=(const TFonteIdsEvento&) = delete;

  // The event's new Id for employer `idEmpregador` and `sequencial` (0: a
  // random one). Raises EKvError when the Id file cannot be used.
  std::string AtribuiIdEvento(TeSocialEvento& evento, const std::string& idEmpregador,
                              int sequencial);

 private:
  TDMeSocial& dm_;
  const TGanchos& ganchos_;
  TIdsEvento ids_;
};
