/*
 * Holds a technical-responsible id and text as plain fields, with no checks and nothing forwarded;
 * the id starts at 0 and the text empty.
 */
#pragma once
// TRespTecConf: technical-responsible identification (stored only).

#include <cstdint>
#include <string>

#include "foundation/config/grupo_conf.h"

class TRespTecConf : public TGrupoConf {
 public:
  explicit TRespTecConf(TConfiguracoes& AConfiguracoes) : TGrupoConf(AConfiguracoes) {}

  int32_t IdCSRT() const { return FIdCSRT; }
  void SetIdCSRT(int32_t value) { FIdCSRT = value; }
  const std::string& CSRT() const { return FCSRT; }
  void SetCSRT(const std::string& value) { FCSRT = value; }

 private:
  int32_t FIdCSRT = 0;
  std::string FCSRT;
};
