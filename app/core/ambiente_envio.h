#pragma once
// The service environment a company's events go to.

#include "app/core/codigos_atalho.h"
#include "foundation/util/code_tables.h"

class TDMeSocial;

// Production when the company's DADOS.ESOCIAL is "P" or the shortcut is the
// production query (81); else the restricted production (tests). Reads the
// DADOS row the data module stands on.
TpcnTipoAmbiente BuscaTpAmb(TDMeSocial& dm, TAtalho atalho);
