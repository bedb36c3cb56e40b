#pragma once
// TeSocialEventoTabela: the base of the employer and table events (S-1000 to
// S-1080). Each registers, changes or removes one entry of an employer table
// for a validity period, and all share one frame:
//
//   <ideEvento/> <ideEmpregador/>
//   <infoXxx>                          (the body group)
//     <inclusao|alteracao|exclusao>    (ModoLancamento)
//       <ideXxx>...</ideXxx>           (every operation)
//       <dadosXxx>...</dadosXxx>       (not for an exclusion)
//       <novaValidade/>                (an alteration whose novaValidade exists)
//
// An event's GerarXML is one call of GerarEventoTabela with its own
// identification and data writers.

#include <functional>
#include <string>
#include <string_view>

#include "esocial/core/evento.h"

class TeSocialEventoTabela : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  TModoLancamento ModoLancamento{};
  TIdeEvento ideEvento;
  TIdeEmpregador ideEmpregador;

 protected:
  // Writes the whole event of type `tipo` by the generation recipe: the
  // identification groups, then the frame above with `grupo` as body group.
  // `novaValidade` is null when the body's novaValidade was never read.
  bool GerarEventoTabela(TTipoEvento tipo, std::string_view grupo,
                         const std::function<void()>& identificacao,
                         const std::function<void()>& dados, const TIdePeriodo* novaValidade,
                         bool prefixoId = true);

  // An identification group: `campos`, then iniValid and fimValid.
  void GerarIdeTabela(std::string_view grupo, const std::function<void()>& campos,
                      const std::string& iniValid, const std::string& fimValid);
};
