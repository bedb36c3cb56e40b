#pragma once
// The vacations of an S-1210 payment of type 7: one detPgtoFer per ES1210F
// row, each with its own items (ES1210RF).

#include <string>

#include "app/builders/apoio_construcao.h"
#include "esocial/events/s1210_pgtos.h"

// Adds the vacations of payment `noReg`, each with `matricula` (the
// registration of the payment's own employee; empty for a worker without
// bond). False when the run must stop: a vacation without category after
// the picker, or without items of its own; the user has been told and a
// validation line keeps the lot from being sent.
bool FeriasDoPagamento(TApoioConstrucao& ap, esS1210::TInfoPgtoItem& pgto,
                       const xbase::TValue& noReg, const std::string& matricula,
                       const std::string& trabalhador);
