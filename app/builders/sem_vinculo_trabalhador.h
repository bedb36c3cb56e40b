#pragma once
// The worker group of the start of a worker without bond (S-2300) and the
// intern codes S-2300 and S-2306 share, from the FOCADAUT row.

#include <optional>
#include <string>

#include "app/builders/apoio_construcao.h"
#include "app/builders/leitor.h"
#include "esocial/core/common.h"
#include "esocial/core/common_contract.h"
#include "esocial/core/common_worker.h"

// trabalhador: identification, birth, disabilities, address, retirement and
// contact, with the lines of the register's missing values.
void PreencheTrabalhadorSemVinculo(TApoioConstrucao& ap, TLeitor& tsv, TTrabalhador& t);

// The nature of an internship in the schema's codes: "O" (or the payroll's
// older "S") compulsory, "N" not compulsory; nullopt for anything else.
std::optional<tpNatEstagio> NaturezaEstagio(const std::string& codigo);

// The intern's level from NIVESTAGIO (1, 2, 3, 4, 8, 9); nullopt when blank
// or unlisted.
std::optional<tpNivelEstagio> NivelEstagio(TApoioConstrucao& ap, TLeitor& tsv);
