#pragma once
// The dispatcher's records the input names, each built alone: a kind built
// once for its record (an admission, a worker without bond, a leave: a batch
// step's or a "Gerar" box's), sent only while the service has none of it,
// and the single record a shortcut prepared.

#include "app/core/construtores.h"
#include "app/core/rodada_dados.h"

namespace geracao {

struct TGeracao;

// Instantiated for S-2200, S-2300 and S-2230 (registro_indicado.cpp).
template <TConstrutor C>
void RegistroUmaVez(TGeracao& amb, const TEntradaRodada& e);

void GeraAtalho(TGeracao& amb, const TRegistroArmado& armado);

}  // namespace geracao
