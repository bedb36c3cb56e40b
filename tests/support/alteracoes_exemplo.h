#pragma once
// The changes of the example employee (trabalhador_exemplo.h) after her
// admission: her married name (S-2205) and her promotion (S-2206). The
// identification (ideEvento, ideEmpregador) is the caller's.

#include "esocial/events/s2205_alt_cadastral.h"
#include "esocial/events/s2206_alt_contratual.h"
#include "tests/support/trabalhador_exemplo.h"

namespace exemplo {

// Registration change of 15/01/2020: the worker takes her husband's surname.
inline void PreencherAlteracaoCadastral(TEvtAltCadastral& e) {
  e.IdeTrabalhador.cpfTrab = kCpfTrabalhadora;
  e.dtAlteracao = Data(2020, 1, 15);
  PreencherTrabalhador(e.Trabalhador);
  e.Trabalhador.NmTrab = "Ana Paula Ferreira Santos";
}

// Contract change of 01/03/2020: promotion to administrative assistant, with
// a raise, under the same CLT regime and union.
inline void PreencherAlteracaoContratual(TEvtAltContratual& e) {
  PreencherIdeVinculo(e.IdeVinculo);
  TAltContratual& alt = e.AltContratual;
  alt.dtALteracao = Data(2020, 3, 1);
  alt.dtEf = Data(2020, 3, 1);
  alt.dscAlt = "Promoção a assistente administrativa";
  alt.Vinculo.TpRegPrev = tpTpRegPrev::rpRGPS;
  PreencherCeletista(alt.infoRegimeTrab.InfoCeletista);
  alt.infoContrato.CodCargo = "ASSADM";
  PreencherContrato(alt.infoContrato, 101);
  alt.infoContrato.Remuneracao.VrSalFx = 3120.45;
  alt.infoContrato.FiliacaoSindical.Add().CnpjSindTrab = kCnpjSindicato;
}

}  // namespace exemplo
