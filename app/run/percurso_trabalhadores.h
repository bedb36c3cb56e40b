#pragma once
// The dispatcher's worker walks (S-1200, S-1210): the month's CPF groups,
// each building its CPF's event when it is due, up to the cap of a lot; the
// next run goes on after the group the walk stopped on.

#include "app/core/rodada_dados.h"

namespace geracao {

struct TGeracao;

void PercorreS1200(TGeracao& amb, const TEntradaRodada& e);
void PercorreS1210(TGeracao& amb, const TEntradaRodada& e);

}  // namespace geracao
