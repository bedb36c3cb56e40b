#pragma once
// Base of the events of workers without an employment bond (S-2300, S-2306,
// S-2399): the groups they share.

#include "esocial/core/evento.h"

class TeSocialEventoTSV : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  // Categories whose nature of activity is never reported: 305, 721, 722,
  // 771 and 901.
  static bool CategoriaSemNatAtividade(int codCateg);

 protected:
  // ideTrabSemVinculo of S-2306 and S-2399.
  void GerarIdeTrabSemVinculo(const TideTrabSemVinc& ide);
  // natAtividade, unless the category has none or the value is "not to
  // inform".
  void GerarNatAtividade(tpNatAtividade natAtividade, int codCateg);
  // The sub-groups of infoComplementares, each written by its caller's
  // condition.
  void GerarCargoFuncao(const TcargoFuncao& cargo);
  void GerarRemuneracaoTSV(const TRemuneracao& remuneracao);
  void GerarInfoEstagiario(const TinfoEstagiario& estagiario);
};
