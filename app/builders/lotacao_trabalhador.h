#pragma once
// The tax allocation (codLotacao) a worker's pay goes under: one rule for
// the remuneration (S-1200) and the dismissal (S-2299), so that a worker's
// dismissal carries the allocation its remuneration carries, whatever
// columns the payroll tables have.

#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/builders/leitor.h"

// The allocation of a section (SECAO.CODIGO_SEC), as the remuneration mapper
// BuscaLotacaoSecao gives it (a section outside the SEFIP takes the first
// SEFIP section's). "" with the line `rotulo` + the section when SECAO has
// no such section, and with a line when it names no allocation.
std::string LotacaoDaSecao(TApoioConstrucao& ap, const std::string& secao,
                           const std::string& rotulo);

// The allocation of the current remuneration row (ES1200): its CODLOTACAO;
// when blank, that of its section COD_SECAO; "" with a line when neither
// names one.
std::string LotacaoDaRemuneracao(TApoioConstrucao& ap, TLeitor& remuneracao);
