#pragma once
// The generation dispatcher: which events one run (TRodada) builds. Three
// roads, tried in order, the first that applies alone: the direct exclusion
// (S-3000 of the exclusion page), the single record a shortcut prepared
// (that record's event and nothing else), and the walk over the run's event
// kinds, each kind one row of the table kTipos (gera_eventos.cpp): a table
// walk (a register's due rows, percurso_tabelas.cpp) or a worker walk (the
// month's CPF groups, percurso_trabalhadores.cpp) yielding the keys of the
// records it builds, or the record the input names (registro_indicado.cpp,
// which also builds the shortcut's single record). Builders are reached through the run in progress
// (TRodadaEmCurso), over its context, each with the key of its record (TChaveRegistro): the
// dispatcher positions no register for them.

#include "app/core/rodada_dados.h"

class TAmbienteRodada;
class TRodadaEmCurso;

// Builds the events of one run's input in the run `rodada`: the send rows
// and the eSocial component's event lists, nothing generated yet.
void GeraEventosSelecionados(TAmbienteRodada& ambiente, TRodadaEmCurso& rodada,
                             const TEntradaRodada& entrada);
