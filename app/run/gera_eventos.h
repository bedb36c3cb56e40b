#pragma once
// The generation dispatcher: which events one run (TRodada) builds. Three
// roads, tried in order, the first that applies alone: the direct exclusion
// (S-3000 of the exclusion page), the single record a shortcut prepared
// (that record's event and nothing else), and the walk over the run's event
// kinds, each kind one row of the table kTipos (gera_eventos.cpp).
// Builders are reached through the environment's Constroi, over their
// context.

#include "app/core/rodada_dados.h"

class TAmbienteRodada;

// Builds the events of one run's input: the send rows and the eSocial
// component's event lists, nothing generated yet.
void GeraEventosSelecionados(TAmbienteRodada& ambiente, const TEntradaRodada& entrada);
